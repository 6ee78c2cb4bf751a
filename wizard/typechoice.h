#pragma once

#include <QHash>
#include <QString>

class XmlObject;

// One data type of the imported ICD as it travels through the wizard: what the
// merge is to do with it and a detached deep copy of the ICD element.
class TypeChoice
{
public:
    enum Op { Insert = 1, Ignore = 2, Replace = 3, Prefix = 4 };

    TypeChoice() = default;
    ~TypeChoice(); // frees copy
    TypeChoice(const TypeChoice &) = delete;
    TypeChoice &operator=(const TypeChoice &) = delete;

    // id + "/" + lnClass for an LNodeType, else the id: the document index's key.
    QString key() const { return keyFor(id); }
    // The key of this type under typeId, such as its prefixed id.
    QString keyFor(const QString &typeId) const;

    // The open document's type index of tag (LNodeType, DOType, DAType or
    // EnumType) by key(); empty for any other tag.
    static QHash<QString, XmlObject *> documentIndex(const QString &tag);

    int op = Ignore;
    QString id; // the ICD type's id as collected; a prefix changes only copy's "id"
    QString lnClass; // LNodeType only
    XmlObject *copy = nullptr; // owned, no parent; the merge inserts copies of it
};
