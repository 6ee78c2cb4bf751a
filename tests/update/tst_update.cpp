/*
 * Tests the Update window end to end against a local FTP test server, with the password kept in
 * the run's secret store. initTestCase starts the server, stores the password (skipping every test
 * when there is no store), makes a random signing seed whose public key the window checks against,
 * and points the application folder at a temporary installation. init puts back the FTP settings,
 * the password and three installation files before each test. Each test publishes a signed list
 * with publish(), runs a check through check() or slotCheck(), and then reads the table rows, the
 * action states, the local copy of the list and the message boxes that BoxWatch answered.
 */
#include <update/dlgsetting.h>
#include <update/ftpaccount.h>
#include <update/plistsignature.h>
#include <update/update.h>
#include <update/update_package.h>
#include <update/updatestartup.h>

#include <common/mwstaticclass.h>
#include <common/qttranslation.h>
#include <platform/qftp.h>
#include <platform/secretstore.h>

#include <tests/support/ftptestserver.h>
#include <tests/support/testfiles.h>
#include <tests/support/testsupport.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

using TestSupport::md5;
using TestSupport::writeBytes;

namespace {

// One package-list entry: the file name, the expected md5 text and the folder relative to the
// installation, such as "./" or "lib/qt/".
struct Entry
{
    QString name;
    QString md5;
    QString path;
};

// The list's bytes as the maker writes them.
QByteArray plistBytes(const QList<Entry> &entries)
{
    // The header, the tab indents and the element order must match the maker's output byte for
    // byte, because rowsForWhatDiffers compares the local list's size with these bytes.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update_store>\n";
    for (const Entry &e : entries) {
        out += "\t<update>\n\t\t<name>" + e.name.toUtf8() + "</name>\n\t\t<md5>" + e.md5.toUtf8()
            + "</md5>\n\t\t<path>" + e.path.toUtf8() + "</path>\n\t</update>\n";
    }
    // An empty entry list still gives a well-formed list: just the header and the closing tag.
    return out + "</update_store>\n";
}

// Each byte is the low 8 bits of a fresh 32-bit random number, so two calls give different seeds;
// the "other key" cases rely on this.
QByteArray randomSeed()
{
    QByteArray seed(PlistSignature::SeedBytes, '\0');
    for (char &c : seed)
        c = char(QRandomGenerator::global()->generate());
    return seed;
}

QStringList column(QTableWidget *table, int c)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << (table->item(row, c) ? table->item(row, c)->text() : QStringLiteral("<none>"));
    return out;
}

// Answers every message box with OK until stopped, and keeps their texts and
// the texts of their OK buttons.
struct BoxWatch
{
    // Box texts in the order the boxes showed.
    QStringList texts;
    // Runs in step with texts; an entry is empty when its box had no OK button.
    QStringList okTexts;
    // Set by the test; on the next tick the timer deletes itself.
    bool stopped = false;
    bool seen() const { return !texts.isEmpty(); }
    // The first box's text, or an empty string when no box showed.
    QString text() const { return texts.value(0); }
};

std::shared_ptr<BoxWatch> watchBoxes()
{
    // The shared pointer keeps the watch alive for the lambda, which can outlive the caller's
    // copy.
    auto watch = std::make_shared<BoxWatch>();
    // The timer is parented to qApp rather than to a test object, and deletes itself once stopped.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [watch, poll] {
        if (watch->stopped) {
            poll->deleteLater();
            return;
        }
        // Only a QMessageBox that is the active modal widget counts; other dialogs, such as the
        // settings dialog, are left alone.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watch->texts << box->text();
            watch->okTexts << (box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString());
            // A click on OK or a reject ends the box's modal loop, so a synchronous caller such as
            // slotCheck can return.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        }
    });
    // Every 10 ms, and also from inside a box's own event loop.
    poll->start(10);
    return watch;
}

// init writes kSame to Varnel.exe and kOld to lib/qt/a.dll, so a listed md5(kNew) marks a file as
// differing and md5(kOld) matches a.dll.
const QByteArray kSame = "MZ same on both sides";
const QByteArray kOld = "MZ old version";
const QByteArray kNew = "MZ new version";

} // namespace

