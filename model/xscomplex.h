#pragma once

#include <QList>
#include <QSet>
#include <QString>

class XmlSchema;
class XsAll;
class XsAnyAttribute;
class XsAttrib;
class XsAttribGroup;
class XsContent;
class XsElement;
class XsSequence;

// Schema record: a complex type (xs:complexType). An anonymous type of an
// element declaration is named "t" + the element's name.
// Pointers are not owned: every record belongs to the XmlSchema that read it.
class XsComplex
{
public:
    // Own attributes, content and extension attributes, extension groups, the
    // base type's (recursively), content restriction attributes, own groups.
    // Duplicates kept; a cycle of base types is cut where it closes.
    QList<XsAttrib *> allAttributes() const;
    // Own elements, sequence, extension elements/choice/sequence, the base
    // type's (recursively), then xs:all. Wildcards are not listed.
    QList<XsElement *> allElements() const;
    // Pattern of a simple-content restriction (or of its base simple type),
    // rewritten for QRegExp; empty otherwise.
    QString pattern() const;

    QString name;
    QString abstract;
    XsContent *content = nullptr;
    QList<XsAttrib *> attributes;
    XsSequence *sequence = nullptr;
    XsAnyAttribute *anyAttribute = nullptr;
    QList<XsElement *> elements; // xs:element standing directly in the type
    XsAll *all = nullptr;
    QList<XsAttribGroup *> attributeGroups; // references
    const XmlSchema *schema = nullptr; // model whose maps resolve base and group names

private:
    void collectAttributes(QList<XsAttrib *> &out, QSet<const XsComplex *> &path) const;
    void collectElements(QList<XsElement *> &out, QSet<const XsComplex *> &path) const;
};
