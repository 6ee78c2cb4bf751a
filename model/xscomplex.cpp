/*
 * Flattens what a complex type inherits. allAttributes and allElements walk the type's own parts
 * and its content and extension, then recurse into the base type, which is looked up by name in
 * the owning schema's complexTypes. A set of the types on the current path stops the recursion
 * where a base chain closes on itself. pattern derives a pattern from a simple-content
 * restriction. When schema is null, extension groups and base types are not resolved and add
 * nothing.
 */
#include "xscomplex.h"

#include "xmlschema.h"
#include "xsall.h"
#include "xsattribgroup.h"
#include "xschoice.h"
#include "xscontent.h"
#include "xsextension.h"
#include "xsrestriction.h"
#include "xssequence.h"
#include "xssimple.h"

#include <QDebug>

QList<XsAttrib *> XsComplex::allAttributes() const
{
    QList<XsAttrib *> out;
    QSet<const XsComplex *> path;
    collectAttributes(out, path);
    return out;
}

void XsComplex::collectAttributes(QList<XsAttrib *> &out, QSet<const XsComplex *> &path) const
{
    // A type met again while still on the path ends that branch: for A extending B extending A,
    // the list holds A's and B's attributes once each.
    if (path.contains(this)) {
        qDebug().noquote() << "Base type cycle at complex type" << name << "cut";
        return;
    }
    path.insert(this);
    out += attributes;
    if (content) {
        out += content->attributes;
        if (const XsExtension *extension = content->extension) {
            out += extension->attributes;
            // Extension groups and the base are plain names resolved here; the type's own
            // attributeGroups are records that resolve themselves.
            if (schema) {
                for (const QString &groupName : extension->attributeGroups) {
                    if (const XsAttribGroup *group = schema->attributeGroups.value(groupName))
                        out += group->allAttributes();
                }
                // Base attributes come after the extension's own attributes and groups but before
                // restriction attributes and the type's own groups.
                if (const XsComplex *base = schema->complexTypes.value(extension->base))
                    base->collectAttributes(out, path);
            }
        }
        if (content->restriction)
            out += content->restriction->attributes;
    }
    for (const XsAttribGroup *group : attributeGroups)
        out += group->allAttributes();
    path.remove(this);
}

QList<XsElement *> XsComplex::allElements() const
{
    QList<XsElement *> out;
    QSet<const XsComplex *> path;
    collectElements(out, path);
    return out;
}

void XsComplex::collectElements(QList<XsElement *> &out, QSet<const XsComplex *> &path) const
{
    if (path.contains(this)) {
        qDebug().noquote() << "Base type cycle at complex type" << name << "cut";
        return;
    }
    path.insert(this);
    out += elements;
    if (sequence)
        out += sequence->elements;
    if (content && content->extension) {
        const XsExtension *extension = content->extension;
        out += extension->elements;
        if (extension->choice)
            out += extension->choice->elements;
        if (extension->sequence)
            out += extension->sequence->elements;
        // A base name that is not in the map adds nothing and ends the chain.
        if (const XsComplex *base = schema ? schema->complexTypes.value(extension->base) : nullptr)
            base->collectElements(out, path);
    }
    if (all)
        out += all->elements;
    path.remove(this);
}

QString XsComplex::pattern() const
{
    if (!content || !content->restriction)
        return QString();
    const XsRestriction *restriction = content->restriction;
    // An own pattern wins. Otherwise the base simple type's pattern() is returned as is, since it
    // has already been rewritten.
    if (!restriction->pattern.isEmpty())
        return XsSimple::rewritePattern(restriction->pattern);
    // The restriction's base is looked up only among simple types, so a complex base yields an
    // empty pattern.
    if (const XsSimple *base = schema ? schema->simpleTypes.value(restriction->base) : nullptr)
        return base->pattern();
    return QString();
}
