#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>

namespace TestSupport {

namespace {
MessageCapture *g_current = nullptr;
}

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
    self->m_messages.push_back({type, msg, QString::fromUtf8(ctx.file ? ctx.file : ""), ctx.line});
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
    files.sort();
    return files;
}

std::shared_ptr<ModalAnswer> answerNextMessageBox(QMessageBox::StandardButton button,
                                                  int timeoutMs)
{
    auto answer = std::make_shared<ModalAnswer>();
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            answer->seen = true;
            answer->text = box->text();
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
        } else if (modal) {
            modal->close(); // never hang on an unexpected dialog
        } else if (!clock->hasExpired(timeoutMs)) {
            return;
        }
        poll->stop();
        poll->deleteLater();
    });
    poll->start(10);
    return answer;
}

} // namespace TestSupport
