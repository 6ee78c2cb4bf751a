#pragma once

#include <QList>
#include <QString>

class QObject;
class update_package;

// Reads a package list "update_package.plist" into records. The one reader behind
// Update::readPlist and dlgMakePlist::readPlist; they tell the user about a
// failure in their own words, through tellUser.
class PlistReader
{
public:
    enum Status {
        Read,
        EmptyPath,
        OpenFailed,
        ParseFailed,
        NullDocument,
    };
    struct Result
    {
        Status status = EmptyPath;
        int errorLine = 0;   // ParseFailed: where the parser stopped
        int errorColumn = 0;
        QString errorText;   // ParseFailed: the parser's message; OpenFailed: the file's
        bool ok() const { return status == Read; }
    };

    // Appends one record per child of the document element, owned by owner:
    // the trimmed texts of the child's nodes at positions 0, 1 and 2 are name,
    // md5 and path (element names are not checked, missing ones give empty
    // texts). A failed read appends nothing. Entries are not checked here:
    // see update_package::checkEntry.
    static Result read(const QString &path, QObject *owner, QList<update_package *> &packages);

    // A caller's texts for a failed read, already translated in its context.
    struct FailureTexts
    {
        QString title;
        QString openFailed;
        QString parseFailed; // followed by "line,column"
        QString nullDocument;
    };
    // Shows a warning box for a failed read (none for an empty path); true when
    // the list was read.
    static bool tellUser(const Result &result, const FailureTexts &texts);
};
