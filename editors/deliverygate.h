#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// A table's own step: a cell's change delivered to every receiver, a question
// asked, a row moved or deleted. Boxes and the change line's routing run event
// loops inside such a step. What is asked for meanwhile and would free cells or
// reload tables (the attribute panel's refill, its emptying) waits here until the
// step is over, and then runs from the event loop.
class DeliveryGate
{
public:
    // Marks a step of table for its length; steps nest. A null table marks none
    // (a cell not in a table yet).
    class Step
    {
    public:
        explicit Step(const QObject *table);
        ~Step();

    private:
        Q_DISABLE_COPY(Step)
        const QObject *table; // only a key: never read through
    };

    // Whether table is in a step now; with null, whether any table is.
    static bool busy(const QObject *table = nullptr);
    // Runs action from the event loop once table (null: every table) is in no step,
    // whatever event loops run inside a step. Dropped when context goes first.
    static void whenIdle(QObject *context, const QObject *table, std::function<void()> action);
};
