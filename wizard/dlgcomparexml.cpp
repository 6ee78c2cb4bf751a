#include "dlgcomparexml.h"

#include <model/xmlobject.h>

void DlgCompareXml::xmlToText(QString &out, const XmlObject *element, int depth)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    out += indent;
    out += QLatin1Char('<');
    out += element->name;
    for (auto it = element->attributes.cbegin(); it != element->attributes.cend(); ++it) {
        // "value" mirrors the element text, which is shown between the tags.
        if (it.key() == QLatin1String("value") || it.value().isEmpty())
            continue;
        out += QLatin1Char(' ');
        out += it.key();
        out += QLatin1String("=\"");
        out += it.value();
        out += QLatin1Char('"');
    }
    if (element->children.isEmpty()) {
        if (element->text.isEmpty()) {
            out += QLatin1String("/>\n");
        } else {
            out += QLatin1Char('>');
            out += element->text;
            out += QLatin1String("</");
            out += element->name;
            out += QLatin1String(">\n");
        }
        return;
    }
    out += QLatin1String(">\n");
    for (const XmlObject *child : element->children)
        xmlToText(out, child, depth + 1);
    out += indent;
    out += QLatin1String("</");
    out += element->name;
    out += QLatin1String(">\n");
}
