/*
 * Drives the package-maker dialog through its table, Make and Upload buttons and checks what it
 * writes locally, what reaches a local FTP test server, and how a client installation's Update
 * window then judges the result. init gives each test a fresh temporary installation, and
 * initTestCase stores a fixed signing seed in the secret store and installs the matching public
 * key, so lists the dialog signs pass verifies(). Message-box answers are armed before the click
 * that raises the box, and upload tests wait with QTRY and a timeout on the upload label or a box.
 * Server tests first point the settings and password at the test server.
 */
#include <update/dlgmakeplist.h>
#include <update/filereplacer.h>
#include <update/plistreader.h>
#include <update/plistsignature.h>
#include <update/plistsigner.h>
#include <update/update.h>
#include <update/update_package.h>

#include <common/mwstaticclass.h>
#include <platform/qftp.h>
#include <platform/secretstore.h>

#include "../support/ftptestserver.h"
#include "../support/testfiles.h"
#include "../support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>
#include <sys/resource.h>
#include <sys/stat.h>

using TestSupport::answerNextMessageBox;
using TestSupport::entryExists;
using TestSupport::md5;
using TestSupport::readBytes;
using TestSupport::writeFixture;

namespace {

// One table row as the tests compare it: columns 0, 1 and 2 hold name, folder and digest, and
// equality needs all three.
struct Row
{
    QString name;
    QString folder;
    QString md5;
    bool operator==(const Row &o) const { return name == o.name && folder == o.folder && md5 == o.md5; }
};

// Reads every row's first three columns in table order; assumes the dialog has a table named
// tableWidget and that each of those cells holds an item.
QList<Row> rows(const dlgMakePlist &dialog)
{
    QList<Row> out;
    const auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    for (int r = 0; r < table->rowCount(); ++r)
        out << Row{table->item(r, 0)->text(), table->item(r, 1)->text(), table->item(r, 2)->text()};
    return out;
}

// Names only, in table order; callers sort where the file system's walk order would make the order
// vary.
QStringList rowNames(const dlgMakePlist &dialog)
{
    QStringList out;
    for (const Row &r : rows(dialog))
        out << r.name;
    return out;
}

// A remote list as the last check left it in update/.
void writeRemoteList(const QString &app, const QList<Row> &entries)
{
    // Builds the XML by hand without escaping, so names, digests and folders given here must hold
    // no markup characters; each entry writes name, md5 and path in that order.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update_store>\n";
    for (const Row &r : entries)
        out += "\t<update>\n\t\t<name>" + r.name.toUtf8() + "</name>\n\t\t<md5>" + r.md5.toUtf8()
            + "</md5>\n\t\t<path>" + r.folder.toUtf8() + "</path>\n\t</update>\n";
    out += "</update_store>\n";
    writeFixture(app + QStringLiteral("update/update_package.plist"), out);
}

// Finds a push button by object name; callers click the result directly, so the name must exist.
QPushButton *button(const dlgMakePlist &d, const char *name)
{
    return d.findChild<QPushButton *>(QLatin1String(name));
}

// Fixed 32-byte seed: initTestCase stores it base64-encoded as the signing key and publicKey
// derives the matching public key from it, so every run signs and verifies with the same key pair.
const QByteArray seed = QByteArray(32, '\x5a');

// crypto_sign_seed_keypair is deterministic, so the same seed always gives the same pair; only the
// public half is kept.
QByteArray publicKey()
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char *>(seed.constData()));
    return QByteArray(reinterpret_cast<const char *>(pk), sizeof pk);
}

// The size check runs first, so a signature file of the wrong length fails before
// crypto_sign_verify_detached reads its fixed crypto_sign_BYTES bytes.
bool verifies(const QByteArray &list, const QByteArray &signature)
{
    const QByteArray pk = publicKey();
    return signature.size() == crypto_sign_BYTES
        && crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(list.constData()),
                                       static_cast<unsigned long long>(list.size()),
                                       reinterpret_cast<const unsigned char *>(pk.constData()))
        == 0;
}

// The server commands that stored a file.
QStringList stores(const FtpTestServer &server)
{
    // Keeps only STOR commands, in the order the server logged them, so a test can see which files
    // a stopped upload had already sent.
    return server.commands().filter(QRegularExpression(QStringLiteral("^STOR ")));
}

// Answers every message box with OK and keeps their texts, until dropped.
std::shared_ptr<TestSupport::ModalAnswer> answerEveryBox()
{
    // Each message box marks the answer seen and has its text noted, which fills the texts the
    // client checks compare, then gets OK, or is rejected when it has no OK button. Other modal
    // widgets are not touched, and the -1 keeps the watch going past the first box.
    return TestSupport::watchModal(
        [](QWidget *modal, TestSupport::ModalAnswer &answer) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                answer.seen = true;
                TestSupport::noteMessageBox(modal, answer);
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
            }
            return false;
        },
        -1);
}

} // namespace

// QTest runs the private slots in declaration order, each _data slot feeding the slot of the same
// name without the suffix.
class tst_DlgMakePlist : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void scanFilters();
    void splitPath_data();
    void splitPath();
    void writePlistBytes();
    void makePrunesAndSigns();
    void makeWithNothingChanged();
    void makeWithoutKeyWritesNothing();
    void makeWithoutRemoteList();
    void makeNeedsEveryFile();
    void uploadWaitsForMake_data();
    void uploadWaitsForMake();
    void openAddsInsideOnly();
    void deleteRows();
    void uploadInOrder();
    void unreadableUploadFile();
    void missingServerFolder();
    void retriedUpload_data();
    void retriedUpload();
    void repeatedMakesListEachOnce();
    void publishesWhatItLists_data();
    void publishesWhatItLists();
    void emptyDigestsDiffer();
    void workFolderInPlaceOfALink_data();
    void workFolderInPlaceOfALink();
    void listChangedAfterMakeStopsTheUpload_data();
    void listChangedAfterMakeStopsTheUpload();
    void tooLargeFileRefusedAtMake_data();
    void tooLargeFileRefusedAtMake();

private:
    void storeSeed() const;
    // What a client of an older installation meets on the server: its check
    // accepts the list (this installation then has nothing to do), and every
    // listed file is there as listed.
    void clientAccepts(const FtpTestServer &server);
    // A client installation at client, holding older files, checks against
    // the server, is offered the files of offered (name to path below client),
    // updates them to the server's bytes, and then has nothing to do.
    void clientUpdates(const FtpTestServer &server, const QString &client,
                       const QMap<QString, QString> &offered);
    // The client installation at client checks and has nothing to do.
    void clientUpToDate(const QString &client);
    bool useServer(FtpTestServer &server, const QTemporaryDir &root, const QStringList &extra = {});
    QString m_app; // the installation, ending in "/"
    // Owns the temporary tree that holds inst/ and, per test, folders such as outside/ and
    // client/; resetting it in cleanup deletes them all.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// sodium_init must succeed before any crypto_sign call; the seed goes where the dialog's signer
// looks under SigningKeyKey, and the public key into PlistSignature so published lists verify when
// clients check them.
void tst_DlgMakePlist::initTestCase()
{
    QVERIFY(sodium_init() >= 0);
    storeSeed();
    PlistSignature::setPublicKey(publicKey());
}

// Stores the seed base64-encoded under the application name; makeWithoutKeyWritesNothing calls it
// again to restore the key it removed or overwrote.
void tst_DlgMakePlist::storeSeed() const
{
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(),
                                       PlistSigner::SigningKeyKey,
                                       QString::fromLatin1(seed.toBase64())));
}

