#pragma once

#include <platform/processtable.h>

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtTest>

// The process table is machine-wide: another copy of the suite, or any program
// of the same name, may run beside a test. A test whose premise is "no process
// of this name runs" checks it first and skips, naming the process, when one
// that it did not start breaks it. Needs varnel_platform.
namespace TestSupport {

// Pid of a running process named exeName that is neither this one nor one of own,
// 0 when none.
inline qint64 foreignProcessNamed(const QString &exeName, const QList<qint64> &own = {})
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const ProcessInfo &p : ProcessTable().processes()) {
        if (p.pid != self && !own.contains(p.pid) && p.exeName == exeName)
            return p.pid;
    }
    return 0;
}

} // namespace TestSupport

// Skips the test, naming a process of that name that it did not start.
#define VARNEL_SKIP_FOREIGN(exeName, pid)                                                   \
    QSKIP(qPrintable(QStringLiteral("%1 runs on this machine as pid %2, not started by this test") \
                         .arg(exeName)                                                      \
                         .arg(pid)))

// Checked before the test's query. Where the query names what it found, the test
// also skips when that is not its own; where it does not, the premise is checked
// again after the query, with the test's own children in own.
#define VARNEL_SKIP_IF_FOREIGN(exeName, own)                                                \
    do {                                                                                    \
        const QString name_ = (exeName);                                                    \
        if (const qint64 pid_ = TestSupport::foreignProcessNamed(name_, (own)))             \
            VARNEL_SKIP_FOREIGN(name_, pid_);                                               \
    } while (false)

#define VARNEL_SKIP_IF_RUNNING(exeName) VARNEL_SKIP_IF_FOREIGN(exeName, QList<qint64>())
