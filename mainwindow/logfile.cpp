#include "logfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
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

// The file of the hour last written, kept open between lines: opening and closing
// it for every line cost more than the rest of a check report's line.
struct HourFile
{
    QMutex mutex; // the two browsers write without a common lock
    QString path;
    QFile file;
    QTextStream stream;

    void close()
    {
        stream.setDevice(nullptr);
        file.close();
        path.clear();
    }
};

HourFile &hourFile()
{
    static HourFile hour;
    return hour;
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
    HourFile &hour = hourFile();
    QMutexLocker locker(&hour.mutex);
    const QString path = directory() + fileName(time);
    // A new hour, another folder, or the file gone (removed by hand) opens it again.
    if (hour.file.isOpen() && (hour.path != path || !QFileInfo::exists(path)))
        hour.close();
    if (!hour.file.isOpen()) {
        hour.file.setFileName(path);
        if (!hour.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        hour.path = path;
        hour.stream.setDevice(&hour.file);
        hour.stream.setCodec(QTextCodec::codecForLocale()); // set to "System" at start-up
    }
    hour.stream << line << "\r\n";
    hour.stream.flush();
    if (hour.stream.status() != QTextStream::Ok || hour.file.error() != QFileDevice::NoError) {
        hour.close(); // the next line tries a fresh open
        return false;
    }
    return true;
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
