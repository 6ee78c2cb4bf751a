#pragma once

#include <QList>
#include <QSet>
#include <QString>

class XmlSchema;
class XsAttrib;

// Schema record: an attribute group definition, or a reference to one (then
// name holds the referenced name). Pointers are not owned: every record
// belongs to the XmlSchema that read it.
class XsAttribGroup
{
public:
    // Attributes of the model's group named like this record, then those of its
    // nested groups; a definition and a reference to it give the same list.
    // A group that refers back to itself contributes once.
    QList<XsAttrib *> allAttributes() const;

    QString name;
    QList<XsAttrib *> attributes;
    QList<XsAttribGroup *> groups; // nested xs:attributeGroup, as a rule references
    const XmlSchema *schema = nullptr; // model whose maps resolve the name

private:
    friend class XsComplex;
    void collectAttributes(QList<XsAttrib *> &out, QSet<QString> &path) const;
};
