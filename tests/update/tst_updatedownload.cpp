#include "boxanswers.h"
#include "interposedcalls.h"
#include "pausedrun.h"

#include <update/dlgabout.h>
#include <update/dlgmakeplist.h>
#include <update/dlgpasswd.h>
#include <update/dlgsetting.h>
#include <update/plistsignature.h>
#include <update/update.h>
#include <update/update_package.h>
#include <update/updatestartup.h>

#include <update/filereplacer.h>

#include <common/mwstaticclass.h>
#include <platform/qftp.h>
#include <platform/secretstore.h>

#include <tests/support/ftptestserver.h>
#include <tests/support/testfiles.h>
#include <tests/support/testsupport.h>

#include "reporteddisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using TestSupport::md5;
using TestSupport::treeSnapshot;
using TestSupport::writeBytes;

namespace {

struct Entry
{
    QString name;
    QByteArray content; // what the server holds
    QString path;
    QString md5; // empty: the content's digest
};

QByteArray readBytes(const QString &path)
{
    return TestSupport::readBytes(path, "<missing>");
}

bool executable(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IXUSR);
}

// Answers every message box with OK while it lives and keeps their texts.
struct Boxes
{
    QStringList texts;
    std::unique_ptr<QTimer> poll;
};

std::shared_ptr<Boxes> answerBoxes()
{
    auto boxes = std::make_shared<Boxes>();
    Boxes *raw = boxes.get();
    boxes->poll = answerEveryBox([raw](const QString &text) { raw->texts << text; });
    return boxes;
}

bool startHelper(QProcess &process, const QString &path, bool ignoreTerm)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(RUNNING_HELPER), path))
        return false;
    process.start(path, ignoreTerm ? QStringList{QStringLiteral("--ignore-term")} : QStringList());
    return process.waitForStarted() && process.waitForReadyRead(10000)
        && process.readLine().trimmed() == "ready";
}

// The process holds an flock on the folder at path or on an entry in it, as
// its fdinfo shows: "lock:\t1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode>
// 0 EOF", the device numbers in hex.
bool holdsFlock(qint64 pid, const QString &folder)
{
    QList<QByteArray> ids;
    QStringList paths{folder};
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        paths << folder + "/" + name;
    for (const QString &path : qAsConst(paths)) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            ids << QStringLiteral(" %1:%2:%3 ")
                       .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                       .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                       .arg(quint64(st.st_ino))
                       .toLatin1();
    }
    const QString fds = QStringLiteral("/proc/%1/fdinfo").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::Files)) {
        for (const QByteArray &line : readBytes(fds + "/" + fd).split('\n')) {
            if (!line.startsWith("lock:") || !line.contains(" FLOCK "))
                continue;
            for (const QByteArray &id : qAsConst(ids)) {
                if (line.contains(id))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

// The download road of the window against a real FTP server.
class tst_UpdateDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fullUpdate();
    void selfReplacement();
    void tamperedFileReplacesNothing();
    void halfUpdateRoads_data();
    void halfUpdateRoads();
    void updateFolderRefused_data();
    void updateFolderRefused();
    void boundedDownloads_data();
    void boundedDownloads();
    void diskRoom_data();
    void diskRoom();
    void interruptedDownload();
    void killedReplacementIsFinished_data();
    void killedReplacementIsFinished();
    void failedPutBackIsKeptAndTold_data();
    void failedPutBackIsKeptAndTold();
    void unusableRecordStopsReplacing_data();
    void unusableRecordStopsReplacing();
    void stopsTheRunningProgram();
    void linkedProgramOutsideKeepsRunning();
    void stubbornProgramKeepsRunning();
    void secondUpdaterChangesNothing_data();
    void secondUpdaterChangesNothing();
    void updateFolderMadeAnewWhileHeld();
    void otherUsersTakeTheLock_data();
    void otherUsersTakeTheLock();
    void killedLockHolderDoesNotBlock();
    void unlockableInstallationChangesNothing();
    void languageSwitchesAtOnce();
    void makeNeedsThePassword();

private:
    void publish(const QList<Entry> &entries, FtpTestServer *server = nullptr);
    // The copies folder holds nothing but the check's list and signature.
    bool onlyTheListInUpdate() const;
    bool check(Update &w, QStringList *boxes = nullptr);
    // Makes w and runs a check in it: the boxes of both.
    QStringList startAndCheck(std::unique_ptr<Update> &w);
    // An updater in a process of its own on this installation that checks and
    // updates; stopGraceMs for a program running a file it replaces.
    bool startUpdater(QProcess &updater, int stopGraceMs);
    // Waits until the updater asked the stubborn program to end.
    bool updaterWaits(QProcess &updater, QProcess &stubborn);
    // Ends the stubborn program and waits for the updater's end: what it told.
    QList<QByteArray> waitedUpdaterEnds(QProcess &updater, QProcess &stubborn);
    QStringList update(Update &w);
    QAction *action(Update &w, const char *name) { return w.findChild<QAction *>(name); }
    QTableWidget *table(Update &w) { return w.findChild<QTableWidget *>("tableWidget"); }
    QString app(const QString &relative) const { return m_app + relative; }

    FtpTestServer m_server;
    std::unique_ptr<QTemporaryDir> m_serverRoot;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_app;
    QByteArray m_seed;
};

void tst_UpdateDownload::initTestCase()
{
    QCoreApplication::setOrganizationName("Morwick");
    QCoreApplication::setApplicationVersion("1.0.0");
    m_seed = QByteArray(PlistSignature::SeedBytes, '\0');
    for (char &c : m_seed)
        c = char(QRandomGenerator::global()->generate());
    PlistSignature::setPublicKey(PlistSignature::publicKeyOfSeed(m_seed));
    m_serverRoot = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_server.start(m_serverRoot->path()), qPrintable(m_server.errorString()));
    QString error;
    QVERIFY2(SecretStore::writePassword(QCoreApplication::applicationName(), "ftp/password",
                                        FtpTestServer::Password, &error),
             qPrintable(error));
}

void tst_UpdateDownload::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_app = QFileInfo(m_dir->path()).canonicalFilePath() + QStringLiteral("/inst/");
    QVERIFY(QDir().mkpath(m_app));
    CMwStaticClass::setAppDirPath(m_app);
    QSettings settings;
    settings.setValue("ftp/host", "127.0.0.1");
    settings.setValue("ftp/user", FtpTestServer::User);
    settings.setValue("ftp/port", m_server.port());
}

void tst_UpdateDownload::cleanup()
{
    InterposedCalls::setRenameHook({});
    InterposedCalls::setUnlinkHook({});
    InterposedCalls::setFlockHook({});
    QSettings().clear();
    CMwStaticClass::setAppDirPath(QString());
    m_dir.reset();
}

void tst_UpdateDownload::cleanupTestCase()
{
    SecretStore::deletePassword(QCoreApplication::applicationName(), "ftp/password");
    PlistSignature::setPublicKey(QByteArray());
}

