#pragma once

#include <QByteArray>
#include <QString>

struct stat;

// An entry of the updater's own work (the update folder it locks, the record
// of a run), opened read-only as what it must be, whatever was put in its
// place: never through a link, never waiting on a FIFO, and only when it is of
// the kind asked for.
class WorkEntry
{
public:
    WorkEntry() = delete;

    enum class Kind { Folder, File };

    // A close-on-exec descriptor of path, or -1 with the reason. st: what the
    // open entry is.
    static int open(const QString &path, Kind kind, struct stat *st, QString *error);
    // The bytes of the file at path, refused when it holds more than maxBytes;
    // at most maxBytes + 1 of them are ever read.
    static bool read(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error);
};
