/*
 * Turns document nodes into tree items, recursively: buildItem makes a detached item for one node
 * and passes its children to addTreeChildren, which builds them all and attaches them with a
 * single addChildren call. rebuildTreeChildren drops the existing child items through
 * deleteChildItems and then builds them again from the node's current children. A node's treeItem
 * link is set when its item is built. It is cleared only while it still points at the item being
 * removed.
 */
#include "xmltreebuilder.h"

#include "xmlobject.h"
#include "xmltreeitem.h"

XmlTreeItem *XmlTreeBuilder::buildItem(XmlObject *element, Rules rules)
{
    // The null parent item selects the item-parent constructor, so the item starts detached and is
    // not expanded.
    auto *item = new XmlTreeItem(static_cast<QTreeWidgetItem *>(nullptr), element);
    element->treeItem = item;
    // Under SclTree an IED item stops here without child items, whatever the IED holds.
    if (rules == SclTree && element->name == QLatin1String("IED")) {
        // The main window builds an IED's contents when it is first opened; the
        // indicator lets the user expand it before that.
        if (!element->children.isEmpty())
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return item;
    }
    addTreeChildren(element->children, item, rules);
    return item;
}

void XmlTreeBuilder::addTreeChildren(const QList<XmlObject *> &children, QTreeWidgetItem *parentItem,
                                     Rules rules)
{
    if (!parentItem)
        return;
    QList<QTreeWidgetItem *> items;
    items.reserve(children.size());
    for (XmlObject *child : children) {
        if (rules == SclTree && child->name == QLatin1String("DataTypeTemplates"))
            continue; // shown in the template tree only
        items.append(buildItem(child, rules));
    }
    if (!items.isEmpty())
        parentItem->addChildren(items);
}

void XmlTreeBuilder::rebuildTreeChildren(XmlObject *parent, Rules rules)
{
    if (!parent || !parent->treeItem)
        return;
    QTreeWidgetItem *parentItem = parent->treeItem;
    // The links are cleared before the old items are deleted, so no node is left pointing at a
    // deleted item.
    deleteChildItems(parentItem);
    addTreeChildren(parent->children, parentItem, rules);
}

void XmlTreeBuilder::deleteChildItems(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    for (QTreeWidgetItem *child : children) {
        clearItemLinks(child);
        delete child;
    }
}

void XmlTreeBuilder::clearItemLinks(QTreeWidgetItem *item)
{
    if (auto *bound = dynamic_cast<XmlTreeItem *>(item)) {
        // A node already bound to a newer item keeps that link; only a link to this very item is
        // reset.
        if (bound->object && bound->object->treeItem == bound)
            bound->object->treeItem = nullptr;
    }
    for (int i = 0; i < item->childCount(); ++i)
        clearItemLinks(item->child(i));
}
