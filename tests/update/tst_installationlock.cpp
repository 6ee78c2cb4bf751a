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
    void refusedPlaces_data();
    void refusedPlaces();
};

void tst_InstallationLock::oneHolderAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(".lock");
    auto first = std::make_unique<InstallationLock>(path);
    InstallationLock second(path);
    QCOMPARE(first->tryLock(), InstallationLock::State::Held);
    QVERIFY(first->isHeld());
    QCOMPARE(first->tryLock(), InstallationLock::State::Held); // still its own
    // Another open of the same file, as a second updater makes it.
    QCOMPARE(second.tryLock(), InstallationLock::State::HeldElsewhere);
    QVERIFY(!second.isHeld());

    first.reset();
    QVERIFY(QFileInfo::exists(path)); // stays for the next holder
    QCOMPARE(second.tryLock(), InstallationLock::State::Held);
    QCOMPARE(InstallationLock(path).tryLock(), InstallationLock::State::HeldElsewhere);
}

void tst_InstallationLock::refusedPlaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file outside") << "link";
    QTest::newRow("a dangling link") << "dangling";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("no folder to hold it") << "missing";
}

// Nothing that stands where the lock file goes is followed, written or waited on.
void tst_InstallationLock::refusedPlaces()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside.txt");
    QString path = dir.filePath(".lock");
    if (kind == "link") {
        QVERIFY(TestSupport::writeBytes(outside, "the user's file"));
        QVERIFY(QFile::link(outside, path));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(outside, path));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        path = dir.filePath("update/.lock");
    }
    // A snapshot would read the FIFO, and wait on it.
    const auto before = kind == "fifo" ? QMap<QString, QByteArray>() : TestSupport::treeSnapshot(dir.path());

    InstallationLock lock(path);
    QString error;
    QCOMPARE(lock.tryLock(&error), InstallationLock::State::Failed);
    QVERIFY(!lock.isHeld());
    QVERIFY(!error.isEmpty());
    if (kind == "fifo") {
        struct stat st = {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    } else {
        QCOMPARE(TestSupport::treeSnapshot(dir.path()), before);
    }
}

QTEST_GUILESS_MAIN(tst_InstallationLock)
#include "tst_installationlock.moc"
