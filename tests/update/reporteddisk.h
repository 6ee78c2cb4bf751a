#pragma once

#include <QString>
#include <QStringList>

// While one lives, every file system answers this process's statvfs and
// statvfs64 as a disk of total bytes with available bytes free would; the real
// answer otherwise. Not nested.
class ReportedDisk
{
public:
    ReportedDisk(qint64 total, qint64 available);
    ~ReportedDisk();
    ReportedDisk(const ReportedDisk &) = delete;
    ReportedDisk &operator=(const ReportedDisk &) = delete;

    // The paths it answered for, in order.
    QStringList asked() const;
    // Whether it answered for folder itself (compared once both are resolved).
    bool answeredFor(const QString &folder) const;
};
