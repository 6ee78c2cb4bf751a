#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The editor program itself, sent SIGTERM as the updater does before it replaces
// the editor's file.
class tst_Terminate : public QObject
{
    Q_OBJECT
private slots:
    void sigtermEndsTheProgram();
};

namespace {

// Whether the process has a handler for signum, from /proc/PID/status.
bool catches(qint64 pid, int signum)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signum - 1)) & 1;
    }
    return false;
}

} // namespace

void tst_Terminate::sigtermEndsTheProgram()
{
    // A copy in a folder of its own: its log folder and settings stay there.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("Varnel.exe"));
    QVERIFY(QFile::copy(QStringLiteral(VARNEL_EXE), exe));

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    editor.setProcessEnvironment(env);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(exe, QStringList());
    QVERIFY(editor.waitForStarted());

    // Sent as soon as the handler is in place: a signal during start-up waits
    // for the window's event loop.
    QElapsedTimer clock;
    clock.start();
    while (!catches(editor.processId(), SIGTERM) && editor.state() == QProcess::Running
           && !clock.hasExpired(30000))
        QTest::qWait(10);
    QVERIFY2(catches(editor.processId(), SIGTERM), "the editor never installed its handler");
    QCOMPARE(::kill(editor.processId(), SIGTERM), 0);

    QVERIFY2(editor.waitForFinished(60000), "the editor did not end on SIGTERM");
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QVERIFY(QDir(dir.filePath(QStringLiteral("log"))).exists()); // it did run its start-up
}

QTEST_GUILESS_MAIN(tst_Terminate)
#include "tst_terminate.moc"