// Removes the stored key and clears the public key, so the signing key does not stay in the secret
// store after the run.
void tst_DlgMakePlist::cleanupTestCase()
{
    SecretStore::deletePassword(QCoreApplication::applicationName(), PlistSigner::SigningKeyKey);
    PlistSignature::setPublicKey(QByteArray());
}

// Every test starts from a new, empty installation at inst/ below the temporary folder, ending in
// '/', since paths throughout are built as m_app plus a relative name.
void tst_DlgMakePlist::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_app = m_dir->filePath(QStringLiteral("inst")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(m_app));
    CMwStaticClass::setAppDirPath(m_app);
}

// Clears the app path before deleting the tree, so nothing resolves paths into a removed folder.
void tst_DlgMakePlist::cleanup()
{
    CMwStaticClass::setAppDirPath(QString());
    m_dir.reset();
}

// On opening, the dialog lists only .exe, .dll and .xml files in any letter case, found through
// subfolders, one row per name: the second a.dll, files in update, makeup and log, names with ':'
// or a control character, the link to a file and the files behind the link to a folder outside are
// all left out, as is readme.txt.
void tst_DlgMakePlist::scanFilters()
{
    writeFixture(m_app + "Update.exe", "u");
    writeFixture(m_app + "lib/a.dll", "a");
    writeFixture(m_app + "lib/B.DLL", "b");
    writeFixture(m_app + "conf/x.xml", "x");
    writeFixture(m_app + "conf/deep/Y.XML", "y");
    writeFixture(m_app + "readme.txt", "t");
    writeFixture(m_app + "conf/a.dll", "second a"); // a name listed already
    writeFixture(m_app + "update/Stale.exe", "s");   // the updater's own folders
    writeFixture(m_app + "makeup/M.dll", "m");
    writeFixture(m_app + "log/L.xml", "l");
    writeFixture(m_app + "bad:name.dll", "c");        // refused by every client
    writeFixture(m_app + QString::fromUtf8("ctl\x01.dll"), "c");
    writeFixture(m_dir->filePath("outside/Ext.dll"), "e");
    QVERIFY(QFile::link(m_dir->filePath("outside"), m_app + "ext"));
    QVERIFY(QFile::link(m_app + "lib/a.dll", m_app + "link.dll"));

    dlgMakePlist dialog;
    QStringList names = rowNames(dialog);
    names.sort();
    QCOMPARE(names, (QStringList{"B.DLL", "Update.exe", "Y.XML", "a.dll", "x.xml"}));
    for (const Row &r : rows(dialog)) {
        // './' stands for the installation folder itself, which adds no prefix to the path.
        const QString local = m_app + (r.folder == "./" ? QString() : r.folder) + r.name;
        QCOMPARE(r.md5, md5(readBytes(local)));
        if (r.name == "Y.XML")
            QCOMPARE(r.folder, QStringLiteral("conf/deep/"));
        if (r.name == "Update.exe")
            QCOMPARE(r.folder, QStringLiteral("./"));
    }
    // isListed compares names with letter case: A.dll is not a.dll.
    QVERIFY(dialog.isListed("a.dll"));
    QVERIFY(!dialog.isListed("A.dll"));
    QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
    // The scan skips makeup but does not remove it.
    QVERIFY(QDir(m_app + "makeup").exists());
    QCOMPARE(dialog.size(), QSize(700, 374));
}

// Paths are taken below the temporary folder, so inst/ is the installation; the rows check that
// inside means whole folder components after '..' is resolved, with letter case kept.
void tst_DlgMakePlist::splitPath_data()
{
    QTest::addColumn<QString>("path"); // below the temporary folder
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("top") << "inst/a.exe" << true << "a.exe" << "./";
    QTest::newRow("two deep") << "inst/sub/b/c.dll" << true << "c.dll" << "sub/b/";
    QTest::newRow("dot-dot back in") << "inst/sub/../d.xml" << true << "d.xml" << "./";
    QTest::newRow("sibling with the same start") << "inst2/a.exe" << false << "" << "";
    QTest::newRow("other case") << "INST/a.exe" << false << "" << "";
    QTest::newRow("dot-dot out") << "inst/../a.exe" << false << "" << "";
}

void tst_DlgMakePlist::splitPath()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    dlgMakePlist dialog;
    QString gotName;
    QString gotFolder;
    // splitPath returns whether the path lies inside the installation and, when it does, gives the
    // name and the folder relative to it with a trailing '/', or './' at the top; for
    // inst/sub/b/c.dll that is c.dll and sub/b/.
    QCOMPARE(dialog.splitPath(m_dir->path() + QLatin1Char('/') + path, &gotName, &gotFolder), inside);
    if (inside) {
        QCOMPARE(gotName, name);
        QCOMPARE(gotFolder, folder);
    }
    // A path that merely holds the installation folder somewhere is outside.
    QVERIFY(!dialog.splitPath(QStringLiteral("/elsewhere") + m_app + QStringLiteral("a.exe"),
                              &gotName, &gotFolder));
}

// The written list is compared byte for byte with a stored fixture, so entries must follow row
// order and names holding '&' and '<' must be written as the fixture has them; reading it back
// shows they decode to the same names.
void tst_DlgMakePlist::writePlistBytes()
{
    writeFixture(m_app + "Update.exe", "one\n");
    writeFixture(m_app + "lib/a&b.dll", "two\n");
    writeFixture(m_app + "lib/sub/<x>.xml", "");
    writeRemoteList(m_app, {});

    dlgMakePlist dialog;
    // Rows in a known order: the walk's order is the file system's.
    auto answer = answerNextMessageBox(QMessageBox::Yes);
    // Header section 4 is the delete column; a click there asks to delete every row, answered Yes
    // so the table starts empty and the rows come back in the order addFile adds them.
    emit dialog.findChild<QTableWidget *>()->horizontalHeader()->sectionClicked(4);
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("Whether to delete all line?"));
    QCOMPARE(rows(dialog).size(), 0);
    QVERIFY(dialog.addFile(m_app + "Update.exe"));
    QVERIFY(dialog.addFile(m_app + "lib/a&b.dll"));
    QVERIFY(dialog.addFile(m_app + "lib/sub/<x>.xml"));

    // The new list's file is created before writePlist fills it.
    QVERIFY(CMwStaticClass::createFile(dlgMakePlist::newPlistPath()));
    int count = 0;
    // count gives the entries written, three files; writePlist also appends a row for the list
    // itself, in makeup/, which is not counted.
    QVERIFY(dialog.writePlist(count));
    QCOMPARE(count, 3);
    QCOMPARE(readBytes(dlgMakePlist::newPlistPath()), readBytes(TESTDATA "/three_entries.plist"));
    QCOMPARE(rowNames(dialog),
             (QStringList{"Update.exe", "a&b.dll", "<x>.xml", "update_package.plist"}));
    QCOMPARE(rows(dialog).last().folder, QStringLiteral("makeup/"));

    // The written list reads back to the same entries.
    QObject owner;
    QList<update_package *> read;
    QVERIFY(PlistReader::read(dlgMakePlist::newPlistPath(), &owner, read).ok());
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.at(1)->getName(), QStringLiteral("a&b.dll"));
    QCOMPARE(read.at(2)->getPath(), QStringLiteral("lib/sub/"));
}

