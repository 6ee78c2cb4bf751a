#pragma once

#include <QString>

class XsSimple;

// Schema record: an attribute declaration (xs:attribute); "default" and the other attributes are not read.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsAttrib
{
public:
    QString name;
    QString type;
    QString use; // "required" marks a required attribute
    XsSimple *simpleType = nullptr; // nested anonymous type
};
