/*
 * Routes check-report messages into a text browser. outputMessage hands each message to
 * LogReentry::run with a mutex shared by all instances and a per-thread state, and the callback
 * runs writeOne. writeOne records the message through LogFile::record, which fills m_level, m_text
 * and m_time, then passes m_text to display. display strips the check prefix, picks a style and
 * queues the line. The queue is shown in one edit block when a single-shot timer fires, or when
 * showPending is called directly; clearReport drops both the queue and the text already shown.
 */
#include "sclcheck.h"

#include "logfile.h"
#include "logreentry.h"

#include <QMutex>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {
// One mutex shared by every sclCheck instance; it is passed with this thread's state to
// LogReentry::run for each message.
QMutex s_mutex;
thread_local LogReentry::State s_state;

// Long enough to gather the lines of a running check, short enough to look immediate.
constexpr int ShowDelayMs = 30;

const char *const checkPrefixes[] = {"[Schema check]", "[Semantic check]",
                                     "[DataTypeTemplates check]"};
const char *const sectionTitles[] = {"Check SubNetwork name", "Check IED name", "Check LNodeType",
                                     "Check DOType", "Check DAType", "Check EnumType"};
} // namespace

sclCheck::sclCheck(QWidget *parent)
    : QTextEdit(parent)
{
    // Single shot, so each batch gets one timeout: lines queued within 30 ms of the first are
    // shown together.
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(ShowDelayMs);
    connect(&m_showTimer, &QTimer::timeout, this, &sclCheck::showPending);
}

sclCheck::~sclCheck() = default;

void sclCheck::outputMessage(QtMsgType type, const QMessageLogContext &context,
                             const QString &text)
{
    LogReentry::run(s_mutex, s_state, type, context, text,
                    [this](QtMsgType t, const QMessageLogContext &c, const QString &s) {
                        writeOne(t, c, s);
                    });
}

void sclCheck::writeOne(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // LogFile::record leaves the text to show in m_text; display gets that, not the raw text.
    LogFile::record(type, context, text, m_level, m_text, m_time);
    display(type, context, m_text);
}

void sclCheck::display(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QString line = text;
    // The first prefix found in the line decides. QString::remove drops every occurrence of that
    // prefix, and the other prefixes are not looked for.
    for (const char *prefix : checkPrefixes) {
        const QString p = QLatin1String(prefix);
        if (line.contains(p)) {
            line.remove(p);
            break;
        }
    }

    // A title is never coloured, whatever marker it holds.
    Style style = Style::Plain;
    // A line with a section title is bold even if it also holds "|--Error"; for example, a line
    // with "Check DOType" and "|--Error" is not red.
    for (const char *t : sectionTitles) {
        if (line.contains(QLatin1String(t))) {
            style = Style::Title;
            break;
        }
    }
    if (style == Style::Plain) {
        if (line.contains(QLatin1String("|--Error")))
            style = Style::Error;
        else if (line.contains(QLatin1String("|--Warn")))
            style = Style::Warning;
    }

    m_pending.append({line, style});
    // Only the first line of a batch starts the timer. Restarting it for each line would hold the
    // batch back until the lines stopped coming.
    if (!m_showTimer.isActive())
        m_showTimer.start();
}

void sclCheck::showPending()
{
    // Stopped so that a direct call is not followed by a second, timer-driven pass over an empty
    // queue.
    m_showTimer.stop();
    if (m_pending.isEmpty())
        return;

    QTextCharFormat title;
    title.setFontWeight(75);
    QTextCharFormat error;
    error.setForeground(QColor(0xFF, 0x00, 0x00));
    QTextCharFormat warning;
    warning.setForeground(QColor(0x00, 0x00, 0xFF));
    const QTextCharFormat plain;

    // One edit block: the document is laid out once for the whole batch.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const Line &line : qAsConst(m_pending)) {
        const QTextCharFormat &format = line.style == Style::Title ? title
                                        : line.style == Style::Error   ? error
                                        : line.style == Style::Warning ? warning
                                                                       : plain;
        cursor.insertText(line.text, format);
        // Each line ends with its own newline in the plain format, so the break never carries the
        // line's colour or weight.
        cursor.insertText(QStringLiteral("\n"), plain);
    }
    cursor.endEditBlock();
    m_pending.clear();

    // The text edit's own cursor at the end keeps the newest line in view.
    setTextCursor(cursor);
}

void sclCheck::clearReport()
{
    // Stopped first so that the timer cannot fire later and show lines that were queued before the
    // clear.
    m_showTimer.stop();
    m_pending.clear();
    clear();
}
