#pragma once

#include <QString>

// Schema record: xs:anyAttribute inside a complex type.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsAnyAttribute
{
public:
    QString nameSpace; // the "namespace" attribute
    QString processContents;
};
