/*
 * Turns a POSIX signal into an event-loop signal through a non-blocking socket pair per signal
 * number. The process-wide table maps each number to its write end; the handler only writes one
 * byte there. A QSocketNotifier on the read end drains the bytes and emits activated. The
 * destructor restores the default disposition before clearing the table slot and closing both
 * ends.
 */
#include "signalnotifier.h"

#include <QSocketNotifier>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Write ends by signal number, read by the handler.
volatile sig_atomic_t s_writeFd[NSIG];

void handler(int signum)
{
    // write can change errno, which the interrupted code may be reading, so it is put back
    // afterwards.
    const int savedErrno = errno;
    // A zero slot means no notifier owns the signal, and the signal is then ignored.
    if (signum > 0 && signum < NSIG && s_writeFd[signum] > 0) {
        const char byte = 1;
        // Non-blocking: a full buffer already holds a pending report.
        [[maybe_unused]] ssize_t n = ::write(s_writeFd[signum], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

SignalNotifier::SignalNotifier(int signum, QObject *parent)
    : QObject(parent)
    , m_signum(signum)
{
    // A nonzero slot means another instance already watches this number.
    if (signum <= 0 || signum >= NSIG || s_writeFd[signum] > 0) {
        qWarning() << "cannot watch signal" << signum;
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) {
        qWarning() << "socketpair for signal" << signum << "failed:" << strerror(errno);
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    // The slot is filled before sigaction, so a signal that arrives right after the handler is
    // installed already finds its descriptor.
    s_writeFd[signum] = m_fds[1];

    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(signum, &action, nullptr) != 0) {
        qWarning() << "sigaction for signal" << signum << "failed:" << strerror(errno);
        s_writeFd[signum] = 0;
        ::close(m_fds[0]);
        ::close(m_fds[1]);
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readPending(); });
}

SignalNotifier::~SignalNotifier()
{
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(m_signum, &action, nullptr);
    s_writeFd[m_signum] = 0;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void SignalNotifier::setEnabled(bool enabled)
{
    if (m_notifier)
        m_notifier->setEnabled(enabled);
}

void SignalNotifier::readPending()
{
    // Several signals before the loop ran are one report.
    char buffer[64];
    while (::read(m_fds[0], buffer, sizeof buffer) > 0) {
    }
    emit activated(m_signum);
}
