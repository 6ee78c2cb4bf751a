#include "xsattribgroup.h"

#include "xmlschema.h"

#include <QDebug>

QList<XsAttrib *> XsAttribGroup::allAttributes() const
{
    QList<XsAttrib *> out;
    QSet<QString> path;
    collectAttributes(out, path);
    return out;
}

// A reference and its definition share the name, so the path is kept by name.
void XsAttribGroup::collectAttributes(QList<XsAttrib *> &out, QSet<QString> &path) const
{
    const XsAttribGroup *group = schema ? schema->attributeGroups.value(name) : nullptr;
    if (!group)
        return;
    if (path.contains(name)) {
        qDebug().noquote() << "Attribute group cycle at" << name << "cut";
        return;
    }
    path.insert(name);
    out += group->attributes;
    for (const XsAttribGroup *nested : group->groups)
        nested->collectAttributes(out, path);
    path.remove(name);
}
