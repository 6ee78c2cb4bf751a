#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <memory>

class MimeMessage;
class QSslSocket;

// A blocking SMTP client: every step waits for the server's answer or the
// time-out on the calling thread. The password is only ever sent after the
// connection was upgraded with STARTTLS to a verified TLS session.
class SmtpClient
{
public:
    explicit SmtpClient(const QString &host, quint16 port = 25);
    ~SmtpClient(); // drops the connection without QUIT
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    // Certificate authorities trusted besides the system's.
    void addCaCertificates(const QList<QSslCertificate> &certificates);
    void setConnectTimeout(int ms) { m_connectTimeout = ms; }
    void setResponseTimeout(int ms) { m_responseTimeout = ms; }
    void setSendTimeout(int ms) { m_sendTimeout = ms; }

    // Connects, waits for the greeting and says EHLO.
    bool connectToHost();
    // Upgrades the connection with STARTTLS unless it is encrypted already,
    // then AUTH LOGIN. Without a verified TLS session nothing is sent.
    bool login(const QString &user, const QString &password);
    bool sendMail(const MimeMessage &message);
    // QUIT, then closes the connection.
    void quit();

    bool isEncrypted() const;
    // Why the last step failed; never holds credentials.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &error);
    bool writeAll(const QByteArray &data, int timeoutMs);
    bool readResponse(int *code, int timeoutMs);
    bool command(const QByteArray &line, int expectedCode, int timeoutMs = -1);
    bool ehlo();
    bool startTls();

    QString m_host;
    quint16 m_port;
    QList<QSslCertificate> m_caCertificates;
    int m_connectTimeout = 10000;
    int m_responseTimeout = 30000;
    int m_sendTimeout = 60000;
    std::unique_ptr<QSslSocket> m_socket;
    QList<QByteArray> m_capabilities; // EHLO lines after the greeting line, upper-cased
    QByteArray m_lastResponse;
    QString m_error;
};