// Make compares each row's digest with the remote list: Update.exe and keep.dll match and leave
// the table, changed.dll differs and new.xml is not listed, so two file rows remain before the
// list and its signature. The written list still names all four files, so clients get a whole list
// while only changed files go up.
void tst_DlgMakePlist::makePrunesAndSigns()
{
    writeFixture(m_app + "Update.exe", "same");
    writeFixture(m_app + "lib/keep.dll", "same too");
    writeFixture(m_app + "lib/changed.dll", "new");
    writeFixture(m_app + "conf/new.xml", "not listed before");
    writeRemoteList(m_app, {{"Update.exe", "./", md5("same")},
                            {"keep.dll", "lib/", md5("same too")},
                            {"changed.dll", "lib/", md5("old")}});

    dlgMakePlist dialog;
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("Update package make succeed, can upload."));
    // Upload turns on only after a Make that succeeded.
    QVERIFY(button(dialog, "uploadBtn")->isEnabled());

    QStringList names = rowNames(dialog);
    QCOMPARE(names.mid(2), (QStringList{"update_package.plist", "update_package.plist.sig"}));
    names = names.mid(0, 2);
    names.sort();
    QCOMPARE(names, (QStringList{"changed.dll", "new.xml"}));

    const QByteArray list = readBytes(dlgMakePlist::newPlistPath());
    for (const char *name : {"Update.exe", "keep.dll", "changed.dll", "new.xml"})
        QVERIFY2(list.contains(QByteArray("<name>") + name + "</name>"), name);
    QVERIFY(verifies(list, readBytes(dlgMakePlist::newSignaturePath())));
    // One appended byte breaks the signature, so verifies checks the bytes and not just the file's
    // presence.
    QVERIFY(!verifies(list + "\n", readBytes(dlgMakePlist::newSignaturePath())));
}

// With every digest matching, Make still writes the list but leaves no row, removes an earlier
// signature and keeps upload off.
void tst_DlgMakePlist::makeWithNothingChanged()
{
    writeFixture(m_app + "Update.exe", "same");
    writeRemoteList(m_app, {{"Update.exe", "./", md5("same")}});
    writeFixture(dlgMakePlist::newSignaturePath(), "stale signature");

    dlgMakePlist dialog;
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(answer->text, QStringLiteral("Have not need to be update package."));
    QVERIFY(rows(dialog).isEmpty());
    QVERIFY(readBytes(dlgMakePlist::newPlistPath()).contains("<name>Update.exe</name>"));
    QVERIFY(!QFile::exists(dlgMakePlist::newSignaturePath())); // never beside another list
    QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
}

// For a missing key and for a stored key of the wrong length alike, Make shows a box naming the
// key, keeps an earlier list as it was, writes no signature and leaves the table unpruned.
void tst_DlgMakePlist::makeWithoutKeyWritesNothing()
{
    writeFixture(m_app + "Update.exe", "changed");
    writeRemoteList(m_app, {{"Update.exe", "./", md5("same")}});
    writeFixture(dlgMakePlist::newPlistPath(), "earlier list");
    const QString service = QCoreApplication::applicationName();

    for (const QString &stored : {QString(), QStringLiteral("c2hvcnQ=")}) { // none, 5 bytes
        if (stored.isEmpty())
            QVERIFY(SecretStore::deletePassword(service, PlistSigner::SigningKeyKey));
        else
            QVERIFY(SecretStore::writePassword(service, PlistSigner::SigningKeyKey, stored));
        dlgMakePlist dialog;
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        TestSupport::MessageCapture capture;
        button(dialog, "makeBtn")->click();
        QVERIFY(answer->seen);
        QVERIFY2(answer->text.contains(PlistSigner::SigningKeyKey), qPrintable(answer->text));
        QCOMPARE(readBytes(dlgMakePlist::newPlistPath()), QByteArray("earlier list"));
        QVERIFY(!QFile::exists(dlgMakePlist::newSignaturePath()));
        QCOMPARE(rowNames(dialog), QStringList{"Update.exe"});
        QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
    }
    // The loop left the store without a usable key; the tests that follow need the seed back.
    storeSeed();
}

// Without update/update_package.plist, Make fails and logs that the remote list is missing; with
// an empty table it refuses before looking at any file.
void tst_DlgMakePlist::makeWithoutRemoteList()
{
    writeFixture(m_app + "Update.exe", "u");
    dlgMakePlist dialog;
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    TestSupport::MessageCapture capture;
    button(dialog, "makeBtn")->click();
    QCOMPARE(answer->text, QStringLiteral("Update package contents make failed."));
    QVERIFY(capture.contains(QStringLiteral("Not found RemotePlist")));
    QVERIFY(!QFile::exists(dlgMakePlist::newSignaturePath()));

    // An empty table: nothing to make.
    auto empty = answerNextMessageBox(QMessageBox::Yes);
    emit dialog.findChild<QTableWidget *>()->horizontalHeader()->sectionClicked(4);
    QVERIFY(empty->seen);
    auto none = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(none->text, QStringLiteral("No files, cann't make."));
}

// Rows and their files are taken at opening; a file removed afterwards makes Make fail while
// taking its digest, the log naming the full path, and no signature is written.
void tst_DlgMakePlist::makeNeedsEveryFile()
{
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/tool.dll", "new");
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")}, {"tool.dll", "lib/", md5("old")}});
    dlgMakePlist dialog;
    QVERIFY(QFile::remove(m_app + "lib/tool.dll")); // gone after the dialog opened
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    TestSupport::MessageCapture capture;
    button(dialog, "makeBtn")->click();
    QCOMPARE(answer->text, QStringLiteral("Update package contents make failed."));
    QVERIFY(capture.contains(QStringLiteral("Md5 file [") + m_app + QStringLiteral("lib/tool.dll] open error.")));
    QVERIFY(!QFile::exists(dlgMakePlist::newSignaturePath()));
    QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
}

// uploadAfter: whether Upload stays on after the edit; an Open that adds no row leaves the made
// package as it was.
void tst_DlgMakePlist::uploadWaitsForMake_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("uploadAfter");
    QTest::newRow("a file added with Open") << "open" << false;
    QTest::newRow("Open adding nothing") << "open listed" << true;
    QTest::newRow("a row deleted") << "delete row" << false;
    QTest::newRow("every row deleted") << "delete all" << false;
}

// Rows added or deleted after Make are not the package that Make wrote.
void tst_DlgMakePlist::uploadWaitsForMake()
{
    QFETCH(QString, edit);
    QFETCH(bool, uploadAfter);
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/tool.dll", "new");
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")}, {"tool.dll", "lib/", md5("old")}});
    dlgMakePlist dialog;
    // The chooser stands in for the file dialog: "open" picks Varnel.exe, which Make dropped as
    // unchanged, so Open adds a row; "open listed" picks tool.dll, still in the table after Make,
    // so Open adds nothing.
    dialog.setFileChooser([&] {
        return QStringList{m_app + (edit == "open" ? "Varnel.exe" : "lib/tool.dll")};
    });
    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
    QVERIFY(button(dialog, "uploadBtn")->isEnabled());

    auto *table = dialog.findChild<QTableWidget *>();
    if (edit.startsWith("open")) {
        button(dialog, "openBtn")->click();
    } else {
        auto yes = answerNextMessageBox(QMessageBox::Yes);
        // cellClicked in column 4 deletes that row after a Yes; the header section deletes all
        // rows.
        if (edit == "delete row")
            emit table->cellClicked(0, 4);
        else
            emit table->horizontalHeader()->sectionClicked(4);
        QVERIFY(yes->seen);
    }
    QCOMPARE(button(dialog, "uploadBtn")->isEnabled(), uploadAfter);
}

