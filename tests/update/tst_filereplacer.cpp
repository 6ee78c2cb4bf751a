#include <update/filereplacer.h>

#include <common/mwstaticclass.h>

#include <tests/support/testfiles.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using TestSupport::readBytes;
using TestSupport::writeFixture;

namespace {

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
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::exists(path) && !QFile::copy(QStringLiteral(RUNNING_HELPER), path))
        return false;
    process.start(path, ignoreTerm ? QStringList{QStringLiteral("--ignore-term")} : QStringList());
    return process.waitForStarted() && process.waitForReadyRead(10000)
        && process.readLine().trimmed() == "ready";
}

} // namespace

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
    void stopsExactlyThatFile();
    void programIgnoringTheRequestKeepsRunning();

private:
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
    CMwStaticClass::setAppDirPath(m_app);
}

void tst_FileReplacer::cleanup()
{
    CMwStaticClass::setAppDirPath(QString());
    m_dir.reset();
}

void tst_FileReplacer::targetPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // below the installation; empty: refused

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
}

void tst_FileReplacer::targetPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);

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
    QCOMPARE(ok, !expected.isEmpty());
    if (ok)
        QCOMPARE(target, m_app + expected);
    else
        QVERIFY(!error.isEmpty());
}

void tst_FileReplacer::makePathMakesOuterFirst()
{
    QString error;
    QVERIFY2(FileReplacer::makePath(QStringLiteral("one/two/"), &error), qPrintable(error));
    QVERIFY(QFileInfo(m_app + "one/two").isDir());
    QVERIFY(FileReplacer::makePath(QStringLiteral("one/two/"), &error)); // already there
}

void tst_FileReplacer::makePathStaysInside()
{
    QVERIFY(QFile::link(m_outside, m_app + "away"));
    QString error;
    QVERIFY(!FileReplacer::makePath(QStringLiteral("away/made/"), &error));
    QVERIFY(!QFileInfo::exists(m_outside + "/made"));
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
    QVERIFY2(FileReplacer::install(copy, m_app + "tool.exe", &error), qPrintable(error));
    QCOMPARE(readBytes(m_app + "tool.exe"), QByteArray("new"));
    QCOMPARE(modeOf(m_app + "tool.exe"), mode_t(0750));
    QVERIFY(!QFile::exists(copy));

    writeFixture(copy, "fresh");
    QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0644) == 0);
    QVERIFY(FileReplacer::install(copy, m_app + "new.exe", &error));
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
    QVERIFY2(FileReplacer::replaceSelf(copy, own, digest, &error), qPrintable(error));
    QCOMPARE(readBytes(own), QByteArray("new updater"));
    QCOMPARE(modeOf(own), mode_t(0755));
    QCOMPARE(readBytes(own + ".tmp"), QByteArray("old updater"));
    QVERIFY(!QFile::exists(copy));
}

void tst_FileReplacer::stopsExactlyThatFile()
{
    QProcess installed;
    QProcess elsewhere;
    QVERIFY(startHelper(installed, m_app + "Varnel.exe", false));
    QVERIFY(startHelper(elsewhere, m_outside + "/Varnel.exe", false));

    QCOMPARE(FileReplacer::processesRunning(m_app + "Varnel.exe"), QList<qint64>{installed.processId()});
    QVERIFY(FileReplacer::stopRunning(m_app + "Varnel.exe", 10000));
    if (installed.state() != QProcess::NotRunning)
        QVERIFY(installed.waitForFinished(5000));
    QCOMPARE(installed.exitStatus(), QProcess::CrashExit); // ended by the signal, as asked
    QCOMPARE(elsewhere.state(), QProcess::Running);
    QVERIFY(FileReplacer::stopRunning(m_app + "Varnel.exe", 100)); // nothing left to stop

    elsewhere.kill();
    elsewhere.waitForFinished();
}

void tst_FileReplacer::programIgnoringTheRequestKeepsRunning()
{
    QProcess stubborn;
    QVERIFY(startHelper(stubborn, m_app + "Varnel.exe", true));
    QVERIFY(!FileReplacer::stopRunning(m_app + "Varnel.exe", 300));
    QCOMPARE(stubborn.state(), QProcess::Running);

    // Its file is still replaced: a running program keeps its old image.
    const QString copy = m_app + "update/Varnel.exe";
    QVERIFY(QDir().mkpath(m_app + "update"));
    QVERIFY(QFile::copy(QStringLiteral(RUNNING_HELPER), copy));
    QString error;
    QVERIFY2(FileReplacer::install(copy, m_app + "Varnel.exe", &error), qPrintable(error));
    QCOMPARE(stubborn.state(), QProcess::Running);
    stubborn.kill();
    stubborn.waitForFinished();
}

QTEST_MAIN(tst_FileReplacer)
#include "tst_filereplacer.moc"
