#pragma once

#include <QString>
#include <QStringList>

// Schema record: xs:key; kept in its element declaration only, consulted by nothing.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsKey
{
public:
    QString name;
    QString selector;
    QStringList fields; // xpaths as written, "@" kept
};