void tst_DlgMakePlist::openAddsInsideOnly()
{
    writeFixture(m_app + "Update.exe", "u");
    writeFixture(m_app + "sub/notes.txt", "n");
    writeFixture(m_dir->filePath("elsewhere/far.dll"), "f");
    writeFixture(m_app + "sub/odd:name.txt", "o");
    dlgMakePlist dialog;
    dialog.setFileChooser([&] {
        return QStringList{m_dir->filePath("elsewhere/far.dll"), m_app + "sub/notes.txt",
                           m_app + "Update.exe", m_app + "sub/odd:name.txt"};
    });
    button(dialog, "openBtn")->click();
    QCOMPARE(rowNames(dialog), (QStringList{"Update.exe", "notes.txt"}));
    QCOMPARE(rows(dialog).last().folder, QStringLiteral("sub/"));
    QVERIFY(dialog.findChild<QLabel *>("uploadLabel")->text().contains("odd:name.txt"));
}

void tst_DlgMakePlist::deleteRows()
{
    writeFixture(m_app + "A.exe", "a");
    writeFixture(m_app + "B.exe", "b");
    dlgMakePlist dialog;
    auto *table = dialog.findChild<QTableWidget *>();
    QCOMPARE(table->rowCount(), 2);

    emit table->cellClicked(0, 3); // only the X column asks
    emit table->horizontalHeader()->sectionClicked(0);
    QCOMPARE(table->rowCount(), 2);

    // No keeps the row and shows the single-row question.
    auto no = answerNextMessageBox(QMessageBox::No);
    emit table->cellClicked(0, 4);
    QCOMPARE(no->text, QStringLiteral("Whether to delete the line?"));
    QCOMPARE(table->rowCount(), 2);

    const QString first = table->item(0, 0)->text();
    auto yes = answerNextMessageBox(QMessageBox::Yes);
    emit table->cellClicked(0, 4);
    QVERIFY(yes->seen);
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(!dialog.isListed(first));
    QVERIFY(dialog.addFile(m_app + first)); // its name is free again
}

// After Make the table holds changed.dll and empty.xml in walk order, then the list and its
// signature; the upload must store them in exactly that row order, the signature last.
void tst_DlgMakePlist::uploadInOrder()
{
    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY2(server.start(serverRoot.path()), qPrintable(server.errorString()));
    QSettings settings;
    settings.setValue("ftp/host", "127.0.0.1");
    settings.setValue("ftp/port", server.port());
    settings.setValue("ftp/user", FtpTestServer::Publisher);
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), "ftp/password",
                                       FtpTestServer::PublisherPassword));

    writeFixture(m_app + "Update.exe", "same");
    writeFixture(m_app + "lib/changed.dll", QByteArray(300000, 'c'));
    writeFixture(m_app + "conf/empty.xml", "");
    writeRemoteList(m_app, {{"Update.exe", "./", md5("same")}});

    dlgMakePlist dialog;
    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
    const QStringList expected = rowNames(dialog);
    QCOMPARE(expected.size(), 4);

    // What the server holds after each finished put.
    QStringList arrived;
    auto *ftp = dialog.findChild<QFtp *>();
    QVERIFY(ftp);
    // After each put that succeeded, records every expected file newly present on the server,
    // giving the order in which files arrived.
    connect(ftp, &QFtp::commandFinished, this, [&](int, bool error) {
        if (error || ftp->currentCommand() != QFtp::Put)
            return;
        for (const QString &name : expected) {
            if (!arrived.contains(name) && QFile::exists(server.updatePath(name)))
                arrived << name;
        }
    });
    auto *label = dialog.findChild<QLabel *>("uploadLabel");
    button(dialog, "uploadBtn")->click();
    // Both buttons go off once the upload starts and stay off after it closes.
    QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
    QVERIFY(!button(dialog, "makeBtn")->isEnabled());
    // Waits up to 30 seconds for the final label text while the event loop runs the FTP exchange.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Close succeed."), 30000);

    QCOMPARE(arrived, expected); // the files, then the list, its signature last
    QCOMPARE(expected.mid(2), (QStringList{"update_package.plist", "update_package.plist.sig"}));
    QCOMPARE(readBytes(server.updatePath("changed.dll")), QByteArray(300000, 'c'));
    QVERIFY(QFile::exists(server.updatePath("empty.xml")));
    // Update.exe was unchanged at Make, so it never goes up.
    QVERIFY(!QFile::exists(server.updatePath("Update.exe")));
    auto *table = dialog.findChild<QTableWidget *>();
    for (int r = 0; r < table->rowCount(); ++r) {
        // Column 3 holds one progress bar per row; each ends full, the empty file's too.
        auto *bar = qobject_cast<QProgressBar *>(table->cellWidget(r, 3));
        QCOMPARE(bar->value(), bar->maximum());
    }
    QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
    QVERIFY(!button(dialog, "makeBtn")->isEnabled());

    // The published list verifies, and a client of this installation has nothing to do.
    const QByteArray list = readBytes(server.updatePath("update_package.plist"));
    QVERIFY(verifies(list, readBytes(server.updatePath("update_package.plist.sig"))));
    QObject owner;
    QList<update_package *> entries;
    QVERIFY(PlistReader::read(server.updatePath("update_package.plist"), &owner, entries).ok());
    QCOMPARE(entries.size(), 3);
    // The installation doubles as the client here, so each entry passes the client's name check
    // and is up to date against its own files.
    for (const update_package *entry : entries) {
        QCOMPARE(update_package::checkEntry(entry->getName(), entry->getPath()),
                 update_package::EntryCheck::Accepted);
        QVERIFY2(entry->isUpToDate(), qPrintable(entry->getName()));
    }
}

// Upload reads the staged copies Make took, not the installation's files; removing a copy makes
// Upload fail at opening it, and a second Upload succeeds once the copy is back.
void tst_DlgMakePlist::unreadableUploadFile()
{
    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY2(server.start(serverRoot.path()), qPrintable(server.errorString()));
    QSettings settings;
    settings.setValue("ftp/host", "127.0.0.1");
    settings.setValue("ftp/port", server.port());
    settings.setValue("ftp/user", FtpTestServer::Publisher);
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), "ftp/password",
                                       FtpTestServer::PublisherPassword));
    writeFixture(m_app + "gone.dll", "g");
    writeRemoteList(m_app, {});

    dlgMakePlist dialog;
    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QVERIFY(made->seen);
    QVERIFY(QFile::remove(dlgMakePlist::stagedPath("gone.dll"))); // the copy that goes up

    auto refused = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "uploadBtn")->click();
    QTRY_VERIFY(refused->seen);
    QVERIFY2(refused->text.startsWith("Can't readonly open file " + dlgMakePlist::stagedPath("gone.dll")),
             qPrintable(refused->text));
    // The dialog stays usable: both actions on, and a new try completes.
    QVERIFY(button(dialog, "uploadBtn")->isEnabled());
    QVERIFY(button(dialog, "makeBtn")->isEnabled());
    writeFixture(dlgMakePlist::stagedPath("gone.dll"), "g");
    button(dialog, "uploadBtn")->click();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.findChild<QLabel *>("uploadLabel")->text(),
                              QStringLiteral("Close succeed."), 30000);
    QCOMPARE(readBytes(server.updatePath("gone.dll")), QByteArray("g"));
    QVERIFY(QFile::exists(server.updatePath("update_package.plist.sig")));
}

