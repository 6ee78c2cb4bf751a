/*
 * Tests ProcessLauncher::startDetached with real files in a temporary folder. A generated shell
 * script writes its working folder and its arguments to a file, so a successful start can be
 * checked later from disk. The failure rows check the errno-style code written through the
 * out-parameter, and they check that the recorder never ran.
 */
#include <platform/processlauncher.h>

#include <QtTest>

#include <cerrno>

namespace {

// A shell script that records its working folder and arguments, one per line.
bool writeRecorder(const QString &path, const QString &outFile)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The script writes to a .tmp file and then renames it, so the record file only appears once
    // it is complete and a test waiting for it never reads half a file. printf '%s\n' prints each
    // argument as it was received, one per line.
    f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
            + outFile.toLocal8Bit() + ".tmp\"\nmv \"" + outFile.toLocal8Bit() + ".tmp\" \""
            + outFile.toLocal8Bit() + "\"\n");
    f.close();
    // The result is the outcome of setting the owner-only permissions; a write error is not
    // reported here.
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the last newline, but it would also drop an empty
    // argument, so the tests pass only non-empty ones.
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_ProcessLauncher : public QObject
{
    Q_OBJECT

private slots:
    void startsInWorkingFolder();
    void failures_data();
    void failures();
};

void tst_ProcessLauncher::startsInWorkingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("work"));
    const QString out = dir.filePath("record.txt");
    QVERIFY(writeRecorder(dir.filePath("rec.exe"), out));

    qint64 pid = 0;
    // The error starts at 123, so comparing it with 0 afterwards shows that startDetached wrote
    // the value on success.
    int error = 123;
    // "two words" and "$(id)" must reach the program exactly as given, with no word splitting and
    // no command substitution.
    QVERIFY(ProcessLauncher::startDetached(dir.filePath("rec.exe"), {"one", "two words", "$(id)"},
                                           dir.filePath("work"), &pid, &error));
    QCOMPARE(error, 0);
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    const QStringList lines = readLines(out);
    // pwd is compared with the canonical form of the folder, which resolves any symbolic links in
    // the temporary path.
    QCOMPARE(lines, QStringList({QDir(dir.filePath("work")).canonicalPath(), "one", "two words",
                                 "$(id)"}));
}

void tst_ProcessLauncher::failures_data()
{
    QTest::addColumn<QString>("program"); // relative to the temporary folder
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<int>("error");

    QTest::newRow("missing program") << "missing.exe" << "" << ENOENT;
    QTest::newRow("not executable") << "plain.exe" << "" << EACCES;
    // Naming a folder as the program is expected to give EACCES, the same code as a file that is
    // not executable.
    QTest::newRow("program is a folder") << "folder" << "" << EACCES;
    QTest::newRow("missing working folder") << "rec.exe" << "gone" << ENOENT;
    QTest::newRow("working folder is a file") << "rec.exe" << "plain.exe" << ENOTDIR;
    QTest::newRow("no program") << "" << "" << ENOENT;
    // Here the expected code is -1 rather than an errno value.
    QTest::newRow("interpreter missing: cause unknown") << "orphan.exe" << "" << -1;
}

void tst_ProcessLauncher::failures()
{
    QFETCH(QString, program);
    QFETCH(QString, workingDir);
    QFETCH(int, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("record.txt");
    QVERIFY(writeRecorder(dir.filePath("rec.exe"), out));
    QFile plain(dir.filePath("plain.exe"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // The file is never made executable, so it tests a program that exists but may not be run.
    plain.write("#!/bin/sh\ntouch started\n");
    plain.close();
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QFile orphan(dir.filePath("orphan.exe"));
    QVERIFY(orphan.open(QIODevice::WriteOnly));
    // This file is executable, but the interpreter named in its first line does not exist.
    orphan.write("#!/nonexistent/sh\ntouch started\n");
    orphan.close();
    QVERIFY(orphan.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    int got = 0;
    // An empty column is turned into a null QString, not into the path of the temporary folder
    // itself.
    const QString path = program.isEmpty() ? QString() : dir.filePath(program);
    const QString wd = workingDir.isEmpty() ? QString() : dir.filePath(workingDir);
    // No pid pointer is passed, so a failing start is also tested with that out-parameter left
    // null.
    QVERIFY(!ProcessLauncher::startDetached(path, {}, wd, nullptr, &got));
    QCOMPARE(got, error);
    // The 200 ms pause gives a recorder that was started by mistake enough time to write its file;
    // this matters for the working-folder rows, which run rec.exe.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(tst_ProcessLauncher)
#include "tst_processlauncher.moc"
