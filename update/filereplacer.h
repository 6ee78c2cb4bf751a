#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file-system steps of an update, kept inside the installation folder:
// where a listed file goes, the folders on its way, stopping the programs that
// run it, and putting a verified copy in its place in one rename.
class FileReplacer
{
public:
    FileReplacer() = delete;

    // The application folder, its links resolved, without a trailing "/".
    static QString installationRoot();
    // The target of an entry (folder "./" or "a/b/", and name) below the
    // application folder. The entry must pass update_package::checkEntry as
    // one the updater installs; existing folders on the way are resolved
    // through their symbolic links; the result must stay inside the
    // installation and outside update/, makeup/ and log/. False with the
    // reason otherwise.
    static bool targetPath(const QString &folder, const QString &name, QString *target,
                           QString *error);
    // Makes the missing folders of a relative folder, outer first, each only
    // after its parent was found inside the installation. made: the folders it
    // made, outer first.
    static bool makePath(const QString &folder, QString *error, QStringList *made = nullptr);

    // A work folder ("update", "makeup/files") below the application folder:
    // it must be a folder there itself, reached through no link, not a link
    // or another file.
    static bool checkWorkFolder(const QString &relative, QString *error);
    // The update folder, where the copies are fetched.
    static bool checkUpdateFolder(QString *error);

    // A listed file is fetched whole to the installation's file system first.
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;
    // What a download always leaves free there, whatever the disk's size.
    static constexpr qint64 FreeMarginBytes = 256 * 1024 * 1024;
    // Bytes free to the updater on the installation's file system, as the
    // installation folder itself reports them (statvfs); -1 when unknown.
    static qint64 availableBytes();
    // The most bytes one download may write with available bytes free: the
    // smaller of MaxFileBytes and what is free beyond FreeMarginBytes, never
    // below 0; MaxFileBytes when available is unknown (negative).
    static qint64 downloadBound(qint64 available);
    // That bound for the installation's file system now.
    static qint64 downloadBound();

    // Every process other than this one whose executable is the file at path
    // itself: when path is a link, not what it points to.
    static QList<qint64> processesRunning(const QString &path);
    // Asks them to end and waits up to graceMs (user input is not processed
    // meanwhile). False when one still runs: it keeps its old image.
    static bool stopRunning(const QString &path, int graceMs);

    // Renames copy over target in one step, so a failure leaves the old file.
    // The copy takes the target's permission bits; a new file ending in ".exe"
    // gets the owner's execute bit.
    static bool install(const QString &copy, const QString &target, QString *error);

    // The updater's own executable at exit: when newCopy's digest is md5, keeps
    // the running file as own + ".tmp" (a hard link, removed by the next start)
    // and renames newCopy over own. Any failure leaves own working.
    static bool replaceSelf(const QString &newCopy, const QString &own, const QString &md5,
                            QString *error);
};
