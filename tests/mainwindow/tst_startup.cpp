/*
 * Tests start-up: startVarnel reading the stored language and loading the matching translator, the
 * splash label shown for a set time, and the first schema-load message reaching both the window's
 * log table and the log file. init gives every test an empty settings store and a fresh temporary
 * log folder. start is the shared entry: it builds the window through startVarnel and m_window
 * owns the result. cleanup removes the message handler and unregisters the main window before
 * deleting it, so messages stop being routed to a window that is being destroyed.
 */
#include <mainwindow/logfile.h>
#include <mainwindow/scllog.h>
#include <mainwindow/startup.h>
#include <mainwindow/varnel.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void language_data();
    void language();
    void splashIsCentredFramelessAndTimed();
    void schemaLoadFailureIsWarned();

private:
    // Builds the window through startVarnel with a new QSettings and this test's translator; each
    // call replaces, and so deletes, any earlier window.
    Varnel *start(int splashMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Varnel> m_window;
    // Passed by reference to startVarnel; cleanup removes it from the application before deleting
    // it, as startVarnel may have installed it.
    std::unique_ptr<QTranslator> m_translator;
};

void tst_Startup::initTestCase()
{
    // Redirects standard paths, and with them the settings store, to test locations so the user's
    // own configuration is not touched.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    // Own settings file: test programs may run in parallel.
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_startup"));
}

void tst_Startup::init()
{
    // Starts each data row with no stored language, so the "none" row really finds no setting.
    QSettings().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    // The language test counts the files in this folder and expects exactly one, so every test
    // needs a folder of its own.
    LogFile::setDirectory(m_dir->filePath(QStringLiteral("log")));
    m_translator = std::make_unique<QTranslator>();
}

void tst_Startup::cleanup()
{
    // Passing null restores Qt's default handler, so later messages no longer go to the window.
    qInstallMessageHandler(nullptr);
    setMainWindow(nullptr);
    m_window.reset();
    QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    LogFile::setDirectory(QString());
}

Varnel *tst_Startup::start(int splashMs)
{
    QSettings settings;
    // startVarnel returns a raw pointer; m_window takes ownership, so cleanup deletes the window.
    m_window.reset(startVarnel(settings, *m_translator, splashMs));
    return m_window.get();
}

void tst_Startup::language_data()
{
    // An invalid QVariant in "stored" means no setting is written; "after" is the value the
    // setting must hold once start-up is done.
    QTest::addColumn<QVariant>("stored"); // invalid: no setting
    QTest::addColumn<bool>("english");
    QTest::addColumn<QVariant>("after");
    // Rows show the rule: a missing value is stored as 0, any stored value is kept (7 stays 7),
    // and only 1 gives English.
    QTest::newRow("none") << QVariant() << false << QVariant(0);
    QTest::newRow("0") << QVariant(0) << false << QVariant(0);
    QTest::newRow("1") << QVariant(1) << true << QVariant(1);
    QTest::newRow("7") << QVariant(7) << false << QVariant(7);
}

