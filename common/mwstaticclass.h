#pragma once

#include <QByteArray>
#include <QString>

// File helpers shared by both programs; never instantiated.
class CMwStaticClass
{
public:
    CMwStaticClass() = delete;

    // The application folder with one "/" appended: the program's own folder, or
    // the folder given to setAppDirPath (tests point it at a temporary one).
    static QString appDirPath();
    // Replaces the application folder for appDirPath; an empty path restores it.
    static void setAppDirPath(const QString &path);
    static bool fileExists(const QString &path);
    static bool dirExists(const QString &path);
    // Makes exactly one folder, relative paths from the current folder; false when
    // nothing was made, also when it already exists or its parent is missing.
    static bool makeDir(const QString &path);
    // Text lines of the file (a last line without line break counts); 0 when the
    // file cannot be opened.
    static int countLines(const QString &path);
    // Flushes the file's data, or a folder's entries (renames, links, removals in
    // it), at path to the disk. False with the reason when it cannot.
    static bool syncToDisk(const QString &path, QString *error = nullptr);

    // Updater helpers.
    // Logs one warning "File:(file) Line:(line): message", both texts in Latin-1
    // (a character outside it becomes "?").
    static void SWarning(const QString &message, const char *file, int line);
    // Creates the file or truncates it to zero bytes.
    static bool createFile(const QString &path);
    // Appends the bytes, creating the file when missing; true only when all went.
    static bool writeFile(const QString &path, const QByteArray &bytes);
    // MD5 of the file's content as 32 lower-case hex digits, read in blocks of
    // 4,096 bytes; empty (and a logged warning) when the file cannot be opened.
    static QString fileMd5(const QString &path);

    // What a link, file or FIFO at the path removeTree is given gets.
    enum class InPlace { Remove, Refuse };
    enum class Removal { Removed, Absent, Refused, Failed };
    // Removes relative (names joined by "/") below base, with everything in
    // it. Only base is followed; below it nothing is: every name is opened
    // through its folder's descriptor without following a link, and a link
    // anywhere in the tree goes as a link, also one swapped in meanwhile. A
    // link or other non-folder at relative itself goes as itself or is
    // refused (inPlace); a non-folder on the way to it is always refused, and
    // nothing below it is touched. why: what was refused or failed.
    static Removal removeTree(const QString &base, const QString &relative, InPlace inPlace,
                              QString *why = nullptr);
};
