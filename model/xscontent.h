#pragma once

#include <QList>
#include <QString>

class XsAttrib;
class XsExtension;
class XsRestriction;

// Schema record: xs:simpleContent or xs:complexContent (one record for both).
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsContent
{
public:
    QString mixed;
    XsRestriction *restriction = nullptr;
    XsExtension *extension = nullptr;
    QList<XsAttrib *> attributes;
};