// The window against a real FTP server, the password in the test run's keyring.
class tst_Update : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void form();
    void rowsForWhatDiffers();
    void allUpToDate_data();
    void allUpToDate();
    void wrongPassword();
    void missingFolder();
    void refusedLists_data();
    void refusedLists();
    void secondCheckClearsRows();
    void marking();
    void missingAccount_data();
    void missingAccount();
    void localListCannotBeWritten_data();
    void localListCannotBeWritten();
    void makersListOnlyAccepted_data();
    void makersListOnlyAccepted();
    void boxesFollowTheLanguage();

private:
    // Publishes the list on the server with its signature by the publisher's
    // key (or the given bytes as signature; an empty one: none at all).
    void publish(const QList<Entry> &entries, const QByteArray *signature = nullptr);
    // Runs a check and waits for its end; answer: the box that showed, if any.
    std::shared_ptr<BoxWatch> check(Update &window, bool expectBox);
    // Looks an action up by its object name in the window.
    QAction *action(Update &w, const char *name) { return w.findChild<QAction *>(name); }
    QTableWidget *table(Update &w) { return w.findChild<QTableWidget *>("tableWidget"); }

    // The folder the FTP test server serves.
    QTemporaryDir m_serverRoot;
    FtpTestServer m_server;
    // Stands as the application folder through CMwStaticClass::setAppDirPath.
    QTemporaryDir m_install;
    // The private seed that signs published lists; only its public key is given to PlistSignature.
    QByteArray m_seed;
    // True only when storing the password worked; cleanupTestCase deletes the password only then.
    bool m_haveStore = false;
};

void tst_Update::initTestCase()
{
    QCoreApplication::setOrganizationName("Morwick");
    QVERIFY(m_serverRoot.isValid());
    QVERIFY(m_install.isValid());
    // The server must run before init reads its port.
    QVERIFY2(m_server.start(m_serverRoot.path()), qPrintable(m_server.errorString()));
    QString error;
    m_haveStore = SecretStore::writePassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"),
                                             FtpTestServer::Password, &error);
    // QSKIP in initTestCase skips every test of the run.
    if (!m_haveStore)
        QSKIP(qPrintable("no secret store (run under scripts/with-keyring.sh): " + error));
    m_seed = randomSeed();
    PlistSignature::setPublicKey(PlistSignature::publicKeyOfSeed(m_seed));
    CMwStaticClass::setAppDirPath(m_install.path());
}

// Every test may remove or change a setting or the password, so each one is written afresh here.
void tst_Update::init()
{
    QSettings settings;
    settings.setValue(QStringLiteral("ftp/host"), "127.0.0.1");
    settings.setValue(QStringLiteral("ftp/user"), FtpTestServer::User);
    settings.setValue(QStringLiteral("ftp/port"), m_server.port());
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"),
                                       FtpTestServer::Password));
    // The installation: one file as on the server, one older, one missing.
    QVERIFY(writeBytes(m_install.filePath("Varnel.exe"), kSame));
    QVERIFY(writeBytes(m_install.filePath("lib/qt/a.dll"), kOld));
    // b.dll must be absent, so a list naming it always gives a row.
    QFile::remove(m_install.filePath("lib/b.dll"));
}

void tst_Update::cleanup()
{
    // Removes every key, including ones a test added; init writes the FTP keys back before the
    // next test.
    QSettings().clear();
}

void tst_Update::cleanupTestCase()
{
    if (m_haveStore)
        SecretStore::deletePassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"));
    CMwStaticClass::setAppDirPath(QString());
    // An empty key and an empty path undo what initTestCase set.
    PlistSignature::setPublicKey(QByteArray());
}

void tst_Update::publish(const QList<Entry> &entries, const QByteArray *signature)
{
    const QByteArray list = plistBytes(entries);
    QVERIFY(writeBytes(m_server.updatePath(update_package::PlistName), list));
    const QString sigPath = m_server.updatePath(update_package::SignatureName);
    // The old signature is removed first, so an empty signature leaves none rather than a stale
    // one from an earlier test.
    QFile::remove(sigPath);
    // Given bytes win; otherwise the list is signed with m_seed, which matches the installed
    // public key.
    const QByteArray sig = signature ? *signature : PlistSignature::sign(list, m_seed);
    if (!sig.isEmpty())
        QVERIFY(writeBytes(sigPath, sig));
}

