/*
 * Tests ProcessTable, which reads a proc-style folder into a list of ProcessInfo entries, and its
 * two stat parsers. The parser rows feed raw stat text. fixtureTree builds a fake proc root from
 * stat, comm and exe entries to pin down which entries are kept and which name and path each gets.
 * The other tests use the default table of the running system and compare it with processes this
 * test starts or is itself.
 */
#include <platform/processtable.h>

#include <QtTest>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The current environment is handed to posix_spawn in leavesOutUnreapedChild.
extern char **environ;

namespace {

// One directory of the fake proc root; an empty field means that file or link is not created.
struct FakeProcess
{
    QString dir;      // entry name under the proc root
    QByteArray stat;  // empty: no stat file
    QByteArray comm;  // empty: no comm file
    QString exeLink;  // empty: no exe link (unreadable as for kernel threads)
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // This is true only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_ProcessTable : public QObject
{
    Q_OBJECT

private slots:
    void parentPidFromStat_data();
    void parentPidFromStat();
    void fixtureTree();
    void unreadableRoot();
    void realChildWithAwkwardName();
    void listsItself();
    void leavesOutUnreapedChild();
};

void tst_ProcessTable::parentPidFromStat_data()
{
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<qint64>("ppid");
    QTest::addColumn<char>("state");

    // These rows show that the parser uses the last closing parenthesis to find the end of the
    // name, so "(a) S 1 (b) Z 9" yields state Z and parent 9. They also show that the parent pid
    // and the state are parsed independently: "SZ" loses the state but keeps parent 1.
    QTest::newRow("plain") << QByteArray("42 (sleep) S 7 42 7 0 -1 4194304\n") << qint64(7) << 'S';
    QTest::newRow("blank in name") << QByteArray("42 (my prog) R 8 42 7\n") << qint64(8) << 'R';
    QTest::newRow("parentheses in name") << QByteArray("42 (a) S 1 (b) Z 9 42 7\n") << qint64(9) << 'Z';
    QTest::newRow("name is a closing paren") << QByteArray("42 ()) X 3 42\n") << qint64(3) << 'X';
    QTest::newRow("empty") << QByteArray() << qint64(-1) << char(0);
    QTest::newRow("no closing paren") << QByteArray("42 (sleep S 7") << qint64(-1) << char(0);
    QTest::newRow("cut after state") << QByteArray("42 (sleep) S") << qint64(-1) << 'S';
    QTest::newRow("ppid not a number") << QByteArray("42 (sleep) S x 1") << qint64(-1) << 'S';
    QTest::newRow("state not a letter") << QByteArray("42 (sleep) SZ 1 1") << qint64(1) << char(0);
}

void tst_ProcessTable::parentPidFromStat()
{
    QFETCH(QByteArray, stat);
    QFETCH(qint64, ppid);
    QFETCH(char, state);
    QCOMPARE(ProcessTable::parentPidFromStat(stat), ppid);
    QCOMPARE(ProcessTable::stateFromStat(stat), state);
}

// A proc-like tree on disk showing each rule of the reader.
void tst_ProcessTable::fixtureTree()
{
    // The expected list keeps only entries whose names are numbers above 0 and whose stat file can
    // be read. It drops the states Z and X but keeps D. It drops 301, where neither comm nor exe
    // can be read, falls back to comm without its newline for 2, and strips " (deleted)" from the
    // path of 9.
    const QVector<FakeProcess> fake = {
        {"10", "10 (Update.exe) S 1 10", "Update.exe\n", "/opt/varnel/Update.exe"},
        {"9", "9 (Varnel.exe) S 1 9", "Varnel.exe\n", "/opt/varnel/Varnel.exe (deleted)"},
        {"2", "2 (kthreadd) S 0 0", "kthreadd\n", ""},                        // no exe: comm
        {"300", "300 (x) (y) S 10 300", "x) (y\n", "/tmp/a dir/x) (y"},     // awkward name
        {"301", "301 (gone) S 1 301", "", ""},                               // nothing readable
        {"302", "", "nostat\n", "/bin/nostat"},                              // ended meanwhile
        {"self", "1 (init) S 0 1", "init\n", "/sbin/init"},                  // not a pid
        {"0", "0 (zero) S 0 0", "zero\n", "/bin/zero"},                      // not a pid
        {"11", "11 (Update.exe) Z 1 11", "Update.exe\n", ""},               // zombie
        {"12", "12 (Update.exe) X 1 12", "Update.exe\n", ""},               // dead
        {"13", "13 (Update.exe) D 1 13", "Update.exe\n", "/opt/Update.exe"}, // disk wait: runs
    };

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const FakeProcess &p : fake) {
        const QString dir = root.filePath(p.dir);
        QVERIFY(QDir().mkdir(dir));
        if (!p.stat.isEmpty())
            QVERIFY(writeFile(dir + "/stat", p.stat));
        if (!p.comm.isEmpty())
            QVERIFY(writeFile(dir + "/comm", p.comm));
        if (!p.exeLink.isEmpty())
            QVERIFY(QFile::link(p.exeLink, dir + "/exe"));
    }

