/*
 * Builds a whole mail as bytes: the From, To, Subject, Date, Message-ID and MIME-Version headers,
 * then a multipart/mixed body that frames each stored HTML part with a fresh boundary. Header text
 * goes through withoutLineBreaks, so no value can start a new header line. A subject that is not
 * short printable ASCII goes through encodeWords. EmailAddress formats the addresses using both
 * helpers.
 */
#include "mimemessage.h"

#include <QDateTime>
#include <QUuid>
#include <QVector>

namespace {

bool isPrintableAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}

} // namespace

QString MimeMessage::withoutLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Besides CR and LF, this drops vertical tab, form feed, NEL and the Unicode line and
        // paragraph separators, so none of them can end a header line.
        if (u == '\r' || u == '\n' || u == 0x0b || u == 0x0c || u == 0x85 || u == 0x2028 || u == 0x2029)
            continue;
        out.append(c);
    }
    return out;
}

QByteArray MimeMessage::encodeWords(const QString &text)
{
    // 39 bytes are 52 base64 characters, 64 with "=?UTF-8?B?" and "?=": a word
    // fits a 78-character line even after "Subject: ".
    constexpr int maxBytesPerWord = 39;
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    const QVector<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        // Each code point is encoded on its own, so all of its 1 to 4 UTF-8 bytes land in one
        // chunk. For example, with 38 bytes held, a 2-byte character flushes the chunk first and
        // then starts the next word.
        const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
        if (chunk.size() + bytes.size() > maxBytesPerWord)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray MimeMessage::toByteArray() const
{
    QByteArray out;
    out += "From: " + m_sender.toHeaderValue() + "\r\n";
    if (!m_recipients.isEmpty()) {
        QByteArray to;
        for (const EmailAddress &r : m_recipients)
            to += (to.isEmpty() ? "" : ",\r\n ") + r.toHeaderValue();
        out += "To: " + to + "\r\n";
    }
    const QString subject = withoutLineBreaks(m_subject);
    // Plain ASCII that fits one line stays readable; anything else is encoded.
    if (isPrintableAscii(subject) && subject.size() <= 68)
        out += "Subject: " + subject.toLatin1() + "\r\n";
    else
        out += "Subject: " + encodeWords(subject) + "\r\n";
    out += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";

    // The sender's domain names the message id; anything odd falls back to localhost.
    QByteArray domain;
    // Keeps only the ASCII letters, digits, dots and hyphens after the first '@'; for example,
    // "a@ex ample.org" gives "example.org".
    for (QChar c : m_sender.address().section(QLatin1Char('@'), 1)) {
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            domain += char(c.unicode());
    }
    if (domain.isEmpty())
        domain = "localhost";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    // The "=_" prefix cannot occur inside a base64 line, and the fixed part headers do not hold
    // it, so the boundary never matches part content.
    const QByteArray boundary = "=_part_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n";
    out += "\r\n";
    for (const MimeHtml &part : m_parts)
        out += "--" + boundary + "\r\n" + part.toByteArray();
    out += "--" + boundary + "--\r\n";
    return out;
}
