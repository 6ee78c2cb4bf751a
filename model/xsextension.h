#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class XsAttrib;
class XsChoice;
class XsElement;
class XsSequence;

// Schema record: xs:extension inside simple or complex content.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsExtension
{
public:
    QString base;
    QList<XsAttrib *> attributes;
    QStringList attributeGroups; // "ref" of each xs:attributeGroup: names, not records
    XsSequence *sequence = nullptr;
    QList<XsElement *> elements; // xs:element standing directly in the extension
    XsChoice *choice = nullptr;
};
