#pragma once

#include <QDateTime>
#include <QTextEdit>
#include <QTimer>
#include <QVector>

// The check browser: the report lines of the schema, semantic and template
// checks, also appended to the hour's log file. Lines are written to the file at
// once and shown in batches: a report of 100,000 lines is laid out and scrolled
// once per batch, not once per line.
class sclCheck : public QTextEdit
{
    Q_OBJECT
public:
    explicit sclCheck(QWidget *parent = nullptr);
    ~sclCheck() override;

    void outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // Queues one report line whose double quotes are already removed.
    void display(QtMsgType type, const QMessageLogContext &context, const QString &text);

    // Appends the queued lines and brings the newest into view; the queue is also
    // shown shortly after the first line is queued.
    void showPending();
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Empties the browser, lines not shown yet included.
    void clearReport();

private:
    enum class Style { Plain, Title, Error, Warning };
    struct Line
    {
        QString text;
        Style style;
    };

    void writeOne(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QString m_level;
    QString m_text;
    QDateTime m_time;
    QVector<Line> m_pending;
    QTimer m_showTimer; // single shot, started by the first queued line
};
