#pragma once

#include <QObject>

class QSocketNotifier;

// Turns a POSIX signal into a Qt signal emitted from the event loop. The
// handler only writes the signal number into a socket pair; the read end is
// watched by a QSocketNotifier. One instance per signal number at a time.
class SignalNotifier : public QObject
{
    Q_OBJECT
public:
    // Installs the handler for signum. While disabled, signals that arrive are
    // kept in the socket and reported once the notifier is enabled.
    explicit SignalNotifier(int signum, QObject *parent = nullptr);
    ~SignalNotifier() override; // restores the default disposition

    bool isValid() const { return m_notifier != nullptr; }
    void setEnabled(bool enabled);
    int signalNumber() const { return m_signum; }

signals:
    void activated(int signum);

private:
    void readPending();

    int m_signum;
    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr; // child
};
