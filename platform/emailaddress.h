#pragma once

#include <QString>

// A mail address with an optional display name.
class EmailAddress
{
public:
    EmailAddress() = default;
    explicit EmailAddress(const QString &address, const QString &name = QString())
        : m_address(address), m_name(name) {}

    QString address() const { return m_address; }
    QString name() const { return m_name; }
    void setAddress(const QString &address) { m_address = address; }
    void setName(const QString &name) { m_name = name; }

    // Header form: the address in angle brackets after the display name, which is
    // quoted or RFC 2047 encoded as needed. Line breaks never reach the output.
    QByteArray toHeaderValue() const;

private:
    QString m_address;
    QString m_name;
};
