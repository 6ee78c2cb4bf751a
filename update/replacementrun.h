#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Puts the verified copies of one run in place, all of them or none. Every
// target is resolved and checked, and its old file kept as a hard link, before
// the first rename; a rename that still fails puts back what the run replaced.
// The kept old files go when the run ends.
class ReplacementRun
{
public:
    // keepFolder: made for the old files, on the installation's file system;
    // what an earlier run left there is removed.
    explicit ReplacementRun(const QString &keepFolder);
    ~ReplacementRun();
    ReplacementRun(const ReplacementRun &) = delete;
    ReplacementRun &operator=(const ReplacementRun &) = delete;

    // Plans copy for the entry (folder "./" or "a/b/", and name): resolves and
    // checks its target, makes its missing folders, keeps the old file and
    // flushes the copy to disk. False with the reason; nothing is replaced.
    bool add(const QString &copy, const QString &folder, const QString &name, QString *error);
    // The planned targets, in order.
    QStringList targets() const;

    // Renames every planned copy over its target, in order. On a failure puts
    // back the files replaced before it and removes the folders made; false with
    // the failing name and the reason, and *restored false when something
    // could not be put back.
    bool commit(QString *failedName, QString *error, bool *restored);
    // Drops the plan before commit: removes the folders made for it.
    void discard();

private:
    struct Step
    {
        QString name;
        QString copy;
        QString target;
        QString kept; // hard link of the old file; empty for a new file
    };
    bool putBack(int count);
    bool removeMadeFolders();
    void removeKeepFolder();

    QString m_keepFolder;
    QList<Step> m_steps;
    QStringList m_madeFolders; // outer first
};
