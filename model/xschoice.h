#pragma once

#include <QList>
#include <QString>

class XsElement;

// Schema record: xs:choice.
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsChoice
{
public:
    QString minOccurs;
    QString maxOccurs;
    QList<XsElement *> elements;
};
