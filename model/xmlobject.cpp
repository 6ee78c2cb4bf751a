/*
 * Implements the element tree node: a deep copy and recursive deletion of owned children,
 * attribute lookup, searches by tag and attributes, and a display label built from a per-tag
 * table. label() parses that table once into LabelSpec entries. Each entry yields the raw text,
 * one attribute, or a format filled with attribute values through fillPlaceholders. All find
 * methods share two predicate walkers: one over direct children only, one over the whole subtree.
 * escapeXml escapes four characters for output.
 */
#include "xmlobject.h"

#include <QObject>


namespace {

// One of three modes: isText wins, otherwise an empty format means the single attribute in
// attributeName.
struct LabelSpec
{
    bool isText = false;         // label is the raw element text
    QString attributeName;       // single-attribute label (when format is empty)
    QString format;              // "%1 - %2" style
    QStringList attributeNames;  // values for %1, %2, ...
};

const QHash<QString, LabelSpec> &labelTable()
{
    // A function-local static, so the rows are parsed once, on the first label() call.
    static const QHash<QString, LabelSpec> table = [] {
        static const char *const rows[][2] = {
            {"P", "type"},
            {"SubNetwork", "name"},
            {"IED", "%1 - %2:name,desc"},
            {"AccessPoint", "AccessPoint - %1:name"},
            {"LDevice", "%1 - %2:inst,desc"},
            {"FCDA", "%1$%2%3$%4$%5:ldInst,prefix,lnClass,doName,daName"},
            {"LNodeType", "%1 - %2:id,desc"},
            {"DOType", "%1 - %2:id,desc"},
            {"DO", "%1 - %2:name,type"},
            {"SDO", "%1 - %2:name,type"},
            {"DAType", "id"},
            {"DA", "%1(%2) - %3:name,fc,bType"},
            {"BDA", "%1 - %2:name,bType"},
            {"EnumType", "id"},
            {"EnumVal", "text"},
            {"LN0", "lnClass"},
            {"LN", "%1 - %2:lnClass,desc"},
            {"DOI", "%1 - %2:name,desc"},
            {"DAI", "name"},
            {"SDI", "name"},
            {"DataSet", "DataSet - %1:desc"},
            {"ReportControl", "ReportControl - %1:desc"},
        };
        QHash<QString, LabelSpec> t;
        for (const auto &row : rows) {
            const QString spec = QString::fromLatin1(row[1]);
            LabelSpec s;
            // The "text" check comes first: "text" has no colon, so it would otherwise become an
            // attribute name. A spec that does not split into exactly two parts is a plain
            // attribute name, such as "type". "%1 - %2:name,desc" gives format "%1 - %2" and names
            // [name, desc].
            const QStringList parts = spec.split(QLatin1Char(':'), Qt::SkipEmptyParts);
            if (spec == QLatin1String("text")) {
                s.isText = true;
            } else if (parts.size() != 2) {
                s.attributeName = spec;
            } else {
                s.format = parts.at(0);
                s.attributeNames = parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            }
            t.insert(QString::fromLatin1(row[0]), s);
        }
        return t;
    }();
    return table;
}

// Replaces %1..%n in one pass, so a substituted value holding "%2" stays as it is.
QString fillPlaceholders(const QString &format, const QStringList &values)
{
    QString out;
    out.reserve(format.size() + 32);
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        // A placeholder takes at most three digits. Example with two values: "%12" first reads 1
        // (in range), then 12 (out of range), so it emits value 1 followed by a literal "2". "%0",
        // or a number with no value, leaves the '%' and the digits as they are.
        if (c == QLatin1Char('%') && i + 1 < n && format.at(i + 1).isDigit()) {
            // Longest run of digits that names an existing value.
            int j = i + 1;
            int number = 0;
            int bestEnd = -1;
            int bestNumber = 0;
            while (j < n && format.at(j).isDigit() && j - i <= 3) {
                number = number * 10 + format.at(j).digitValue();
                ++j;
                if (number >= 1 && number <= values.size()) {
                    bestEnd = j;
                    bestNumber = number;
                }
            }
            if (bestEnd > 0) {
                out += values.at(bestNumber - 1);
                i = bestEnd - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Depth-first pre-order with the first match returned. The start node is never tested, and the
// recursion depth equals the subtree depth.
template<typename Pred>
XmlObject *findDescendantIf(const XmlObject *node, const Pred &pred)
{
    for (XmlObject *child : node->children) {
        if (pred(child))
            return child;
        if (XmlObject *found = findDescendantIf(child, pred))
            return found;
    }
    return nullptr;
}

template<typename Pred>
XmlObject *findChildIf(const XmlObject *node, const Pred &pred)
{
    for (XmlObject *child : node->children) {
        if (pred(child))
            return child;
    }
    return nullptr;
}

} // namespace

// The copy keeps a null parent, and its index, typeLink, treeItem and line take their defaults.
// Only the children are re-parented to this copy.
XmlObject::XmlObject(const XmlObject &other)
    : name(other.name)
    , text(other.text)
    , attributes(other.attributes)
{
    children.reserve(other.children.size());
    for (const XmlObject *child : other.children) {
        auto *copy = new XmlObject(*child);
        copy->parent = this;
        children.append(copy);
    }
}

// Deletes the subtree recursively. A parent still listing this node keeps a dangling pointer, so
// remove it from parent->children first.
XmlObject::~XmlObject()
{
    qDeleteAll(children);
}

QString XmlObject::attribute(const QString &key) const
{
    const auto it = attributes.constFind(key);
    // constFind rather than operator[], so a missing key returns a null string and adds no entry.
    return it == attributes.constEnd() ? QString() : it.value();
}

XmlObject *XmlObject::findChild(const QString &tag) const
{
    return findChildIf(this, [&](const XmlObject *n) { return n->name == tag; });
}

XmlObject *XmlObject::findChildByAttribute(const QString &tag, const QString &key,
                                           const QString &value) const
{
    return findChildIf(this, [&](const XmlObject *n) {
        return n->name == tag && n->attribute(key) == value;
    });
}

XmlObject *XmlObject::findDescendant(const QString &tag) const
{
    return findDescendantIf(this, [&](const XmlObject *n) { return n->name == tag; });
}

XmlObject *XmlObject::findDescendantByAttribute(const QString &tag, const QString &key,
                                                const QString &value) const
{
    return findDescendantIf(this, [&](const XmlObject *n) {
        return n->name == tag && n->attribute(key) == value;
    });
}

XmlObject *XmlObject::findDescendantByAttributes(const QString &tag, const QStringList &keys,
                                                 const QStringList &values) const
{
    // Keys and values pair up by index, and mismatched lists match nothing. Empty lists match the
    // first descendant with the tag.
    if (keys.size() != values.size())
        return nullptr;
    return findDescendantIf(this, [&](const XmlObject *n) {
        if (n->name != tag)
            return false;
        for (int i = 0; i < keys.size(); ++i) {
            if (n->attribute(keys.at(i)) != values.at(i))
                return false;
        }
        return true;
    });
}

// Example: prefix "", lnClass "XCBR" and inst "1" match lnName "XCBR1". A missing attribute counts
// as empty.
XmlObject *XmlObject::findDescendantByLnName(const QString &tag, const QString &lnName) const
{
    return findDescendantIf(this, [&](const XmlObject *n) {
        return n->name == tag
               && n->attribute(QStringLiteral("prefix")) + n->attribute(QStringLiteral("lnClass"))
                              + n->attribute(QStringLiteral("inst"))
                          == lnName;
    });
}

QString XmlObject::label() const
{
    const auto &table = labelTable();
    const auto it = table.constFind(name);
    // A tag without a table row is labelled by its tag name.
    if (it == table.constEnd())
        return name;
    const LabelSpec &spec = it.value();
    if (spec.isText)
        return text;
    // An attribute that is present but empty yields an empty label. Only a missing attribute falls
    // back to the tag name.
    if (spec.format.isEmpty())
        return attributes.contains(spec.attributeName) ? attributes.value(spec.attributeName) : name;

    QStringList values;
    values.reserve(spec.attributeNames.size());
    // Missing or empty values show as a translated "Undefined". For example, IED name="P1" without
    // desc gives "P1 - Undefined".
    for (const QString &key : spec.attributeNames) {
        const QString v = attribute(key);
        values.append(v.isEmpty() ? QObject::tr("Undefined") : v);
    }
    return fillPlaceholders(spec.format, values);
}

QString escapeXml(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}
