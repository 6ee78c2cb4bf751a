#pragma once

#include <QtGlobal>

// While one lives, every file system answers this process's statvfs64 (what
// QStorageInfo asks) as a disk of total bytes with available bytes free would;
// the real answer otherwise. Not nested.
class ReportedDisk
{
public:
    ReportedDisk(qint64 total, qint64 available);
    ~ReportedDisk();
    ReportedDisk(const ReportedDisk &) = delete;
    ReportedDisk &operator=(const ReportedDisk &) = delete;
};
