#pragma once

#include <QList>

class QTreeWidgetItem;
class XmlObject;
class XmlTreeItem;

// Builds tree items for document nodes. Items are made detached and added to
// their parent in one call, so a view lays out once per call, not once per item.
// Every node shown gets its treeItem link set; items that go away clear the links
// that point at them.
class XmlTreeBuilder
{
public:
    enum Rules {
        AllChildren, // every child, whatever its tag
        SclTree,     // the SCL tree's: DataTypeTemplates left out, IED contents built on first expansion
    };

    // Item for element and its subtree under rules, not yet in any tree.
    static XmlTreeItem *buildItem(XmlObject *element, Rules rules = AllChildren);
    // Items for children, appended to parentItem at once. A null parentItem does nothing.
    static void addTreeChildren(const QList<XmlObject *> &children, QTreeWidgetItem *parentItem,
                                Rules rules = AllChildren);
    // Replaces every item below parent's tree item by items of its current children,
    // collapsed; parent's own item stays as it is. Nothing when parent has no item.
    static void rebuildTreeChildren(XmlObject *parent, Rules rules = AllChildren);

    // Deletes the items below item, clearing the links of the nodes they showed.
    static void deleteChildItems(QTreeWidgetItem *item);
    // Clears the links that point at item or an item below it.
    static void clearItemLinks(QTreeWidgetItem *item);
};
