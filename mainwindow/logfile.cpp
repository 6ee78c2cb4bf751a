#include "logfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

QString &directoryOverride()
{
    static QString dir;
    return dir;
}

LogFile::Clock &clockOverride()
{
    static LogFile::Clock clock;
    return clock;
}

} // namespace

QString LogFile::levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug   ");
    case QtWarningMsg: return QStringLiteral("Warning ");
    case QtCriticalMsg: return QStringLiteral("Critical");
    case QtFatalMsg: return QStringLiteral("Fatal   ");
    default: return QString();
    }
}

QString LogFile::formatLine(const QDateTime &time, const QString &level, const char *file,
                            int line, const QString &text)
{
    return QStringLiteral("%1 | %2 | %3:%4 | %5")
        .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz")), level,
             QString::fromLocal8Bit(file ? file : ""), QString::number(file ? line : 0), text);
}

QString LogFile::fileName(const QDateTime &time)
{
    return QStringLiteral("%1.log").arg(time.toString(QStringLiteral("yyyy-MM-dd-hh")));
}

QString LogFile::directory()
{
    const QString &dir = directoryOverride();
    if (!dir.isEmpty())
        return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    return QCoreApplication::applicationDirPath() + QStringLiteral("/log/");
}

void LogFile::setDirectory(const QString &dir)
{
    directoryOverride() = dir;
}

bool LogFile::ensureDirectory()
{
    const QString dir = directory();
    if (QDir(dir).exists())
        return true;
    return QDir().mkdir(dir);
}

bool LogFile::append(const QDateTime &time, const QString &line)
{
    QFile file(directory() + fileName(time));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QTextStream stream(&file); // locale codec, set to "System" at start-up
    stream << line << "\r\n";
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

QDateTime LogFile::now()
{
    const Clock &clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTime();
}

void LogFile::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}

void LogFile::record(QtMsgType type, const QMessageLogContext &context, const QString &text,
                     QString &level, QString &cleanText, QDateTime &time)
{
    const QString word = levelWord(type);
    if (!word.isNull())
        level = word;
    cleanText = text;
    cleanText.remove(QLatin1Char('"'));
    time = now();
    // Best effort: a missing or unwritable folder still lets the browser show the message.
    if (ensureDirectory())
        append(time, formatLine(time, level, context.file, context.line, cleanText));
}