void tst_UpdateDownload::publish(const QList<Entry> &entries, FtpTestServer *server)
{
    FtpTestServer &to = server ? *server : m_server;
    QByteArray list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update_store>\n";
    for (const Entry &e : entries) {
        list += "\t<update>\n\t\t<name>" + e.name.toUtf8() + "</name>\n\t\t<md5>"
            + (e.md5.isEmpty() ? md5(e.content) : e.md5).toUtf8() + "</md5>\n\t\t<path>"
            + e.path.toUtf8() + "</path>\n\t</update>\n";
        QVERIFY(writeBytes(to.updatePath(e.name), e.content));
    }
    list += "</update_store>\n";
    QVERIFY(writeBytes(to.updatePath(update_package::PlistName), list));
    QVERIFY(writeBytes(to.updatePath(update_package::SignatureName), PlistSignature::sign(list, m_seed)));
}

bool tst_UpdateDownload::onlyTheListInUpdate() const
{
    const QStringList left = QDir(app("update")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QStringList list{update_package::PlistName, update_package::SignatureName};
    for (const QString &name : left) {
        if (!list.contains(name)) {
            qWarning().noquote() << "left in update/:" << left;
            return false;
        }
    }
    return true;
}

bool tst_UpdateDownload::check(Update &w, QStringList *texts)
{
    auto boxes = answerBoxes();
    action(w, "actionCheck")->trigger();
    QElapsedTimer clock;
    clock.start();
    while (!action(w, "actionCheck")->isEnabled() && !clock.hasExpired(20000))
        QTest::qWait(20);
    QTest::qWait(50);
    if (texts)
        *texts = boxes->texts;
    return action(w, "actionCheck")->isEnabled();
}

QStringList tst_UpdateDownload::startAndCheck(std::unique_ptr<Update> &w)
{
    auto boxes = answerBoxes();
    w = std::make_unique<Update>();
    const QStringList started = boxes->texts;
    boxes.reset();
    QStringList checked;
    check(*w, &checked);
    return started + checked;
}

// Runs a download and waits until the connection ended; the boxes shown.
QStringList tst_UpdateDownload::update(Update &w)
{
    auto boxes = answerBoxes();
    action(w, "actionUpdate")->trigger();
    QElapsedTimer clock;
    clock.start();
    while (!(action(w, "actionCheck")->isEnabled() && !boxes->texts.isEmpty())
           && !clock.hasExpired(30000))
        QTest::qWait(20);
    QTest::qWait(100);
    return boxes->texts;
}

const QString succeeded = QStringLiteral("All file Update succeed, please affirm update by enter check again.");

void tst_UpdateDownload::fullUpdate()
{
    QVERIFY(writeBytes(app("Varnel.exe"), "old editor"));
    QVERIFY(::chmod(QFile::encodeName(app("Varnel.exe")).constData(), 0750) == 0);
    publish({{"Varnel.exe", "new editor", "./"},
             {"deep.dll", QByteArray(200000, 'd'), "one/two/"},
             {"empty.xml", "", "./"},
             {"tool.exe", "a new tool", "bin/"}});
    Update w;
    QVERIFY(check(w));
    QCOMPARE(table(w)->rowCount(), 4);
    QCOMPARE(update(w), QStringList{succeeded});

    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
    struct stat st = {};
    ::stat(QFile::encodeName(app("Varnel.exe")).constData(), &st);
    QCOMPARE(st.st_mode & 0777, mode_t(0750)); // the target's bits kept
    QCOMPARE(readBytes(app("one/two/deep.dll")), QByteArray(200000, 'd'));
    QCOMPARE(readBytes(app("empty.xml")), QByteArray());
    QVERIFY(executable(app("bin/tool.exe")));
    for (int row = 0; row < 4; ++row) {
        auto *bar = qobject_cast<QProgressBar *>(table(w)->cellWidget(row, 3));
        QCOMPARE(bar->value(), bar->maximum());
    }
    QVERIFY(QDir(app("update")).entryList({"*.exe", "*.dll", "*.xml"}, QDir::Files).isEmpty());
    QVERIFY(action(w, "actionCheck")->isEnabled());

    QStringList boxes;
    QVERIFY(check(w, &boxes));
    QCOMPARE(boxes, QStringList{"Module already new version."});
}

void tst_UpdateDownload::selfReplacement()
{
    const QString self = QCoreApplication::applicationName();
    QVERIFY(QFile::copy(QStringLiteral(UPDATE_EXE), app(self)));
    QByteArray newer = readBytes(QStringLiteral(UPDATE_EXE)) + "newer build";
    publish({{self, newer, "./"}});
    {
        Update w;
        QVERIFY(check(w));
        QCOMPARE(update(w), QStringList{succeeded});
        QCOMPARE(readBytes(app(self)), readBytes(QStringLiteral(UPDATE_EXE))); // at exit only
    }
    QCOMPARE(readBytes(app(self)), newer);
    QVERIFY(executable(app(self)));
    QCOMPARE(readBytes(app(self + ".tmp")), readBytes(QStringLiteral(UPDATE_EXE)));
    {
        Update next;
        QVERIFY(!QFile::exists(app(self + ".tmp"))); // init removes the old version
    }

    // A copy that no longer matches the list is never swapped in.
    const QByteArray newest = newer + " again";
    publish({{self, newest, "./"}});
    {
        Update w;
        QVERIFY(check(w));
        QCOMPARE(update(w), QStringList{succeeded});
        QVERIFY(writeBytes(app("update/" + self), "tampered after the check"));
    }
    QCOMPARE(readBytes(app(self)), newer);
}

// The first copy that is not what the list names ends the run: the files
// after it are never fetched.
void tst_UpdateDownload::tamperedFileReplacesNothing()
{
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("b.dll"), "old b"));
    QVERIFY(writeBytes(app("c.dll"), "old c"));
    publish({{"a.dll", "new a", "./"}, {"b.dll", "new b", "./"}, {"c.dll", "new c", "./"}});
    QVERIFY(writeBytes(m_server.updatePath("b.dll"), "evil b")); // under a valid list
    Update w;
    QVERIFY(check(w));
    QFtp *ftp = w.findChild<QFtp *>("ftp");
    int gets = 0;
    connect(ftp, &QFtp::commandStarted, &w, [&] { gets += ftp->currentCommand() == QFtp::Get; });
    const QStringList boxes = update(w);
    QCOMPARE(gets, 2);
    QCOMPARE(boxes, QStringList{"File [b.dll] does not match the package list, nothing was updated."});
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QCOMPARE(readBytes(app("b.dll")), QByteArray("old b"));
    QCOMPARE(readBytes(app("c.dll")), QByteArray("old c"));
    QVERIFY(!QFile::exists(app("update/b.dll")));
    QVERIFY(!QFile::exists(app("update/c.dll")));
    for (const int row : {1, 2}) {
        auto *bar = qobject_cast<QProgressBar *>(table(w)->cellWidget(row, 3));
        QCOMPARE(bar->value(), -1);
    }
    QVERIFY(action(w, "actionUpdate")->isEnabled());
}

void tst_UpdateDownload::halfUpdateRoads_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("refused");
    QTest::newRow("a folder in the second file's place") << "folder" << "second.dll";
    QTest::newRow("a folder link outside appears before the update") << "link" << "deep.dll";
    QTest::newRow("a link outside from the start") << "link at check" << "deep.dll";
}

