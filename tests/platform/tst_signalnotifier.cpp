/*
 * Checks SignalNotifier against signals raised in this process. A raised signal is reported
 * through activated, with its number, only once the event loop runs, and signals raised before
 * that run collapse into one report. A disabled notifier holds a pending signal until it is
 * enabled again. A second notifier on a number already taken is invalid and warns. Destruction
 * puts back the default disposition and frees the number.
 */
#include <platform/signalnotifier.h>

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

// SIGUSR1 and SIGUSR2 are the test's own: nothing else in the process uses them.
class tst_SignalNotifier : public QObject
{
    Q_OBJECT
private slots:
    void reportsFromTheEventLoop();
    void keepsSignalsWhileDisabled();
    void oneWatcherPerSignal();
    void destructionRestoresDefault();
};

void tst_SignalNotifier::reportsFromTheEventLoop()
{
    SignalNotifier notifier(SIGUSR1);
    QVERIFY(notifier.isValid());
    QSignalSpy spy(&notifier, &SignalNotifier::activated);
    ::raise(SIGUSR1);
    ::raise(SIGUSR1);
    QCOMPARE(spy.count(), 0); // never from inside the handler
    QTRY_COMPARE(spy.count(), 1); // both before the loop ran: one report
    QCOMPARE(spy.at(0).at(0).toInt(), SIGUSR1);

    ::raise(SIGUSR1);
    QTRY_COMPARE(spy.count(), 2);
}

void tst_SignalNotifier::keepsSignalsWhileDisabled()
{
    SignalNotifier notifier(SIGUSR1);
    notifier.setEnabled(false);
    QSignalSpy spy(&notifier, &SignalNotifier::activated);
    ::raise(SIGUSR1); // the process survives: the handler is installed
    // A fixed wait rather than QTRY, since the expected count stays zero; 100 ms gives a report
    // time to show if disabling did not hold it back.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
    notifier.setEnabled(true);
    // The signal raised while disabled arrives after enabling, so it was kept, not dropped.
    QTRY_COMPARE(spy.count(), 1);
}

void tst_SignalNotifier::oneWatcherPerSignal()
{
    SignalNotifier first(SIGUSR1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot watch signal"));
    SignalNotifier second(SIGUSR1);
    QVERIFY(first.isValid());
    QVERIFY(!second.isValid());

    SignalNotifier other(SIGUSR2);
    QVERIFY(other.isValid());
    QSignalSpy firstSpy(&first, &SignalNotifier::activated);
    QSignalSpy otherSpy(&other, &SignalNotifier::activated);
    ::raise(SIGUSR2);
    QTRY_COMPARE(otherSpy.count(), 1);
    QCOMPARE(firstSpy.count(), 0);
}

void tst_SignalNotifier::destructionRestoresDefault()
{
    {
        SignalNotifier notifier(SIGUSR1);
        struct sigaction current = {};
        ::sigaction(SIGUSR1, nullptr, &current);
        QVERIFY(current.sa_handler != SIG_DFL);
    }
    struct sigaction current = {};
    ::sigaction(SIGUSR1, nullptr, &current);
    QVERIFY(current.sa_handler == SIG_DFL);
    SignalNotifier again(SIGUSR1); // the number is free again
    QVERIFY(again.isValid());
}

QTEST_MAIN(tst_SignalNotifier)
#include "tst_signalnotifier.moc"
