#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace TestSupport {

struct LoggedMessage
{
    QtMsgType type;
    QString text;
    QString file; // source file as given by the message context
    int line;
    QString function; // as given by the message context, empty when none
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

// What a modal watch saw.
struct ModalAnswer
{
    bool seen = false; // the awaited widget showed and was handled
    // Of a message box handled: text, title and icon of the last one, and the
    // text of every one in order.
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
};

constexpr int ModalTimeoutMs = 5000;

// The one modal poller of the tests: arm it before the call that opens a modal
// widget. Every 10 ms it hands the active modal widget to take, which returns
// true when the watch is over. A watch with a timeout ends when it expires and
// then closes a modal widget still open, so that a test never hangs; a watch
// with timeoutMs < 0 ends when the caller drops the answer.
std::shared_ptr<ModalAnswer> watchModal(std::function<bool(QWidget *, ModalAnswer &)> take,
                                        int timeoutMs = ModalTimeoutMs);

// Records a message box's text, title and icon in the answer.
void noteMessageBox(QWidget *modal, ModalAnswer &answer);

// Runs action on the next modal widget of type T.
template<typename T>
std::shared_ptr<ModalAnswer> onNextModal(std::function<void(T *)> action,
                                         int timeoutMs = ModalTimeoutMs)
{
    return watchModal(
        [action](QWidget *modal, ModalAnswer &answer) {
            T *widget = qobject_cast<T *>(modal);
            if (!widget)
                return false;
            answer.seen = true;
            noteMessageBox(modal, answer);
            action(widget);
            return true;
        },
        timeoutMs);
}

// Clicks `button` of the next modal QMessageBox (rejects it when it has none).
std::shared_ptr<ModalAnswer> answerNextMessageBox(QMessageBox::StandardButton button,
                                                  int timeoutMs = ModalTimeoutMs);

} // namespace TestSupport
