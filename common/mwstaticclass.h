#pragma once

#include <QString>

// File helpers shared by both programs; never instantiated.
class CMwStaticClass
{
public:
    CMwStaticClass() = delete;

    // The application folder with one "/" appended.
    static QString appDirPath();
    static bool fileExists(const QString &path);
    static bool dirExists(const QString &path);
    // Makes exactly one folder, relative paths from the current folder; false when
    // nothing was made, also when it already exists or its parent is missing.
    static bool makeDir(const QString &path);
    // Text lines of the file (a last line without line break counts); 0 when the
    // file cannot be opened.
    static int countLines(const QString &path);
};
