#pragma once

#include <QList>

class XsAny;
class XsElement;

// Schema record: xs:sequence; its own minOccurs/maxOccurs are not read.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsSequence
{
public:
    XsAny *any = nullptr;
    QList<XsElement *> elements;
};