// With the server's Data folder removed, the upload fails; the error box is critical, its text
// also stands in the label, and Make is on again.
void tst_DlgMakePlist::missingServerFolder()
{
    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY2(server.start(serverRoot.path()), qPrintable(server.errorString()));
    QVERIFY(QDir(serverRoot.filePath("Data")).removeRecursively());
    QSettings settings;
    settings.setValue("ftp/host", "127.0.0.1");
    settings.setValue("ftp/port", server.port());
    settings.setValue("ftp/user", FtpTestServer::Publisher);
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), "ftp/password",
                                       FtpTestServer::PublisherPassword));
    writeFixture(m_app + "a.dll", "a");
    writeRemoteList(m_app, {});

    dlgMakePlist dialog;
    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QVERIFY(made->seen);
    // The longer wait covers the FTP exchange before the failure box appears.
    auto failed = answerNextMessageBox(QMessageBox::Ok, 30000);
    button(dialog, "uploadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(failed->seen, 30000);
    QCOMPARE(failed->icon, QMessageBox::Critical);
    QVERIFY2(failed->text.endsWith(QLatin1Char('.')) && failed->text.size() > 1,
             qPrintable(failed->text));
    QCOMPARE(dialog.findChild<QLabel *>("uploadLabel")->text(), failed->text);
    QVERIFY(button(dialog, "makeBtn")->isEnabled()); // make and upload anew
}

// Starts the FTP test server on root with extra arguments and points the dialog's settings at it;
// false, with the server's error logged, when it cannot start, otherwise whether the password
// reached the secret store.
bool tst_DlgMakePlist::useServer(FtpTestServer &server, const QTemporaryDir &root,
                                 const QStringList &extra)
{
    if (!server.start(root.path(), extra)) {
        qWarning().noquote() << server.errorString();
        return false;
    }
    QSettings settings;
    settings.setValue("ftp/host", "127.0.0.1");
    settings.setValue("ftp/port", server.port());
    settings.setValue("ftp/user", FtpTestServer::Publisher);
    return SecretStore::writePassword(QCoreApplication::applicationName(), "ftp/password",
                                      FtpTestServer::PublisherPassword);
}

// Runs a check from an Update window at the current app path and expects only the up-to-date box;
// then every entry whose name and path the client accepts must be on the server with the listed
// digest.
void tst_DlgMakePlist::clientAccepts(const FtpTestServer &server)
{
    Update client;
    auto boxes = answerEveryBox();
    auto *check = client.findChild<QAction *>("actionCheck");
    check->trigger();
    // The check action is off while the check runs, so waiting for it to be on again and for a box
    // means the check finished.
    QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled() && boxes->seen, 30000);
    // texts holds every box shown during the check; exactly one, the up-to-date box, is expected.
    QCOMPARE(boxes->texts, QStringList{"Module already new version."});

    QObject owner;
    QList<update_package *> entries;
    QVERIFY(PlistReader::read(server.updatePath(update_package::PlistName), &owner, entries).ok());
    QVERIFY(!entries.isEmpty());
    for (const update_package *entry : qAsConst(entries)) {
        if (update_package::checkEntry(entry->getName(), entry->getPath())
            != update_package::EntryCheck::Accepted)
            continue;
        QVERIFY2(md5(readBytes(server.updatePath(entry->getName()))) == entry->getMd5(),
                 qPrintable(entry->getName()));
    }
}

// The server refuses the first store of refused. When the signature fails, the files already went
// up: the second round fetches both to compare (2 gets) and puts the list and signature, plus the
// file changed on the server (3 puts). When the first file fails, nothing went up and all four are
// put.
void tst_DlgMakePlist::retriedUpload_data()
{
    QTest::addColumn<QString>("refused"); // the file whose first put fails
    QTest::addColumn<bool>("changedMeanwhile"); // the server's copy of a sent file, between the rounds
    QTest::addColumn<int>("gets"); // of the second round: files verified on the server
    QTest::addColumn<int>("puts");
    QTest::newRow("signature fails") << "update_package.plist.sig" << false << 2 << 2;
    QTest::newRow("signature fails, a sent file changed on the server")
        << "update_package.plist.sig" << true << 2 << 3;
    QTest::newRow("first file fails") << "changed.dll" << false << 0 << 4;
}

