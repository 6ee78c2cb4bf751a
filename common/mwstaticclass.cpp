#include "mwstaticclass.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString &appDirOverride()
{
    static QString path;
    return path;
}

} // namespace

QString CMwStaticClass::appDirPath()
{
    const QString &own = appDirOverride();
    if (!own.isEmpty())
        return own.endsWith(QLatin1Char('/')) ? own : own + QLatin1Char('/');
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void CMwStaticClass::setAppDirPath(const QString &path)
{
    appDirOverride() = path;
}

bool CMwStaticClass::fileExists(const QString &path)
{
    return QFile::exists(path);
}

bool CMwStaticClass::dirExists(const QString &path)
{
    return QDir(path).exists();
}

bool CMwStaticClass::makeDir(const QString &path)
{
    return QDir().mkdir(path);
}

int CMwStaticClass::countLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    int lines = 0;
    while (!in.atEnd()) {
        in.readLine();
        ++lines;
    }
    return lines;
}

bool CMwStaticClass::syncToDisk(const QString &path, QString *error)
{
    // A folder opens read-only as well; fsync then writes out its entries.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int cause = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced && error)
        *error = QStringLiteral("cannot flush %1 to disk: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(cause)));
    return synced;
}

void CMwStaticClass::SWarning(const QString &message, const char *file, int line)
{
    // Through Latin-1 and back: what it cannot hold becomes "?", the rest stays.
    const QString text = QString::fromLatin1(message.toLatin1());
    const QString where = QString::fromLatin1(QString::fromUtf8(file ? file : "").toLatin1());
    qWarning("File:(%s) Line:(%d): %s", qUtf8Printable(where), line, qUtf8Printable(text));
}

bool CMwStaticClass::createFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool CMwStaticClass::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    // Buffered bytes can still fail on the way to the disk.
    return file.flush();
}

QString CMwStaticClass::fileMd5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SWarning(QStringLiteral("Md5 file [%1] open error.").arg(path), __FILE__, __LINE__);
        return QString();
    }
    const qint64 size = file.size();
    QCryptographicHash hash(QCryptographicHash::Md5);
    char block[4096];
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(block, qMin<qint64>(sizeof block, size - done));
        if (n <= 0)
            break;
        hash.addData(block, int(n));
        done += n;
    }
    return QString::fromLatin1(hash.result().toHex());
}
