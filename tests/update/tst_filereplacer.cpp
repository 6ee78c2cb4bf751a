/*
 * Tests FileReplacer's path checks, installs, download bound and process stopping, and
 * ReplacementRun's planned replacement with its keep folder and its record on disk. init gives
 * every slot a fresh temporary root holding the installation inst/, registered as the app dir, and
 * a folder outside/ beside it. cleanup clears the rename and link hooks and the app dir. Failures
 * are forced through InterposedCalls hooks that make chosen rename or link calls return an errno,
 * and through helper processes: one that runs until stopped, and a replacement helper killed part
 * way to leave a record behind. Results are checked through tree snapshots, bytes, modes, times
 * and inodes.
 */
#include "interposedcalls.h"
#include "pausedrun.h"

#include <update/filereplacer.h>
#include <update/replacementrun.h>
#include <update/update_package.h>

#include <common/mwstaticclass.h>

#include <tests/support/testfiles.h>
#include <tests/support/testsupport.h>

#include "reporteddisk.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Kept = ReplacementRun::Kept;
using TestSupport::readBytes;
using TestSupport::treeSnapshot;
using TestSupport::writeFixture;

namespace {

// Returns the permission and set-id bits only, with the file type masked off. If stat fails the
// zeroed struct is read, so a missing path reads as 0.
mode_t modeOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Starts a copy of the helper at path; it has set its signal handling once it
// printed "ready".
bool startHelper(QProcess &process, const QString &path, bool ignoreTerm)
{
    // QFile::copy makes no parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A helper already at path is run as it is, not copied over.
    if (!QFile::exists(path) && !QFile::copy(QStringLiteral(RUNNING_HELPER), path))
        return false;
    process.start(path, ignoreTerm ? QStringList{QStringLiteral("--ignore-term")} : QStringList());
    // Waits up to 10000 for output, and then for its first line.
    return process.waitForStarted() && process.waitForReadyRead(10000)
        && process.readLine().trimmed() == "ready";
}

// Uses lstat, so a link is described itself, not its target; on failure every field is 0.
struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Gives the file a modification time of its own, so that a copy shows whether
// it kept it.
void backdate(const QString &path, time_t seconds)
{
    // Sets the access and modification times to the same second; AT_SYMLINK_NOFOLLOW changes a
    // link itself, not what it points to.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
}

// Plans the copy as the updater does, once it verified the copy's digest.
bool plan(ReplacementRun &run, const QString &copy, const QString &folder, const QString &name,
          QString *error)
{
    // The digest is of the copy as it is now, so add sees a match unless the copy changes in
    // between.
    return run.add(copy, folder, name, CMwStaticClass::fileMd5(copy), error);
}

} // namespace

// Found by QCOMPARE through the type's namespace.
static bool operator==(const Kept &a, const Kept &b)
{
    // Kept lists compare equal only when target, kept and keptMissing all match.
    return a.target == b.target && a.kept == b.kept && a.keptMissing == b.keptMissing;
}

// Lets QCOMPARE print differing Kept values; QTest frees the string it returns.
static char *toString(const Kept &k)
{
    return QTest::toString(k.target + QStringLiteral(" kept as ") + k.kept
                           + (k.keptMissing ? QStringLiteral(" (missing)") : QString()));
}

class tst_FileReplacer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void targetPath_data();
    void targetPath();
    void makePathMakesOuterFirst();
    void makePathStaysInside();
    void installKeepsPermissions();
    void installRefusesAFolderInTheWay();
    void replaceSelf();
    void checkUpdateFolder_data();
    void checkUpdateFolder();
    void downloadBound_data();
    void downloadBound();
    void runReplacesAll();
    void runPutsBackOnAFailedRename_data();
    void runPutsBackOnAFailedRename();
    void runKeepsWhatItCannotPutBack();
    void runKeepsCopiesWhereNoLinkIsMade();
    void brokenRecordRefusedWhole_data();
    void brokenRecordRefusedWhole();
    void recordOnlyFromAFileOfItsOwn_data();
    void recordOnlyFromAFileOfItsOwn();
    void reusedInodeKeepsTheUsersFile();
    void setIdBitsNeedTheOwner_data();
    void setIdBitsNeedTheOwner();
    void runRefusesBeforeAnyRename();
    void startLeavesWhatLinksPointTo_data();
    void startLeavesWhatLinksPointTo();
    void stopsExactlyThatFile();
    void programIgnoringTheRequestKeepsRunning();

private:
    // Held by pointer so that cleanup can delete the whole tree and init can make a new one for
    // each slot.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_app;     // the installation, ending in "/"
    QString m_outside; // a folder beside it
};

void tst_FileReplacer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Canonical, so that paths compare with what /proc shows.
    const QString root = QFileInfo(m_dir->path()).canonicalFilePath();
    m_app = root + QStringLiteral("/inst/");
    m_outside = root + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(m_app));
    QVERIFY(QDir().mkpath(m_outside));
    // Relative folders handed to FileReplacer and ReplacementRun resolve below m_app from here on.
    CMwStaticClass::setAppDirPath(m_app);
}

void tst_FileReplacer::cleanup()
{
    InterposedCalls::setRenameHook({});
    InterposedCalls::setLinkHook({});
    CMwStaticClass::setAppDirPath(QString());
    m_dir.reset();
}

void tst_FileReplacer::targetPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // below the installation; empty: refused

    // Only the first three rows resolve. A link is followed only when it lands inside the
    // installation. update/, a link to log, dot-dot, a name with a slash, an empty name and the
    // name makeup are all refused.
    QTest::newRow("top") << "./" << "Varnel.exe" << "Varnel.exe";
    QTest::newRow("two missing folders") << "a/b/" << "x.dll" << "a/b/x.dll";
    QTest::newRow("link to a folder inside") << "alias/" << "x.dll" << "real/x.dll";
    QTest::newRow("link to a folder outside") << "away/" << "x.dll" << "";
    QTest::newRow("below a link outside") << "away/deeper/" << "x.dll" << "";
    QTest::newRow("dangling link") << "dangling/" << "x.dll" << "";
    QTest::newRow("a file where a folder goes") << "plain/" << "x.dll" << "";
    QTest::newRow("update folder") << "update/" << "x.dll" << "";
    QTest::newRow("link into the log folder") << "logs/" << "x.dll" << "";
    QTest::newRow("named like a work folder") << "./" << "makeup" << "";
    QTest::newRow("dot-dot") << "a/../../" << "x.dll" << "";
    QTest::newRow("a name leaving the folder") << "./" << "../victim.txt" << "";
    QTest::newRow("a name with a folder") << "real/" << "a/x.dll" << "";
    QTest::newRow("a dot-dot name") << "real/" << ".." << "";
    QTest::newRow("an empty name") << "real/" << "" << "";
}

