#include <common/mwprocess.h>

#include <QLineEdit>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

// The wait may already have seen it end (QProcess then reports NotRunning).
bool ended(QProcess *p)
{
    return p->state() == QProcess::NotRunning || p->waitForFinished(5000);
}

} // namespace

// mwProcess::killProcess on children of the test: it asks, waits, never forces.
class tst_KillProcess : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void endsOnTerm();
    void ignoringTermStillRuns();
    void severalAreAskedTogether();
    void refusedIds_data();
    void refusedIds();
    void waitTakesNoUserInput();

private:
    // sleep 60 as a child; ignoring: with SIGTERM ignored (set before exec, so
    // the signal cannot arrive before the program ignores it).
    QProcess *start(bool ignoring);

    std::vector<std::unique_ptr<QProcess>> m_children;
};

QProcess *tst_KillProcess::start(bool ignoring)
{
    auto child = std::make_unique<QProcess>();
    if (ignoring)
        child->start("/bin/sh", {"-c", "trap '' TERM; echo ready; exec sleep 60"});
    else
        child->start("/bin/sh", {"-c", "echo ready; exec sleep 60"});
    if (!child->waitForStarted() || !child->waitForReadyRead(10000))
        return nullptr;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void tst_KillProcess::cleanup()
{
    for (auto &child : m_children) {
        child->kill();
        child->waitForFinished();
    }
    m_children.clear();
}

void tst_KillProcess::endsOnTerm()
{
    QProcess *child = start(false);
    QVERIFY(child);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(mwProcess().killProcess(child->processId(), 10000));
    QVERIFY(clock.elapsed() < 9000);
    QVERIFY(ended(child));
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    QCOMPARE(child->exitCode(), int(SIGTERM)); // asked, not killed
}

void tst_KillProcess::ignoringTermStillRuns()
{
    QProcess *child = start(true);
    QVERIFY(child);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!mwProcess().killProcess(child->processId(), 400));
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(child->state(), QProcess::Running);
    QVERIFY(!child->waitForFinished(200));
    QCOMPARE(::kill(pid_t(child->processId()), 0), 0);
}

void tst_KillProcess::severalAreAskedTogether()
{
    QProcess *a = start(false);
    QProcess *b = start(false);
    QProcess *stubborn = start(true);
    QVERIFY(a && b && stubborn);

    QVERIFY(mwProcess().killProcesses({a->processId(), b->processId()}, 10000));
    QVERIFY(ended(a));
    QVERIFY(ended(b));

    // One that stays makes the whole answer false; the others were still asked.
    QProcess *c = start(false);
    QVERIFY(c);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!mwProcess().killProcesses({stubborn->processId(), c->processId()}, 400));
    QVERIFY(clock.elapsed() >= 400); // one wait for both, not one per process
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(ended(c));
    QCOMPARE(stubborn->state(), QProcess::Running);
}

void tst_KillProcess::refusedIds_data()
{
    QTest::addColumn<qint64>("pid");
    // kill(2) takes these as process groups, one of them this test's own.
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("minus one") << qint64(-1);
    QTest::newRow("a group") << -qint64(::getpgrp());
    QTest::newRow("itself") << QCoreApplication::applicationPid();
    QTest::newRow("beyond pid_t") << qint64(0); // set in the test
}

void tst_KillProcess::refusedIds()
{
    QFETCH(qint64, pid);
    if (QByteArray(QTest::currentDataTag()) == "beyond pid_t")
        pid = (qint64(1) << 40) + ::getpid(); // would wrap to ourselves
    QVERIFY(!mwProcess().killProcess(pid, 100));
}

void tst_KillProcess::waitTakesNoUserInput()
{
    QProcess *stubborn = start(true);
    QVERIFY(stubborn);
    QLineEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));

    bool timerRan = false;
    QTimer::singleShot(50, &edit, [&] { timerRan = true; });
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        edit.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QVERIFY(!mwProcess().killProcess(stubborn->processId(), 300));
    QVERIFY(timerRan);               // other events went on
    QCOMPARE(edit.text(), QString()); // the key waited
    QTRY_COMPARE(edit.text(), QStringLiteral("a"));
}

QTEST_MAIN(tst_KillProcess)
#include "tst_killprocess.moc"
