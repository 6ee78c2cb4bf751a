#include "startup.h"

#include "languagetables.h"
#include "varnel.h"

#include <model/xmlschema.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QEventLoop>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QTranslator>

namespace {

QPointer<Varnel> s_mainWindow;

} // namespace

Varnel *mainWindow()
{
    return s_mainWindow.data();
}

void setMainWindow(Varnel *window)
{
    s_mainWindow = window;
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Varnel *window = s_mainWindow.data();
    if (!window) {
        // Only while no window exists (tests, or after one was destroyed).
        fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    if (QThread::currentThread() != window->thread()) {
        // Widgets belong to the GUI thread: hand the message over with copies of
        // the context strings, which may not outlive this call.
        const QByteArray file(context.file), function(context.function);
        const int line = context.line;
        QMetaObject::invokeMethod(window, [=] {
            const QMessageLogContext copy(file.isNull() ? nullptr : file.constData(), line,
                                          function.isNull() ? nullptr : function.constData(),
                                          nullptr);
            if (Varnel *w = s_mainWindow.data())
                w->outputMessage(type, copy, text);
        }, Qt::QueuedConnection);
        return;
    }
    window->outputMessage(type, context, text);
}

void gifSplashWindow(int durationMs, bool schemasLoaded)
{
    QDesktopWidget *desktop = QApplication::desktop();
    auto *pixmap = new QPixmap(QStringLiteral(":/Varnel/gifSplash"));
    auto *movie = new QMovie(QStringLiteral(":/Varnel/gifSplash"));
    auto *label = new QLabel(QString());
    label->resize(pixmap->width(), pixmap->height());
    label->move((desktop->width() - label->width()) / 2,
                (desktop->height() - label->height()) / 2);
    label->setMovie(movie);
    label->setScaledContents(true);
    label->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    movie->start();
    label->show();

    // Every event is handled meanwhile (the movie animates); the loop sleeps
    // between events instead of spinning.
    QEventLoop wait;
    QTimer::singleShot(durationMs, Qt::PreciseTimer, &wait, &QEventLoop::quit); // never early
    wait.exec();

    label->close();
    delete label;
    delete movie;
    delete pixmap;

    if (schemasLoaded) {
        qDebug().noquote() << QObject::tr("SCL Schema file load succeed.");
    } else {
        // Without the schema set the context menu offers nothing to insert.
        const XmlSchema *schema = XmlSchema::instance();
        qWarning().noquote() << QObject::tr("SCL Schema file load failed: %1 of %2 files read.")
                                    .arg(schema->schemaFilesRead())
                                    .arg(schema->schemaFilesFound());
    }
}

Varnel *startVarnel(QSettings &settings, QTranslator &translator, int splashMs)
{
    if (QTextCodec *codec = QTextCodec::codecForName("System"))
        QTextCodec::setCodecForLocale(codec);

    const QVariant stored = settings.value(QStringLiteral("language"));
    const int language = stored.toInt(); // absent or not a number gives 0
    LanguageTables::load(translator, language);
    settings.setValue(QStringLiteral("language"), stored.isValid() ? stored : QVariant(language));
    QCoreApplication::installTranslator(&translator);

    // Logged before the handler exists: these messages reach no log.
    XmlSchema *schema = XmlSchema::instance();
    const bool schemasLoaded = schema->loadSchemas();

    auto *window = new Varnel(nullptr);
    setMainWindow(window);
    qInstallMessageHandler(messageHandler);

    gifSplashWindow(splashMs, schemasLoaded);

    window->setTranslator(&translator, language);
    return window;
}
