/*
 * Runs a log writer once per message and then writes the messages raised during that write. The
 * busy flag in the per-thread state marks a write in progress. A nested call therefore only queues
 * a copy and returns, and the outer call writes the queue in order before it clears busy.
 */
#include "logreentry.h"

#include <QMutex>
#include <QMutexLocker>

void LogReentry::run(QMutex &mutex, State &state, QtMsgType type,
                     const QMessageLogContext &context, const QString &text, const Writer &writer)
{
    if (state.busy) {
        // Once 64 messages wait, further nested messages are dropped.
        if (state.queued.size() < MaxQueued)
            state.queued.append({type, QByteArray(context.file), context.line,
                                 QByteArray(context.function), text});
        return;
    }
    QMutexLocker locker(&mutex);
    state.busy = true;
    writer(type, context, text);
    for (int i = 0; i < state.queued.size(); ++i) {
        const State::Message m = state.queued.at(i); // copy: the writer may append
        // The context is rebuilt from the stored byte copies; a null file or function stays null,
        // so the writer sees the same absence as in the original context.
        const QMessageLogContext queuedContext(m.file.isNull() ? nullptr : m.file.constData(),
                                               m.line,
                                               m.function.isNull() ? nullptr : m.function.constData(),
                                               nullptr);
        writer(m.type, queuedContext, m.text);
    }
    state.queued.clear();
    state.busy = false;
}
