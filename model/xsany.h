#pragma once

#include <QString>

// Schema record: xs:any inside a sequence.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsAny
{
public:
    QString nameSpace; // the "namespace" attribute
    QString processContents;
    QString minOccurs;
    QString maxOccurs;
};
