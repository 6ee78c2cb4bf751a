#pragma once

#include <QList>
#include <QString>

class QMdiArea;
class QTreeWidget;
class QTreeWidgetItem;
class XmlObject;
class XmlTreeItem;

// What the editors and the import wizard need of the main window. The main
// window implements it; editors/ and wizard/ hold it as a plain, not owned pointer.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // Copy of the open document's root list in file order; the main window owns the nodes.
    virtual QList<XmlObject *> documentRoots() const = 0;
    // The area that holds the editor windows, one per title.
    virtual QMdiArea *mdiArea() const = 0;
    // Removes from the MDI area and destroys, with its editor, every window titled title.
    virtual void closeWindowByTitle(const QString &title) = 0;
    // The Instance tree that the FCDA table fills.
    virtual QTreeWidget *instanceTreeWidget() const = 0;
    // The SCL tree click: shows the item's element in the attribute panel and opens
    // or activates its editor window; nothing for a null item.
    virtual void slotXmlItemClicked(QTreeWidgetItem *item) = 0;

    // Clear the SCL or template tree and build it again from the document roots.
    virtual void refreshSclTree() = 0;
    virtual void refreshTemplateTree() = 0;
    // The context menu's Insert of a tag under item's element: the property dialog
    // asks its attributes; on OK the element, its tree item and a change line are
    // added. Nothing for a null item.
    virtual void insertChildNode(XmlTreeItem *item, const QString &tag) = 0;
    // Tree items for node, already a child of parent, and its subtree, under
    // parent's tree item.
    virtual void createTreeItems(XmlObject *parent, XmlObject *node) = 0;
    // Points every instance element below elements at its definition in the
    // document's type index (LN and LN0 at their LNodeType, DO at its DOType...).
    virtual void linkInstanceTypes(const QList<XmlObject *> &elements) = 0;

protected:
    EditorHost() = default;
    EditorHost(const EditorHost &) = default;
    EditorHost &operator=(const EditorHost &) = default;
};
