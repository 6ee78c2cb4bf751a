#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The FTP server of tests/update/ftpserver.py (Debian's pyftpdlib) in its own
// process on 127.0.0.1, stopped through its own process handle.
class FtpTestServer
{
public:
    static constexpr const char *User = "client";
    static constexpr const char *Password = "read-only secret";
    static constexpr const char *Publisher = "publisher";
    static constexpr const char *PublisherPassword = "publishing secret";
    static constexpr const char *Folder = "Data/download/IEC61850";

    FtpTestServer() = default;
    ~FtpTestServer() { stop(); }
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    // Serves root (the update folder is made below it); extra: further options
    // of ftpserver.py. False with errorString() when it did not come up.
    bool start(const QString &root, const QStringList &extra = {})
    {
        m_root = root;
        if (!QDir(root).mkpath(QString::fromLatin1(Folder)))
            return fail(QStringLiteral("cannot make the update folder below ") + root);
        if (!m_logDir.isValid())
            return fail(QStringLiteral("cannot make a folder for the command log"));
        QStringList args{QStringLiteral(FTPSERVER_PY), "--root", root, "--user", User, "--password",
                         Password, "--publisher", Publisher, "--publisher-password", PublisherPassword,
                         "--command-log", commandLogPath()};
        args << extra;
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning
               && !clock.hasExpired(20000))
            m_process.waitForReadyRead(100);
        bool ok = false;
        m_port = quint16(m_process.readLine().trimmed().toUInt(&ok));
        if (!ok || m_port == 0)
            return fail(QStringLiteral("ftpserver.py did not start: ")
                        + QString::fromLocal8Bit(m_process.readAllStandardError()));
        return true;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    quint16 port() const { return m_port; }
    QString root() const { return m_root; }
    // Path of a file in the server's update folder.
    QString updatePath(const QString &name) const
    {
        return m_root + QLatin1Char('/') + QLatin1String(Folder) + QLatin1Char('/') + name;
    }
    QString errorString() const { return m_error; }

    // The commands the server carried out so far, in order, each with the base
    // name of its argument: "RETR a.dll" (a password is left out).
    QStringList commands() const
    {
        QFile log(commandLogPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        stop();
        return false;
    }

    QString commandLogPath() const { return m_logDir.filePath(QStringLiteral("commands.log")); }

    QTemporaryDir m_logDir; // outside the served root
    QProcess m_process;
    QString m_root;
    QString m_error;
    quint16 m_port = 0;
};
