#include "nodekeeper.h"

#include <model/xmlobject.h>

NodeKeeper *NodeKeeper::instance()
{
    static NodeKeeper keeper;
    return &keeper;
}

NodeKeeper::~NodeKeeper()
{
    release();
}

void NodeKeeper::keep(XmlObject *node)
{
    if (node && !nodes.contains(node))
        nodes.append(node);
}

bool NodeKeeper::holds(const XmlObject *node) const
{
    return nodes.contains(const_cast<XmlObject *>(node));
}

void NodeKeeper::release()
{
    // A kept node may lie below another kept node only if it was unlinked first and
    // its parent later: then it is no longer among that parent's children.
    const QList<XmlObject *> freed = nodes;
    nodes.clear();
    qDeleteAll(freed);
}

bool NodeKeeper::isInDocument(const XmlObject *node, const QList<XmlObject *> &roots)
{
    if (!node)
        return false;
    const XmlObject *top = node;
    for (const XmlObject *up = node; up; up = up->parent) {
        top = up;
        if (up->parent && !up->parent->children.contains(const_cast<XmlObject *>(up)))
            return false; // unlinked: its parent no longer lists it
    }
    return roots.contains(const_cast<XmlObject *>(top));
}
