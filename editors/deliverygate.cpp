/*
 * Counts nested steps per table and in total, and queues actions that must wait until a table, or
 * every table, is idle. Leaving a step moves each queued action whose table is now idle onto the
 * event loop, where it is checked again before it runs.
 */
#include "deliverygate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

struct Waiting
{
    QPointer<QObject> context;
    const QObject *table; // null: every table
    std::function<void()> action;
};

// GUI thread only, as every table.
QHash<const QObject *, int> steps;
int allSteps = 0;
QList<Waiting> waiting;

void post(const Waiting &entry)
{
    QObject *context = entry.context.data();
    if (!context)
        return;
    QTimer::singleShot(0, context, [entry] {
        // A zero-delay timer can fire inside an event loop of a newer step, so busy is checked
        // again and the entry requeued.
        if (DeliveryGate::busy(entry.table))
            waiting.append(entry); // a step began before this came round
        else
            entry.action();
    });
}

} // namespace

DeliveryGate::Step::Step(const QObject *table)
    : table(table)
{
    if (!table)
        return;
    ++steps[table];
    ++allSteps;
}

DeliveryGate::Step::~Step()
{
    if (!table)
        return;
    // Zero counts are removed, so steps holds only busy tables.
    if (--steps[table] == 0)
        steps.remove(table);
    --allSteps;
    QList<Waiting> ready;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (busy(it->table)) {
            ++it;
        } else {
            ready.append(*it);
            it = waiting.erase(it);
        }
    }
    for (const Waiting &entry : qAsConst(ready))
        post(entry);
}

bool DeliveryGate::busy(const QObject *table)
{
    return table ? steps.value(table) > 0 : allSteps > 0;
}

void DeliveryGate::whenIdle(QObject *context, const QObject *table, std::function<void()> action)
{
    const Waiting entry{context, table, std::move(action)};
    if (busy(table))
        waiting.append(entry);
    else
        post(entry);
}