std::shared_ptr<BoxWatch> tst_Update::check(Update &window, bool expectBox)
{
    // The watch starts before the trigger, so a box shown during the check is caught.
    auto watch = watchBoxes();
    QAction *checkAction = action(window, "actionCheck");
    checkAction->trigger();
    QElapsedTimer clock;
    clock.start();
    // Waits while the check runs (its action is disabled) or while an expected box has not yet
    // shown, for at most 20 s, handling events every 20 ms.
    while ((!checkAction->isEnabled() || (expectBox && !watch->seen())) && !clock.hasExpired(20000))
        QTest::qWait(20);
    // The extra 100 ms also catches a box shown after the action comes back.
    QTest::qWait(100); // a further box would show now
    watch->stopped = true;
    return watch;
}

void tst_Update::form()
{
    Update w;
    QCOMPARE(w.size(), QSize(644, 403));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.windowTitle(), QStringLiteral("Update"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QVERIFY(!action(w, "actionUpdate")->isEnabled());
    QVERIFY(!action(w, "actionMake")->isEnabled());
    QCOMPARE(action(w, "actionMake")->toolTip(), QStringLiteral("make update plist "));
    QTableWidget *t = table(w);
    QCOMPARE(t->columnCount(), 4);
    QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("Md5"));
    QCOMPARE(t->columnWidth(2), 300);
    QVERIFY(!t->verticalHeader()->isVisible());
    QCOMPARE(w.findChild<QLabel *>("statusLabel")->width(), 494);
    // Building the window creates the update folder in the installation.
    QVERIFY(QFileInfo(m_install.filePath("update")).isDir());
    for (const char *name : {"actionCheck", "actionUpdate", "actionMake", "actionQuit", "actionSetting", "actionAbout"})
        QVERIFY2(!action(w, name)->icon().isNull(), name);
}

void tst_Update::rowsForWhatDiffers()
{
    // Varnel.exe matches and gives no row; a.dll differs (kOld against kNew); b.dll is missing;
    // the list's own entry under makeup/ is not shown.
    publish({{"Varnel.exe", md5(kSame), "./"},
             {"a.dll", md5(kNew), "lib/qt/"},
             {"b.dll", md5(kNew), "lib/"},
             {update_package::PlistName, md5("x"), "makeup/"}});
    Update w;
    auto box = check(w, false);
    QVERIFY2(!box->seen(), qPrintable(box->text()));
    QCOMPARE(column(table(w), 1), QStringList({"a.dll", "b.dll"}));
    // Every new row starts marked "O".
    QCOMPARE(column(table(w), 0), QStringList({"O", "O"}));
    QCOMPARE(column(table(w), 2), QStringList({md5(kNew), md5(kNew)}));
    QVERIFY(table(w)->cellWidget(0, 3));
    QVERIFY(action(w, "actionUpdate")->isEnabled());
    QVERIFY(action(w, "actionMake")->isEnabled());
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QCOMPARE(w.findChild<QLabel *>("statusLabel")->text(), QStringLiteral("Close succeed."));
    // The verified list stays for the maker.
    QCOMPARE(QFileInfo(m_install.filePath("update/update_package.plist")).size(),
             plistBytes({{"Varnel.exe", md5(kSame), "./"},
                         {"a.dll", md5(kNew), "lib/qt/"},
                         {"b.dll", md5(kNew), "lib/"},
                         {update_package::PlistName, md5("x"), "makeup/"}})
                 .size());
}

// A list whose entries all match and an empty list must end alike.
void tst_Update::allUpToDate_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("every entry matches") << false;
    QTest::newRow("empty list") << true;
}

void tst_Update::allUpToDate()
{
    QFETCH(bool, empty);
    if (empty)
        publish({});
    else
        publish({{"Varnel.exe", md5(kSame), "./"}, {"a.dll", md5(kOld), "lib/qt/"}});
    Update w;
    auto box = check(w, true);
    QVERIFY(box->seen());
    QCOMPARE(box->text(), QStringLiteral("Module already new version."));
    QCOMPARE(table(w)->rowCount(), 0);
    // Make stays enabled, since a verified list was fetched even with no rows.
    QVERIFY(action(w, "actionMake")->isEnabled());
    QVERIFY(!action(w, "actionUpdate")->isEnabled());
    QVERIFY(action(w, "actionCheck")->isEnabled());
}

