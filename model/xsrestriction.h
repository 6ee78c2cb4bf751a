#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class XsAttrib;

// Schema record: xs:restriction inside a simple type or inside simple or complex content.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsRestriction
{
public:
    QString base;
    QString pattern; // the last xs:pattern, as written (see XsSimple::pattern for the rewrite)
    QString minInclusive;
    QStringList enumerations; // document order
    QString minLength;
    QString maxLength;
    QList<XsAttrib *> attributes;
};
