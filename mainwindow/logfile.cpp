#include "logfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
#include <QTextStream>

#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>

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
    QByteArray nativePath; // path encoded once, for the per-line existence test
    QFile file;
    QTextStream stream;

    void close()
    {
        stream.setDevice(nullptr);
        file.close();
        path.clear();
        nativePath.clear();
    }

    bool stillThere() const
    {
        struct stat info;
        return ::stat(nativePath.constData(), &info) == 0;
    }
};

HourFile &hourFile()
{
    static HourFile hour;
    return hour;
}

// Fixed-width decimal digits, appended without QString::arg or a date format parse.
void appendDigits(QString &out, int value, int width)
{
    QChar digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    }
    out.append(digits, width);
}

// "yyyy-MM-dd hh:mm:ss zzz" when withSeconds, else the hour stamp "yyyy-MM-dd-hh".
void appendStamp(QString &out, const QDateTime &time, bool withSeconds)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    if (!date.isValid() || date.year() < 0 || date.year() > 9999 || !clock.isValid()) {
        out += time.toString(withSeconds ? QStringLiteral("yyyy-MM-dd hh:mm:ss zzz")
                                         : QStringLiteral("yyyy-MM-dd-hh"));
        return;
    }
    appendDigits(out, date.year(), 4);
    out += QLatin1Char('-');
    appendDigits(out, date.month(), 2);
    out += QLatin1Char('-');
    appendDigits(out, date.day(), 2);
    out += QLatin1Char(withSeconds ? ' ' : '-');
    appendDigits(out, clock.hour(), 2);
    if (!withSeconds)
        return;
    out += QLatin1Char(':');
    appendDigits(out, clock.minute(), 2);
    out += QLatin1Char(':');
    appendDigits(out, clock.second(), 2);
    out += QLatin1Char(' ');
    appendDigits(out, clock.msec(), 3);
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
    const QString fileText = QString::fromLocal8Bit(file ? file : "");
    QString out;
    out.reserve(23 + 3 + level.size() + 3 + fileText.size() + 12 + 3 + text.size());
    appendStamp(out, time, true);
    out += QLatin1String(" | ");
    out += level;
    out += QLatin1String(" | ");
    out += fileText;
    out += QLatin1Char(':');
    out += QString::number(file ? line : 0);
    out += QLatin1String(" | ");
    out += text;
    return out;
}

QString LogFile::fileName(const QDateTime &time)
{
    QString name;
    name.reserve(17);
    appendStamp(name, time, false);
    name += QLatin1String(".log");
    return name;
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

namespace {

// append, making the folder first when the file has to be opened (makeFolder):
// a file still open for this hour proves the folder.
bool writeLine(const QDateTime &time, const QString &line, bool makeFolder)
{
    HourFile &hour = hourFile();
    QMutexLocker locker(&hour.mutex);
    const QString path = LogFile::directory() + LogFile::fileName(time);
    // A new hour, another folder, or the file gone (removed by hand) opens it again.
    if (hour.file.isOpen() && (hour.path != path || !hour.stillThere()))
        hour.close();
    if (!hour.file.isOpen()) {
        if (makeFolder && !LogFile::ensureDirectory())
            return false;
        hour.file.setFileName(path);
        if (!hour.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        hour.path = path;
        hour.nativePath = QFile::encodeName(path);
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

} // namespace

bool LogFile::append(const QDateTime &time, const QString &line)
{
    return writeLine(time, line, false);
}

QDateTime LogFile::now()
{
    const Clock &clock = clockOverride();
    if (clock)
        return clock();
    // The local time as QDateTime::currentDateTime reads it, with one zone lookup
    // where that makes two (it converts back through mktime). tzset reads a changed
    // TZ or zone file, as Qt does before each conversion; localtime_r alone would not.
    struct timeval now;
    struct tm local;
    ::tzset();
    if (::gettimeofday(&now, nullptr) != 0 || !::localtime_r(&now.tv_sec, &local))
        return QDateTime::currentDateTime();
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const QTime timeOfDay(local.tm_hour, local.tm_min, local.tm_sec, int(now.tv_usec / 1000));
    if (!date.isValid() || !timeOfDay.isValid()) // a leap second, say
        return QDateTime::currentDateTime();
    return QDateTime(date, timeOfDay, Qt::OffsetFromUTC, int(local.tm_gmtoff));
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
    writeLine(time, formatLine(time, level, context.file, context.line, cleanText), true);
}
