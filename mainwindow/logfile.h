#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

// The hourly log files shared by the log and check browsers: one file per hour
// named "yyyy-MM-dd-hh.log" in the "log" folder of the application folder.
// Writing is best effort: nothing here logs, since that would re-enter the writers.
class LogFile
{
public:
    using Clock = std::function<QDateTime()>;

    LogFile() = delete;

    // Eight characters wide: "Debug   ", "Warning ", "Critical", "Fatal   ";
    // a type outside the four gives a null string (the caller keeps its previous word).
    static QString levelWord(QtMsgType type);
    // "%1 | %2 | %3:%4 | %5" without a line end; quotes must already be removed from text.
    static QString formatLine(const QDateTime &time, const QString &level, const char *file,
                              int line, const QString &text);
    static QString fileName(const QDateTime &time);

    // Folder with a trailing "/"; the application folder's "log/" unless overridden.
    static QString directory();
    static void setDirectory(const QString &dir); // empty restores the default

    // Makes the folder when missing; false when it does not exist afterwards.
    static bool ensureDirectory();
    // Appends line + "\r\n" to the file of time's hour, flushed. The file stays open
    // until the hour or the folder changes, it is removed, or a write fails.
    // False when the line could not be written.
    static bool append(const QDateTime &time, const QString &line);

    // One message of a browser: updates its level word (kept when the type has none),
    // its text without double quotes and its time stamp, and appends the line to the
    // hour's file when the folder can be had. The browser shows cleanText itself.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text,
                       QString &level, QString &cleanText, QDateTime &time);

    static QDateTime now();
    static void setClock(Clock clock); // null restores QDateTime::currentDateTime
};
