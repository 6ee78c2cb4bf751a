#pragma once

#include <QList>

class XsElement;

// Schema record: xs:all; its own attributes are not read.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsAll
{
public:
    QList<XsElement *> elements;
};
