#include <update/dlgabout.h>
#include <update/dlgmakeplist.h>
#include <update/dlgpasswd.h>
#include <update/dlgsetting.h>
#include <update/plistsignature.h>
#include <update/update.h>
#include <update/update_package.h>
#include <update/updatestartup.h>

#include <common/mwstaticclass.h>
#include <platform/secretstore.h>

#include <tests/support/ftptestserver.h>
#include <tests/support/testfiles.h>
#include <tests/support/testsupport.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <sodium.h>
#include <sys/stat.h>

using TestSupport::md5;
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
    void linkOutsideIsRefused();
    void interruptedDownload();
    void firstOfTwoFails();
    void stopsTheRunningProgram();
    void stubbornProgramKeepsRunning();
    void languageSwitchesAtOnce();
    void makeNeedsThePassword();

private:
    void publish(const QList<Entry> &entries);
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
    QSettings().clear();
    CMwStaticClass::setAppDirPath(QString());
    m_dir.reset();
}

void tst_UpdateDownload::cleanupTestCase()
{
    SecretStore::deletePassword(QCoreApplication::applicationName(), "ftp/password");
    PlistSignature::setPublicKey(QByteArray());
}

void tst_UpdateDownload::publish(const QList<Entry> &entries)
{
    QByteArray list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update_store>\n";
    for (const Entry &e : entries) {
        list += "\t<update>\n\t\t<name>" + e.name.toUtf8() + "</name>\n\t\t<md5>"
            + (e.md5.isEmpty() ? md5(e.content) : e.md5).toUtf8() + "</md5>\n\t\t<path>"
            + e.path.toUtf8() + "</path>\n\t</update>\n";
        QVERIFY(writeBytes(m_server.updatePath(e.name), e.content));
    }
    list += "</update_store>\n";
    QVERIFY(writeBytes(m_server.updatePath(update_package::PlistName), list));
    QVERIFY(writeBytes(m_server.updatePath(update_package::SignatureName),
                       PlistSignature::sign(list, m_seed)));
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

void tst_UpdateDownload::tamperedFileReplacesNothing()
{
    QVERIFY(writeBytes(app("a.dll"), "old a"));
    QVERIFY(writeBytes(app("b.dll"), "old b"));
    publish({{"a.dll", "new a", "./"}, {"b.dll", "new b", "./"}});
    QVERIFY(writeBytes(m_server.updatePath("b.dll"), "evil b")); // under a valid list
    Update w;
    QVERIFY(check(w));
    const QStringList boxes = update(w);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains("b.dll") && !boxes.first().contains("a.dll"),
             qPrintable(boxes.first()));
    QCOMPARE(readBytes(app("a.dll")), QByteArray("old a"));
    QCOMPARE(readBytes(app("b.dll")), QByteArray("old b"));
    QVERIFY(!QFile::exists(app("update/b.dll")));
    auto *bar = qobject_cast<QProgressBar *>(table(w)->cellWidget(1, 3));
    QCOMPARE(bar->value(), -1);
}

void tst_UpdateDownload::linkOutsideIsRefused()
{
    const QString outside = m_dir->filePath("outside");
    QVERIFY(writeBytes(outside + "/x.dll", "outside"));
    QVERIFY(QFile::link(outside, app("ext")));
    publish({{"x.dll", "new x", "ext/"}});
    Update w;
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{"File [x.dll] update error! Update failed."});
    QCOMPARE(readBytes(outside + "/x.dll"), QByteArray("outside"));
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
    const QStringList boxes = update(w);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first() != succeeded);
    QVERIFY(!QFile::exists(app("update/big.dll")));
    QCOMPARE(readBytes(app("big.dll")), QByteArray("old big"));
    QVERIFY(action(w, "actionCheck")->isEnabled());
    QVERIFY(action(w, "actionUpdate")->isEnabled());

    QSettings().setValue("ftp/port", m_server.port());
    QCOMPARE(update(w), QStringList{succeeded});
    QCOMPARE(readBytes(app("big.dll")), big);
}

void tst_UpdateDownload::firstOfTwoFails()
{
    QVERIFY(writeBytes(app("first.dll/kept"), "a folder in the way"));
    QVERIFY(writeBytes(app("second.dll"), "old second"));
    publish({{"first.dll", "new first", "./"}, {"second.dll", "new second", "./"}});
    Update w;
    QVERIFY(check(w));
    QCOMPARE(update(w), QStringList{"File [first.dll] update error! Update failed."});
    QCOMPARE(readBytes(app("first.dll/kept")), QByteArray("a folder in the way"));
    QCOMPARE(readBytes(app("second.dll")), QByteArray("old second"));
    auto *bar = qobject_cast<QProgressBar *>(table(w)->cellWidget(0, 3));
    QCOMPARE(bar->value(), -1);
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
