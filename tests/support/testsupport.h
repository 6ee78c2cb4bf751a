#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace TestSupport {

struct LoggedMessage
{
    QtMsgType type;
    QString text;
    QString file; // source file as given by the message context
    int line;
};

// Records every message logged while it lives; installs itself as the Qt message
// handler and restores the previous one on destruction. Messages are also
// forwarded to the previous handler unless quiet.
class MessageCapture
{
public:
    explicit MessageCapture(bool quiet = true);
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const std::vector<LoggedMessage> &messages() const { return m_messages; }
    QStringList texts() const;
    QStringList texts(QtMsgType type) const;
    bool contains(const QString &fragment) const;
    void clear() { m_messages.clear(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg);
    std::vector<LoggedMessage> m_messages;
    QtMessageHandler m_previous = nullptr;
    MessageCapture *m_outer = nullptr;
    bool m_quiet;
};

// Folder of the public SCL samples, empty when absent (callers QSKIP visibly).
QString samplesDir();
// Every SCL-like file below samplesDir(), sorted.
QStringList sampleFiles();

struct ModalAnswer
{
    bool seen = false;
    QString text;
};

// Arms an answer for the next modal QMessageBox: clicks `button` when it shows.
// Any other modal widget that appears is closed so a test never hangs.
std::shared_ptr<ModalAnswer> answerNextMessageBox(QMessageBox::StandardButton button,
                                                  int timeoutMs = 5000);

} // namespace TestSupport