// A target refused at replacement time replaces nothing: the installation is
// as before the run, byte for byte, and no copy stays in update/.
void tst_UpdateDownload::halfUpdateRoads()
{
    QFETCH(QString, road);
    QFETCH(QString, refused);

    const QString outside = m_dir->filePath("outside");
    QVERIFY(writeBytes(outside + "/deep.dll", "outside"));
    QVERIFY(writeBytes(app("first.dll"), "old first"));
    QVERIFY(QFile::link(m_dir->filePath("elsewhere.exe"), app("linked.exe")));
    if (road == "folder")
        QVERIFY(writeBytes(app("second.dll/kept"), "a folder in the way"));
    else
        QVERIFY(writeBytes(app("second.dll"), "old second"));
    if (road == "link at check")
        QVERIFY(QFile::link(outside, app("ext")));
    publish({{"first.dll", "new first", "./"},
             {"linked.exe", "new linked", "./"},
             {"new.xml", "new file", "made/below/"},
             {"second.dll", "new second", "./"},
             {"deep.dll", "new deep", "ext/"},
             {QCoreApplication::applicationName(), "new updater", "./"}});
    Update w;
    QVERIFY(check(w));
    QCOMPARE(table(w)->rowCount(), 6);
    if (road == "link")
        QVERIFY(QFile::link(outside, app("ext")));
    const auto before = treeSnapshot(m_app, "update");

    QCOMPARE(update(w), QStringList{QStringLiteral("File [%1] cannot be put in place, nothing was updated.").arg(refused)});
    QCOMPARE(treeSnapshot(m_app, "update"), before);
    QCOMPARE(readBytes(outside + "/deep.dll"), QByteArray("outside"));
    QVERIFY(onlyTheListInUpdate());
    for (int row = 0; row < table(w)->rowCount(); ++row) {
        auto *bar = qobject_cast<QProgressBar *>(table(w)->cellWidget(row, 3));
        QCOMPARE(bar->value(), -1); // downloaded again by the next run
    }
    QVERIFY(action(w, "actionUpdate")->isEnabled());
}

void tst_UpdateDownload::updateFolderRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atCheck");
    QTest::newRow("a link outside at the check") << "link" << true;
    QTest::newRow("a file at the check") << "file" << true;
    QTest::newRow("a link outside at the update") << "link" << false;
}

void tst_UpdateDownload::updateFolderRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, atCheck);

    const QString outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    publish({{"a.dll", "new a", "./"}});
    auto spoil = [&] {
        QDir(app("update")).removeRecursively();
        if (kind == "link")
            QVERIFY(QFile::link(outside, app("update")));
        else
            QVERIFY(writeBytes(app("update"), "a file"));
    };
    const QString refused = QStringLiteral("The folder %1 is not a folder of the installation.").arg(app("update"));
    if (atCheck)
        spoil();
    Update w;
    QStringList boxes;
    QVERIFY(check(w, &boxes));
    if (atCheck) {
        QCOMPARE(boxes, QStringList{refused});
        QCOMPARE(table(w)->rowCount(), 0);
    } else {
        QCOMPARE(table(w)->rowCount(), 1);
        spoil();
        QCOMPARE(update(w), QStringList{refused});
    }
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
}

void tst_UpdateDownload::boundedDownloads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<bool>("sizeTold");
    QTest::addColumn<QString>("box");

    const QString larger = QStringLiteral("Downloading file failed: %1 is larger than the %2 bytes allowed.");
    const QString unsigned_ = QStringLiteral("The package list is not signed by the publisher.");
    for (const bool told : {true, false}) {
        const char *size = told ? "SIZE told" : "no SIZE";
        const qint64 list = update_package::MaxListBytes;
        const qint64 file = FileReplacer::MaxFileBytes;
        QTest::addRow("list, %s", size) << update_package::PlistName << list << told
                                        << larger.arg(update_package::PlistName).arg(list);
        QTest::addRow("signature, %s", size) << update_package::SignatureName
                                             << update_package::MaxSignatureBytes << told << unsigned_;
        QTest::addRow("listed file, %s", size) << "big.dll" << file << told << larger.arg("big.dll").arg(file);
    }
}

// A server serving more than it should fills no more than the bound: the
// transfer stops as it passes, with a failure naming the file, and nothing of
// it stays.
void tst_UpdateDownload::boundedDownloads()
{
    QFETCH(QString, name);
    QFETCH(qint64, bound);
    QFETCH(bool, sizeTold);
    QFETCH(QString, box);

    // Only a listed file's bound depends on the room on the disk.
    const bool checking = name != "big.dll";
    if (!checking && FileReplacer::downloadBound() < FileReplacer::MaxFileBytes)
        QSKIP("the file system of the temporary folder has too little room for a whole bound");
    QTemporaryDir root;
    FtpTestServer hostile;
    QStringList options{"--oversize", QStringLiteral("%1=%2").arg(name).arg(bound + 100000)};
    if (!sizeTold)
        options << "--no-size";
    QVERIFY2(hostile.start(root.path(), options), qPrintable(hostile.errorString()));
    QSettings().setValue("ftp/port", hostile.port());
    QVERIFY(writeBytes(app("big.dll"), "old big"));
    QVERIFY(writeBytes(app("after.dll"), "old after"));
    publish({{"big.dll", "small", "./"}, {"after.dll", "new after", "./"}}, &hostile);

    Update w;
    qint64 most = 0;
    auto watch = [&](QFtp *ftp) {
        connect(ftp, &QFtp::dataTransferProgress, &w, [&](qint64 done, qint64) { most = qMax(most, done); });
    };
    watch(w.findChild<QFtp *>("ftp"));
    QStringList boxes;
    if (checking) {
        QVERIFY(check(w, &boxes));
        QCOMPARE(table(w)->rowCount(), 0);
        QVERIFY(!QFile::exists(app("update/") + update_package::PlistName));
    } else {
        QVERIFY(check(w));
        QCOMPARE(table(w)->rowCount(), 2);
        watch(w.findChild<QFtp *>("ftp"));
        boxes = update(w);
        QVERIFY(!QFile::exists(app("update/big.dll")));
        QVERIFY(!QFile::exists(app("update/after.dll"))); // the run ended there
    }
    QCOMPARE(boxes, QStringList{box});
    QVERIFY2(most <= bound, qPrintable(QString::number(most)));
    QCOMPARE(readBytes(app("big.dll")), QByteArray("old big"));
    QCOMPARE(readBytes(app("after.dll")), QByteArray("old after"));
}