void tst_FileReplacer::targetPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // Set up for every row: the folders real and log, the links alias (to real), away (outside),
    // dangling (to nothing) and logs (to log), and the plain file plain.
    QVERIFY(QDir().mkpath(m_app + "real"));
    QVERIFY(QDir().mkpath(m_app + "log"));
    QVERIFY(QFile::link(m_app + "real", m_app + "alias"));
    QVERIFY(QFile::link(m_outside, m_app + "away"));
    QVERIFY(QFile::link(m_app + "missing", m_app + "dangling"));
    QVERIFY(QFile::link(m_app + "log", m_app + "logs"));
    writeFixture(m_app + "plain", "a file");

    QString target;
    QString error;
    const bool ok = FileReplacer::targetPath(folder, name, &target, &error);
    // Succeeds exactly when a path is expected, and every refusal must come with an error text.
    QCOMPARE(ok, !expected.isEmpty());
    if (ok)
        QCOMPARE(target, m_app + expected);
    else
        QVERIFY(!error.isEmpty());
}

void tst_FileReplacer::makePathMakesOuterFirst()
{
    QString error;
    // Makes one/ and then two/ in a single call.
    QVERIFY2(FileReplacer::makePath(QStringLiteral("one/two/"), &error), qPrintable(error));
    QVERIFY(QFileInfo(m_app + "one/two").isDir());
    // Calling it again on folders that exist still succeeds.
    QVERIFY(FileReplacer::makePath(QStringLiteral("one/two/"), &error)); // already there
}

void tst_FileReplacer::makePathStaysInside()
{
    QVERIFY(QFile::link(m_outside, m_app + "away"));
    QString error;
    // A link out of the installation is not followed: nothing appears outside.
    QVERIFY(!FileReplacer::makePath(QStringLiteral("away/made/"), &error));
    QVERIFY(!QFileInfo::exists(m_outside + "/made"));
    // update/ is refused as a place to make folders, though it is inside the installation.
    QVERIFY(!FileReplacer::makePath(QStringLiteral("update/made/"), &error));
    QVERIFY(!QFileInfo::exists(m_app + "update/made"));
}

void tst_FileReplacer::installKeepsPermissions()
{
    const QString copy = m_app + "update/x";
    QString error;

    writeFixture(m_app + "tool.exe", "old");
    QVERIFY(::chmod(QFile::encodeName(m_app + "tool.exe").constData(), 0750) == 0);
    writeFixture(copy, "new");
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0600) == 0);
    // Installing over an existing file keeps the target's 0750, not the copy's 0600, and moves the
    // copy away.
    QVERIFY2(FileReplacer::install(copy, m_app + "tool.exe", &error), qPrintable(error));
    QCOMPARE(readBytes(m_app + "tool.exe"), QByteArray("new"));
    QCOMPARE(modeOf(m_app + "tool.exe"), mode_t(0750));
    QVERIFY(!QFile::exists(copy));

    writeFixture(copy, "fresh");
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0644) == 0);
    QVERIFY(FileReplacer::install(copy, m_app + "new.exe", &error));
    // A new .exe gets the owner's execute bit; the new .dll below keeps the copy's 0644 unchanged.
    QVERIFY(modeOf(m_app + "new.exe") & S_IXUSR);

    writeFixture(copy, "library");
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0644) == 0);
    QVERIFY(FileReplacer::install(copy, m_app + "new.dll", &error));
    QCOMPARE(modeOf(m_app + "new.dll"), mode_t(0644));
}

void tst_FileReplacer::installRefusesAFolderInTheWay()
{
    const QString copy = m_app + "update/x.dll";
    writeFixture(copy, "new");
    writeFixture(m_app + "x.dll/inside", "kept");
    QString error;
    // A folder at the target is refused; what is inside it and the copy both stay.
    QVERIFY(!FileReplacer::install(copy, m_app + "x.dll", &error));
    QCOMPARE(readBytes(m_app + "x.dll/inside"), QByteArray("kept"));
    QCOMPARE(readBytes(copy), QByteArray("new"));
}

void tst_FileReplacer::replaceSelf()
{
    const QString own = m_app + "Update.exe";
    const QString copy = m_app + "update/Update.exe";
    writeFixture(own, "old updater");
    QVERIFY(::chmod(QFile::encodeName(own).constData(), 0755) == 0);
    writeFixture(copy, "new updater");
    const QString digest = CMwStaticClass::fileMd5(copy);
    QString error;

    // A copy that is not what the list names is never swapped in.
    QVERIFY(!FileReplacer::replaceSelf(copy, own, CMwStaticClass::fileMd5(own), &error));
    QCOMPARE(readBytes(own), QByteArray("old updater"));
    QVERIFY(!QFile::exists(own + ".tmp"));

    writeFixture(own + ".tmp", "older leftover");
    // With the right digest, the old updater replaces the leftover .tmp and the new one takes
    // own's path with own's mode 0755.
    QVERIFY2(FileReplacer::replaceSelf(copy, own, digest, &error), qPrintable(error));
    QCOMPARE(readBytes(own), QByteArray("new updater"));
    QCOMPARE(modeOf(own), mode_t(0755));
    QCOMPARE(readBytes(own + ".tmp"), QByteArray("old updater"));
    QVERIFY(!QFile::exists(copy));
}

void tst_FileReplacer::checkUpdateFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("sound");
    QTest::newRow("a folder") << "folder" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("link to a folder outside") << "link outside" << false;
    QTest::newRow("link to a folder inside") << "link inside" << false;
}

void tst_FileReplacer::checkUpdateFolder()
{
    QFETCH(QString, kind);
    QFETCH(bool, sound);
    const QString update = m_app + "update";
    if (kind == "folder")
        QVERIFY(QDir().mkpath(update));
    else if (kind == "file")
        writeFixture(update, "not a folder");
    else if (kind == "link outside")
        QVERIFY(QFile::link(m_outside, update));
    else if (kind == "link inside")
        QVERIFY(QDir().mkpath(m_app + "real") && QFile::link(m_app + "real", update));
    QString error;
    // Only a real folder passes; a link is refused even when it points inside the installation,
    // and an error text is set exactly on refusal.
    QCOMPARE(FileReplacer::checkUpdateFolder(&error), sound);
    QCOMPARE(error.isEmpty(), sound);
}

