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
        QString kept; // empty: the run added the target, and it could not be removed
        bool keptMissing = false; // the old file is not where the record keeps it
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
    // with a log line saying what was finished. A target that is no longer the
    // run's file stays as it is, and so does its kept old file. Without a
    // record no rename was made and the kept files just go. The record is
    // read and checked whole before anything is done. False, with the record
    // and the old files left in place, when something could not be put back
    // (in left) or the record cannot be used (left empty; error says why).
    static bool finishLeftOver(const QString &keepFolder, QList<Kept> *left, QString *error);
    // A record, of whatever kind, is in keepFolder, itself a folder: a run
    // there is not finished (a put-back failed, or its record cannot be
    // used), and nothing may be replaced until finishLeftOver succeeds.
    static bool isUnfinished(const QString &keepFolder);
    // The files a run left beside keepFolder in the update folder when it
    // ended before its record, or a download that ended midway: everything
    // there but the updater's own work files and ownName (its new executable,
    // waiting for the exit). Only for a start whose finishLeftOver succeeded.
    static void removeLeftCopies(const QString &keepFolder, const QString &ownName);

    // Plans copy (the entry's name in the update folder, beside keepFolder)
    // for the entry (folder "./" or "a/b/", and name): resolves and checks its
    // target, keeps the old file and flushes the copy to disk. md5: the copy's
    // digest, as verified against the signed list. False with the reason;
    // nothing is replaced.
    bool add(const QString &copy, const QString &folder, const QString &name, const QString &md5,
             QString *error);
    // The planned targets, in order.
    QStringList targets() const;

    // Writes the record, makes the missing folders it names, then renames
    // every planned copy over its target, in order, and flushes the folders.
    // On a failure puts back the files replaced before it and removes the
    // folders made; false with the failing name and the reason, and in
    // notPutBack what could not be put back.
    bool commit(QString *failedName, QString *error, QList<Kept> *notPutBack);
    // Drops the plan before commit.
    void discard();

private:
    struct Step
    {
        QString name;
        QString folder;
        QString copy;
        QString target;
        QString kept; // the old file, kept; empty for a new file
        // The copy as it was verified: the target is the run's new file only
        // while it is this file with these bytes.
        QString copyId; // device and inode
        qint64 size = 0;
        QString md5;
    };
    struct Record
    {
        QList<Step> steps;
        QStringList madeFolders;
    };
    QString recordPath() const;
    bool writeRecord(QString *error) const;
    // The record in keepFolder, a file of its own within the list's bound,
    // each field present and of its type and every path where this
    // installation's run would have put it; false with the reason otherwise.
    static bool readRecord(const QString &keepFolder, Record *record, QString *error);
    static QString keptName(int index, const QString &name);
    static bool isRunsFile(const Step &step, const QString &path);
    // Puts back every step whose target is its new copy; false with those that
    // stay new in left. A kept old file of a target that is not the run's
    // file, nor that old file itself, is named in stays.
    static bool putBack(const QList<Step> &steps, const QStringList &madeFolders, QList<Kept> *left,
                        QStringList *done, QStringList *stays);
    static void syncFolders(const QList<Step> &steps, const QStringList &madeFolders,
                            const QString &keepFolder);
    static bool removeMadeFolders(const QStringList &madeFolders);
    static void removeKeepFolder(const QString &keepFolder);

    QString m_keepFolder;
    QString m_notReady; // why an earlier run could not be finished
    bool m_keepOldFiles = false; // a put-back failed, or an old file stays: the keep folder stays
    QList<Step> m_steps;
    QStringList m_madeFolders; // outer first
};
