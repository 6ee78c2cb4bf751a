/*
 * Drives one SMTP session over a blocking QSslSocket. connectToHost reads the greeting and sends
 * EHLO. login upgrades with STARTTLS when needed, then authenticates with AUTH LOGIN. sendMail
 * sends the envelope and the dot-stuffed body, and quit ends the session. Every step goes through
 * writeAll and readResponse, each bounded by a QDeadlineTimer, and command pairs them with an
 * expected reply code. Failures return false through fail, which stores the reason in m_error;
 * m_lastResponse keeps the latest reply and m_capabilities the latest EHLO list, which startTls
 * consults.
 */
#include "smtpclient.h"

#include "mimemessage.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

// An address that is safe inside "MAIL FROM:<...>" or "RCPT TO:<...>".
bool isSafeEnvelopeAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    for (QChar c : address) {
        // Rejects control characters, space, DEL and angle brackets, so an address can neither end
        // the command line nor close the bracket early; e.g. "a@b>" fails on the '>', and one
        // holding CR LF fails on the CR.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

} // namespace

SmtpClient::SmtpClient(const QString &host, quint16 port)
    : m_host(host), m_port(port)
{
}

SmtpClient::~SmtpClient()
{
    if (m_socket)
        m_socket->abort();
}

void SmtpClient::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_caCertificates += certificates;
}

bool SmtpClient::isEncrypted() const
{
    return m_socket && m_socket->isEncrypted();
}

bool SmtpClient::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool SmtpClient::writeAll(const QByteArray &data, int timeoutMs)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return fail(QStringLiteral("not connected"));
    if (m_socket->write(data) != data.size())
        return fail(QStringLiteral("write failed: %1").arg(m_socket->errorString()));
    QDeadlineTimer deadline(timeoutMs);
    // One deadline covers the whole flush, so many partial waits cannot add up to more than
    // timeoutMs.
    while (m_socket->bytesToWrite() > 0) {
        if (deadline.hasExpired() || !m_socket->waitForBytesWritten(int(deadline.remainingTime())))
            return fail(QStringLiteral("write failed: %1").arg(m_socket->errorString()));
    }
    return true;
}

// Reads one reply, single- or multi-line ("250-..." lines up to "250 ...").
bool SmtpClient::readResponse(int *code, int timeoutMs)
{
    if (!m_socket)
        return fail(QStringLiteral("not connected"));
    m_lastResponse.clear();
    QList<QByteArray> lines;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (!m_socket->canReadLine()) {
            // Without a line end the buffer would keep growing; more than 4096 unread bytes ends
            // the read as a failure.
            if (m_socket->bytesAvailable() > 4096)
                return fail(QStringLiteral("reply line too long"));
            if (deadline.hasExpired() || !m_socket->waitForReadyRead(int(deadline.remainingTime())))
                return fail(QStringLiteral("no reply from the server: %1").arg(m_socket->errorString()));
        }
        const QByteArray line = m_socket->readLine().trimmed();
        bool ok = false;
        const int lineCode = line.left(3).toInt(&ok);
        // A line needs three digits, optionally followed by a space or a dash; e.g. "250-SIZE"
        // continues the reply, "250 OK" or a bare "250" ends it, and "25x" fails.
        if (!ok || line.size() < 3 || (line.size() > 3 && line.at(3) != ' ' && line.at(3) != '-'))
            return fail(QStringLiteral("malformed reply: %1").arg(QString::fromLatin1(line.left(80))));
        lines.append(line);
        if (line.size() == 3 || line.at(3) == ' ') {
            *code = lineCode;
            // Each line was trimmed of its CR LF, so the stored reply joins the lines with single
            // newlines.
            m_lastResponse = lines.join('\n');
            return true;
        }
    }
}

bool SmtpClient::command(const QByteArray &line, int expectedCode, int timeoutMs)
{
    if (timeoutMs < 0)
        timeoutMs = m_responseTimeout;
    // The write always uses the response timeout; timeoutMs only bounds the wait for the reply, as
    // with the final dot in sendMail.
    if (!writeAll(line + "\r\n", m_responseTimeout))
        return false;
    int code = 0;
    if (!readResponse(&code, timeoutMs))
        return false;
    if (code != expectedCode)
        return fail(QStringLiteral("server refused: %1").arg(QString::fromUtf8(m_lastResponse)));
    return true;
}

bool SmtpClient::ehlo()
{
    // Name ourselves by address literal: nothing about the machine leaks.
    const QHostAddress local = m_socket->localAddress();
    // IPv6 address literals carry the "IPv6:" tag inside the brackets; an IPv4 address is just
    // bracketed.
    const QByteArray literal = local.protocol() == QAbstractSocket::IPv6Protocol
        ? "[IPv6:" + local.toString().toLatin1() + ']'
        : '[' + local.toString().toLatin1() + ']';
    if (!command("EHLO " + literal, 250))
        return false;
    m_capabilities.clear();
    const QList<QByteArray> lines = m_lastResponse.split('\n');
    // The first reply line is skipped; on later lines mid(4) drops the code and its separator, so
    // "250-STARTTLS" is stored as "STARTTLS". Upper-casing makes the lookup in startTls
    // case-insensitive.
    for (int i = 1; i < lines.size(); ++i)
        m_capabilities.append(lines.at(i).mid(4).toUpper());
    return true;
}