void tst_FileReplacer::downloadBound_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("bound");

    const qint64 mib = 1024 * 1024;
    const qint64 gib = 1024 * mib;
    const qint64 max = FileReplacer::MaxFileBytes;
    // The rows show bound = available − 256 MiB, held between 0 and MaxFileBytes, whatever the
    // disk's total. For example, 300 MiB free gives 300 − 256 = 44 MiB on the 1 GiB disk as on the
    // 1,000 GiB one.
    const qint64 margin = 256 * mib;
    QTest::newRow("1,000 GiB disk, 40 GiB free") << 1000 * gib << 40 * gib << max;
    QTest::newRow("1,000 GiB disk, 49 GiB free") << 1000 * gib << 49 * gib << max;
    QTest::newRow("70 TiB disk, 60 TiB free") << 70 * 1024 * gib << 60 * 1024 * gib << max;
    QTest::newRow("a whole bound beyond the margin") << 1000 * gib << margin + max << max;
    QTest::newRow("one byte short of a whole bound") << 1000 * gib << margin + max - 1 << max - 1;
    QTest::newRow("1,000 GiB disk, 300 MiB free") << 1000 * gib << 300 * mib << 44 * mib;
    QTest::newRow("1 GiB disk, 300 MiB free") << gib << 300 * mib << 44 * mib;
    // margin + 1 gives 1 byte, exactly the margin gives 0, and 200 MiB free would be negative, so
    // it is held at 0.
    QTest::newRow("one byte beyond the margin") << 1000 * gib << margin + 1 << qint64(1);
    QTest::newRow("exactly the margin") << 1000 * gib << margin << qint64(0);
    QTest::newRow("200 MiB free") << 1000 * gib << 200 * mib << qint64(0);
    QTest::newRow("full") << 1000 * gib << qint64(0) << qint64(0);
}

// The file system of the installation, as the installation folder itself
// reports its size and free room.
void tst_FileReplacer::downloadBound()
{
    QFETCH(qint64, total);
    QFETCH(qint64, available);
    QFETCH(qint64, bound);
    // ReportedDisk makes the faked statvfs report these sizes and records each path it is asked
    // about, for asked() and answeredFor().
    const ReportedDisk disk(total, available);
    const qint64 actual = FileReplacer::downloadBound();
    // No path asked means the call never reached the fake, so the rows cannot be checked here.
    if (disk.asked().isEmpty())
        QSKIP("statvfs of this process does not pass through the test's fake, so no disk size can be faked");
    // Not a mount point that the mount table names: that table can miss the
    // installation's file system (a chroot).
    QVERIFY2(disk.answeredFor(m_app), qPrintable("asked for: " + disk.asked().join(", ")));
    QCOMPARE(actual, bound);
}

void tst_FileReplacer::runReplacesAll()
{
    const QString update = m_app + "update/";
    writeFixture(m_app + "a.dll", "old a");
    QVERIFY(QFile::link(m_outside + "/program", m_app + "linked.exe"));
    writeFixture(m_outside + "/program", "outside program");
    writeFixture(update + "a.dll", "new a");
    writeFixture(update + "linked.exe", "new linked");
    writeFixture(update + "n.xml", "new n");
    {
        // The keep folder is update/.old. The block ends the run's life before the files are
        // checked.
        ReplacementRun run(update + ".old");
        QString error;
        QVERIFY2(plan(run, update + "a.dll", "./", "a.dll", &error), qPrintable(error));
        QVERIFY2(plan(run, update + "linked.exe", "./", "linked.exe", &error), qPrintable(error));
        QVERIFY2(plan(run, update + "n.xml", "d/e/", "n.xml", &error), qPrintable(error));
        // targets() lists the resolved paths in the order they were planned.
        QCOMPARE(run.targets(), QStringList({m_app + "a.dll", m_app + "linked.exe", m_app + "d/e/n.xml"}));
        QVERIFY(QFileInfo(update + ".old").isDir()); // the old files, kept until the run ends
        QString failed;
        QList<Kept> notPutBack;
        QVERIFY2(run.commit(&failed, &error, &notPutBack), qPrintable(error));
    }
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("new a"));
    // linked.exe pointed outside; the link itself is replaced, and the outside file keeps its
    // bytes.
    QVERIFY(!QFileInfo(m_app + "linked.exe").isSymLink()); // the link itself is replaced
    QCOMPARE(readBytes(m_app + "linked.exe"), QByteArray("new linked"));
    QCOMPARE(readBytes(m_outside + "/program"), QByteArray("outside program"));
    QCOMPARE(readBytes(m_app + "d/e/n.xml"), QByteArray("new n"));
    // After a successful commit the keep folder is gone.
    QVERIFY(!QFileInfo::exists(update + ".old"));
}

void tst_FileReplacer::runPutsBackOnAFailedRename_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("links");
    // The first two rows differ only in how the old files are kept: as hard links, or as copies
    // once the link hook refuses.
    QTest::newRow("the last rename fails") << "rename" << true;
    QTest::newRow("the last rename fails, old files kept as copies") << "rename" << false;
    QTest::newRow("a folder takes the last file's place") << "folder" << true;
}

