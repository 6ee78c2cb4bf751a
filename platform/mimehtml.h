#pragma once

#include <QByteArray>
#include <QString>

// One text/html body part, sent as UTF-8 in base64.
class MimeHtml
{
public:
    explicit MimeHtml(const QString &html = QString()) : m_html(html) {}

    QString html() const { return m_html; }
    void setHtml(const QString &html) { m_html = html; }

    // Part headers, a blank line and the encoded body; CRLF line ends.
    QByteArray toByteArray() const;

private:
    QString m_html;
};