void tst_Update::wrongPassword()
{
    publish({{"a.dll", md5(kNew), "lib/qt/"}});
    // A wrong password makes the server refuse the login.
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"),
                                       "not the password"));
    const QString makersList = m_install.filePath("update/update_package.plist");
    const QByteArray before = TestSupport::readBytes(makersList, "none");
    Update w;
    auto box = check(w, true);
    QVERIFY(box->seen());
    QCOMPARE(box->text(), QStringLiteral("Login failed: Authentication failed."));
    QCOMPARE(w.findChild<QLabel *>("statusLabel")->text(), box->text());
    // The password must not appear in the box.
    QVERIFY(!box->text().contains("not the password"));
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QVERIFY(!action(w, "actionUpdate")->isEnabled());
    QCOMPARE(table(w)->rowCount(), 0);
    // Nothing unverified is left where the maker reads the last list.
    QCOMPARE(TestSupport::readBytes(makersList, "none"), before);

    // The next check runs on the new client.
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"),
                                       FtpTestServer::Password));
    // The same window checks again after the password is corrected, which proves a failed login
    // leaves it usable.
    box = check(w, false);
    QVERIFY2(!box->seen(), qPrintable(box->text()));
    QCOMPARE(column(table(w), 1), QStringList({"a.dll"}));
}

void tst_Update::missingFolder()
{
    publish({{"a.dll", md5(kNew), "lib/qt/"}});
    const QString folder = m_server.root() + "/Data/download/IEC61850";
    // Without this server folder, changing into it fails.
    QVERIFY(QDir().rename(folder, folder + ".away"));
    Update w;
    auto box = check(w, true);
    // The folder is renamed back before any further verify, so a failing check cannot leave it
    // missing for later tests.
    QVERIFY(QDir().rename(folder + ".away", folder));
    QVERIFY(box->seen());
    QVERIFY2(box->text().startsWith("Changing folder failed: ") && box->text().endsWith("."), qPrintable(box->text()));
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QCOMPARE(table(w)->rowCount(), 0);
}

void tst_Update::refusedLists_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("boxText");
    // All four signature faults share one text.
    const QString unsigned_ = QStringLiteral("The package list is not signed by the publisher.");
    QTest::newRow("changed after signing") << "changed" << unsigned_;
    QTest::newRow("no signature") << "none" << unsigned_;
    QTest::newRow("another key's") << "other key" << unsigned_;
    QTest::newRow("signature too short") << "short" << unsigned_;
    // The refused entry appears as its path followed by its name, for example "../../" + "a.dll".
    QTest::newRow("signed entry leaving the installation")
        << "escape" << "The package list is refused: its entry \"../../a.dll\" names no file of the installation.";
    QTest::newRow("signed entry into the update folder")
        << "work folder" << "The package list is refused: its entry \"update/a.dll\" names no file of the installation.";
}

void tst_Update::refusedLists()
{
    QFETCH(QString, fault);
    QFETCH(QString, boxText);

    const QList<Entry> entries{{"Varnel.exe", md5(kNew), "./"}, {"a.dll", md5(kNew), "lib/qt/"}};
    const QByteArray list = plistBytes(entries);
    if (fault == "changed") {
        publish(entries);
        QByteArray changed = list;
        // Changing an md5 after signing makes the bytes no longer match the signature.
        changed.replace(md5(kNew).toLatin1(), md5("evil").toLatin1());
        QVERIFY(writeBytes(m_server.updatePath(update_package::PlistName), changed));
    } else if (fault == "none") {
        const QByteArray none;
        publish(entries, &none);
    } else if (fault == "other key") {
        const QByteArray other = PlistSignature::sign(list, randomSeed());
        publish(entries, &other);
    } else if (fault == "short") {
        // The cut signature has 63 bytes.
        const QByteArray cut = PlistSignature::sign(list, m_seed).left(63);
        publish(entries, &cut);
    } else if (fault == "escape") {
        publish({{"Varnel.exe", md5(kNew), "./"}, {"a.dll", md5(kNew), "../../"}});
    } else {
        publish({{"a.dll", md5(kNew), "update/"}});
    }

    const QString makersList = m_install.filePath("update/update_package.plist");
    const QByteArray before = TestSupport::readBytes(makersList, "none");
    Update w;
    auto box = check(w, true);
    QVERIFY(box->seen());
    QCOMPARE(box->text(), boxText);
    QCOMPARE(table(w)->rowCount(), 0);
    QVERIFY(!action(w, "actionUpdate")->isEnabled());
    QVERIFY(!action(w, "actionMake")->isEnabled());
    QVERIFY(action(w, "actionCheck")->isEnabled());
    // Only the signature texts contain "signed"; for them the maker's local list must be
    // untouched.
    if (boxText.contains("signed"))
        QCOMPARE(TestSupport::readBytes(makersList, "none"), before);
}

