#pragma once

#include <QString>
#include <QStringList>

// Schema record: xs:unique.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsUnique
{
public:
    QString name;
    QString selector; // the selector's xpath
    QStringList fields; // field xpaths with every "@" removed ("@name" -> "name")
};