void tst_UpdateDownload::diskRoom_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<bool>("sizeTold");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("asked"); // whether the server is asked for the file

    const qint64 mib = 1024 * 1024;
    const qint64 gib = 1024 * mib;
    const qint64 margin = 256 * mib;
    QTest::newRow("1,000 GiB disk, 40 GiB free") << 1000 * gib << 40 * gib << true << true << true;
    QTest::newRow("300 MiB free") << 1000 * gib << 300 * mib << true << true << true;
    QTest::newRow("200 MiB free") << 1000 * gib << 200 * mib << true << false << false;
    QTest::newRow("exactly the margin, SIZE told") << 1000 * gib << margin << true << false << false;
    QTest::newRow("exactly the margin, no SIZE") << 1000 * gib << margin << false << false << false;
    // The SIZE answer refuses it before the transfer; without it the bytes do.
    QTest::newRow("5,000 bytes beyond the margin, SIZE told") << 1000 * gib << margin + 5000 << true << false << false;
    QTest::newRow("5,000 bytes beyond the margin, no SIZE") << 1000 * gib << margin + 5000 << false << false << true;
}

// A download keeps a fixed margin free on the installation's disk, whatever its
// size; a file that does not fit beyond it is refused for want of room, and
// the same run succeeds once there is room.
void tst_UpdateDownload::diskRoom()
{
    QFETCH(qint64, total);
    QFETCH(qint64, available);
    QFETCH(bool, sizeTold);
    QFETCH(bool, fits);
    QFETCH(bool, asked);

    QTemporaryDir root;
    FtpTestServer server;
    QVERIFY2(server.start(root.path(), sizeTold ? QStringList() : QStringList{"--no-size"}),
             qPrintable(server.errorString()));
    QSettings().setValue("ftp/port", server.port());
    const QByteArray content(10000, 'n');
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    publish({{"a.dll", content, "./"}}, &server);

    Update w;
    QVERIFY(check(w));
    QCOMPARE(table(w)->rowCount(), 1);
    qint64 most = 0;
    connect(w.findChild<QFtp *>("ftp"), &QFtp::dataTransferProgress, &w,
            [&](qint64 done, qint64) { most = qMax(most, done); });
    QStringList boxes;
    {
        const ReportedDisk disk(total, available);
        boxes = update(w);
        if (disk.asked().isEmpty())
            QSKIP("statvfs of this process does not pass through the test's fake, so no disk size can be faked");
        QVERIFY2(disk.answeredFor(m_app), qPrintable("asked for: " + disk.asked().join(", ")));
    }
    QCOMPARE(server.commands().contains("RETR a.dll"), asked);
    if (fits) {
        QCOMPARE(boxes, QStringList{succeeded});
        QCOMPARE(readBytes(app("a.dll")), content);
        return;
    }
    const QString full = QStringLiteral(
        "Not enough free space for the file a.dll: the installation's disk has %1 free, and %2 of it must stay free.");
    const QLocale locale;
    QCOMPARE(boxes, QStringList{full.arg(locale.formattedDataSize(available), locale.formattedDataSize(256 * 1024 * 1024))});
    QCOMPARE(w.findChild<QLabel *>("statusLabel")->text(), boxes.first());
    QVERIFY2(most <= qMax<qint64>(0, available - 256 * 1024 * 1024), qPrintable(QString::number(most)));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QVERIFY(onlyTheListInUpdate());
    QVERIFY(action(w, "actionUpdate")->isEnabled());

    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(readBytes(app("a.dll")), content);
}

void tst_UpdateDownload::interruptedDownload()
{
    QVERIFY(writeBytes(app("big.dll"), "old big"));
    const QByteArray big(300000, 'b');
    publish({{"big.dll", big, "./"}});
    QTemporaryDir dropRoot;
    FtpTestServer dropping;
    QVERIFY2(dropping.start(dropRoot.path(), {"--drop-after", "4000"}),
             qPrintable(dropping.errorString()));
    QVERIFY(QFile::copy(m_server.updatePath("big.dll"), dropping.updatePath("big.dll")));

    Update w;
    QVERIFY(check(w));
    QCOMPARE(table(w)->rowCount(), 1);
    QSettings().setValue("ftp/port", dropping.port()); // the download breaks off
    qint64 most = 0;
    connect(w.findChild<QFtp *>("ftp"), &QFtp::dataTransferProgress, &w,
            [&](qint64 done, qint64) { most = qMax(most, done); });
    const QStringList boxes = update(w);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first() != succeeded);
    QVERIFY2(most > 0 && most < big.size(), qPrintable(QString::number(most))); // cut midway
    QVERIFY(!QFile::exists(app("update/big.dll")));
    QCOMPARE(readBytes(app("big.dll")), QByteArray("old big"));
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QVERIFY(action(w, "actionUpdate")->isEnabled());

    QSettings().setValue("ftp/port", m_server.port());
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(readBytes(app("big.dll")), big);
}

void tst_UpdateDownload::killedReplacementIsFinished_data()
{
    QTest::addColumn<QString>("pauseAt");
    QTest::addColumn<QString>("finished"); // empty: no record to finish
    QTest::newRow("killed after the first rename") << "1" << "put back {app}a.dll";
    QTest::newRow("killed after two renames") << "2" << "put back {app}big.dll; put back {app}a.dll";
    QTest::newRow("killed before any rename") << "0" << "no file had been replaced yet";
    QTest::newRow("killed before its record") << "record" << "";
}

// A replacement killed between its renames leaves its record: the next start
// puts the old files back, and the update then runs on a whole installation.
// Killed before its record, it leaves no folder in the installation, and the
// next start removes its copies.
void tst_UpdateDownload::killedReplacementIsFinished()
{
    QFETCH(QString, pauseAt);
    QFETCH(QString, finished);

    QByteArray oldBig(6 * 1024 * 1024, '\0');
    for (int i = 0; i < oldBig.size(); ++i)
        oldBig[i] = char(i * 7 + i / 4096);
    QByteArray newBig = oldBig;
    newBig.replace(0, 7, "new big");
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("big.dll"), oldBig));
    publish({{"a.dll", "new a", "./"}, {"big.dll", newBig, "./"}, {"new.xml", "new file", "made/below/"}});
    QVERIFY(QDir().mkpath(app("update")));
    const auto before = treeSnapshot(m_app);
    // The copies as a download run leaves them, and the run that puts them in place.
    QVERIFY(writeBytes(app("update/a.dll"), "new a"));
    QVERIFY(writeBytes(app("update/big.dll"), newBig));
    QVERIFY(writeBytes(app("update/new.xml"), "new file"));
    QProcess run;
    QVERIFY(startPausedRun(run, REPLACEMENT_HELPER, m_app, pauseAt,
                           {"./", "a.dll", "./", "big.dll", "made/below/", "new.xml"}));
    QVERIFY(killRun(run));
    QCOMPARE(readBytes(app("a.dll")), pauseAt.toInt() > 0 ? QByteArray("new a") : QByteArray("old a"));
    QCOMPARE(QFile::exists(app("update/.old/") + update_package::RecordName), !finished.isEmpty());

    TestSupport::MessageCapture capture;
    Update w; // the next start
    QCOMPARE(treeSnapshot(m_app), before); // no copy, no record, no new folder left
    if (finished.isEmpty())
        QVERIFY(!capture.contains("An update that ended midway was finished"));
    else
        QVERIFY2(capture.contains("An update that ended midway was finished: " + finished.replace("{app}", m_app)),
                 qPrintable(capture.texts().join('\n')));
    QVERIFY(check(w));
    QCOMPARE(table(w)->rowCount(), 3);
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(app("big.dll")), newBig);
    QCOMPARE(readBytes(app("made/below/new.xml")), QByteArray("new file"));
    QVERIFY(onlyTheListInUpdate());
    QStringList boxes;
    QVERIFY(check(w, &boxes));
    QCOMPARE(boxes, QStringList{"Module already new version."});
}

