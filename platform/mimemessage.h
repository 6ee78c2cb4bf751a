#pragma once

#include "emailaddress.h"
#include "mimehtml.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A mail with a sender, To recipients, a subject and its body parts; the
// multipart/mixed frame around the parts is built on output.
class MimeMessage
{
public:
    MimeMessage() = default;

    EmailAddress sender() const { return m_sender; }
    void setSender(const EmailAddress &sender) { m_sender = sender; }

    QList<EmailAddress> recipients() const { return m_recipients; }
    void addRecipient(const EmailAddress &to) { m_recipients.append(to); }

    QString subject() const { return m_subject; }
    void setSubject(const QString &subject) { m_subject = subject; }

    QList<MimeHtml> parts() const { return m_parts; }
    void addPart(const MimeHtml &part) { m_parts.append(part); }

    // The whole message with CRLF line ends, ready for DATA (not dot-stuffed).
    QByteArray toByteArray() const;

    // RFC 2047 "B" encoded words in UTF-8, at most 75 characters each, folded
    // onto continuation lines; a character is never split between two words.
    static QByteArray encodeWords(const QString &text);
    // Drops CR, LF and the other line separators: header values stay one line.
    static QString withoutLineBreaks(const QString &text);

private:
    EmailAddress m_sender;
    QList<EmailAddress> m_recipients;
    QString m_subject;
    QList<MimeHtml> m_parts;
};
