#include "interposedcalls.h"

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
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <sodium.h>
#include <sys/stat.h>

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
    boxes->poll = std::make_unique<QTimer>();
    Boxes *raw = boxes.get();
    QObject::connect(boxes->poll.get(), &QTimer::timeout, boxes->poll.get(), [raw] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            raw->texts << box->text();
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (modal) {
            modal->close();
        }
    });
    boxes->poll->start(10);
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
    void failedPutBackIsKeptAndTold();
    void unreadableRecordStopsReplacing();
    void stopsTheRunningProgram();
    void linkedProgramOutsideKeepsRunning();
    void stubbornProgramKeepsRunning();
    void languageSwitchesAtOnce();
    void makeNeedsThePassword();

private:
    void publish(const QList<Entry> &entries, FtpTestServer *server = nullptr);
    // The copies folder holds nothing but the check's list and signature.
    bool onlyTheListInUpdate() const;
    bool check(Update &w, QStringList *boxes = nullptr);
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
    QTest::addColumn<int>("renamed");
    QTest::addColumn<QString>("finished");
    QTest::newRow("killed after the first rename") << 1 << "put back {app}a.dll";
    QTest::newRow("killed after two renames") << 2 << "put back {app}big.dll; put back {app}a.dll";
    QTest::newRow("killed before any rename") << 0 << "no file had been replaced yet";
}

// A replacement killed between its renames leaves its record: the next start
// puts the old files back, and the update then runs on a whole installation.
void tst_UpdateDownload::killedReplacementIsFinished()
{
    QFETCH(int, renamed);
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
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(REPLACEMENT_HELPER),
              {m_app, QString::number(renamed), "./", "a.dll", "./", "big.dll", "made/below/", "new.xml"});
    QVERIFY(run.waitForStarted());
    QVERIFY(run.waitForReadyRead(60000));
    QCOMPARE(run.readLine().trimmed(), QByteArray("paused"));
    run.kill();
    QVERIFY(run.waitForFinished());
    QCOMPARE(readBytes(app("a.dll")), renamed > 0 ? QByteArray("new a") : QByteArray("old a"));
    QVERIFY(QFile::exists(app("update/.old/") + update_package::RecordName));

    TestSupport::MessageCapture capture;
    Update w; // the next start
    QCOMPARE(treeSnapshot(m_app), before); // no copy, no record, no new folder left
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

// A file that cannot be put back keeps its old copy, the box says where, and
// no start replaces anything until it is back.
void tst_UpdateDownload::failedPutBackIsKeptAndTold()
{
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("b.dll"), "old b"));
    publish({{"a.dll", "new a", "./"}, {"b.dll", "new b", "./"}});
    const QString keep = app("update/.old/");
    bool putBackRefused = true;
    InterposedCalls::setRenameHook([&](const char *from, const char *to) {
        const bool fromKept = QFile::decodeName(from).startsWith(keep);
        if (!fromKept && QFile::decodeName(to) == app("b.dll"))
            return EIO;
        return putBackRefused && fromKept && QFile::decodeName(to) == app("a.dll") ? EACCES : 0;
    });
    const QString line = QStringLiteral("%1, whose old copy is kept as %2").arg(app("a.dll"), keep + "0-a.dll");
    {
        Update w;
        QVERIFY(check(w));
        QCOMPARE(update(w), QStringList{QStringLiteral("File [b.dll] cannot be put in place, and these files "
                                                      "replaced before it could not be put back:\n%1\n"
                                                      "The updater tries again when it starts next.").arg(line)});
    }
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(keep + "0-a.dll"), QByteArray("old a"));

    const QString notFinished = QStringLiteral("An interrupted update could not be finished, and no file is "
                                               "replaced until it is. These files could not be put back:\n%1").arg(line);
    {
        auto boxes = answerBoxes();
        Update w; // the next start, and still it cannot be put back
        QCOMPARE(boxes->texts, QStringList{notFinished});
        boxes.reset();
        QVERIFY(check(w));
        QCOMPARE(table(w)->rowCount(), 1); // a.dll is still the new one
        QCOMPARE(update(w), QStringList{notFinished});
        QCOMPARE(readBytes(app("b.dll")), QByteArray("old b"));
        QCOMPARE(readBytes(keep + "0-a.dll"), QByteArray("old a"));
    }

    putBackRefused = false;
    TestSupport::MessageCapture capture;
    Update w;
    QVERIFY(capture.contains("An update that ended midway was finished: put back " + app("a.dll")));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QVERIFY(!QFileInfo::exists(keep));
    InterposedCalls::setRenameHook({});
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(readBytes(app("a.dll")), QByteArray("new a"));
    QCOMPARE(readBytes(app("b.dll")), QByteArray("new b"));
}

void tst_UpdateDownload::unreadableRecordStopsReplacing()
{
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("update/.old/0-a.dll"), "kept a"));
    const QString record = app("update/.old/") + update_package::RecordName;
    QVERIFY(writeBytes(record, "{\"steps\": [{\"na"));
    publish({{"a.dll", "new a", "./"}});
    const QString told = QStringLiteral("An interrupted update could not be finished, and no file is replaced "
                                        "until it is: its record %1 cannot be read.").arg(record);
    auto boxes = answerBoxes();
    Update w;
    QCOMPARE(boxes->texts, QStringList{told});
    boxes.reset();
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{told});
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QCOMPARE(readBytes(app("update/.old/0-a.dll")), QByteArray("kept a"));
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