// A rename that fails after every check passed puts the installation back as
// it was: old files with their modes and times, a link, no new file, no new
// folder.
void tst_FileReplacer::runPutsBackOnAFailedRename()
{
    QFETCH(QString, road);
    QFETCH(bool, links);

    const QString update = m_app + "update/";
    writeFixture(m_app + "a.dll", "old a");
    QVERIFY(::chmod(QFile::encodeName(m_app + "a.dll").constData(), 0640) == 0);
    backdate(m_app + "a.dll", 1000000000);
    QVERIFY(QFile::link(m_outside + "/program", m_app + "linked.exe"));
    writeFixture(m_outside + "/program", "outside program");
    writeFixture(m_app + "last.dll", "old last");
    writeFixture(update + "a.dll", "new a");
    writeFixture(update + "linked.exe", "new linked");
    writeFixture(update + "n.xml", "new n");
    writeFixture(update + "last.dll", "new last");
    auto before = treeSnapshot(m_app, "update");
    // Every link call gets EPERM, so the old files are kept as copies.
    if (!links)
        InterposedCalls::setLinkHook([](const char *, const char *) { return EPERM; });
    {
        ReplacementRun run(update + ".old");
        QString error;
        for (const auto &entry : {qMakePair(QString("./"), QString("a.dll")),
                                  qMakePair(QString("./"), QString("linked.exe")),
                                  qMakePair(QString("d/e/"), QString("n.xml")),
                                  qMakePair(QString("./"), QString("last.dll"))})
            QVERIFY2(plan(run, update + entry.second, entry.first, entry.second, &error), qPrintable(error));
        if (road == "rename") {
            const QByteArray last = QFile::encodeName(m_app + "last.dll");
            // Only the rename onto last.dll fails, with EIO; renames onto the other targets,
            // including the put-backs, go through.
            InterposedCalls::setRenameHook([last](const char *, const char *to) { return last == to ? EIO : 0; });
        } else {
            // Between the checks and the renames, a folder takes the last file's place.
            QVERIFY(QFile::remove(m_app + "last.dll"));
            // Done after planning, so the folder is only met when the renames run.
            writeFixture(m_app + "last.dll/inside", "in the way");
        }
        QString failed;
        // Filled in advance, so the test shows that commit empties the list rather than leaving
        // it.
        QList<Kept> notPutBack{{"not", "cleared"}};
        QVERIFY(!run.commit(&failed, &error, &notPutBack));
        // failed holds the entry's name, not its full path.
        QCOMPARE(failed, QStringLiteral("last.dll"));
        QCOMPARE(notPutBack, QList<Kept>());
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(update + ".old").isDir());
        // The record is gone once everything is back, while the keep folder remains until the
        // run's life ends.
        QVERIFY(!QFile::exists(update + ".old/" + update_package::RecordName));
    }
    auto after = treeSnapshot(m_app, "update");
    if (road == "folder") {
        // Everything but the test's own folder in the last file's place is as before.
        QVERIFY(after.take("last.dll/inside").endsWith(" in the way"));
        QCOMPARE(after.take("last.dll"), QByteArray("folder"));
        before.remove("last.dll");
        // Its old file is kept no more anywhere else, so it stays.
        QCOMPARE(readBytes(update + ".old/3-last.dll"), QByteArray("old last"));
    } else {
        QVERIFY(!QFileInfo::exists(update + ".old"));
    }
    QCOMPARE(after, before);
    // The old a.dll is back with its backdated time, not rewritten.
    QCOMPARE(qint64(statOf(m_app + "a.dll").st_mtime), qint64(1000000000));
}

// A put-back that fails never removes the only copy of the old file: it stays
// in the keep folder with the record, the failure names both, and a later
// finish puts it back.
void tst_FileReplacer::runKeepsWhatItCannotPutBack()
{
    const QString update = m_app + "update/";
    const QString keep = update + ".old";
    writeFixture(m_app + "a.dll", "old a");
    QVERIFY(::chmod(QFile::encodeName(m_app + "a.dll").constData(), 0640) == 0);
    writeFixture(m_app + "b.dll", "old b");
    writeFixture(update + "a.dll", "new a");
    writeFixture(update + "n.xml", "new n");
    writeFixture(update + "b.dll", "new b");
    const auto before = treeSnapshot(m_app, "update");
    // The second target's rename fails, and so does putting back the first.
    const QByteArray second = QFile::encodeName(m_app + "b.dll");
    const QByteArray first = QFile::encodeName(m_app + "a.dll");
    const QByteArray keptPrefix = QFile::encodeName(keep + "/");
    bool putBackRefused = true;
    // A rename onto b.dll from anywhere but the keep folder, which is the replacement, fails with
    // EIO. A rename onto a.dll from the keep folder, which is the put-back, fails with EACCES
    // while putBackRefused holds. Every other rename goes through.
    InterposedCalls::setRenameHook([&](const char *from, const char *to) {
        if (second == to && !QByteArray(from).startsWith(keptPrefix))
            return EIO;
        return putBackRefused && first == to && QByteArray(from).startsWith(keptPrefix) ? EACCES : 0;
    });
    // a.dll was planned first, so its old file is kept as 0-a.dll.
    const QList<Kept> expected{{m_app + "a.dll", keep + "/0-a.dll"}};
    {
        ReplacementRun run(keep);
        QString error;
        QVERIFY2(plan(run, update + "a.dll", "./", "a.dll", &error), qPrintable(error));
        QVERIFY2(plan(run, update + "n.xml", "d/", "n.xml", &error), qPrintable(error));
        QVERIFY2(plan(run, update + "b.dll", "./", "b.dll", &error), qPrintable(error));
        QString failed;
        QList<Kept> notPutBack;
        QVERIFY(!run.commit(&failed, &error, &notPutBack));
        QCOMPARE(failed, QStringLiteral("b.dll"));
        QCOMPARE(notPutBack, expected);
    }
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("new a"));
    QCOMPARE(readBytes(keep + "/0-a.dll"), QByteArray("old a"));
    QVERIFY(QFile::exists(keep + "/" + update_package::RecordName));
    // The new n.xml is removed even though a.dll could not be put back.
    QVERIFY(!QFile::exists(m_app + "d/n.xml")); // the new file did go

    // While it still cannot be put back, no run replaces anything.
    {
        QList<Kept> left;
        QString error;
        // The next finish fails the same way, reports the same kept file and names its target.
        QVERIFY(!ReplacementRun::finishLeftOver(keep, &left, &error));
        QCOMPARE(left, expected);
        QVERIFY(error.contains(m_app + "a.dll"));
        writeFixture(update + "b.dll", "newer b");
        ReplacementRun run(keep);
        // While that record stays, a new run refuses to plan anything, with an error that mentions
        // "interrupted".
        QVERIFY(!plan(run, update + "b.dll", "./", "b.dll", &error));
        QVERIFY2(error.contains("interrupted"), qPrintable(error));
    }
    QCOMPARE(readBytes(keep + "/0-a.dll"), QByteArray("old a"));
    QCOMPARE(readBytes(m_app + "b.dll"), QByteArray("old b"));

    // The hook now lets the put-back through; the captured log must report it.
    putBackRefused = false;
    TestSupport::MessageCapture capture;
    QList<Kept> left;
    QString error;
    QVERIFY2(ReplacementRun::finishLeftOver(keep, &left, &error), qPrintable(error));
    QCOMPARE(left, QList<Kept>());
    QVERIFY(capture.contains("put back " + m_app + "a.dll"));
    // Everything outside update/ matches the snapshot from before the run.
    QCOMPARE(treeSnapshot(m_app, "update"), before);
    QVERIFY(!QFileInfo::exists(keep));
}