void tst_Update::secondCheckClearsRows()
{
    // Both a.dll and b.dll differ, so the first check gives two rows.
    publish({{"a.dll", md5(kNew), "lib/qt/"}, {"b.dll", md5(kNew), "lib/"}});
    Update w;
    check(w, false);
    QCOMPARE(table(w)->rowCount(), 2);
    publish({{"b.dll", md5(kNew), "lib/"}});
    // The second check replaces the rows instead of adding to them.
    auto box = check(w, false);
    QVERIFY2(!box->seen(), qPrintable(box->text()));
    QCOMPARE(column(table(w), 1), QStringList({"b.dll"}));
    // md5(kOld) matches a.dll, so the third check finds everything up to date and must empty the
    // table.
    publish({{"a.dll", md5(kOld), "lib/qt/"}});
    box = check(w, true);
    QCOMPARE(box->text(), QStringLiteral("Module already new version."));
    QCOMPARE(table(w)->rowCount(), 0);
}

void tst_Update::marking()
{
    publish({{"Varnel.exe", md5(kNew), "./"}, {"a.dll", md5(kNew), "lib/qt/"}, {"b.dll", md5(kNew), "lib/"}});
    Update w;
    check(w, false);
    QTableWidget *t = table(w);
    QCOMPARE(t->rowCount(), 3);

    // A click in column 0 toggles the mark: "O" becomes "".
    w.slotCellClicked(1, 0);
    QCOMPARE(column(t, 0), QStringList({"O", "", "O"}));
    w.slotCellClicked(1, 1); // only the mark column counts
    // A header click outside column 0 changes nothing.
    w.slotTableHeader(2);
    QCOMPARE(column(t, 0), QStringList({"O", "", "O"}));
    // The first click marks all three rows because one was unmarked; the second clears them all.
    w.slotTableHeader(0);
    QCOMPARE(column(t, 0), QStringList({"O", "O", "O"}));
    w.slotTableHeader(0);
    QCOMPARE(column(t, 0), QStringList({"", "", ""}));
    // A padded " O " behaves like a mark, so the click empties the cell.
    t->item(2, 0)->setText(" O ");
    w.slotCellClicked(2, 0);
    QCOMPARE(column(t, 0), QStringList({"", "", ""}));

    // Through the widgets: a click on the mark cell and on the header.
    const QRect cell = t->visualRect(t->model()->index(0, 0));
    // A real mouse click at the cell's centre must reach the same slot.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(column(t, 0), QStringList({"O", "", ""}));
    QHeaderView *header = t->horizontalHeader();
    // A click 5 px into header section 0, at half the header's height, marks all rows.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    QCOMPARE(column(t, 0), QStringList({"O", "O", "O"}));
}

void tst_Update::missingAccount_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("host") << QStringLiteral("ftp/host") << "The FTP setting \"ftp/host\" is missing.";
    QTest::newRow("user") << QStringLiteral("ftp/user") << "The FTP setting \"ftp/user\" is missing.";
    // A stored port of 70000 lies above 65535 and is reported like a missing setting.
    QTest::newRow("port out of range") << QStringLiteral("ftp/port") << "The FTP setting \"ftp/port\" is missing.";
    QTest::newRow("password") << QStringLiteral("ftp/password")
                              << "The FTP password \"ftp/password\" is missing from the secret store.";
}