void tst_UpdateDownload::failedPutBackIsKeptAndTold_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("line"); // the box's line for the file not put back
    QTest::addColumn<QString>("finished"); // what the start without the fault finishes
    QTest::newRow("the old copy cannot be renamed back")
        << "rename" << "{app}a.dll, whose old copy is kept as {keep}0-a.dll" << "put back {app}a.dll";
    QTest::newRow("the old copy is missing")
        << "missing" << "{app}a.dll, whose old copy {keep}0-a.dll is missing" << "put back {app}a.dll";
    QTest::newRow("the new file cannot be removed")
        << "unlink" << "{app}n.xml, which the update added and which could not be removed"
        << "removed the new {app}n.xml";
}

// A file that cannot be put back keeps the record, the box says which and
// why, and no start replaces anything until it is back; once the fault is
// gone the next start makes the installation whole.
void tst_UpdateDownload::failedPutBackIsKeptAndTold()
{
    QFETCH(QString, fault);
    QFETCH(QString, line);
    QFETCH(QString, finished);

    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("b.dll"), "old b"));
    publish({{"a.dll", "new a", "./"}, {"n.xml", "new n", "./"}, {"b.dll", "new b", "./"}});
    const QString keep = app("update/.old/");
    const QString aside = m_dir->filePath("aside");
    line.replace("{app}", m_app).replace("{keep}", keep);
    finished.replace("{app}", m_app);
    bool faulty = true;
    InterposedCalls::setRenameHook([&](const char *from, const char *to) {
        const bool fromKept = QFile::decodeName(from).startsWith(keep);
        if (!fromKept && QFile::decodeName(to) == app("b.dll")) {
            if (fault == "missing") // gone before it is put back
                ::renameat(AT_FDCWD, QFile::encodeName(keep + "0-a.dll").constData(), AT_FDCWD,
                           QFile::encodeName(aside).constData());
            return EIO;
        }
        return fault == "rename" && faulty && fromKept && QFile::decodeName(to) == app("a.dll") ? EACCES : 0;
    });
    InterposedCalls::setUnlinkHook([&](const char *path, const char *) {
        return fault == "unlink" && faulty && QFile::decodeName(path) == app("n.xml") ? EACCES : 0;
    });
    {
        Update w;
        QVERIFY(check(w));
        QCOMPARE(update(w), QStringList{QStringLiteral("File [b.dll] cannot be put in place, and these files "
                                                      "replaced before it could not be put back:\n%1\n"
                                                      "The updater tries again when it starts next.").arg(line)});
    }
    QVERIFY(QFile::exists(keep + update_package::RecordName));
    QCOMPARE(readBytes(app("b.dll")), QByteArray("old b"));

    // A new updater waits for the exit of a session that finishes the record.
    const QString self = QCoreApplication::applicationName();
    QVERIFY(writeBytes(app(self), "old updater"));
    QVERIFY(writeBytes(app("update/" + self), "new updater"));
    publish({{"a.dll", "new a", "./"}, {"n.xml", "new n", "./"}, {"b.dll", "new b", "./"},
             {self, "new updater", "./"}});
    const QString notFinished = QStringLiteral("An interrupted update could not be finished, and no file is "
                                               "replaced until it is. These files could not be put back:\n%1").arg(line);
    {
        auto boxes = answerBoxes();
        Update w; // the next start, and still it cannot be put back
        QCOMPARE(boxes->texts, QStringList{notFinished});
        boxes.reset();
        QVERIFY(check(w));
        QCOMPARE(table(w)->rowCount(), 3); // one of a.dll and n.xml is still the new one
        QCOMPARE(update(w), QStringList{notFinished});
        QCOMPARE(readBytes(app("b.dll")), QByteArray("old b"));
        QVERIFY(QFile::exists(keep + update_package::RecordName));
    }
    QCOMPARE(readBytes(app(self)), QByteArray("old updater"));
    QCOMPARE(readBytes(app("update/" + self)), QByteArray("new updater"));

    faulty = false;
    if (fault == "missing")
        QVERIFY(QFile::rename(aside, keep + "0-a.dll"));
    TestSupport::MessageCapture capture;
    Update w;
    QVERIFY2(capture.contains("An update that ended midway was finished: " + finished),
             qPrintable(capture.texts().join('\n')));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QVERIFY(!QFile::exists(app("n.xml")));
    QVERIFY(!QFileInfo::exists(keep));
    InterposedCalls::setRenameHook({});
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(app("n.xml")), QByteArray("new n"));
    QCOMPARE(readBytes(app("b.dll")), QByteArray("new b"));
}

void tst_UpdateDownload::unusableRecordStopsReplacing_data()
{
    QTest::addColumn<QByteArray>("record"); // "FIFO", or a link to a path named by "link:"
    QTest::newRow("half written") << QByteArray("{\"steps\": [{\"na");
    QTest::newRow("a FIFO") << QByteArray("FIFO");
    QTest::newRow("a link to /dev/zero") << QByteArray("link:/dev/zero");
    // Sound but for the new copy's size and digest, which it does not name.
    QTest::newRow("an older record")
        << QByteArray("{\"steps\": [{\"name\": \"a.dll\", \"folder\": \"./\", \"copy\": \"{app}update/a.dll\","
                      " \"target\": \"{app}a.dll\", \"kept\": \"{app}update/.old/0-a.dll\", \"copyId\": \"1:2\"}],"
                      " \"madeFolders\": []}");
}