    QStringList got;
    for (const ProcessInfo &p : ProcessTable(root.path()).processes())
        got << QStringLiteral("%1,%2,%3,%4").arg(p.pid).arg(p.parentPid).arg(p.exeName, p.exePath);

    // The order is numeric, so 9 and 10 come after 2, whereas sorting by name would put "10"
    // first.
    const QStringList expected = {
        "2,0,kthreadd,",
        "9,1,Varnel.exe,/opt/varnel/Varnel.exe",
        "10,1,Update.exe,/opt/varnel/Update.exe",
        "13,1,Update.exe,/opt/Update.exe",
        "300,10,x) (y,/tmp/a dir/x) (y",
    };
    QCOMPARE(got, expected);
}

void tst_ProcessTable::unreadableRoot()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A root that does not exist gives an empty list rather than an error.
    QVERIFY(ProcessTable(root.filePath("missing")).processes().isEmpty());
}

void tst_ProcessTable::realChildWithAwkwardName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name holds unbalanced parentheses, so the kernel's own stat line has to be parsed by its
    // last closing parenthesis.
    const QString name = "a) b (c.exe";
    const QString program = dir.filePath(name);
    // A copy of sleep under this name keeps a child alive for 30 seconds while the table is read.
    QVERIFY(QFile::copy("/bin/sleep", program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess child;
    child.start(program, {"30"});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));

    const qint64 self = QCoreApplication::applicationPid();
    bool found = false;
    for (const ProcessInfo &p : ProcessTable().processes()) {
        if (p.pid == child.processId()) {
            QCOMPARE(p.exeName, name);
            // The exe link in proc names the resolved path, so the test compares it with
            // canonicalFilePath.
            QCOMPARE(p.exePath, QFileInfo(program).canonicalFilePath());
            QCOMPARE(p.parentPid, self);
            found = true;
        }
    }
    // The child is killed and reaped before the final verdict, so it is ended whether or not it
    // was found.
    child.kill();
    child.waitForFinished();
    QVERIFY(found);
}

void tst_ProcessTable::listsItself()
{
    const qint64 self = QCoreApplication::applicationPid();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    int seen = 0;
    qint64 previous = 0;
    for (const ProcessInfo &p : ProcessTable().processes()) {
        // Pids that rise strictly mean the list is sorted and holds no duplicates.
        QVERIFY(p.pid > previous);
        previous = p.pid;
        if (p.pid == self) {
            QCOMPARE(p.exeName, name);
            QCOMPARE(p.parentPid, qint64(getppid()));
            ++seen;
        }
    }
    QCOMPARE(seen, 1);
}

// A child that has exited stays in /proc, by name, until its parent reaps it.
void tst_ProcessTable::leavesOutUnreapedChild()
{
    // posix_spawn, not QProcess: Qt reaps the children of QProcess itself.
    char program[] = "/bin/true";
    char *argv[] = {program, nullptr};
    pid_t child = 0;
    // posix_spawn returns 0 on success and an error number otherwise.
    QCOMPARE(posix_spawn(&child, program, nullptr, nullptr, argv, environ), 0);
    // This returns 0 when the stat file cannot be opened, for example before the entry exists.
    auto state = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        return stat.open(QIODevice::ReadOnly) ? ProcessTable::stateFromStat(stat.readAll()) : char(0);
    };
    // Z means /bin/true has exited but has not been reaped yet, which is the case under test.
    QTRY_COMPARE_WITH_TIMEOUT(state(), 'Z', 10000);

    bool listed = false;
    for (const ProcessInfo &p : ProcessTable().processes())
        listed = listed || p.pid == child;
    int status = 0;
    // The child is reaped before the listing is judged, so no zombie is left behind even when the
    // check fails.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(!listed);
}

QTEST_GUILESS_MAIN(tst_ProcessTable)
#include "tst_processtable.moc"
