#include <update/installationlock.h>

#include <tests/support/testfiles.h>

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_InstallationLock : public QObject
{
    Q_OBJECT
private slots:
    void oneHolderAtATime();
    void folderMadeAnewIsNotHeld();
    void refusedPlaces_data();
    void refusedPlaces();
};

void tst_InstallationLock::oneHolderAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("update");
    QVERIFY(QDir().mkpath(path));
    // A lock file of an earlier build, as a user may delete it.
    QVERIFY(TestSupport::writeBytes(path + "/.lock", ""));
    auto first = std::make_unique<InstallationLock>(path);
    InstallationLock second(path);
    QCOMPARE(first->tryLock(), InstallationLock::State::Held);
    QVERIFY(first->isHeld());
    QCOMPARE(first->tryLock(), InstallationLock::State::Held); // still its own
    // Another open of the same folder, as a second updater makes it.
    QCOMPARE(second.tryLock(), InstallationLock::State::HeldElsewhere);
    QVERIFY(!second.isHeld());

    // No file deleted in the folder pulls it away.
    QVERIFY(QFile::remove(path + "/.lock"));
    QVERIFY(first->isHeld());
    QCOMPARE(second.tryLock(), InstallationLock::State::HeldElsewhere);
    QVERIFY(!QFileInfo::exists(path + "/.lock")); // and none is made

    first.reset();
    QCOMPARE(second.tryLock(), InstallationLock::State::Held);
    QCOMPARE(InstallationLock(path).tryLock(), InstallationLock::State::HeldElsewhere);
}

// An empty folder removed and made anew while it is locked: its holder no
// longer holds what the path names, and locks again as any other would.
void tst_InstallationLock::folderMadeAnewIsNotHeld()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("update");
    QVERIFY(QDir().mkpath(path));
    InstallationLock first(path);
    QCOMPARE(first.tryLock(), InstallationLock::State::Held);

    QVERIFY(QDir().rmdir(path));
    QVERIFY(!first.isHeld());
    QString error;
    QCOMPARE(first.tryLock(&error), InstallationLock::State::Failed); // nothing there to lock
    QVERIFY(!error.isEmpty());

    QVERIFY(QDir().mkpath(path));
    QCOMPARE(first.tryLock(), InstallationLock::State::Held);
    QVERIFY(QDir().rmdir(path));
    QVERIFY(QDir().mkpath(path));
    auto next = std::make_unique<InstallationLock>(path);
    QCOMPARE(next->tryLock(), InstallationLock::State::Held); // the new folder is free
    QVERIFY(!first.isHeld());
    QCOMPARE(first.tryLock(), InstallationLock::State::HeldElsewhere);
    next.reset();
    QCOMPARE(first.tryLock(), InstallationLock::State::Held);
    QVERIFY(first.isHeld());
}

void tst_InstallationLock::refusedPlaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a folder outside") << "link";
    QTest::newRow("a dangling link") << "dangling";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a file") << "file";
    QTest::newRow("no folder") << "missing";
}

// Nothing that stands where the folder goes is followed, written or waited on.
void tst_InstallationLock::refusedPlaces()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    const QString path = dir.filePath("update");
    QVERIFY(TestSupport::writeBytes(outside + "/the user's file", "the user's file"));
    if (kind == "link")
        QVERIFY(QFile::link(outside, path));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath("missing"), path));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == "file")
        QVERIFY(TestSupport::writeBytes(path, "a file"));
    // A snapshot would read the FIFO, and wait on it.
    const auto before = TestSupport::treeSnapshot(dir.path(), kind == "fifo" ? "update" : QString());

    // Held, the folder behind a link would answer HeldElsewhere if it were followed.
    InstallationLock behind(outside);
    QCOMPARE(behind.tryLock(), InstallationLock::State::Held);

    InstallationLock lock(path);
    QString error;
    QCOMPARE(lock.tryLock(&error), InstallationLock::State::Failed);
    QVERIFY(!lock.isHeld());
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestSupport::treeSnapshot(dir.path(), kind == "fifo" ? "update" : QString()), before);
    if (kind == "fifo") {
        struct stat st = {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

QTEST_GUILESS_MAIN(tst_InstallationLock)
#include "tst_installationlock.moc"
