/*
 * Tests mwProcess against real child processes and files in temporary folders. Copies of
 * /bin/sleep under look-alike names show how isProcessRunning and listProcesses match names, and a
 * process that has exited but not been reaped shows how they treat such entries. Small shell
 * scripts that record their arguments in started.txt show what SystemExec starts, with what
 * arguments, and what it logs. Every child started through startCopy is kept in m_children, and
 * cleanup() kills and waits for each one after every test function. initTestCase must run first,
 * because the name tests start programs from m_bin.
 */
#include <common/mwprocess.h>

#include <tests/support/processpremise.h>
#include <tests/support/testsupport.h>

#include <QtTest>

#include <cerrno>
#include <memory>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the spawned program gets this process's environment.
extern char **environ;

namespace {

// The names differ only by a prefix or by case, so rows that run several of them at once show that
// a match needs the whole name with the same case.
const QStringList kNames = {"date.exe", "Update.exe", "update.exe"};

bool makeExecutable(const QString &path)
{
    // Sets exactly owner read, write and execute, so a copied file can be started whatever mode
    // the copy ended up with.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Script that writes its arguments, one per line, to "started.txt" in its
// working folder.
bool writeStarter(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The list is written to started.tmp and then renamed, so a poll that sees started.txt never
    // reads a half-written list.
    f.write("#!/bin/sh\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > started.tmp\n"
            "mv started.tmp started.txt\n");
    f.close();
    return makeExecutable(path);
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so the final newline adds no entry; an unreadable file gives an
    // empty list, which fails any comparison with the expected lines.
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Restores the current folder when the test leaves, whatever way it leaves.
struct CurrentFolder
{
    // ok only records whether the switch worked; the destructor restores previous anyway, so a
    // QVERIFY that returns early still leaves the current folder as it was.
    explicit CurrentFolder(const QString &dir) : previous(QDir::currentPath()) { ok = QDir::setCurrent(dir); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
    QString previous;
    bool ok = false;
};

} // namespace

class tst_MwProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void isProcessRunning_data();
    void isProcessRunning();
    void neverFindsItself();
    void endedUnreapedChildIsNotRunning();
    void listProcesses();
    void isExecutable_data();
    void isExecutable();
    void systemExec_data();
    void systemExec();
    void systemExecPassesArgumentsVerbatim();
    void systemExecLongCommandLine();
    void systemExecStartFailure();

private:
    // Starts a copy of sleep under the given name; the child is killed in cleanup().
    QProcess *startCopy(const QString &name);

    // Holds the sleep copies named in kNames for the whole run.
    QTemporaryDir m_bin;
    // Owns every child from startCopy; the pointers it hands out stay valid until cleanup() clears
    // the vector.
    std::vector<std::unique_ptr<QProcess>> m_children;
};

void tst_MwProcess::initTestCase()
{
    QVERIFY(m_bin.isValid());
    for (const QString &name : kNames) {
        QVERIFY(QFile::copy("/bin/sleep", m_bin.filePath(name)));
        QVERIFY(makeExecutable(m_bin.filePath(name)));
    }
}

void tst_MwProcess::cleanup()
{
    for (auto &child : m_children) {
        child->kill();
        child->waitForFinished();
    }
    m_children.clear();
}

QProcess *tst_MwProcess::startCopy(const QString &name)
{
    auto child = std::make_unique<QProcess>();
    // Sixty seconds keeps the copy alive far longer than any test function, and cleanup() ends it.
    child->start(m_bin.filePath(name), {"60"});
    // Waits only for the start, because sleep prints nothing to wait for.
    if (!child->waitForStarted())
        return nullptr;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void tst_MwProcess::isProcessRunning_data()
{
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("found"); // name of the child that must be found, or empty

    QTest::newRow("same name") << QStringList{"Update.exe"} << "Update.exe" << "Update.exe";
    QTest::newRow("contained name does not count") << QStringList{"date.exe"} << "Update.exe" << "";
    QTest::newRow("case matters") << QStringList{"update.exe"} << "Update.exe" << "";
    QTest::newRow("the exact one among look-alikes")
        << QStringList{"date.exe", "update.exe", "Update.exe"} << "Update.exe" << "Update.exe";
    QTest::newRow("name is not a prefix") << QStringList{"Update.exe"} << "Update" << "";
    QTest::newRow("longer text holding the name") << QStringList{"date.exe"} << "/opt/x/date.exe" << "";
    QTest::newRow("empty name") << QStringList{"Update.exe"} << "" << "";
}

void tst_MwProcess::isProcessRunning()
{
    QFETCH(QStringList, running);
    QFETCH(QString, query);
    QFETCH(QString, found);

    // A process with one of these names that is not this test's child would make the outcome
    // depend on the machine.
    for (const QString &name : kNames)
        VARNEL_SKIP_IF_RUNNING(name);

    // Stays null when found is empty, and then the call must return false.
    QProcess *expected = nullptr;
    for (const QString &name : running) {
        QProcess *child = startCopy(name);
        QVERIFY(child);
        if (name == found)
            expected = child;
    }

    // Both start at -1 and are only compared when a match is expected.
    int pid = -1, ppid = -1;
    mwProcess process;
    const bool result = process.isProcessRunning(pid, ppid, query);
    QList<qint64> own;
    for (const auto &child : m_children)
        own.append(child->processId());
    if (result && !own.contains(pid)) // started by another run after the check above
        VARNEL_SKIP_FOREIGN(query, pid);
    QCOMPARE(result, expected != nullptr);
    if (expected) {
        QCOMPARE(qint64(pid), expected->processId());
        // The parent must be this test, because startCopy children are its direct children.
        QCOMPARE(qint64(ppid), QCoreApplication::applicationPid());
    }
}

void tst_MwProcess::neverFindsItself()
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    VARNEL_SKIP_IF_RUNNING(self); // a second copy of this suite
    int pid = -1, ppid = -1;
    mwProcess process;
    const bool foundBefore = process.isProcessRunning(pid, ppid, self);
    // Finding this process itself is exactly the failure being tested, so only a different pid
    // counts as a foreign copy.
    if (foundBefore && pid != QCoreApplication::applicationPid())
        VARNEL_SKIP_FOREIGN(self, pid);
    QVERIFY(!foundBefore);

    // Another process of the same name is found.
    const QString copy = m_bin.filePath(self);
    // A sleep copy with this binary's file name: the name matches, but its pid differs from this
    // process's.
    QVERIFY(QFile::copy("/bin/sleep", copy));
    QVERIFY(makeExecutable(copy));
    QProcess *child = startCopy(self);
    QVERIFY(child);
    const bool found = process.isProcessRunning(pid, ppid, self);
    if (found && pid != child->processId())
        VARNEL_SKIP_FOREIGN(self, pid);
    QVERIFY(found);
    // The match must be the child, so this process is passed over even though its name matches
    // too.
    QCOMPARE(qint64(pid), child->processId());
}

// A child that has exited but is not yet reaped is still listed by the kernel
// under its name; it is no running updater.
void tst_MwProcess::endedUnreapedChildIsNotRunning()
{
    VARNEL_SKIP_IF_RUNNING("Update.exe");
    // A subfolder is needed because m_bin already holds an Update.exe, and QFile::copy does not
    // overwrite an existing file.
    const QString program = m_bin.filePath("ended/Update.exe");
    QVERIFY(QDir(m_bin.path()).mkpath("ended"));
    QVERIFY(QFile::copy("/bin/true", program));
    QVERIFY(makeExecutable(program));

    // posix_spawn, not QProcess: Qt reaps the children of QProcess itself.
    const QByteArray path = QFile::encodeName(program);
    // posix_spawn wants a null-terminated argv; argv[0] is the program path.
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    pid_t child = 0;
    QCOMPARE(posix_spawn(&child, path.constData(), nullptr, nullptr, argv, environ), 0);
    const QString statPath = QStringLiteral("/proc/%1/stat").arg(child);
    auto state = [&] {
        QFile stat(statPath);
        // Gives 0 when the stat file cannot be opened; 0 never equals 'Z', so the wait below then
        // times out instead of passing.
        return stat.open(QIODevice::ReadOnly) ? ProcessTable::stateFromStat(stat.readAll()) : char(0);
    };
    // 'Z' means the child has exited but has not been reaped yet.
    QTRY_COMPARE_WITH_TIMEOUT(state(), 'Z', 10000);

    int pid = -1, ppid = -1;
    mwProcess process;
    const bool found = process.isProcessRunning(pid, ppid, "Update.exe");
    QStringList list;
    process.listProcesses(list);
    int status = 0;
    // Reaping comes after both queries, so they ran while the zombie existed, but before the
    // checks, so a failing check leaves no zombie behind.
    QCOMPARE(waitpid(child, &status, 0), child);
    if (found && pid != child)
        VARNEL_SKIP_FOREIGN("Update.exe", pid);
    QVERIFY2(!found, qPrintable(QStringLiteral("found pid %1, the zombie is %2").arg(pid).arg(child)));
    for (const QString &line : qAsConst(list))
        QVERIFY2(!line.startsWith(QStringLiteral("%1,").arg(child)), qPrintable(line));
}

void tst_MwProcess::listProcesses()
{
    QProcess *date = startCopy("date.exe");
    QVERIFY(date);

    // The list is not empty beforehand, which shows whether listProcesses clears it or appends to
    // it.
    QStringList list{"kept"};
    mwProcess process;
    const int appended = process.listProcesses(list);
    // The return value counts only the lines appended: here, every line except "kept".
    QCOMPARE(appended, list.size() - 1);
    QCOMPARE(list.first(), QString("kept")); // the caller's list is not cleared

    const qint64 self = QCoreApplication::applicationPid();
    const QString selfName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Each line is "pid,ppid,name"; the date.exe copy has this test as its parent.
    QVERIFY(list.contains(QStringLiteral("%1,%2,date.exe").arg(date->processId()).arg(self)));
    QVERIFY(list.contains(QStringLiteral("%1,%2,%3").arg(self).arg(getppid()).arg(selfName)));
    // Starts at 1 because index 0 is "kept", which has no commas.
    for (int i = 1; i < list.size(); ++i)
        QVERIFY2(list.at(i).count(',') >= 2, qPrintable(list.at(i)));
}

void tst_MwProcess::isExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    QTest::newRow("plain") << "/opt/Update.exe" << true;
    QTest::newRow("upper case") << "/opt/Update.EXE" << false;
    QTest::newRow("no suffix") << "/opt/Update" << false;
    // Only a lower-case ".exe" ending counts, and the dot is required: ".exe" passes but "exe"
    // does not.
    QTest::newRow("suffix alone") << ".exe" << true;
    QTest::newRow("shorter than suffix") << "exe" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_MwProcess::isExecutable()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    mwProcess process;
    QCOMPARE(process.isExecutable(path), executable);
}

void tst_MwProcess::systemExec_data()
{
    // "{dir}" is the folder holding the starter script "Update.exe" (and a file
    // "Update.EXE"); the current folder during the call is "{dir}" unless
    // "elsewhere" is set.
    QTest::addColumn<QString>("exeName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QString>("debugLine");
    QTest::addColumn<QString>("warning"); // empty: the program must start

    // The debug line shows that ".exe" is added to a bare name, that a slash is added to a folder
    // that has none, and that an empty folder stays empty.
    QTest::newRow("adds .exe")
        << "Update" << "{dir}" << false << "Into SystemExec[{cmd},Update,{dir}/]." << "";
    QTest::newRow("full name, folder with slash")
        << "Update.exe" << "{dir}/" << false << "Into SystemExec[{cmd},Update.exe,{dir}/]." << "";
    QTest::newRow("upper-case suffix is refused")
        << "Update.EXE" << "{dir}" << false << "Into SystemExec[{cmd},Update.EXE,{dir}/]."
        << "File[{dir}/Update.EXE] Permission denied!";
    QTest::newRow("missing file")
        << "Missing" << "{dir}" << false << "Into SystemExec[{cmd},Missing,{dir}/]."
        << "File[{dir}/Missing.exe] is not exists!";
    // With an empty folder, the name is looked up in the current folder.
    QTest::newRow("empty folder: current folder")
        << "Update" << "" << false << "Into SystemExec[{cmd},Update,]." << "";
    QTest::newRow("empty folder elsewhere")
        << "Update" << "" << true << "Into SystemExec[{cmd},Update,]."
        << "File[Update.exe] is not exists!";
}

void tst_MwProcess::systemExec()
{
    QFETCH(QString, exeName);
    QFETCH(QString, folder);
    QFETCH(bool, elsewhere);
    QFETCH(QString, debugLine);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    QTemporaryDir other;
    QVERIFY(dir.isValid() && other.isValid());
    // The script path is always the command, whatever exeName says; exeName and folder only decide
    // whether it may be started.
    const QString cmd = dir.filePath("Update.exe");
    QVERIFY(writeStarter(cmd));
    // The upper-case file exists, so the refused row fails on its suffix and not on a missing
    // file.
    QVERIFY(writeStarter(dir.filePath("Update.EXE")));
    // s is taken by value, so the row's own string is left unchanged.
    auto fill = [&](QString s) { return s.replace("{cmd}", cmd).replace("{dir}", dir.path()); };

    // In the "elsewhere" row the current folder holds no Update.exe, so the lookup with an empty
    // folder finds nothing.
    CurrentFolder cwd(elsewhere ? other.path() : dir.path());
    QVERIFY(cwd.ok);
    TestSupport::MessageCapture log;
    mwProcess process;
    // Every row returns 0, including the refused ones; the log and the marker file show the
    // outcome.
    QCOMPARE(process.SystemExec(cmd, exeName, "ARGUMENT", fill(folder)), 0);

    QCOMPARE(log.texts(QtDebugMsg), QStringList{fill(debugLine)});
    const QString marker = QDir::current().filePath("started.txt");
    if (warning.isEmpty()) {
        QCOMPARE(log.texts(QtWarningMsg), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QCOMPARE(readLines(marker), QStringList{"ARGUMENT"});
    } else {
        QCOMPARE(log.texts(QtWarningMsg), QStringList{fill(warning)});
        // Gives a program that was started anyway time to write its marker; both folders are then
        // checked for one.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
        QVERIFY(!QFile::exists(dir.filePath("started.txt")));
    }
    // The messages carry this helper's source location into the log.
    for (const auto &m : log.messages())
        QVERIFY2(m.file.endsWith("mwprocess.cpp") && m.line > 0, qPrintable(m.file));
}

void tst_MwProcess::systemExecPassesArgumentsVerbatim()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cmd = dir.filePath("Update.exe");
    QVERIFY(writeStarter(cmd));
    CurrentFolder cwd(dir.path());
    QVERIFY(cwd.ok);

    TestSupport::MessageCapture log;
    mwProcess process;
    // No shell sees the argument string: substitutions and separators stay text.
    process.SystemExec(cmd, "Update.exe", "one \"two words\" $(touch pwned) ;touch pwned2",
                       dir.path());
    const QString marker = dir.filePath("started.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    // Double quotes group two words and are themselves removed; everything else is split on spaces
    // and is never evaluated.
    QCOMPARE(readLines(marker),
             QStringList({"one", "two words", "$(touch", "pwned)", ";touch", "pwned2"}));
    // Nothing in the argument ran as a command, so neither file exists.
    QVERIFY(!QFile::exists(dir.filePath("pwned")));
    QVERIFY(!QFile::exists(dir.filePath("pwned2")));
}

// A command line far beyond 255 characters is started whole.
void tst_MwProcess::systemExecLongCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString deep = dir.path();
    // Six levels of 60 characters add more than 360 characters to the temporary path.
    for (int i = 0; i < 6; ++i) {
        deep += "/" + QString(60, QChar('a' + i));
        QVERIFY(QDir().mkdir(deep));
    }
    const QString cmd = deep + "/Update.exe";
    QVERIFY(writeStarter(cmd));
    const QString argument(400, 'x');
    QVERIFY(cmd.size() + argument.size() > 600);

    CurrentFolder cwd(dir.path());
    QVERIFY(cwd.ok);
    TestSupport::MessageCapture log;
    mwProcess process;
    process.SystemExec(cmd, "Update.exe", argument, deep);
    // No warning, and the 400-character argument arrives whole on one line.
    QCOMPARE(log.texts(QtWarningMsg), QStringList());
    const QString marker = dir.filePath("started.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QCOMPARE(readLines(marker), QStringList{argument});
}

// The checks pass on folder + name, but the command itself cannot run.
void tst_MwProcess::systemExecStartFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeStarter(dir.filePath("Update.exe")));
    // An empty file without execute permission: its name passes the checks, but starting it fails.
    QFile plain(dir.filePath("plain.exe"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Case { QString command; int error; };
    const QVector<Case> cases = {
        {dir.filePath("missing.exe"), ENOENT},
        {dir.filePath("plain.exe"), EACCES},
    };
    for (const Case &c : cases) {
        TestSupport::MessageCapture log;
        mwProcess process;
        // "Update" with dir passes the folder and name checks because the starter script exists;
        // the failure comes only from the command, the call still returns 0, and only the warning
        // carries the errno.
        QCOMPARE(process.SystemExec(c.command, "Update", "", dir.path()), 0);
        QCOMPARE(log.texts(QtWarningMsg),
                 QStringList{QStringLiteral("CreateProcess returned %1!").arg(c.error)});
    }
}

// No windows are needed, so there is no GUI application.
QTEST_GUILESS_MAIN(tst_MwProcess)
#include "tst_mwprocess.moc"
