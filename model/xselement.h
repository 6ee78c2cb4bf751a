#pragma once

#include <QList>
#include <QString>

class XsComplex;
class XsKey;
class XsKeyRef;
class XsSimple;
class XsUnique;

// Schema record: an element declaration (name set) or reference (name empty, ref set).
// Text fields hold the attribute as read, empty when absent. Pointers are not
// owned: every record belongs to the XmlSchema that read it.
class XsElement
{
public:
    QString name;
    QString type;
    QString ref;
    QString minOccurs; // empty when absent
    QString maxOccurs; // empty when absent; "unbounded" or a number as written
    XsComplex *complexType = nullptr; // nested type, also filed in XmlSchema::complexTypes
    XsUnique *unique = nullptr; // the last nested xs:unique; all are filed in XmlSchema::uniques
    QList<XsKey *> keys;
    QList<XsKeyRef *> keyrefs;
    XsSimple *simpleType = nullptr;
};