// A record that cannot be used is told with where it is, and nothing it
// names is touched; not even the updater's own new executable, waiting in
// update/, is swapped in at the exit. A FIFO in its place holds up nothing.
void tst_UpdateDownload::unusableRecordStopsReplacing()
{
    QFETCH(QByteArray, record);
    const QString self = QCoreApplication::applicationName();
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app(self), "old updater"));
    QVERIFY(writeBytes(app("update/" + self), "new updater"));
    QVERIFY(writeBytes(app("update/.old/0-a.dll"), "kept a"));
    const QString recordFile = app("update/.old/") + update_package::RecordName;
    if (record == "FIFO")
        QVERIFY(::mkfifo(QFile::encodeName(recordFile).constData(), 0600) == 0);
    else if (record.startsWith("link:"))
        QVERIFY(QFile::link(QString::fromLatin1(record.mid(5)), recordFile));
    else
        QVERIFY(writeBytes(recordFile, record.replace("{app}", QFile::encodeName(m_app))));
    publish({{"a.dll", "new a", "./"}, {self, "new updater", "./"}});
    const QString told = QStringLiteral("An interrupted update could not be finished, and no file is replaced "
                                        "until it is: its record %1 cannot be used.").arg(recordFile);
    // Not the record itself: a snapshot would wait on the FIFO.
    const auto before = treeSnapshot(m_app, "update");
    {
        auto boxes = answerBoxes();
        Update w;
        QCOMPARE(boxes->texts, QStringList{told});
        boxes.reset();
        QVERIFY(check(w));
        QCOMPARE(table(w)->rowCount(), 2);
        QCOMPARE(update(w), QStringList{told});
    }
    QCOMPARE(treeSnapshot(m_app, "update"), before);
    QCOMPARE(readBytes(app("update/" + self)), QByteArray("new updater")); // for the run that finishes
    QCOMPARE(readBytes(app("update/.old/0-a.dll")), QByteArray("kept a"));
    if (record == "FIFO") {
        struct stat st = {};
        QVERIFY(::lstat(QFile::encodeName(recordFile).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    } else if (record.startsWith("link:")) {
        QCOMPARE(QFile::symLinkTarget(recordFile), QString::fromLatin1(record.mid(5)));
    } else {
        QCOMPARE(readBytes(recordFile), record);
    }
}

void tst_UpdateDownload::stopsTheRunningProgram()
{
    QProcess installed;
    QProcess elsewhere;
    QVERIFY(startHelper(installed, app("Varnel.exe"), false));
    QVERIFY(startHelper(elsewhere, m_dir->filePath("other/Varnel.exe"), false));
    publish({{"Varnel.exe", "new editor", "./"}});
    Update w;
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(installed.state(), QProcess::NotRunning); // ended before its file went
    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
    QCOMPARE(elsewhere.state(), QProcess::Running);
    elsewhere.kill();
    elsewhere.waitForFinished();
}

// A program outside the installation behind a link at the listed path is not
// the installation's file: it keeps running, and the link itself is replaced.
void tst_UpdateDownload::linkedProgramOutsideKeepsRunning()
{
    QProcess outside;
    const QString program = m_dir->filePath("outside/Varnel.exe");
    QVERIFY(startHelper(outside, program, false));
    const QByteArray programBytes = readBytes(program);
    QVERIFY(QFile::link(program, app("Varnel.exe")));
    publish({{"Varnel.exe", "new editor", "./"}});
    Update w;
    w.setStopGraceMs(3000);
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(outside.state(), QProcess::Running);
    QVERIFY(!QFileInfo(app("Varnel.exe")).isSymLink());
    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
    QCOMPARE(readBytes(program), programBytes);
    outside.kill();
    outside.waitForFinished();
}

void tst_UpdateDownload::stubbornProgramKeepsRunning()
{
    QProcess stubborn;
    QVERIFY(startHelper(stubborn, app("Varnel.exe"), true));
    publish({{"Varnel.exe", "new editor", "./"}});
    Update w;
    w.setStopGraceMs(500);
    w.show();
    QVERIFY(check(w));
    TestSupport::MessageCapture capture;
    // A close while the updater waits for the program does nothing.
    bool triedClose = false;
    bool closedDuringWait = true;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &w, [&] {
        auto *bar = qobject_cast<QProgressBar *>(table(w)->cellWidget(0, 3));
        if (!triedClose && bar && bar->maximum() > 0 && bar->value() == bar->maximum()) {
            triedClose = true; // downloaded: the replacement waits for the program now
            closedDuringWait = w.close();
        }
    });
    poll.start(10);
    QCOMPARE(update(w), QStringList{succeeded});
    poll.stop();
    QVERIFY(triedClose);
    QVERIFY(!closedDuringWait);
    QVERIFY(w.isVisible());
    QCOMPARE(stubborn.state(), QProcess::Running);
    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
    QVERIFY(capture.contains("runs the old version until it is restarted"));
    stubborn.kill();
    stubborn.waitForFinished();
}

bool tst_UpdateDownload::startUpdater(QProcess &updater, int stopGraceMs)
{
    // The settings of this test run: <folder>/Morwick/<application>.conf.
    const QString settings = QFileInfo(QFileInfo(QSettings().fileName()).absolutePath()).absolutePath();
    updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    updater.start(QStringLiteral(UPDATER_HELPER),
                  {m_app, settings, QCoreApplication::applicationName(),
                   QString::fromLatin1(PlistSignature::publicKeyOfSeed(m_seed).toBase64()),
                   QString::number(stopGraceMs)});
    return updater.waitForStarted();
}

bool tst_UpdateDownload::updaterWaits(QProcess &updater, QProcess &stubborn)
{
    QElapsedTimer clock;
    clock.start();
    while (!stubborn.canReadLine() && updater.state() == QProcess::Running && !clock.hasExpired(60000))
        stubborn.waitForReadyRead(100);
    if (stubborn.canReadLine() && stubborn.readLine().trimmed() == "term")
        return true;
    qWarning().noquote() << "the updater never waited:" << updater.readAllStandardOutput();
    return false;
}

QList<QByteArray> tst_UpdateDownload::waitedUpdaterEnds(QProcess &updater, QProcess &stubborn)
{
    stubborn.kill();
    stubborn.waitForFinished();
    if (!updater.waitForFinished(60000))
        return {"still running"};
    return updater.readAllStandardOutput().trimmed().split('\n');
}

const QString anotherUpdater = QStringLiteral(
    "Another updater is working on this installation. This updater changes nothing in it until that one is closed; then check again.");

void tst_UpdateDownload::secondUpdaterChangesNothing_data()
{
    QTest::addColumn<bool>("lockFileDeleted");
    QTest::newRow("while the first waits") << false;
    // As the box about another updater may lead a user to do.
    QTest::newRow("the earlier build's lock file deleted while the first waits") << true;
}

