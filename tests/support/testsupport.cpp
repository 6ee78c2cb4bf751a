/*
 * Implements the shared test helpers: nested message captures that take over the Qt message
 * handler, a startup hook that moves every test process's settings into a temporary folder, and
 * lookup of the sample files. It also provides a timer-driven watcher that hands each modal widget
 * to a callback. Captures chain through g_current and m_outer, so the newest receives messages and
 * must be destroyed before any older one. watchModal parents its QTimer to qApp and releases it
 * with deleteLater once the watch ends.
 */
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace TestSupport {

namespace {

MessageCapture *g_current = nullptr;

// Every test process keeps its settings (recent files, language, mail account)
// in a folder made for the run and removed at its end: never in the user's
// home, never shared with another test running beside it.
void isolateSettings()
{
    // Static, so the folder lives until the process exits and is removed then; later calls reuse
    // the same folder.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/varnel-settings-XXXXXX"));
    if (!folder.isValid())
        qFatal("cannot make a settings folder for the test run");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

} // namespace

// Runs isolateSettings when the QCoreApplication is constructed, before a test body runs.
Q_COREAPP_STARTUP_FUNCTION(isolateSettings)

MessageCapture::MessageCapture(bool quiet)
    : m_quiet(quiet)
{
    m_outer = g_current;
    g_current = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    g_current = m_outer;
}

void MessageCapture::handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    MessageCapture *self = g_current;
    if (!self)
        return;
    // A null file or function in the context becomes an empty string.
    self->m_messages.push_back({type, msg, QString::fromUtf8(ctx.file ? ctx.file : ""), ctx.line,
                                QString::fromUtf8(ctx.function ? ctx.function : "")});
    // A quiet capture swallows the message; otherwise it also reaches the handler that was active
    // before this capture.
    if (!self->m_quiet && self->m_previous)
        self->m_previous(type, ctx, msg);
}

QStringList MessageCapture::texts() const
{
    QStringList out;
    for (const auto &m : m_messages)
        out << m.text;
    return out;
}

QStringList MessageCapture::texts(QtMsgType type) const
{
    QStringList out;
    for (const auto &m : m_messages) {
        if (m.type == type)
            out << m.text;
    }
    return out;
}

bool MessageCapture::contains(const QString &fragment) const
{
    for (const auto &m : m_messages) {
        if (m.text.contains(fragment))
            return true;
    }
    return false;
}

QString samplesDir()
{
    // The environment variable overrides the built-in default; a folder that does not exist yields
    // an empty string, which callers skip on.
    QString dir = qEnvironmentVariable("VARNEL_SAMPLES_DIR", QStringLiteral(SAMPLES_DIR_DEFAULT));
    return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

QStringList sampleFiles()
{
    QStringList files;
    const QString dir = samplesDir();
    if (dir.isEmpty())
        return files;
    QDirIterator it(dir, {"*.scd", "*.icd", "*.cid", "*.scl", "*.xml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorted so that the file order, and any data rows built from it, is the same on every run.
    files.sort();
    return files;
}

std::shared_ptr<ModalAnswer> watchModal(std::function<bool(QWidget *, ModalAnswer &)> take,
                                        int timeoutMs)
{
    auto answer = std::make_shared<ModalAnswer>();
    auto *poll = new QTimer(qApp);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto finish = [poll] {
            poll->stop();
            poll->deleteLater();
        };
        // The lambda holds one copy of answer, so a count of one means the caller has dropped its
        // own.
        if (timeoutMs < 0 && answer.use_count() == 1)
            return finish(); // the caller is gone
        if (timeoutMs >= 0 && clock.hasExpired(timeoutMs)) {
            // Closing a modal widget still open lets its nested event loop return, so the test
            // goes on instead of hanging.
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return finish();
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // take may open a modal widget of its own: no polling while it runs.
        poll->stop();
        if (take(modal, *answer))
            return finish();
        // Restarts with the 10 ms interval set when the timer was first started.
        poll->start();
    });
    poll->start(10);
    return answer;
}

void noteMessageBox(QWidget *modal, ModalAnswer &answer)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        answer.text = box->text();
        answer.title = box->windowTitle();
        answer.icon = box->icon();
        answer.texts << box->text();
    }
}

std::shared_ptr<ModalAnswer> answerNextMessageBox(QMessageBox::StandardButton button,
                                                  int timeoutMs)
{
    return onNextModal<QMessageBox>(
        [button](QMessageBox *box) {
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
        },
        timeoutMs);
}

} // namespace TestSupport
