/*
 * Writes one HTML body part: fixed headers, a blank line, then the UTF-8 text in base64, split
 * into lines ending in CRLF.
 */
#include "mimehtml.h"

QByteArray MimeHtml::toByteArray() const
{
    QByteArray out = "Content-Type: text/html; charset=utf-8\r\n"
                     "Content-Transfer-Encoding: base64\r\n"
                     "\r\n";
    const QByteArray encoded = m_html.toUtf8().toBase64();
    // 76 characters per line at most (RFC 2045).
    for (int i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}
