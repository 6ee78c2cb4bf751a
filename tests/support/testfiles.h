#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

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

// Lower-case hex MD5, as the package list holds it.
inline QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace TestSupport
