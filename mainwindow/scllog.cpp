/*
 * Routes messages without a check prefix into a three-column table of level, time and message.
 * outputMessage hands each message to LogReentry::run with a shared mutex and a per-thread state.
 * The callback, writeOne, records the message through LogFile::record, which sets m_level, m_text
 * and m_time, and then addLogRow appends one row coloured by message type. The table empties
 * itself when it reaches MaxRows, and each level icon is decoded once and reused.
 */
#include "scllog.h"

#include "logfile.h"
#include "logreentry.h"

#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QMutex>

namespace {
QMutex s_mutex;
thread_local LogReentry::State s_state;

// Made once: a QIcon made from its file for every row looked the file up and
// decoded it again for every row painted.
const QIcon &levelIcon(const char *path)
{
    // Keyed by the literal's address: each switch case always passes the same literal, so each
    // case gets one cached icon.
    static QHash<const char *, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(QLatin1String(path)));
    return it.value();
}
} // namespace

sclLog::sclLog(QWidget *parent)
    : QTableWidget(parent)
{
    setColumnCount(3); // level, time, message; the form adds the headers
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
}

sclLog::~sclLog() = default;

void sclLog::outputMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogReentry::run(s_mutex, s_state, type, context, text,
                    [this](QtMsgType t, const QMessageLogContext &c, const QString &s) {
                        writeOne(t, c, s);
                    });
}

void sclLog::writeOne(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogFile::record(type, context, text, m_level, m_text, m_time);
    addLogRow(type, context, m_text);
}

void sclLog::addLogRow(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // When the table holds MaxRows rows (1001), it is emptied before the new message is added,
    // which then becomes row 0 and resets the count to 1.
    if (m_rowCount >= MaxRows) {
        m_rowCount = 0;
        setRowCount(0);
        clearContents();
    }

    QString levelText;
    QIcon icon;
    QColor colour;
    switch (type) {
    case QtDebugMsg:
        levelText = tr("Debug");
        icon = levelIcon(":/Varnel/debug");
        colour = QColor(184, 255, 176);
        break;
    case QtWarningMsg:
        levelText = tr("Warning");
        icon = levelIcon(":/Varnel/warning");
        colour = QColor(255, 253, 176);
        break;
    case QtCriticalMsg:
        levelText = tr("Critical");
        icon = levelIcon(":/Varnel/critical");
        colour = QColor(255, 189, 176);
        break;
    case QtFatalMsg:
        levelText = tr("Fatal");
        icon = levelIcon(":/Varnel/fatal");
        colour = QColor(176, 213, 255);
        break;
    // Any other type, such as QtInfoMsg, gets no level text, an empty icon and an invalid colour,
    // so its items keep the default background.
    default:
        break;
    }

    ++m_rowCount;
    // The count grows first, so the new row is always the last one: with 4 rows shown, the message
    // goes to row 4 of a 5-row table.
    setRowCount(m_rowCount);
    const int row = m_rowCount - 1;
    // m_time was stamped by LogFile::record for this very message; it is shown down to the
    // millisecond.
    const QString time = m_time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz"));

    auto makeItem = [&](const QString &itemText, Qt::Alignment alignment) {
        auto *item = new QTableWidgetItem(itemText);
        // The tooltip repeats the whole text, which a narrow column may cut off.
        item->setToolTip(itemText);
        if (colour.isValid())
            item->setBackground(colour);
        item->setTextAlignment(int(alignment));
        return item;
    };
    QTableWidgetItem *levelItem = makeItem(levelText, Qt::AlignCenter);
    levelItem->setIcon(icon);
    setItem(row, 0, levelItem);
    setItem(row, 1, makeItem(time, Qt::AlignCenter));
    setItem(row, 2, makeItem(text, Qt::AlignVCenter | Qt::AlignLeft));
    // Keeps the newest row in view after every message.
    scrollToBottom();
}
