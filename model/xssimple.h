#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class XmlSchema;
class XsRestriction;

// Schema record: a simple type (xs:simpleType), named or anonymous.
// Pointers are not owned: every record belongs to the XmlSchema that read it.
class XsSimple
{
public:
    // Restriction values, then those of each union member found in the model
    // (recursively, duplicates kept). A member cycle is cut where it closes.
    QStringList allEnumerations() const;
    // The restriction's pattern, else the base type's, rewritten for QRegExp;
    // empty for a union or when nothing declares one.
    QString pattern() const;

    // "\p{Lu}" -> "[A-Z]", "\p{L}" -> "A-Za-z" (it only occurs inside brackets),
    // "\p{Ll}" -> "[a-z]", in that order.
    static QString rewritePattern(const QString &xsdPattern);

    QString name; // empty for an anonymous type
    XsRestriction *restriction = nullptr;
    QStringList memberTypes; // of a nested xs:union, no empty names
    const XmlSchema *schema = nullptr; // model whose maps resolve member and base names

private:
    void collectEnumerations(QStringList &out, QSet<const XsSimple *> &path) const;
    QString patternOnPath(QSet<const XsSimple *> &path) const;
};
