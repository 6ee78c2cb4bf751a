#pragma once

#include <platform/processtable.h>

#include <QCoreApplication>
#include <QString>
#include <QtTest>

// The process table is machine-wide: another copy of the suite, or any program
// of the same name, may run beside a test. A test whose premise is "no process
// of this name runs" checks it first and skips, naming the process, when one
// that it did not start breaks it. Needs varnel_platform.
namespace TestSupport {

// Pid of a running process named exeName other than this one, 0 when none.
inline qint64 runningProcessNamed(const QString &exeName)
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const ProcessInfo &p : ProcessTable().processes()) {
        if (p.pid != self && p.exeName == exeName)
            return p.pid;
    }
    return 0;
}

} // namespace TestSupport

#define VARNEL_SKIP_IF_RUNNING(exeName)                                                     \
    do {                                                                                    \
        const QString name_ = (exeName);                                                    \
        if (const qint64 pid_ = TestSupport::runningProcessNamed(name_))                    \
            QSKIP(qPrintable(QStringLiteral("%1 runs on this machine as pid %2, not started " \
                                            "by this test")                                 \
                                 .arg(name_)                                                \
                                 .arg(pid_)));                                              \
    } while (false)