void tst_Update::missingAccount()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    if (key == QStringLiteral("ftp/password"))
        QVERIFY(SecretStore::deletePassword(QCoreApplication::applicationName(), key));
    else if (key == QStringLiteral("ftp/port"))
        QSettings().setValue(key, 70000);
    else
        QSettings().remove(key);
    // A 4-byte local list; the last line checks that nothing rewrote it.
    QVERIFY(writeBytes(m_install.filePath("update/update_package.plist"), "kept"));

    Update w;
    auto box = watchBoxes();
    // The box shows inside slotCheck; the watcher's timer answers it from the box's own event
    // loop, so the call returns.
    w.slotCheck();
    box->stopped = true;
    QVERIFY(box->seen());
    QCOMPARE(box->text(), text);
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QCOMPARE(w.findChild<QLabel *>("statusLabel")->text(), QString()); // nothing was started
    QCOMPARE(QFileInfo(m_install.filePath("update/update_package.plist")).size(), 4);
}

void tst_Update::localListCannotBeWritten_data()
{
    QTest::addColumn<QString>("blocked"); // below update/
    // atOnce is true for the file the fetched list is written to first, and false for the last
    // list written at the check's end.
    QTest::addColumn<bool>("atOnce");     // told before any command, or at the check's end
    QTest::newRow("the fetched list's file") << "update_package.plist.part" << true;
    QTest::newRow("the last list") << "update_package.plist" << false;
}

void tst_Update::localListCannotBeWritten()
{
    QFETCH(QString, blocked);
    QFETCH(bool, atOnce);
    publish({{"a.dll", md5(kNew), "lib/qt/"}});
    const QString path = m_install.filePath("update/" + blocked);
    QFile::remove(path);
    // A folder at the file's path makes writing the file fail.
    QVERIFY(QDir().mkpath(path)); // a folder in the file's way
    Update w;
    std::shared_ptr<BoxWatch> box;
    if (atOnce) {
        box = watchBoxes();
        w.slotCheck();
        box->stopped = true;
        QCOMPARE(w.findChild<QLabel *>("statusLabel")->text(), QString()); // nothing was started
    } else {
        box = check(w, true);
    }
    // The blocking folder goes before any further verify, so a failure cannot leave it for later
    // tests.
    QVERIFY(QDir().rmdir(path));
    QVERIFY(box->seen());
    QVERIFY2(box->text().startsWith("Unable to save the file update_package.plist: "), qPrintable(box->text()));
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QVERIFY(!action(w, "actionMake")->isEnabled());
    QCOMPARE(table(w)->rowCount(), 0);
    // No partial download file may be left behind after the failure.
    QCOMPARE(QDir(m_install.filePath("update")).entryList({"*.part"}, QDir::AllEntries), QStringList());
}

void tst_Update::makersListOnlyAccepted_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("accepted") << QString();
    QTest::newRow("another key's signature") << "other key";
    QTest::newRow("signed entry leaving the installation") << "escape";
}