void tst_DlgMakePlist::retriedUpload()
{
    QFETCH(QString, refused);
    QFETCH(bool, changedMeanwhile);
    QFETCH(int, gets);
    QFETCH(int, puts);

    QTemporaryDir serverRoot;
    FtpTestServer server;
    // --fail-store names the file the test server refuses once; the failure box then says "refused
    // once".
    QVERIFY(useServer(server, serverRoot, {"--fail-store", refused}));
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/changed.dll", QByteArray(200000, 'c'));
    writeFixture(m_app + "conf/new.xml", "not listed before");
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")}, {"changed.dll", "lib/", md5("old")}});
    writeFixture(server.updatePath("Varnel.exe"), "same"); // as published before

    dlgMakePlist dialog;
    // Rows in a known order: the walk's order is the file system's.
    auto cleared = answerNextMessageBox(QMessageBox::Yes);
    emit dialog.findChild<QTableWidget *>()->horizontalHeader()->sectionClicked(4);
    QVERIFY(cleared->seen);
    for (const char *path : {"Varnel.exe", "lib/changed.dll", "conf/new.xml"})
        QVERIFY(dialog.addFile(m_app + path));

    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
    auto failed = answerNextMessageBox(QMessageBox::Ok, 30000);
    button(dialog, "uploadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(failed->seen, 30000);
    QCOMPARE(failed->icon, QMessageBox::Critical);
    QVERIFY2(failed->text.contains("refused once"), qPrintable(failed->text));
    // After the failure Make is on again, which is the way to retry.
    QVERIFY(button(dialog, "makeBtn")->isEnabled());
    if (changedMeanwhile)
        writeFixture(server.updatePath("changed.dll"), "another publisher's");

    // Make and upload again, as the dialog offers.
    QTest::qWait(50); // the failed client goes
    QHash<int, int> started;
    auto *ftp = dialog.findChild<QFtp *>();
    // Counts command kinds of the second round only, since the connection is made after the first
    // round ended.
    connect(ftp, &QFtp::commandStarted, this, [&] { ++started[ftp->currentCommand()]; });
    auto remade = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(remade->text, QStringLiteral("Update package make succeed, can upload."));
    QCOMPARE(rowNames(dialog),
             (QStringList{"changed.dll", "new.xml", "update_package.plist", "update_package.plist.sig"}));
    auto second = answerNextMessageBox(QMessageBox::Ok, -1); // ends with the test
    auto *label = dialog.findChild<QLabel *>("uploadLabel");
    button(dialog, "uploadBtn")->click();
    // Ends on either the closing label or a box; a box here is a failure, reported with its text
    // just below.
    QTRY_VERIFY_WITH_TIMEOUT(label->text() == QLatin1String("Close succeed.") || second->seen, 30000);
    QVERIFY2(!second->seen, qPrintable(second->text));
    second.reset();
    clientAccepts(server);
    // A failed QVERIFY inside clientAccepts returns only from that method, so the test checks and
    // stops here.
    if (QTest::currentTestFailed())
        return;
    // The list of the second Make is whole: it also names the file the first
    // Make found unchanged.
    QObject owner;
    QList<update_package *> entries;
    QVERIFY(PlistReader::read(server.updatePath(update_package::PlistName), &owner, entries).ok());
    QStringList listed;
    for (const update_package *entry : qAsConst(entries))
        listed << entry->getName();
    QCOMPARE(listed, (QStringList{"Varnel.exe", "changed.dll", "new.xml"}));
    // Files sent in the first round were verified, not sent again, unless changed.
    QCOMPARE(started.value(QFtp::Get), gets);
    QCOMPARE(started.value(QFtp::Put), puts);
}

// A file that a Make found unchanged and that is added again is listed once
// by every later Make, and the published list is whole.
void tst_DlgMakePlist::repeatedMakesListEachOnce()
{
    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY(useServer(server, serverRoot));
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/changed.dll", "new");
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")}, {"changed.dll", "lib/", md5("old")}});
    writeFixture(server.updatePath("Varnel.exe"), "same"); // as published before

    dlgMakePlist dialog;
    // Open always picks Varnel.exe, which each Make drops from the table as unchanged.
    dialog.setFileChooser([&] { return QStringList{m_app + "Varnel.exe"}; });
    // Reads the newly made list into sorted folder-plus-name strings; an unreadable list gives
    // none, which fails the comparison.
    auto listed = [] {
        QObject owner;
        QList<update_package *> entries;
        QStringList names;
        if (PlistReader::read(dlgMakePlist::newPlistPath(), &owner, entries).ok()) {
            for (const update_package *entry : qAsConst(entries))
                names << entry->getPath() + entry->getName();
        }
        names.sort();
        return names;
    };
    const QStringList each{"./Varnel.exe", "lib/changed.dll"};
    // The second step adds Varnel.exe again before Make; each list must still name every file
    // exactly once.
    for (const char *step : {"first Make", "Make after adding it again", "Make once more"}) {
        if (QByteArray(step) == "Make after adding it again") {
            button(dialog, "openBtn")->click();
            QVERIFY(dialog.isListed("Varnel.exe"));
        }
        auto made = answerNextMessageBox(QMessageBox::Ok);
        button(dialog, "makeBtn")->click();
        QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
        QVERIFY2(listed() == each, qPrintable(QStringLiteral("%1: %2").arg(step, listed().join(", "))));
    }
    // Varnel.exe is dropped again by the last Make, leaving the changed file, the list and its
    // signature.
    QCOMPARE(rowNames(dialog), (QStringList{"changed.dll", "update_package.plist", "update_package.plist.sig"}));

    auto *label = dialog.findChild<QLabel *>("uploadLabel");
    button(dialog, "uploadBtn")->click();
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Close succeed."), 30000);
    // The server holds exactly the list made last.
    QCOMPARE(readBytes(server.updatePath(update_package::PlistName)), readBytes(dlgMakePlist::newPlistPath()));
    clientAccepts(server);
}

void tst_DlgMakePlist::clientUpdates(const FtpTestServer &server, const QString &client,
                                     const QMap<QString, QString> &offered)
{
    // The Update window reads the app path, so it points at the client; Back restores the
    // installation's path when it leaves scope, also when a failed check returns early.
    CMwStaticClass::setAppDirPath(client);
    struct Back
    {
        QString app;
        ~Back() { CMwStaticClass::setAppDirPath(app); }
    } back{m_app};
    Update w;
    auto *check = w.findChild<QAction *>("actionCheck");
    auto *update = w.findChild<QAction *>("actionUpdate");
    auto *table = w.findChild<QTableWidget *>("tableWidget");
    auto boxes = answerEveryBox();
    check->trigger();
    // The first check must show no box, and the rows it offers, column 1 sorted, must be exactly
    // the offered names.
    QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 30000);
    QVERIFY2(boxes->texts.isEmpty(), qPrintable(boxes->texts.join(" | ")));
    QStringList rowsShown;
    for (int r = 0; r < table->rowCount(); ++r)
        rowsShown << table->item(r, 1)->text();
    rowsShown.sort();
    QCOMPARE(rowsShown, offered.keys()); // sorted

    update->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled() && !boxes->texts.isEmpty(), 30000);
    // A refusal for lack of disk space says nothing of the package, so the test is skipped instead
    // of failed.
    if (boxes->texts.first().startsWith(QLatin1String("Not enough free space")))
        QSKIP("the disk of the temporary folder is too full for a download");
    QCOMPARE(boxes->texts,
             QStringList{"All file Update succeed, please affirm update by enter check again."});
    // Each offered file now holds the server's bytes at its path below the client.
    for (auto it = offered.cbegin(); it != offered.cend(); ++it)
        QCOMPARE(readBytes(client + it.value()), readBytes(server.updatePath(it.key())));

    // A second check must find nothing more to do.
    boxes->texts.clear();
    check->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled() && !boxes->texts.isEmpty(), 30000);
    QCOMPARE(boxes->texts, QStringList{"Module already new version."});
}

void tst_DlgMakePlist::publishesWhatItLists_data()
{
    QTest::addColumn<bool>("copyChanged"); // the file Make took for upload changes before it goes
    QTest::newRow("files changed after opening and after Make") << false;
    QTest::newRow("the copy taken at Make changed before its upload") << true;
}

// The list names the digest of every file that goes up, whatever happens to
// the installation's files between opening the dialog, Make and Upload.
void tst_DlgMakePlist::publishesWhatItLists()
{
    QFETCH(bool, copyChanged);
    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY(useServer(server, serverRoot));
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/tool.dll", "tool 2");
    writeFixture(m_app + "config.xml", "config 2");
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")},
                            {"tool.dll", "lib/", md5("tool 1")},
                            {"config.xml", "./", md5("config 1")}});
    writeFixture(server.updatePath("Varnel.exe"), "same"); // as published before
    const QString client = m_dir->filePath("client") + QLatin1Char('/');
    writeFixture(client + "Varnel.exe", "same");
    writeFixture(client + "lib/tool.dll", "tool 1");
    writeFixture(client + "config.xml", "config 1");

    // Held in a unique_ptr so the test can close the dialog and see its staged copies go.
    auto dialog = std::make_unique<dlgMakePlist>();
    // Edited after opening: Make takes the digest and the copy of the file as it is at Make, and
    // the table row shows that digest.
    writeFixture(m_app + "config.xml", "config 3, edited after the dialog opened");
    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(*dialog, "makeBtn")->click();
    QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
    // Edited after Make: the staged copy, not this file, goes up, so the server gets tool 2 unless
    // a second Make is needed.
    writeFixture(m_app + "lib/tool.dll", "tool 3, edited after Make");
    for (const Row &r : rows(*dialog)) { // the table shows what the list names
        if (r.name == "config.xml")
            QCOMPARE(r.md5, md5("config 3, edited after the dialog opened"));
    }

    auto *label = dialog->findChild<QLabel *>("uploadLabel");
    if (copyChanged) {
        // Rewriting the staged copy makes it differ from its listed digest; Upload stops before
        // the list and signature go up, and the second Make takes tool 3 from the installation.
        writeFixture(dlgMakePlist::stagedPath("tool.dll"), "tool 4, not what was made");
        auto stopped = answerNextMessageBox(QMessageBox::Ok, 30000);
        button(*dialog, "uploadBtn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(stopped->seen, 30000);
        QCOMPARE(stopped->text,
                 QStringLiteral("File tool.dll changed after Make, upload stopped. Please make the package again."));
        QCOMPARE(label->text(), stopped->text);
        QVERIFY(!QFile::exists(server.updatePath(update_package::PlistName)));
        QVERIFY(!QFile::exists(server.updatePath(update_package::SignatureName)));
        QVERIFY(!button(*dialog, "uploadBtn")->isEnabled());
        QVERIFY(button(*dialog, "makeBtn")->isEnabled());
        QTest::qWait(50); // the failed client goes
        auto remade = answerNextMessageBox(QMessageBox::Ok);
        button(*dialog, "makeBtn")->click();
        QCOMPARE(remade->text, QStringLiteral("Update package make succeed, can upload."));
    }
    auto none = answerNextMessageBox(QMessageBox::Ok, -1); // ends with the test
    button(*dialog, "uploadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(label->text() == QLatin1String("Close succeed.") || none->seen, 30000);
    QVERIFY2(!none->seen, qPrintable(none->text));
    none.reset();
    QVERIFY(QFile::exists(dlgMakePlist::stagedPath("tool.dll")));
    dialog.reset();
    QVERIFY(!QFileInfo::exists(dlgMakePlist::stagedPath(QString()))); // the copies go with the dialog

    // Every file the list names is on the server as listed.
    QObject owner;
    QList<update_package *> entries;
    QVERIFY(PlistReader::read(server.updatePath(update_package::PlistName), &owner, entries).ok());
    QCOMPARE(entries.size(), 3);
    for (const update_package *entry : qAsConst(entries))
        QCOMPARE(md5(readBytes(server.updatePath(entry->getName()))), entry->getMd5());
    QCOMPARE(readBytes(server.updatePath("config.xml")),
             QByteArray("config 3, edited after the dialog opened"));
    QCOMPARE(readBytes(server.updatePath("tool.dll")),
             copyChanged ? QByteArray("tool 3, edited after Make") : QByteArray("tool 2"));

    // The client holds the older tool and config, so it is offered both and ends with the server's
    // bytes.
    clientUpdates(server, client, {{"tool.dll", "lib/tool.dll"}, {"config.xml", "config.xml"}});
}

// The file is listed without digest and then removed, so fileMd5 cannot open it; isChanged must
// still report a change instead of treating the two empty digests as equal.
void tst_DlgMakePlist::emptyDigestsDiffer()
{
    // A list entry without digest, and a file that can no longer be read.
    writeFixture(m_app + "gone.dll", "g");
    writeRemoteList(m_app, {{"gone.dll", "./", ""}});
    dlgMakePlist dialog;
    QVERIFY(dialog.isListed("gone.dll"));
    QVERIFY(dialog.readPlist(dlgMakePlist::remotePlistPath()));
    QVERIFY(QFile::remove(m_app + "gone.dll"));
    TestSupport::MessageCapture capture; // the digest's open error
    QVERIFY(dialog.isChanged("gone.dll", CMwStaticClass::fileMd5(m_app + "gone.dll")));
}

// A check from the client must end in only the up-to-date box, so the server's list still matches
// the client's files.
void tst_DlgMakePlist::clientUpToDate(const QString &client)
{
    CMwStaticClass::setAppDirPath(client);
    struct Back
    {
        QString app;
        ~Back() { CMwStaticClass::setAppDirPath(app); }
    } back{m_app};
    Update w;
    auto *check = w.findChild<QAction *>("actionCheck");
    auto boxes = answerEveryBox();
    check->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled() && !boxes->texts.isEmpty(), 30000);
    QCOMPARE(boxes->texts, QStringList{"Module already new version."});
}

