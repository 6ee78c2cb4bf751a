#include "sclcheck.h"

#include "logfile.h"
#include "logreentry.h"

#include <QMutex>
#include <QTextCursor>
#include <QTextCharFormat>

namespace {
QMutex s_mutex;
thread_local LogReentry::State s_state;

const char *const checkPrefixes[] = {"[Schema check]", "[Semantic check]",
                                     "[DataTypeTemplates check]"};
const char *const sectionTitles[] = {"Check SubNetwork name", "Check IED name", "Check LNodeType",
                                     "Check DOType", "Check DAType", "Check EnumType"};
} // namespace

sclCheck::sclCheck(QWidget *parent)
    : QTextEdit(parent)
{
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
    LogFile::record(type, context, text, m_level, m_text, m_time);
    display(type, context, m_text);
}

void sclCheck::display(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QString line = text;
    for (const char *prefix : checkPrefixes) {
        const QString p = QLatin1String(prefix);
        if (line.contains(p)) {
            line.remove(p);
            break;
        }
    }

    bool title = false;
    for (const char *t : sectionTitles) {
        if (line.contains(QLatin1String(t))) {
            title = true;
            break;
        }
    }

    if (title) {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat format;
        format.setFontWeight(75);
        cursor.insertText(line, format);
    } else {
        // Names and descriptions from the document may hold "<" or "&".
        const QString escaped = line.toHtmlEscaped();
        QString html;
        if (line.contains(QLatin1String("|--Error")))
            html = QStringLiteral("<font color=\"#FF0000\">%1</font>").arg(escaped);
        else if (line.contains(QLatin1String("|--Warn")))
            html = QStringLiteral("<font color=\"#0000FF\">%1</font>").arg(escaped);
        else
            html = QStringLiteral("<font>%1</font>").arg(escaped);
        insertHtml(html);
    }

    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\n"), QTextCharFormat());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
}