// Where the file system makes no hard link, the old files are kept as copies
// with their mode and times, and the update goes on.
void tst_FileReplacer::runKeepsCopiesWhereNoLinkIsMade()
{
    const QString update = m_app + "update/";
    const QString keep = update + ".old";
    writeFixture(m_app + "a.dll", "old a");
    QVERIFY(::chmod(QFile::encodeName(m_app + "a.dll").constData(), 0750) == 0);
    backdate(m_app + "a.dll", 1000000000);
    QVERIFY(QFile::link(m_outside + "/program", m_app + "linked.exe"));
    writeFixture(update + "a.dll", "new a");
    writeFixture(update + "linked.exe", "new linked");
    int refused = 0;
    // Every link call fails with EXDEV and is counted.
    InterposedCalls::setLinkHook([&](const char *, const char *) { return ++refused, EXDEV; });
    {
        ReplacementRun run(keep);
        QString error;
        QVERIFY2(plan(run, update + "a.dll", "./", "a.dll", &error), qPrintable(error));
        QVERIFY2(plan(run, update + "linked.exe", "./", "linked.exe", &error), qPrintable(error));
        // Two link attempts, one for each target that exists, are made while planning, so the old
        // files are kept before commit.
        QCOMPARE(refused, 2);
        const struct stat old = statOf(m_app + "a.dll");
        const struct stat kept = statOf(keep + "/0-a.dll");
        // A different inode shows the kept file is a copy, not a hard link.
        QVERIFY(kept.st_ino != old.st_ino);
        QCOMPARE(readBytes(keep + "/0-a.dll"), QByteArray("old a"));
        QCOMPARE(kept.st_mode, old.st_mode);
        QCOMPARE(qint64(kept.st_mtime), qint64(1000000000));
        // The link is kept as a link with the same target; the outside file is not copied.
        QCOMPARE(QFile::symLinkTarget(keep + "/1-linked.exe"), m_outside + "/program");
        QString failed;
        QList<Kept> notPutBack;
        QVERIFY2(run.commit(&failed, &error, &notPutBack), qPrintable(error));
    }
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("new a"));
    QCOMPARE(readBytes(m_app + "linked.exe"), QByteArray("new linked"));
    QVERIFY(!QFileInfo::exists(keep));

    // Refused only when no copy can be made either: a pipe is no file to copy.
    QVERIFY(::mkfifo(QFile::encodeName(m_app + "pipe.dll").constData(), 0644) == 0);
    writeFixture(update + "pipe.dll", "new pipe");
    ReplacementRun run(keep);
    QString error;
    QVERIFY(!plan(run, update + "pipe.dll", "./", "pipe.dll", &error));
    QVERIFY2(error.contains("nor as a copy"), qPrintable(error));
    QVERIFY(S_ISFIFO(statOf(m_app + "pipe.dll").st_mode));
}

namespace {

// A broken record, made from a sound one: the paths of the fixture, and the
// record's first step (a.dll, replaced) and second (n.dll in the made folder
// d/, not yet).
struct RecordPaths
{
    QString app;     // the installation, ending in "/"
    QString keep;    // the keep folder
    QString victim;  // a file beside the installation
    QString empty;   // an empty folder outside it
    QString own;     // an empty folder of the user inside it, on no step's way
};
using Mutation = std::function<void(QJsonObject &record, QJsonArray &steps, const RecordPaths &paths)>;

// Gives a step the copyId "dev:ino", size and md5 of the file at path as lstat and the digest see
// it. A changed step then describes that file consistently, so any refusal comes from its path or
// place rather than from a mismatch between these fields and the file.
QJsonObject identityOf(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return {{"copyId", QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino))},
            {"size", double(st.st_size)},
            {"md5", CMwStaticClass::fileMd5(path)}};
}

// Array elements are values: the step is copied out, changed and written back with replace.
void setStep(QJsonArray &steps, int index, const QJsonObject &fields)
{
    QJsonObject step = steps.at(index).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        step.insert(it.key(), it.value());
    steps.replace(index, step);
}

// Same copy-out and write-back as setStep, here dropping keys.
void removeFromStep(QJsonArray &steps, int index, const QStringList &keys)
{
    QJsonObject step = steps.at(index).toObject();
    for (const QString &key : keys)
        step.remove(key);
    steps.replace(index, step);
}

// Each row edits the parsed record or its steps; a row with no mutate cuts the record file in
// half, which is no valid JSON.
const struct
{
    const char *row;
    Mutation mutate; // empty: the record is cut in half
} brokenRecords[] = {
    {"half written", {}},
    {"a name leaving the installation",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &p) {
         // Every other field as the name makes it, and the victim as the run's
         // new file, with the kept file to put back over it.
         QJsonObject fields = identityOf(p.victim);
         fields.insert("name", "../victim.txt");
         fields.insert("target", p.app + "../victim.txt");
         fields.insert("copy", p.app + "update/../victim.txt");
         fields.insert("kept", p.keep + "/0-../victim.txt");
         setStep(steps, 0, fields);
     }},
    {"a made folder outside the installation",
     [](QJsonObject &record, QJsonArray &, const RecordPaths &p) {
         // Adds to madeFolders a folder outside the installation, which finishing would remove.
         QJsonArray made = record.value("madeFolders").toArray();
         made.append(p.empty);
         record.insert("madeFolders", made);
     }},
    {"a made folder on no step's way",
     [](QJsonObject &record, QJsonArray &, const RecordPaths &p) {
         // Adds the user's own empty folder inside the installation, which no step's path passes
         // through.
         QJsonArray made = record.value("madeFolders").toArray();
         made.append(p.own);
         record.insert("madeFolders", made);
     }},
    {"kept is null",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &) { setStep(steps, 0, {{"kept", QJsonValue()}}); }},
    {"kept is a number",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &) { setStep(steps, 0, {{"kept", 7}}); }},
    {"kept is missing",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &) { removeFromStep(steps, 0, {"kept"}); }},
    {"kept is empty while the old file is kept",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &) { setStep(steps, 0, {{"kept", ""}}); }},
    {"kept outside the keep folder",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &p) { setStep(steps, 0, {{"kept", p.victim}}); }},
    {"kept under another name",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &p) { setStep(steps, 0, {{"kept", p.keep + "/a.dll"}}); }},
    {"a target its entry does not resolve to",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &p) {
         // Step 0 gets b.dll's identity and target, while its folder and name still resolve to
         // a.dll.
         QJsonObject fields = identityOf(p.app + "b.dll");
         fields.insert("target", p.app + "b.dll");
         setStep(steps, 0, fields);
     }},
    {"a copy outside the update folder",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &p) {
         // Step 1's copy is pointed at the victim, with the identity matching the victim.
         QJsonObject fields = identityOf(p.victim);
         fields.insert("copy", p.victim);
         setStep(steps, 1, fields);
     }},
    {"a size that is text",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &) { setStep(steps, 0, {{"size", "5"}}); }},
    {"an older record, without size and digest",
     [](QJsonObject &, QJsonArray &steps, const RecordPaths &) {
         // A record without size and digest in either step is refused too.
         removeFromStep(steps, 0, {"size", "md5"});
         removeFromStep(steps, 1, {"size", "md5"});
     }},
};

} // namespace