// Each row puts something other than the maker's own folder at makeup or makeup/files: a link to a
// folder outside, a plain file, a FIFO, or a real folder holding links. Quit rows only close the
// dialog, Make and Upload rows expect the box with %1 replaced by the path, and afterMake rows
// spoil the place only after a Make succeeded.
void tst_DlgMakePlist::workFolderInPlaceOfALink_data()
{
    QTest::addColumn<QString>("place"); // below the installation
    QTest::addColumn<QString>("kind");  // what stands there instead of the folder
    QTest::addColumn<bool>("afterMake"); // put there after a Make that succeeded
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("box"); // its text with %1 for the place's path; none for Quit
    const QString made = "The folder %1 is not a folder of the installation, nothing was made.";
    const QString uploaded = "The folder %1 is not a folder of the installation, nothing was uploaded.";
    for (const char *place : {"makeup/files", "makeup"}) {
        const QString p = QString::fromLatin1(place);
        QTest::addRow("%s a link: open and Quit", place) << p << "link" << false << "Quit" << "";
        QTest::addRow("%s a link: Make", place) << p << "link" << false << "Make" << made;
        QTest::addRow("%s a link after Make: Quit", place) << p << "link" << true << "Quit" << "";
        QTest::addRow("%s a link after Make: Upload", place) << p << "link" << true << "Upload" << uploaded;
        QTest::addRow("%s a file: Make", place) << p << "file" << false << "Make" << made;
    }
    QTest::newRow("makeup a FIFO: Make") << "makeup" << "fifo" << false << "Make" << made;
    QTest::newRow("makeup/files holding links: Make") << "makeup/files" << "links inside" << false
                                                       << "Make" << "Update package make succeed, can upload.";
}

