#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

// Files the tests set up and read back.
namespace TestSupport {

// Writes bytes to path, making its folder first; false when that fails.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// writeBytes for a fixture no test can go on without: a failure ends the run.
inline void writeFixture(const QString &path, const QByteArray &bytes)
{
    if (!writeBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
}

// The file's bytes; unreadable when it cannot be read.
inline QByteArray readBytes(const QString &path, const QByteArray &unreadable = QByteArray())
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : unreadable;
}

// Whether anything stands at path: a dangling link, a FIFO and the like too.
inline bool entryExists(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Lower-case hex MD5, as the package list holds it.
inline QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Everything below root, links not followed, by relative path: a folder, a
// link's target, a file's mode bits and bytes, or another kind (a FIFO, never
// opened). Paths under skip are left out.
inline QMap<QString, QByteArray> treeSnapshot(const QString &root, const QString &skip = QString())
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (!skip.isEmpty() && (relative == skip || relative.startsWith(skip + QLatin1Char('/'))))
            continue;
        struct stat st = {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        if (S_ISLNK(st.st_mode))
            tree[relative] = "link to " + QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISDIR(st.st_mode))
            tree[relative] = "folder";
        else if (!S_ISREG(st.st_mode))
            tree[relative] = "special file " + QByteArray::number(st.st_mode, 8);
        else
            tree[relative] = QByteArray::number(st.st_mode & 07777, 8) + " " + readBytes(path, "<unreadable>");
    }
    return tree;
}

} // namespace TestSupport