void tst_FileReplacer::brokenRecordRefusedWhole_data()
{
    QTest::addColumn<int>("index");
    // One row for each table entry, passing its index.
    for (int i = 0; i < int(sizeof brokenRecords / sizeof brokenRecords[0]); ++i)
        QTest::newRow(brokenRecords[i].row) << i;
}

// A record that cannot be trusted in every field is not acted on at all:
// nothing moves inside or outside the installation, the kept files and the
// record stay, and no run replaces anything until it is dealt with.
void tst_FileReplacer::brokenRecordRefusedWhole()
{
    QFETCH(int, index);
    const QString root = QFileInfo(m_dir->path()).canonicalFilePath();
    const QString update = m_app + "update";
    // victim lies beside inst, empty outside it, and own inside it.
    const RecordPaths paths{m_app, update + "/.old", root + "/victim.txt", m_outside + "/empty", m_app + "own"};
    writeFixture(m_app + "a.dll", "old a");
    writeFixture(m_app + "b.dll", "the user's b");
    writeFixture(update + "/a.dll", "new a");
    writeFixture(update + "/n.dll", "new n");
    writeFixture(paths.victim, "outside");
    QVERIFY(QDir().mkpath(paths.empty));
    QVERIFY(QDir().mkpath(paths.own));
    QProcess run;
    // The helper is started and killed to leave a real record and keep folder, with a.dll replaced
    // and d/ made.
    QVERIFY(startPausedRun(run, REPLACEMENT_HELPER, m_app, "1", {"./", "a.dll", "d/", "n.dll"}));
    QVERIFY(killRun(run));
    const QString recordFile = paths.keep + "/" + update_package::RecordName;
    const QByteArray sound = readBytes(recordFile);
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("new a")); // the premise: a run to finish
    QVERIFY(QFileInfo(m_app + "d").isDir());

    // Defaults to the first half of the bytes; rows with a mutate replace it with the edited
    // record, written out again.
    QByteArray broken = sound.left(sound.size() / 2);
    if (brokenRecords[index].mutate) {
        QJsonObject record = QJsonDocument::fromJson(sound).object();
        QJsonArray steps = record.value("steps").toArray();
        brokenRecords[index].mutate(record, steps, paths);
        record.insert("steps", steps);
        broken = QJsonDocument(record).toJson();
    }
    writeFixture(recordFile, broken);
    // The snapshot covers the whole root, so a change outside inst would show.
    const auto before = treeSnapshot(root);

    QList<Kept> left;
    QString error;
    QVERIFY(!ReplacementRun::finishLeftOver(paths.keep, &left, &error));
    // Nothing was acted on, so nothing is reported as kept without being put back.
    QCOMPARE(left, QList<Kept>());
    QVERIFY2(error.contains(recordFile + " cannot be used"), qPrintable(error));
    QCOMPARE(treeSnapshot(root), before);
    {
        ReplacementRun next(paths.keep);
        writeFixture(update + "/b.dll", "new b");
        // A new run refuses to plan while the broken record stays; its copy is then removed so the
        // tree matches the snapshot again.
        QVERIFY(!plan(next, update + "/b.dll", "./", "b.dll", &error));
        QVERIFY(QFile::remove(update + "/b.dll"));
    }
    QCOMPARE(treeSnapshot(root), before);

    // The same record unbroken finishes the run.
    writeFixture(recordFile, sound);
    // The sound record puts the old a.dll back, removes the made folder d and removes the keep
    // folder.
    QVERIFY2(ReplacementRun::finishLeftOver(paths.keep, &left, &error), qPrintable(error));
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("old a"));
    QVERIFY(!QFileInfo::exists(m_app + "d"));
    QVERIFY(!QFileInfo::exists(paths.keep));
}

void tst_FileReplacer::recordOnlyFromAFileOfItsOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The system's own text for ELOOP, so the expected reason matches the message the code puts in
    // the error.
    const QString noLink = QString::fromLocal8Bit(std::strerror(ELOOP));
    QTest::newRow("a link to the sound record") << "link" << noLink;
    QTest::newRow("a link to /dev/zero") << "zero" << noLink;
    QTest::newRow("a FIFO") << "fifo" << "it is not a file";
    // 16777216 is 16 × 1024 × 1024, so a sparse file of 20 MiB is over the bound even though it
    // takes almost no disk.
    QTest::newRow("a sparse file of 20 MiB") << "sparse" << "it is larger than 16777216 bytes";
    QTest::newRow("the sound record padded past the bound") << "padded" << "it is larger than 16777216 bytes";
}

// The record is read only from a file of its own within the list's bound:
// whatever else stands in its place is refused at once, without waiting or
// reading it, and nothing is acted on.
void tst_FileReplacer::recordOnlyFromAFileOfItsOwn()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString root = QFileInfo(m_dir->path()).canonicalFilePath();
    const QString keep = m_app + "update/.old";
    writeFixture(m_app + "a.dll", "old a");
    writeFixture(m_app + "update/a.dll", "new a");
    writeFixture(m_app + "update/n.dll", "new n");
    QProcess run;
    QVERIFY(startPausedRun(run, REPLACEMENT_HELPER, m_app, "1", {"./", "a.dll", "./", "n.dll"}));
    QVERIFY(killRun(run));
    const QString recordFile = keep + "/" + update_package::RecordName;
    const QByteArray sound = readBytes(recordFile);
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("new a")); // the premise: a run to finish

    const QByteArray recordPath = QFile::encodeName(recordFile);
    QVERIFY(QFile::remove(recordFile));
    if (kind == "link") {
        writeFixture(m_outside + "/record", sound);
        QVERIFY(QFile::link(m_outside + "/record", recordFile));
    } else if (kind == "zero") {
        QVERIFY(QFile::link("/dev/zero", recordFile));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(recordPath.constData(), 0600) == 0);
    } else if (kind == "sparse") {
        writeFixture(recordFile, "");
        QVERIFY(::truncate(recordPath.constData(), 20 * 1024 * 1024) == 0);
    } else {
        // The sound record followed by MaxListBytes blanks is still valid JSON, yet longer than
        // the bound by the record's own size.
        writeFixture(recordFile, sound + QByteArray(update_package::MaxListBytes, ' '));
    }
    // Taken so the check below shows the thing in the record's place was not replaced or changed.
    const mode_t placed = statOf(recordFile).st_mode;
    // Not the record itself: a snapshot would wait on the FIFO.
    const QString skip = QDir(root).relativeFilePath(recordFile);
    const auto before = treeSnapshot(root, skip);

    QList<Kept> left;
    QString error;
    QVERIFY(!ReplacementRun::finishLeftOver(keep, &left, &error));
    QCOMPARE(left, QList<Kept>());
    // The error names the record's path and then the reason from the row.
    QVERIFY2(error.contains(recordFile + " cannot be used: " + reason), qPrintable(error));
    QCOMPARE(treeSnapshot(root, skip), before);
    QCOMPARE(statOf(recordFile).st_mode, placed);
    // A refused record still counts as an unfinished run.
    QVERIFY(ReplacementRun::isUnfinished(keep));

    // Removed first, so the sound record becomes a plain file and is not written through a link or
    // into the FIFO.
    QVERIFY(QFile::remove(recordFile));
    writeFixture(recordFile, sound);
    QVERIFY2(ReplacementRun::finishLeftOver(keep, &left, &error), qPrintable(error));
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("old a"));
    QVERIFY(!ReplacementRun::isUnfinished(keep));
}