void tst_Startup::language()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, english);
    QFETCH(QVariant, after);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("language"), stored);

    // A splash time of 0 keeps the test from waiting on the splash.
    Varnel *w = start(0);
    QCOMPARE(QSettings().value(QStringLiteral("language")).toInt(), after.toInt());
    // The index equals the stored integer; for "none", QVariant().toInt() gives 0.
    QCOMPARE(w->languageIndex(), stored.toInt());

    // The "QObject" context tells which table is loaded: in English the text comes back equal to
    // its source.
    const QString success = QCoreApplication::translate("QObject", "SCL Schema file load succeed.");
    QCOMPARE(success == QLatin1String("SCL Schema file load succeed."), english);
    QCOMPARE(w->windowTitle() == QLatin1String("Varnel"), english);
    if (!english)
        QCOMPARE(w->windowTitle(), QCoreApplication::translate("Varnel", "Varnel"));

    // The splash line is the first message of the log, and it shows the log dock.
    auto *dock = w->findChild<QDockWidget *>(QStringLiteral("logDockWidget"));
    QVERIFY(!dock->isHidden());
    auto *log = w->findChild<sclLog *>(QStringLiteral("logTableWidget"));
    // One row only: the schema-load line is the only message logged during start-up.
    QCOMPARE(log->rowCount(), 1);
    QCOMPARE(log->item(0, 2)->text(), success);
    QCOMPARE(log->item(0, 0)->text(), english ? QStringLiteral("Debug")
                                              : QCoreApplication::translate("sclLog", "Debug"));

    // Start-up opens exactly one log file in the folder set by init.
    const QStringList files = QDir(m_dir->filePath(QStringLiteral("log"))).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(m_dir->filePath(QStringLiteral("log/")) + files.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString first = QString::fromLocal8Bit(file.readLine()).trimmed();
    QVERIFY2(first.endsWith(QStringLiteral(" | ") + success), qPrintable(first));
    // The file line ends with " | " plus the message and holds the level column padded with
    // spaces.
    QVERIFY2(first.contains(QLatin1String("| Debug    | ")), qPrintable(first));

    // Every later message reaches the window too.
    qWarning("after start-up");
    // The handler stays installed after start-up, so a later qWarning adds a second row.
    QCOMPARE(log->rowCount(), 2);
}

void tst_Startup::splashIsCentredFramelessAndTimed()
{
    const QPixmap frame(QStringLiteral(":/Varnel/gifSplash"));
    // Skipped when the binary has no splash resource, since there is nothing to measure.
    if (frame.isNull())
        QSKIP("no splash resource linked");

    QLabel *splash = nullptr;
    QRect geometry;
    Qt::WindowFlags flags;
    bool animated = false;
    // Fires 100 ms in, while start(400) still shows the splash, which requires start to process
    // events; it records the last visible top-level label that has a movie.
    QTimer::singleShot(100, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *label = qobject_cast<QLabel *>(top);
            if (label && label->isVisible() && label->movie()) {
                splash = label;
                geometry = label->geometry();
                flags = label->windowFlags();
                animated = label->movie()->state() == QMovie::Running;
            }
        }
    });
    QElapsedTimer timer;
    timer.start();
    start(400);
    // The splash holds start-up for at least the given 400 ms.
    QVERIFY(timer.elapsed() >= 400);
    QVERIFY(splash);
    QVERIFY(animated);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(geometry.size(), frame.size());
    const QRect desktop = QApplication::desktop()->geometry();
    // Centred with integer division: a 1920-wide desktop and a 400-wide frame give x = (1920 -
    // 400) / 2 = 760.
    QCOMPARE(geometry.x(), (desktop.width() - frame.width()) / 2);
    QCOMPARE(geometry.y(), (desktop.height() - frame.height()) / 2);
    // Once start returns, no top-level label with a movie is left.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *label = qobject_cast<QLabel *>(top);
        QVERIFY(!(label && label->movie())); // gone before the window shows
    }
}

void tst_Startup::schemaLoadFailureIsWarned()
{
    // Built without startVarnel, so this test registers the window and installs the routing
    // handler itself.
    m_window = std::make_unique<Varnel>();
    setMainWindow(m_window.get());
    qInstallMessageHandler(messageHandler);
    // With false as its second argument, the splash call must log a Warning whose text starts with
    // the failure prefix, as checked below.
    gifSplashWindow(0, false);
    auto *log = m_window->findChild<sclLog *>(QStringLiteral("logTableWidget"));
    QCOMPARE(log->rowCount(), 1);
    QCOMPARE(log->item(0, 0)->text(), QStringLiteral("Warning"));
    QVERIFY2(log->item(0, 2)->text().startsWith(QLatin1String("SCL Schema file load failed: ")),
             qPrintable(log->item(0, 2)->text()));
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
