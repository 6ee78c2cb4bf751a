#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>

// Serialises one log writer on its own non-recursive mutex. A message logged
// while the writer is busy on the same thread (a Qt warning raised while a row
// is shown, say) is queued and written after the current one instead of taking
// the mutex again.
class LogReentry
{
public:
    using Writer = std::function<void(QtMsgType, const QMessageLogContext &, const QString &)>;

    static constexpr int MaxQueued = 64; // a write that logs on every write must not loop forever

    // Runs writer for the message and then for every message queued meanwhile.
    // state must be one thread_local instance per writer class.
    struct State
    {
        bool busy = false;
        struct Message
        {
            QtMsgType type;
            QByteArray file;
            int line;
            QByteArray function;
            QString text;
        };
        QVector<Message> queued;
    };

    static void run(QMutex &mutex, State &state, QtMsgType type, const QMessageLogContext &context,
                    const QString &text, const Writer &writer);
};