// A file the user put where the run's new one was, under the same device and
// inode, is not the run's: it stays, and so does the old file kept for it.
void tst_FileReplacer::reusedInodeKeepsTheUsersFile()
{
    const QString update = m_app + "update/";
    const QString keep = update + ".old";
    writeFixture(m_app + "a.dll", "old a");
    writeFixture(m_app + "z.dll", "old z");
    writeFixture(update + "a.dll", "new a");
    writeFixture(update + "n.dll", "new n");
    writeFixture(update + "z.dll", "new z");
    QProcess run;
    // When killed, this run has replaced a.dll and n.dll but not z.dll, as the checks below show.
    QVERIFY(startPausedRun(run, REPLACEMENT_HELPER, m_app, "2", {"./", "a.dll", "./", "n.dll", "./", "z.dll"}));
    QVERIFY(killRun(run));
    QCOMPARE(readBytes(m_app + "n.dll"), QByteArray("new n"));

    // Written over in place: the same inode, and for n.dll the same size.
    const ino_t a = statOf(m_app + "a.dll").st_ino;
    const ino_t n = statOf(m_app + "n.dll").st_ino;
    writeFixture(m_app + "a.dll", "the user's a");
    // "mine!" and "new n" are both 5 bytes, so n.dll's size still matches the record and only its
    // digest tells them apart.
    writeFixture(m_app + "n.dll", "mine!");
    QCOMPARE(statOf(m_app + "a.dll").st_ino, a);
    QCOMPARE(statOf(m_app + "n.dll").st_ino, n);

    TestSupport::MessageCapture capture;
    QList<Kept> left;
    QString error;
    QVERIFY2(ReplacementRun::finishLeftOver(keep, &left, &error), qPrintable(error));
    // Neither user file is touched, a.dll's old file stays kept, and the record is removed.
    QCOMPARE(readBytes(m_app + "a.dll"), QByteArray("the user's a"));
    QCOMPARE(readBytes(m_app + "n.dll"), QByteArray("mine!"));
    QCOMPARE(readBytes(m_app + "z.dll"), QByteArray("old z")); // never replaced
    QCOMPARE(readBytes(keep + "/0-a.dll"), QByteArray("old a"));
    QVERIFY(capture.contains(m_app + "a.dll is not the file the update put there: it stays as it is, "
                             "and its old file stays as " + keep + "/0-a.dll"));
    QVERIFY(!QFile::exists(keep + "/" + update_package::RecordName));
    QVERIFY(!QFile::exists(update + "z.dll")); // the run's copy that was never renamed
}

void tst_FileReplacer::setIdBitsNeedTheOwner_data()
{
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<int>("mode");
    // Kept as root, the copy stays root's with 06755; kept as nobody, it belongs to nobody and
    // loses the set-id bits, leaving 0755.
    QTest::newRow("kept with its owner") << false << 06755;
    QTest::newRow("kept without its owner") << true << 0755;
}

// A copy of a set-id program kept by a user who cannot give it the program's
// owner runs as nobody else: it loses the set-id bits.
void tst_FileReplacer::setIdBitsNeedTheOwner()
{
    QFETCH(bool, asNobody);
    QFETCH(int, mode);
    // Only root makes a file of another owner, and drops to another user.
    if (::geteuid() != 0)
        QSKIP("needs root: a file owned by another user, and setpriv to run as nobody");
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (asNobody && setpriv.isEmpty())
        QSKIP("setpriv is not installed: cannot run the keeping as another user");
    const uid_t nobody = 65534;
    const QString update = m_app + "update/";
    writeFixture(m_app + "tool.exe", "old tool");
    writeFixture(update + "tool.exe", "new tool");
    QVERIFY(::chmod(QFile::encodeName(m_app + "tool.exe").constData(), 06755) == 0);
    QCOMPARE(modeOf(m_app + "tool.exe"), mode_t(06755));
    // The user may reach the installation and write its folders, not own its files.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    for (const QString &path : {m_app, update, update + "tool.exe"})
        QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helper is told to make no hard link, so the old file is kept as a copy owned by whoever
    // runs the helper.
    environment.insert("REPLACEMENTHELPER_NO_LINK", "1");
    const QStringList wrapper = asNobody
        ? QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"}
        : QStringList();
    QProcess run;
    QVERIFY(startPausedRun(run, REPLACEMENT_HELPER, m_app, "0", {"./", "tool.exe"}, wrapper, environment));
    const QString kept = update + ".old/0-tool.exe";
    // Read while the paused run still has the kept copy in place, before the kill.
    const struct stat st = statOf(kept);
    QVERIFY(killRun(run));
    QCOMPARE(readBytes(kept), QByteArray("old tool"));
    QCOMPARE(st.st_uid, asNobody ? nobody : uid_t(0));
    QCOMPARE(int(st.st_mode & 07777), mode);
}

void tst_FileReplacer::runRefusesBeforeAnyRename()
{
    const QString update = m_app + "update/";
    writeFixture(m_app + "a.dll", "old a");
    writeFixture(m_app + "b.dll/inside", "a folder in the way");
    writeFixture(update + "a.dll", "new a");
    writeFixture(update + "n.xml", "new n");
    writeFixture(update + "b.dll", "new b");
    const auto before = treeSnapshot(m_app, "update");
    {
        ReplacementRun run(update + ".old");
        QString error;
        QVERIFY(plan(run, update + "a.dll", "./", "a.dll", &error));
        QVERIFY(plan(run, update + "n.xml", "d/e/", "n.xml", &error));
        // A folder in b.dll's place makes planning fail, naming the file.
        QVERIFY(!plan(run, update + "b.dll", "./", "b.dll", &error));
        QVERIFY(error.contains("b.dll"));
        // Dropping the run undoes the first two plans: no file changes, no d/e and no keep folder.
        run.discard();
    }
    QCOMPARE(treeSnapshot(m_app, "update"), before); // also no folder d/e
    QVERIFY(!QFileInfo::exists(update + ".old"));
}

