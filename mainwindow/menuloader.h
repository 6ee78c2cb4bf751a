#pragma once

#include "menuentry.h"
#include "propertyrecord.h"

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSignalMapper;
class QTreeWidgetItem;
class Varnel;
class XmlObject;
class XmlTreeItem;

// The process-wide context menu of the document trees and its structural edits
// (copy, cut, paste, delete, move, insert). Every edit works on currentItem and
// logs a translated change line beginning "Modify record: ".
class MenuLoader : public QObject
{
    Q_OBJECT
public:
    // The one instance, created on first call with the given parent (the main
    // window); later calls ignore the argument. Made anew if its parent destroyed it.
    static MenuLoader *instance(QObject *parent = nullptr);
    ~MenuLoader() override;

    // New parentless menu for the item, deleted when closed; the caller pops it up.
    QMenu *createMenu(const QString &tag, XmlTreeItem *item);
    QList<MenuEntry> menuEntries(const QString &tag) const;
    QList<MenuEntry> addImportEntry(const QString &tag) const;
    void updateActionState(QAction *action, const QString &text);
    bool canMoveUp(XmlObject *node) const;
    bool canMoveDown(XmlObject *node) const;
    // Whether one more child with this tag may go under the item's node.
    bool canInsert(XmlTreeItem *item, const QString &tag) const;

    void onCopy();
    void onCut();
    void onPaste();
    void onDelete();
    void onUp();
    void onDown();
    void onInsertNode(const QString &tag);

    // Items for node (already attached to parent) and its whole subtree, under
    // the parent's tree item at the node's place among its siblings.
    void createTreeItems(XmlObject *parent, XmlObject *node);
    // Items for sibling nodes under parentItem; no DataTypeTemplates, no IED contents.
    void rebuildTreeItems(const QList<XmlObject *> &nodes, QTreeWidgetItem *parentItem);
    // DOI instances of a new LN or LN0 from its LNodeType.
    void instantiateDois(XmlObject *node);
    bool preparePaste(XmlTreeItem *target, XmlObject *node);
    // Appends "_New" until no child of the target with node's tag bears node's name.
    void makeUniqueName(XmlTreeItem *target, XmlObject *node);
    static bool hasProperty(const PropertyRecords &records, const QString &name);
    // One row per attribute the tag's schema type declares, required ones not optional.
    static PropertyRecords schemaProperties(const QString &tag);
    static void addValueProperty(PropertyRecords &records, const QString &name, int optional);

    void closeWindowByTitle(const QString &title);
    // Closes the editor windows of node, of its ancestors (reopening the ancestors'
    // editors) and of its direct children.
    void closeElementWindows(XmlObject *node);

    // Index in parent's children at which a new child with this tag belongs by
    // the parent type's content order; the end when the schema does not say.
    static int insertPosition(const XmlObject *parent, const QString &tag);

    const XmlObject *clipboardContent() const { return clipboard; }

    XmlTreeItem *currentItem = nullptr; // the item the last menu was built for; not owned

public slots:
    void slotMapped(const QString &text);

private:
    explicit MenuLoader(QObject *parent);
    Varnel *varnel() const;
    XmlObject *currentNode() const;
    void setClipboard(XmlObject *copy);
    // Detaches node from its parent's children; the node stays allocated (indexes
    // and editor cells may still point at it) in the NodeKeeper.
    void detach(XmlObject *node);
    void destroyItem(QTreeWidgetItem *item);
    // Moves the current node by step places among its siblings and rebuilds their
    // items; the moved node, or none when it cannot move.
    XmlObject *moveCurrent(int step);
    void attach(XmlObject *parent, XmlObject *node);
    void startImportWizard();

    QSignalMapper *signalMapper = nullptr; // child object
    XmlObject *clipboard = nullptr; // owned, parentless deep copy
    QObject *mainWindow = nullptr; // the Varnel main window, not owned
};