// A second updater started while the first waits for a program to end, the
// first's old files kept and no record written yet: at its start, its check,
// its update and its exit it changes nothing and says why. The first then
// completes, and the second, still open, takes over at its next check.
void tst_UpdateDownload::secondUpdaterChangesNothing()
{
    QFETCH(bool, lockFileDeleted);
    const QString self = QCoreApplication::applicationName();
    const QString lockFile = app("update/") + update_package::LockName;
    if (lockFileDeleted)
        QVERIFY(writeBytes(lockFile, ""));
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("sub/b.dll"), "old b"));
    QVERIFY(writeBytes(app(self), "old updater"));
    publish({{"a.dll", "new a", "./"}, {"b.dll", "new b", "sub/"}, {"Varnel.exe", "new editor", "./"},
             {self, "new updater", "./"}});
    QProcess stubborn;
    QVERIFY(startHelper(stubborn, app("Varnel.exe"), true));
    QProcess first;
    QVERIFY(startUpdater(first, 600000)); // waits until the program is killed below
    QVERIFY(updaterWaits(first, stubborn));
    QVERIFY(QFileInfo(app("update/.old")).isDir());
    QVERIFY(QFile::exists(app("update/" + self)));
    if (lockFileDeleted)
        QVERIFY(QFile::remove(lockFile));

    // What a start would remove: the bridges of an earlier self-replacement.
    QVERIFY(writeBytes(app(self + ".tmp"), "bridge"));
    QVERIFY(writeBytes(app("Update.exe.tmp"), "bridge of Update.exe"));
    QVERIFY(QFile::copy(QStringLiteral(UPDATE_EXE), app("Update.exe")));
    const auto before = treeSnapshot(m_app);

    // The program itself, as a user starts it.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", m_dir->filePath("config")); // not the user's settings
    program.setProcessEnvironment(environment);
    program.start(app("Update.exe"), QStringList());
    QVERIFY(program.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!readBytes(app("log/log.txt")).contains("Another updater holds") && !clock.hasExpired(30000))
        QTest::qWait(50);
    QVERIFY2(readBytes(app("log/log.txt")).contains("Another updater holds"), readBytes(app("log/log.txt")).constData());
    program.kill();
    program.waitForFinished();
    QCOMPARE(treeSnapshot(m_app, "log"), before);

    {
        auto boxes = answerBoxes();
        Update passing; // started and closed again
        QCOMPARE(boxes->texts, QStringList{anotherUpdater});
    }
    QCOMPARE(treeSnapshot(m_app, "log"), before);

    std::unique_ptr<Update> second;
    QCOMPARE(startAndCheck(second), (QStringList{anotherUpdater, anotherUpdater}));
    QCOMPARE(table(*second)->rowCount(), 0);
    auto boxes = answerBoxes();
    second->slotUpdate();
    QCOMPARE(boxes->texts, QStringList{anotherUpdater});
    boxes.reset();
    QCOMPARE(treeSnapshot(m_app, "log"), before);

    // The first goes on.
    QCOMPARE(waitedUpdaterEnds(first, stubborn), (QList<QByteArray>{"box " + succeeded.toUtf8(), "done"}));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(app("sub/b.dll")), QByteArray("new b"));
    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
    QCOMPARE(readBytes(app(self)), QByteArray("new updater")); // at its exit
    QCOMPARE(readBytes(app(self + ".tmp")), QByteArray("old updater"));
    QVERIFY(!QFileInfo::exists(app("update/.old")));

    // The first is gone: the second's next check does the start's clean-up first.
    QStringList texts;
    QVERIFY(check(*second, &texts));
    QCOMPARE(texts, QStringList{"Module already new version."});
    QVERIFY(!QFileInfo::exists(app(self + ".tmp")));
    QCOMPARE(readBytes(app("Update.exe.tmp")), QByteArray("bridge of Update.exe")); // not its own
}

// The update folder removed while updaters held it, and made anew by the next
// updater, which locks the new one and waits for a program: the earlier ones
// hold only the removed folders. At their next replacement, check or update,
// and at their exit, they change nothing in the new folder and say why, as a
// second updater does; once its holder is gone, they take over.
void tst_UpdateDownload::updateFolderMadeAnewWhileHeld()
{
    const QString self = QCoreApplication::applicationName();
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app(self), "old updater"));
    publish({{"a.dll", "new a", "./"}, {"Varnel.exe", "new editor", "./"}, {self, "new updater", "./"}});

    // One updater checked: it knows the new updater's digest. Its folder is
    // then removed with what it held.
    std::unique_ptr<Update> checked;
    QCOMPARE(startAndCheck(checked), QStringList());
    QCOMPARE(table(*checked)->rowCount(), 3);
    QVERIFY(QDir(app("update")).removeRecursively());
    // The next one makes the folder anew, and it is removed while still empty.
    auto boxes = answerBoxes();
    Update idle;
    QCOMPARE(boxes->texts, QStringList());
    boxes.reset();
    QVERIFY(QDir().rmdir(app("update")));

    // The third makes it once more, and waits with its old files kept and its
    // new updater waiting for its exit.
    QProcess stubborn;
    QVERIFY(startHelper(stubborn, app("Varnel.exe"), true));
    QProcess third;
    QVERIFY(startUpdater(third, 600000));
    QVERIFY(updaterWaits(third, stubborn));
    QVERIFY(QFileInfo(app("update/.old")).isDir());
    QVERIFY(QFile::exists(app("update/" + self)));
    QVERIFY(writeBytes(app(self + ".tmp"), "bridge")); // what a start would remove
    const auto before = treeSnapshot(m_app);

    boxes = answerBoxes();
    idle.slotReplaceFile(); // as at the end of a run begun before the folder was made anew
    QCOMPARE(boxes->texts, QStringList{anotherUpdater});
    boxes.reset();
    QStringList texts;
    QVERIFY(check(idle, &texts));
    QCOMPARE(texts, QStringList{anotherUpdater});
    boxes = answerBoxes();
    idle.slotUpdate();
    QCOMPARE(boxes->texts, QStringList{anotherUpdater});
    boxes.reset();
    QCOMPARE(treeSnapshot(m_app), before);
    checked.reset(); // its exit
    QCOMPARE(treeSnapshot(m_app), before);

    // The third goes on.
    QCOMPARE(waitedUpdaterEnds(third, stubborn), (QList<QByteArray>{"box " + succeeded.toUtf8(), "done"}));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
    QCOMPARE(readBytes(app(self)), QByteArray("new updater"));

    QVERIFY(check(idle, &texts));
    QCOMPARE(texts, QStringList{"Module already new version."});
    QVERIFY(!QFileInfo::exists(app(self + ".tmp"))); // the start's clean-up came first
}

void tst_UpdateDownload::otherUsersTakeTheLock_data()
{
    QTest::addColumn<int>("owner"); // of the installation folder, with the group
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("first"); // the user whose updater starts first; 0: root, in this test
    QTest::addColumn<int>("second");
    QTest::newRow("a user after root") << 65534 << 65534 << 0755 << 0 << 65534;
    QTest::newRow("a group-shared installation") << 65532 << 65531 << 0775 << 65532 << 65533;
}

// Whoever started an updater first, and whatever it made in update/, the
// updater of any other user who may update the installation takes the lock
// once the first is gone, and holds it as any updater does.
void tst_UpdateDownload::otherUsersTakeTheLock()
{
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(int, mode);
    QFETCH(int, first);
    QFETCH(int, second);
    if (::geteuid() != 0)
        QSKIP("needs root: an installation of other users, and setpriv to run as them");
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        QSKIP("setpriv is not installed: cannot run an updater as another user");
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    QVERIFY(QFile::copy(QStringLiteral(UPDATE_EXE), app("Update.exe")));
    QVERIFY(::chown(QFile::encodeName(m_app).constData(), uid_t(owner), gid_t(group)) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_app).constData(), mode_t(mode)) == 0);
    const QString config = m_dir->filePath("config"); // not the user's settings
    QVERIFY(QDir().mkpath(config));
    QVERIFY(::chmod(QFile::encodeName(config).constData(), 01777) == 0);

    // The real program as that user, with the group's umask of a shared installation.
    auto startAs = [&](QProcess &updater, int user) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config);
        updater.setProcessEnvironment(environment);
        updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        updater.start("/bin/sh", {"-c", "umask 002 && exec \"$@\"", "sh", setpriv,
                                  QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group),
                                  "--clear-groups", "--", app("Update.exe")});
        return updater.waitForStarted();
    };
    // Until the updater holds its lock on update/, or says it cannot.
    auto holds = [&](QProcess &updater) {
        QElapsedTimer clock;
        clock.start();
        while (updater.state() == QProcess::Running && !clock.hasExpired(30000)) {
            const QByteArray log = readBytes(app("log/log.txt"));
            if (log.contains("cannot lock") || log.contains("Another updater holds")) {
                qWarning().noquote() << "the updater did not take the lock:" << log;
                return false;
            }
            if (holdsFlock(updater.processId(), app("update")))
                return true;
            QTest::qWait(50);
        }
        qWarning().noquote() << "the updater never held the lock:" << readBytes(app("log/log.txt"));
        return false;
    };

    if (first == 0) {
        auto boxes = answerBoxes();
        { Update root; } // started and closed again
        QCOMPARE(boxes->texts, QStringList());
    } else {
        QProcess updater;
        QVERIFY(startAs(updater, first));
        QVERIFY(holds(updater));
        updater.kill();
        updater.waitForFinished();
    }
    QVERIFY(QFileInfo(app("update")).isDir());

    QProcess updater;
    QVERIFY(startAs(updater, second));
    QVERIFY(holds(updater));
    {
        auto boxes = answerBoxes();
        Update root; // meanwhile
        QCOMPARE(boxes->texts, QStringList{anotherUpdater});
    }
    updater.kill();
    updater.waitForFinished();

    publish({});
    std::unique_ptr<Update> w;
    QCOMPARE(startAndCheck(w), QStringList{"Module already new version."});
}