void tst_Update::makersListOnlyAccepted()
{
    QFETCH(QString, fault);
    const QString makersList = m_install.filePath("update/update_package.plist");
    const QList<Entry> first{{"a.dll", md5(kNew), "lib/qt/"}};
    publish(first);
    Update w;
    auto box = check(w, false);
    QVERIFY2(!box->seen(), qPrintable(box->text()));
    QVERIFY(action(w, "actionMake")->isEnabled());
    const QByteArray earlier = TestSupport::readBytes(makersList);
    QCOMPARE(earlier, plistBytes(first));

    // A list of some MiB, so that its transfer is seen in many steps.
    QByteArray next = plistBytes({{"b.dll", md5(kNew), fault == "escape" ? "../../" : "lib/"}});
    // Inserts 4 << 20 = 4194304 newlines after the first line, so the transfer reports progress
    // many times.
    next.insert(next.indexOf('\n') + 1, QByteArray(4 << 20, '\n'));
    QVERIFY(writeBytes(m_server.updatePath(update_package::PlistName), next));
    // The signature covers the padded bytes, with m_seed or, for "other key", a fresh seed.
    QVERIFY(writeBytes(m_server.updatePath(update_package::SignatureName),
                       PlistSignature::sign(next, fault == "other key" ? randomSeed() : m_seed)));
    const bool accepted = fault.isEmpty();
    const QString nextMd5 = md5(next);

    // What the maker would read, looked at while the check runs.
    int samples = 0;
    int transferSamples = 0;
    QStringList wrong;
    bool running = false;
    // At every sample the local list must be either the earlier accepted list or, when this one is
    // to be accepted, the whole new one; a partial or refused list is never visible.
    auto sample = [&] {
        ++samples;
        const qint64 size = QFileInfo(makersList).size();
        const bool ok = (size == earlier.size() && TestSupport::readBytes(makersList) == earlier)
            || (accepted && size == next.size() && md5(TestSupport::readBytes(makersList)) == nextMd5);
        if (!ok)
            wrong << QStringLiteral("%1 bytes").arg(size);
        // Make must stay disabled while the check runs.
        if (running && !action(w, "actionCheck")->isEnabled() && action(w, "actionMake")->isEnabled())
            wrong << QStringLiteral("Make enabled");
    };
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, sample);
    // Interval 0 samples on every pass of the event loop.
    poll.start(0);
    // Progress signals also sample, so reads happen during the transfer itself.
    QMetaObject::Connection each = connect(w.findChild<QFtp *>("ftp"), &QFtp::dataTransferProgress, this,
                                           [&] { ++transferSamples; sample(); });
    running = true;
    QAction *checkAction = action(w, "actionCheck");
    auto boxes = watchBoxes();
    checkAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(checkAction->isEnabled(), 30000);
    running = false;
    QTest::qWait(100);
    boxes->stopped = true;
    disconnect(each);

    // More than three progress samples show that the transfer was watched while it ran.
    QVERIFY2(transferSamples > 3, qPrintable(QString::number(transferSamples)));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 5).join(", ")));
    QCOMPARE(md5(TestSupport::readBytes(makersList)), accepted ? nextMd5 : md5(earlier));
    QCOMPARE(action(w, "actionMake")->isEnabled(), accepted);
    QCOMPARE(boxes->seen(), !accepted);
    QCOMPARE(QDir(m_install.filePath("update")).entryList({"*.part"}, QDir::AllEntries), QStringList());
}

// In Chinese every part of a box is Chinese: the updater's text, the FTP
// layer's failure inside it (the server's reason stays as it comes) and Qt's
// own button; after a switch to English every part is English.
void tst_Update::boxesFollowTheLanguage()
{
    publish({{"a.dll", md5(kNew), "lib/qt/"}});
    // A wrong password makes a box that combines the updater's text with the FTP layer's reason.
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"),
                                       "not the password"));
    QSettings settings; // no "language": Chinese
    QTranslator translator;
    // Without a "language" setting, loadLanguage returns index 0.
    QCOMPARE(UpdateStartup::loadLanguage(settings, translator), 0);
    QCoreApplication::installTranslator(&translator);
    // Removing the translator and loading index 1 puts later tests back in English, even when a
    // verify fails.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&translator);
        QtTranslation::load(1);
    });
    Update w;
    // Index 0 tells the window which language is active.
    w.setTranslator(&translator, 0);

    auto box = check(w, true);
    QCOMPARE(box->texts, QStringList{QStringLiteral("登录失败：Authentication failed。")});
    QCOMPARE(box->okTexts, QStringList{QStringLiteral("确定")});

    // Answers the next settings dialog: it picks index 1, English, and clicks OK.
    auto english = TestSupport::onNextModal<dlgSetting>([](dlgSetting *d) {
        d->findChild<QComboBox *>("LanguageComboBox")->setCurrentIndex(1);
        d->findChild<QPushButton *>("okBtn")->click();
    });
    action(w, "actionSetting")->trigger();
    // The handler ran, so the switch happened before the second check.
    QVERIFY(english->seen);
    box = check(w, true);
    QCOMPARE(box->texts, QStringList{QStringLiteral("Login failed: Authentication failed.")});
    QCOMPARE(box->okTexts, QStringList{QStringLiteral("OK")});
}

// QTEST_MAIN starts a full application, which the widgets and modal boxes need.
QTEST_MAIN(tst_Update)
#include "tst_update.moc"