bool SmtpClient::connectToHost()
{
    m_error.clear();
    if (m_host.isEmpty())
        return fail(QStringLiteral("no SMTP host given"));
    // Each call replaces any earlier socket, so a reconnect starts from a new, unencrypted
    // connection.
    m_socket = std::make_unique<QSslSocket>();
    m_socket->connectToHost(m_host, m_port);
    if (!m_socket->waitForConnected(m_connectTimeout))
        return fail(QStringLiteral("cannot connect to %1:%2: %3").arg(m_host).arg(m_port).arg(m_socket->errorString()));
    int code = 0;
    if (!readResponse(&code, m_responseTimeout))
        return false;
    if (code != 220)
        return fail(QStringLiteral("server refused the session: %1").arg(QString::fromUtf8(m_lastResponse)));
    return ehlo();
}

bool SmtpClient::startTls()
{
    if (!QSslSocket::supportsSsl())
        return fail(QStringLiteral("TLS is not available on this system"));
    // The lookup matches whole lines, so "STARTTLS" must stand alone as a capability line.
    if (!m_capabilities.contains("STARTTLS"))
        return fail(QStringLiteral("the server offers no STARTTLS; the password is not sent in the clear"));
    if (!command("STARTTLS", 220))
        return false;
    // Bytes after the 220 were sent in the clear before the handshake: an
    // injection attempt, never to be read as part of the TLS session.
    if (m_socket->bytesAvailable() > 0)
        return fail(QStringLiteral("unexpected data after STARTTLS"));

    QSslConfiguration config = m_socket->sslConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::SecureProtocols);
    if (!m_caCertificates.isEmpty())
        config.setCaCertificates(config.caCertificates() + m_caCertificates);
    m_socket->setSslConfiguration(config);
    // The certificate is checked against the configured host name, not the resolved address.
    m_socket->setPeerVerifyName(m_host);
    m_socket->startClientEncryption();
    if (!m_socket->waitForEncrypted(m_responseTimeout)) {
        QStringList reasons;
        const QList<QSslError> errors = m_socket->sslHandshakeErrors();
        for (const QSslError &e : errors)
            reasons << e.errorString();
        // A timeout or socket error leaves no handshake errors, so the socket's own message is
        // used instead.
        if (reasons.isEmpty())
            reasons << m_socket->errorString();
        return fail(QStringLiteral("TLS handshake failed: %1").arg(reasons.join(QStringLiteral("; "))));
    }
    // Capabilities told in the clear do not count (RFC 3207): ask again.
    return ehlo();
}

bool SmtpClient::login(const QString &user, const QString &password)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return fail(QStringLiteral("not connected"));
    // An already encrypted socket skips STARTTLS; otherwise a failed upgrade returns before AUTH
    // is sent.
    if (!m_socket->isEncrypted() && !startTls())
        return false;
    if (!command("AUTH LOGIN", 334))
        return false;
    // AUTH LOGIN takes the user name and the password as separate base64 lines; each is answered
    // with 334, and the password finally with 235.
    if (!command(user.toUtf8().toBase64(), 334))
        return false;
    if (!command(password.toUtf8().toBase64(), 235)) {
        // The reply may echo what was sent; keep only the code.
        return fail(QStringLiteral("the server refused the user name or password"));
    }
    return true;
}

bool SmtpClient::sendMail(const MimeMessage &message)
{
    const QString from = message.sender().address().trimmed();
    if (!isSafeEnvelopeAddress(from))
        return fail(QStringLiteral("invalid sender address"));
    if (message.recipients().isEmpty())
        return fail(QStringLiteral("no recipient"));
    if (!command("MAIL FROM:<" + from.toUtf8() + '>', 250))
        return false;
    const QList<EmailAddress> recipients = message.recipients();
    for (const EmailAddress &to : recipients) {
        const QString address = to.address().trimmed();
        if (!isSafeEnvelopeAddress(address))
            return fail(QStringLiteral("invalid recipient address"));
        // Recipients bypass command because both 250 and 251 are accepted; the first refused or
        // unsafe address ends the call.
        if (!writeAll("RCPT TO:<" + address.toUtf8() + ">\r\n", m_responseTimeout))
            return false;
        int code = 0;
        if (!readResponse(&code, m_responseTimeout))
            return false;
        if (code != 250 && code != 251)
            return fail(QStringLiteral("recipient refused: %1").arg(QString::fromUtf8(m_lastResponse)));
    }
    if (!command("DATA", 354))
        return false;

    // Dot-stuffing: a line that starts with "." gets another one.
    QByteArray data = message.toByteArray();
    // A trailing CRLF makes the terminating dot start a line of its own.
    if (!data.endsWith("\r\n"))
        data += "\r\n";
    // replace handles dots after each line break; only the first line has no CRLF before it, hence
    // the separate check. E.g. "a\r\n.b" becomes "a\r\n..b".
    data.replace("\r\n.", "\r\n..");
    if (data.startsWith('.'))
        data.prepend('.');
    if (!writeAll(data, m_sendTimeout))
        return false;
    // The final reply is awaited with the send timeout instead of the response timeout.
    return command(".", 250, m_sendTimeout);
}

void SmtpClient::quit()
{
    if (!m_socket)
        return;
    if (m_socket->state() == QAbstractSocket::ConnectedState
        && writeAll("QUIT\r\n", m_responseTimeout)) {
        int code = 0;
        // The QUIT reply is read, but its code and any failure are ignored; the socket is closed
        // either way.
        readResponse(&code, m_responseTimeout);
    }
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(m_responseTimeout);
    // Without a socket, isEncrypted returns false and later steps fail with "not connected".
    m_socket.reset();
}