// The kernel drops the lock of an updater killed while it waits for a
// program: the next start takes it at once and finishes the run.
void tst_UpdateDownload::killedLockHolderDoesNotBlock()
{
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    publish({{"a.dll", "new a", "./"}, {"Varnel.exe", "new editor", "./"}});
    QProcess stubborn;
    QVERIFY(startHelper(stubborn, app("Varnel.exe"), true));
    QProcess first;
    QVERIFY(startUpdater(first, 600000));
    QVERIFY(updaterWaits(first, stubborn));
    QVERIFY(QFileInfo(app("update/.old")).isDir());
    first.kill();
    QVERIFY(first.waitForFinished());
    stubborn.kill();
    stubborn.waitForFinished();

    auto boxes = answerBoxes();
    Update next;
    QCOMPARE(boxes->texts, QStringList());
    boxes.reset();
    QVERIFY(!QFileInfo::exists(app("update/.old")));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QVERIFY(check(next));
    QCOMPARE(table(next)->rowCount(), 2);
    QCOMPARE(update(next), QStringList{succeeded});
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(app("Varnel.exe")), QByteArray("new editor"));
}

// A lock that cannot be taken is no licence to go on without one.
void tst_UpdateDownload::unlockableInstallationChangesNothing()
{
    const QString self = QCoreApplication::applicationName();
    const QString folder = app("update");
    QVERIFY(writeBytes(m_dir->filePath("outside.txt"), "the user's file"));
    QVERIFY(QDir().mkpath(folder));
    // A link left at the earlier build's lock file is not followed either.
    QVERIFY(QFile::link(m_dir->filePath("outside.txt"), folder + "/" + update_package::LockName));
    QVERIFY(writeBytes(app(self + ".tmp"), "bridge"));
    QVERIFY(writeBytes(app("update/.old/0-a.dll"), "kept by a run without a record"));
    publish({{"a.dll", "new a", "./"}});
    const auto before = treeSnapshot(m_dir->path());
    // The kernel has no lock left for the folder.
    InterposedCalls::setFlockHook([folder](int fd, int) {
        return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)) == folder ? ENOLCK : 0;
    });
    const QString told = QStringLiteral("The updater cannot lock the installation and changes nothing in it: %1: %2.")
                             .arg(folder, QString::fromLocal8Bit(std::strerror(ENOLCK)));

    std::unique_ptr<Update> w;
    QCOMPARE(startAndCheck(w), (QStringList{told, told}));
    QCOMPARE(treeSnapshot(m_dir->path()), before);
}

void tst_UpdateDownload::languageSwitchesAtOnce()
{
    QTranslator translator;
    QVERIFY(translator.load(UpdateStartup::translationTable(0)));
    QCoreApplication::installTranslator(&translator);
    Update w;
    w.setTranslator(&translator, 0);
    QVERIFY(action(w, "actionCheck")->text() != QLatin1String("check"));

    bool shown = false;
    auto watch = TestSupport::onNextModal<dlgSetting>([&](dlgSetting *d) {
        shown = true;
        QCOMPARE(d->findChild<QComboBox *>("LanguageComboBox")->currentIndex(), 0);
        d->findChild<QComboBox *>("LanguageComboBox")->setCurrentIndex(1);
        d->findChild<QPushButton *>("okBtn")->click();
    });
    action(w, "actionSetting")->trigger();
    QVERIFY(shown);
    QCOMPARE(action(w, "actionCheck")->text(), QStringLiteral("check"));
    QCOMPARE(action(w, "actionAbout")->toolTip(), QStringLiteral("about us..."));
    QCOMPARE(table(w)->horizontalHeaderItem(2)->text(), QStringLiteral("Md5"));
    QCOMPARE(QSettings().value("language").toInt(), 1);

    QString version;
    auto about = TestSupport::onNextModal<dlgAbout>([&](dlgAbout *d) {
        version = d->findChild<QLabel *>("versionLabel")->text();
        d->findChild<QPushButton *>("okButton")->click();
    });
    action(w, "actionAbout")->trigger();
    QCOMPARE(version, QStringLiteral("1.0.0"));
    QCoreApplication::removeTranslator(&translator);
}

void tst_UpdateDownload::makeNeedsThePassword()
{
    char hash[crypto_pwhash_STRBYTES];
    QVERIFY(crypto_pwhash_str(hash, "maker", 5, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0);
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), dlgPasswd::PasswordHashKey,
                                       QString::fromLatin1(hash)));
    Update w;
    QAction *make = action(w, "actionMake");
    make->setEnabled(true);

    // Cancel keeps the maker closed.
    bool makerOpened = false;
    auto maker = TestSupport::onNextModal<dlgMakePlist>([&](dlgMakePlist *d) {
        makerOpened = true;
        d->close();
    }, -1); // ends when dropped
    auto cancel = TestSupport::onNextModal<dlgPasswd>([](dlgPasswd *d) {
        d->findChild<QPushButton *>("cancelBtn")->click();
    });
    make->trigger();
    QVERIFY(cancel->seen);
    QVERIFY(!makerOpened);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 4000);
    maker.reset();

    // The right password opens it.
    auto opened = TestSupport::onNextModal<dlgMakePlist>([](dlgMakePlist *d) { d->close(); });
    auto right = TestSupport::onNextModal<dlgPasswd>([](dlgPasswd *d) {
        d->findChild<QLineEdit *>("lineEdit")->setText(QStringLiteral(" maker "));
        d->findChild<QPushButton *>("okBtn")->click();
    });
    make->trigger();
    QVERIFY(right->seen);
    QVERIFY(opened->seen);
    SecretStore::deletePassword(QCoreApplication::applicationName(), dlgPasswd::PasswordHashKey);
}

QTEST_MAIN(tst_UpdateDownload)
#include "tst_updatedownload.moc"
