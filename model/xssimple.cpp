/*
 * Resolves values a simple type gets from other types named in the owning schema: enumerations
 * through union members, patterns through restriction bases. Each walk tracks the types on the
 * current path and stops where a cycle closes. The raw pattern that is found is rewritten once, at
 * the top.
 */
#include "xssimple.h"

#include "xmlschema.h"
#include "xsrestriction.h"

#include <QDebug>

QStringList XsSimple::allEnumerations() const
{
    QStringList out;
    QSet<const XsSimple *> path;
    collectEnumerations(out, path);
    return out;
}

void XsSimple::collectEnumerations(QStringList &out, QSet<const XsSimple *> &path) const
{
    if (path.contains(this)) {
        qDebug().noquote() << "Union member cycle at simple type" << name << "cut";
        return;
    }
    path.insert(this);
    if (restriction)
        out += restriction->enumerations;
    if (schema) {
        for (const QString &member : memberTypes) {
            if (const XsSimple *type = schema->simpleTypes.value(member))
                type->collectEnumerations(out, path);
        }
    }
    path.remove(this);
}

QString XsSimple::pattern() const
{
    QSet<const XsSimple *> path;
    return rewritePattern(patternOnPath(path));
}

QString XsSimple::patternOnPath(QSet<const XsSimple *> &path) const
{
    if (!restriction)
        return QString();
    if (!restriction->pattern.isEmpty())
        return restriction->pattern;
    // Checked only after the own pattern, so a type with its own pattern returns it even when it
    // is on a cycle.
    if (path.contains(this)) {
        qDebug().noquote() << "Base type cycle at simple type" << name << "cut";
        return QString();
    }
    const XsSimple *base = schema ? schema->simpleTypes.value(restriction->base) : nullptr;
    if (!base)
        return QString();
    path.insert(this);
    // This type is removed from the path after its base returns, so the path only ever holds the
    // current chain.
    const QString result = base->patternOnPath(path);
    path.remove(this);
    return result;
}

QString XsSimple::rewritePattern(const QString &xsdPattern)
{
    QString result = xsdPattern;
    // Example: "[\p{L}0-9]" becomes "[A-Za-z0-9]", and "\p{Lu}" becomes "[A-Z]".
    result.replace(QLatin1String("\\p{Lu}"), QLatin1String("[A-Z]"));
    result.replace(QLatin1String("\\p{L}"), QLatin1String("A-Za-z"));
    result.replace(QLatin1String("\\p{Ll}"), QLatin1String("[a-z]"));
    return result;
}