// Whatever stands at the maker's work folders, nothing outside the
// installation changes, and the maker says what it refused.
void tst_DlgMakePlist::workFolderInPlaceOfALink()
{
    QFETCH(QString, place);
    QFETCH(QString, kind);
    QFETCH(bool, afterMake);
    QFETCH(QString, action);
    QFETCH(QString, box);

    QTemporaryDir serverRoot;
    FtpTestServer server;
    if (action == "Upload")
        QVERIFY(useServer(server, serverRoot));
    const QString outside = m_dir->filePath("outside");
    // Files outside the installation the dialog must not change; a snapshot before and one after
    // the dialog closes are compared.
    for (const char *name : {"files/tool.dll", "files/notes/mine.txt", "update_package.plist", "mine.txt"})
        writeFixture(outside + '/' + name, QByteArray("the user's ") + name);
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/tool.dll", "new");
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")}, {"tool.dll", "lib/", md5("old")}});
    const QString path = m_app + place;
    const QString target = place == "makeup" ? outside : outside + "/files";
    // Moves any real entry at the place away first and creates makeup when the place is below it;
    // for "links inside" the folder stays real and gets a folder link and a file link pointing
    // outside.
    auto spoil = [&] {
        if (kind == "links inside") {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(QFile::link(outside, path + "/folder link"));
            QVERIFY(QFile::link(outside + "/mine.txt", path + "/file link"));
            return;
        }
        if (entryExists(path))
            QVERIFY(QFile::rename(path, m_dir->filePath("moved away")));
        if (place != "makeup")
            QVERIFY(QDir().mkpath(m_app + "makeup"));
        if (kind == "link")
            QVERIFY(QFile::link(target, path));
        else if (kind == "file")
            writeFixture(path, "a file");
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    // Rows that spoil before Make do it before the dialog opens.
    if (!afterMake)
        spoil();
    const auto before = TestSupport::treeSnapshot(outside);

    auto dialog = std::make_unique<dlgMakePlist>();
    if (afterMake) {
        auto made = answerNextMessageBox(QMessageBox::Ok);
        button(*dialog, "makeBtn")->click();
        QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
        spoil();
    }
    if (action != "Quit") {
        auto told = answerNextMessageBox(QMessageBox::Ok);
        button(*dialog, action == "Make" ? "makeBtn" : "uploadBtn")->click();
        QVERIFY(told->seen);
        QCOMPARE(told->text, box.contains("%1") ? box.arg(path) : box);
        // A refused Make leaves upload off and writes no signature; links inside the work folder
        // do not refuse it.
        if (action == "Make" && kind != "links inside") {
            QVERIFY(!button(*dialog, "uploadBtn")->isEnabled());
            QVERIFY(!entryExists(dlgMakePlist::newSignaturePath()));
        }
    }
    TestSupport::MessageCapture capture;
    // Closing the dialog is where it removes its work folders; capture keeps what it logs about a
    // link it leaves.
    dialog.reset();
    QCOMPARE(TestSupport::treeSnapshot(outside), before);
    if (kind == "links inside") {
        QVERIFY(!entryExists(path)); // the links went as links
        return;
    }
    QVERIFY(entryExists(path)); // not the maker's: it stays
    if (kind == "link") // the closing dialog removes nothing behind it
        QVERIFY2(capture.contains(path + " is a link"), qPrintable(capture.texts().join('\n')));
    // A refused upload stores nothing on the server.
    if (action == "Upload")
        QCOMPARE(server.commands().filter("STOR"), QStringList());
}

void tst_DlgMakePlist::listChangedAfterMakeStopsTheUpload_data()
{
    QTest::addColumn<QString>("changed"); // below the installation
    QTest::addColumn<bool>("whileUploading"); // after the first file went up
    QTest::newRow("the list rewritten") << "makeup/update_package.plist" << false;
    QTest::newRow("the signature rewritten") << "makeup/update_package.plist.sig" << false;
    QTest::newRow("the list rewritten while the files go up") << "makeup/update_package.plist" << true;
}

// The server's list always verifies: nothing of the list goes up unless it
// is what Make wrote and signed.
void tst_DlgMakePlist::listChangedAfterMakeStopsTheUpload()
{
    QFETCH(QString, changed);
    QFETCH(bool, whileUploading);

    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY(useServer(server, serverRoot));
    // Published before, and fetched by the maker's last check.
    writeRemoteList(m_app, {{"Varnel.exe", "./", md5("same")}, {"tool.dll", "lib/", md5("tool 1")}});
    // The published list, signed with the test seed, is what the server holds beforehand; it must
    // still be there, and verify, after the upload stops.
    const QByteArray published = readBytes(dlgMakePlist::remotePlistPath());
    writeFixture(server.updatePath(update_package::PlistName), published);
    writeFixture(server.updatePath(update_package::SignatureName), PlistSignature::sign(published, seed));
    writeFixture(server.updatePath("Varnel.exe"), "same");
    writeFixture(server.updatePath("tool.dll"), "tool 1");
    writeFixture(m_app + "Varnel.exe", "same");
    writeFixture(m_app + "lib/tool.dll", "tool 2");
    const QString client = m_dir->filePath("client") + QLatin1Char('/');
    writeFixture(client + "Varnel.exe", "same");
    writeFixture(client + "lib/tool.dll", "tool 1");

    dlgMakePlist dialog;
    auto made = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(made->text, QStringLiteral("Update package make succeed, can upload."));
    // Renaming tool.dll to tool.exe inside the file changes its bytes while keeping a readable
    // list.
    const QByteArray edited = readBytes(m_app + changed).replace("tool.dll", "tool.exe");
    const QString stopped =
        QStringLiteral("File %1 changed after Make, upload stopped. Please make the package again.").arg(changed);
    auto *ftp = dialog.findChild<QFtp *>();
    if (whileUploading) {
        // Rewrites the list as each put starts, so tool.dll, the first row, goes up before the
        // list's own check finds the change.
        connect(ftp, &QFtp::commandStarted, this, [&] {
            if (ftp->currentCommand() == QFtp::Put)
                writeFixture(m_app + changed, edited);
        });
    } else {
        writeFixture(m_app + changed, changed.endsWith(".sig") ? QByteArray(64, '\0') : edited);
    }
    auto told = answerNextMessageBox(QMessageBox::Ok, 30000);
    button(dialog, "uploadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(told->seen, 30000);
    QCOMPARE(told->text, stopped);
    // A change made before Upload stops it before any store; while uploading, only tool.dll
    // reached the server.
    QCOMPARE(stores(server), whileUploading ? QStringList{"STOR tool.dll"} : QStringList());
    QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
    QVERIFY(button(dialog, "makeBtn")->isEnabled());
    QCOMPARE(readBytes(server.updatePath(update_package::PlistName)), published);
    QVERIFY(verifies(published, readBytes(server.updatePath(update_package::SignatureName))));
    // The client still finds the old published list current.
    clientUpToDate(client);
    if (QTest::currentTestFailed())
        return;

    // Made again, the package goes up whole, and the client takes it.
    QTest::qWait(50); // a failed client goes
    auto remade = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QCOMPARE(remade->text, QStringLiteral("Update package make succeed, can upload."));
    auto none = answerNextMessageBox(QMessageBox::Ok, -1); // ends with the test
    auto *label = dialog.findChild<QLabel *>("uploadLabel");
    button(dialog, "uploadBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(label->text() == QLatin1String("Close succeed.") || none->seen, 30000);
    QVERIFY2(!none->seen, qPrintable(none->text));
    none.reset();
    clientUpdates(server, client, {{"tool.dll", "lib/tool.dll"}});
}

// Sizes at and one byte over FileReplacer::MaxFileBytes, reached either before the dialog opens or
// between opening and Make.
void tst_DlgMakePlist::tooLargeFileRefusedAtMake_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("atOpen"); // that size when the dialog opens; otherwise one byte then
    const qint64 bound = FileReplacer::MaxFileBytes;
    QTest::newRow("a byte over the bound, grown after the dialog opened") << bound + 1 << false;
    QTest::newRow("a byte over the bound when the dialog opened") << bound + 1 << true;
    QTest::newRow("exactly the bound") << bound << true;
}

// A file clients may not download is never published; such files are sparse
// here, and the maker never holds one whole.
void tst_DlgMakePlist::tooLargeFileRefusedAtMake()
{
    QFETCH(qint64, size);
    QFETCH(bool, atOpen);
    const bool allowed = size <= FileReplacer::MaxFileBytes;
    QTemporaryDir serverRoot;
    FtpTestServer server;
    QVERIFY(useServer(server, serverRoot));
    const QString big = m_app + "lib/big.dll";
    writeFixture(big, "");
    writeFixture(m_app + "tool.dll", "new");
    // Unchanged when it is allowed (the digest of the bound's zero bytes), so
    // that Make lists it without a copy.
    writeRemoteList(m_app, {{"big.dll", "lib/", "1f5039e50bd66b290c56684d8550c6c2"},
                            {"tool.dll", "./", md5("old")}});
    auto grow = [&] { QVERIFY(QFile::resize(big, size)); };
    if (atOpen)
        grow();
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak resident size in KiB; comparing it before and after shows
    // whether Make held the big file in memory.
    const long peakBefore = usage.ru_maxrss; // KiB

    dlgMakePlist dialog;
    // big.dll is listed at opening whatever its size, so any refusal comes at Make.
    QVERIFY(dialog.isListed("big.dll"));
    if (!atOpen)
        grow();
    auto told = answerNextMessageBox(QMessageBox::Ok);
    button(dialog, "makeBtn")->click();
    QVERIFY(told->seen);
    if (allowed) {
        QCOMPARE(told->text, QStringLiteral("Update package make succeed, can upload."));
        QCOMPARE(rowNames(dialog), (QStringList{"tool.dll", "update_package.plist", "update_package.plist.sig"}));
    } else {
        QCOMPARE(told->text,
                 QStringLiteral("File %1 is larger than the 268435456 bytes a client may download, nothing was made.")
                     .arg(big));
        QVERIFY(!entryExists(dlgMakePlist::newPlistPath()));
        QVERIFY(!entryExists(dlgMakePlist::newSignaturePath()));
        QVERIFY(!entryExists(dlgMakePlist::stagedPath("big.dll")));
        QVERIFY(!button(dialog, "uploadBtn")->isEnabled());
        // A click on a disabled button does nothing; the short wait gives any upload a chance to
        // reach the server.
        button(dialog, "uploadBtn")->click(); // off: nothing goes
        QTest::qWait(100);
        QCOMPARE(QDir(server.updatePath(QString())).entryList(QDir::Files), QStringList());
    }
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak may grow by less than 128 * 1024 KiB over opening and Make.
    QVERIFY2(usage.ru_maxrss - peakBefore < 128 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 KiB").arg(usage.ru_maxrss - peakBefore)));
}

// Builds a main that creates the application object the dialog's widgets need and runs every slot
// of the test.
QTEST_MAIN(tst_DlgMakePlist)
#include "tst_dlgmakeplist.moc"