void tst_FileReplacer::startLeavesWhatLinksPointTo_data()
{
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QStringList>("left"); // entries of update/ after the start
    // What should remain in update/: the waiting updater copy, a folder (which is no copy) and the
    // list.
    const QStringList work{"Update.exe", "sub", "update_package.plist"};
    QTest::newRow("a link at update/.old") << "keep link" << work;
    QTest::newRow("links inside update/.old") << "links in keep" << work;
    QTest::newRow("links left in update/") << "left links" << work;
    // When update/ is a link to outside, nothing is removed through it; the entries listed are
    // outside's own.
    QTest::newRow("update/ a link") << "update link" << QStringList{".old", "a.dll", "deep", "mine.txt"};
}

// What the start clears in update/ (the keep folder, the copies an earlier
// session left) goes without anything a link there points to.
void tst_FileReplacer::startLeavesWhatLinksPointTo()
{
    QFETCH(QString, placed);
    QFETCH(QStringList, left);
    const QString update = m_app + "update/";
    const QString keep = update + update_package::KeepFolderName;
    writeFixture(m_outside + "/mine.txt", "mine");
    writeFixture(m_outside + "/deep/mine.txt", "mine too");
    writeFixture(m_outside + "/.old/0-a.dll", "kept elsewhere");
    writeFixture(update + "Update.exe", "waiting for the exit");
    writeFixture(update + "update_package.plist", "the last list");
    writeFixture(update + "sub/x.dll", "a folder is no copy");
    if (placed == "keep link") {
        QVERIFY(QFile::link(m_outside, keep));
    } else if (placed == "links in keep") {
        writeFixture(keep + "/0-a.dll", "old a");
        QVERIFY(QFile::link(m_outside, keep + "/folder"));
        QVERIFY(QFile::link(m_outside + "/mine.txt", keep + "/1-b.dll"));
        QVERIFY(QDir().mkpath(keep + "/inner"));
        QVERIFY(QFile::link(m_outside + "/deep", keep + "/inner/deep"));
    } else if (placed == "left links") {
        writeFixture(update + "a.dll", "a left copy");
        QVERIFY(QFile::link(m_outside, update + "ext"));
        QVERIFY(QFile::link(m_outside + "/mine.txt", update + "b.dll"));
        QVERIFY(QFile::link(m_outside + "/missing", update + "c.dll"));
    } else {
        QVERIFY(QDir(update).removeRecursively());
        writeFixture(m_outside + "/a.dll", "not a copy of this installation");
        QVERIFY(QFile::link(m_outside, m_app + "update"));
    }
    // In every row, nothing outside may change.
    const auto outside = treeSnapshot(m_outside);

    QList<Kept> notPutBack;
    QString error;
    TestSupport::MessageCapture capture;
    QVERIFY2(ReplacementRun::finishLeftOver(keep, &notPutBack, &error), qPrintable(error));
    // Removes the copies left in update/, sparing the named updater copy.
    ReplacementRun::removeLeftCopies(keep, "Update.exe");
    QCOMPARE(treeSnapshot(m_outside), outside);
    // Hidden and system entries are listed too, so a leftover .old or a link would show.
    QStringList entries = QDir(update).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                 | QDir::NoDotAndDotDot);
    entries.sort();
    QCOMPARE(entries, left);
    if (placed == "update link")
        QVERIFY2(capture.contains(m_app + "update is a link"), qPrintable(capture.texts().join('\n')));
}

void tst_FileReplacer::stopsExactlyThatFile()
{
    QProcess installed;
    QProcess elsewhere;
    QVERIFY(startHelper(installed, m_app + "Varnel.exe", false));
    QVERIFY(startHelper(elsewhere, m_outside + "/Varnel.exe", false));

    // Only the process whose executable is the installation's file is found, not the one running a
    // copy of the same name outside.
    QCOMPARE(FileReplacer::processesRunning(m_app + "Varnel.exe"), QList<qint64>{installed.processId()});
    // Not through a link: the program there is not the installation's file.
    QVERIFY(QFile::link(m_outside + "/Varnel.exe", m_app + "Linked.exe"));
    // A link inside that names the outside program finds nothing.
    QCOMPARE(FileReplacer::processesRunning(m_app + "Linked.exe"), QList<qint64>());
    QVERIFY(FileReplacer::stopRunning(m_app + "Varnel.exe", 10000));
    if (installed.state() != QProcess::NotRunning)
        QVERIFY(installed.waitForFinished(5000));
    // CrashExit here means the helper was ended by the signal.
    QCOMPARE(installed.exitStatus(), QProcess::CrashExit); // ended by the signal, as asked
    QCOMPARE(elsewhere.state(), QProcess::Running);
    // With nothing left running, stopRunning succeeds even with a short wait.
    QVERIFY(FileReplacer::stopRunning(m_app + "Varnel.exe", 100)); // nothing left to stop

    elsewhere.kill();
    elsewhere.waitForFinished();
}

void tst_FileReplacer::programIgnoringTheRequestKeepsRunning()
{
    QProcess stubborn;
    // Started with --ignore-term, so it ignores the request and stopRunning gives up after the
    // given wait, returning false.
    QVERIFY(startHelper(stubborn, m_app + "Varnel.exe", true));
    QVERIFY(!FileReplacer::stopRunning(m_app + "Varnel.exe", 300));
    QCOMPARE(stubborn.state(), QProcess::Running);

    // Its file is still replaced: a running program keeps its old image.
    const QString copy = m_app + "update/Varnel.exe";
    QVERIFY(QDir().mkpath(m_app + "update"));
    QVERIFY(QFile::copy(QStringLiteral(RUNNING_HELPER), copy));
    QString error;
    // The file is replaced while its program still runs, and the program keeps running.
    QVERIFY2(FileReplacer::install(copy, m_app + "Varnel.exe", &error), qPrintable(error));
    QCOMPARE(stubborn.state(), QProcess::Running);
    stubborn.kill();
    stubborn.waitForFinished();
}

QTEST_MAIN(tst_FileReplacer)
#include "tst_filereplacer.moc"
