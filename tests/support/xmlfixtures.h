#pragma once

#include <model/xmlobject.h>

#include <QList>
#include <QMap>
#include <QString>

namespace TestSupport {

using Attrs = QMap<QString, QString>;

// A new element, appended to parent's children when a parent is given.
inline XmlObject *node(const QString &name, const Attrs &attrs = {}, XmlObject *parent = nullptr,
                       const QString &text = QString())
{
    auto *n = new XmlObject;
    n->name = name;
    n->attributes = attrs;
    n->text = text;
    if (parent) {
        n->parent = parent;
        parent->children.append(n);
    }
    return n;
}

// Owns a loaded document for the length of a test.
struct Document
{
    QList<XmlObject *> roots;
    Document() = default;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    ~Document() { qDeleteAll(roots); }
    XmlObject *root() const { return roots.value(0); }
};

} // namespace TestSupport
