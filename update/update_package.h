#pragma once

#include <QObject>
#include <QString>

// One entry of the package list: a file of the installation with its digest.
class update_package : public QObject
{
    Q_OBJECT
public:
    // The list itself and its detached signature, both in the server's flat folder.
    static const QString PlistName;
    static const QString SignatureName;
    // Their download bounds: 100,000 entries fit the list; a signature is 64 bytes.
    static constexpr qint64 MaxListBytes = 16 * 1024 * 1024;
    static constexpr qint64 MaxSignatureBytes = 4096;
    // The updater's own work files in update/, where every listed file is
    // fetched under its bare name: the folder keeping the old files of a
    // replacement, the record of a replacement inside it, the lock file of
    // earlier builds (left where it is, never used), and the check's list and
    // signature under their temporary names (partName).
    static const QString KeepFolderName;
    static const QString RecordName;
    static const QString LockName;
    static QString partName(const QString &name);
    // The updater's executable (path or name) kept aside while it replaces
    // itself; the next start removes it.
    static QString bridgeName(const QString &executable);

    explicit update_package(QObject *parent);
    ~update_package() override;

    QString getName() const { return m_name; }
    QString getMd5() const { return m_md5; }
    QString getPath() const { return m_path; }
    void setName(const QString &name) { m_name = name; }
    void setMd5(const QString &md5) { m_md5 = md5; }
    void setPath(const QString &path) { m_path = path; }

    // Path of the entry's file in the installation: the application folder,
    // the relative folder (nothing for "./") and the name.
    QString localPath() const { return localPath(m_path, m_name); }
    static QString localPath(const QString &folder, const QString &name);
    // The local file's digest equals the listed one, compared exactly: an
    // upper-case digest or a missing file counts as changed.
    bool isUpToDate() const;
    // A listed digest matches a computed one only when both are the same text
    // and not empty: an empty one stands for a file that could not be read.
    static bool sameDigest(const QString &listed, const QString &computed);

    enum class EntryCheck {
        Accepted,   // a file the updater may install
        PassedOver, // the list or its signature: never installed, never refused
        Refused,    // a name or folder that could leave its place
    };
    // The one check every entry passes before the updater shows or installs it and
    // before the maker lists it. name: one file name (not empty, "." or "..", no
    // "/", "\\", ":" or control character, not one of the updater's work files,
    // nor its own executable's bridge in the installation folder); path: "./" or
    // relative folders each ending in "/" (no empty, "." or ".." part); the
    // target lies outside the updater's own folders update/, makeup/ and log/.
    // reason: why it was refused.
    static EntryCheck checkEntry(const QString &name, const QString &path, QString *reason = nullptr);
    // A top folder of the updater's own work (update, makeup, log), never a
    // target of an update.
    static bool isWorkFolder(const QString &part);
    // One of the work files above (a listed file of that name would be fetched
    // onto it).
    static bool isWorkFile(const QString &name);

private:
    QString m_name;
    QString m_md5;
    QString m_path;
};
