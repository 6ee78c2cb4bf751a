#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Puts the verified copies of one run in place, all of them or none. Every
// target is resolved and checked, and its old file kept (a hard link, or a
// copy where the file system refuses one), before the first rename; a rename
// that still fails puts back what the run replaced. A record of the run in the
// keep folder lets the next start finish a run that ended midway. The kept old
// files go when the run ends settled.
class ReplacementRun
{
public:
    // A target that could not be put back, and where its old file stays.
    struct Kept
    {
        QString target;
        QString kept;
    };

    // keepFolder: made for the old files and the record, on the installation's
    // file system. What an earlier run left there is finished first
    // (finishLeftOver); when that fails, the run adds nothing.
    explicit ReplacementRun(const QString &keepFolder);
    // Removes the kept old files, unless a put-back failed: then they and the
    // record stay for finishLeftOver.
    ~ReplacementRun();
    ReplacementRun(const ReplacementRun &) = delete;
    ReplacementRun &operator=(const ReplacementRun &) = delete;

    // Finishes a run that ended before it was settled (killed, the power lost,
    // or a put-back that failed), as its record in keepFolder tells: every
    // target that is still the run's new file gets its kept old file back, or
    // goes when it was new, then the record and the kept files are removed,
    // with a log line saying what was finished. Without a record no rename was
    // made and the kept files just go. False, with the record and the old
    // files left in place, when something could not be put back (in left) or
    // the record cannot be read (error).
    static bool finishLeftOver(const QString &keepFolder, QList<Kept> *left, QString *error);

    // Plans copy for the entry (folder "./" or "a/b/", and name): resolves and
    // checks its target, makes its missing folders, keeps the old file and
    // flushes the copy to disk. False with the reason; nothing is replaced.
    bool add(const QString &copy, const QString &folder, const QString &name, QString *error);
    // The planned targets, in order.
    QStringList targets() const;

    // Writes the record, then renames every planned copy over its target, in
    // order, and flushes the folders. On a failure puts back the files
    // replaced before it and removes the folders made; false with the failing
    // name and the reason, and in notPutBack what could not be put back.
    bool commit(QString *failedName, QString *error, QList<Kept> *notPutBack);
    // Drops the plan before commit: removes the folders made for it.
    void discard();

private:
    struct Step
    {
        QString name;
        QString folder;
        QString copy;
        QString target;
        QString kept; // the old file, kept; empty for a new file
        QString copyId; // device and inode of the copy: the target's once renamed
    };
    QString recordPath() const;
    bool writeRecord(QString *error) const;
    // Puts back every step whose target is its new copy; false with those that
    // stay new in left.
    static bool putBack(const QList<Step> &steps, const QStringList &madeFolders, QList<Kept> *left,
                        QStringList *done);
    static void syncFolders(const QList<Step> &steps, const QStringList &madeFolders,
                            const QString &keepFolder);
    static bool removeMadeFolders(const QStringList &madeFolders);
    static void removeKeepFolder(const QString &keepFolder);

    QString m_keepFolder;
    QString m_notReady; // why an earlier run could not be finished
    bool m_keepOldFiles = false; // a put-back failed: the keep folder stays
    QList<Step> m_steps;
    QStringList m_madeFolders; // outer first
};
