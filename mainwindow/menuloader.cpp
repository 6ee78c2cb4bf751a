/*
 * Builds the tree context menu for an element and carries out its commands on the document model
 * and the tree. createMenu stores the clicked item in currentItem, lists entries from menuEntries,
 * enables each through updateActionState, and routes every action through the signal mapper to
 * slotMapped, which dispatches by translated text. Each edit keeps three things in step: the
 * XmlObject parent and children links, the tree items, and the editor windows, which
 * closeElementWindows closes by title. The clipboard holds one detached copy owned by the loader;
 * insertPosition uses collectRanks to place new children in schema order.
 */
#include "menuloader.h"

#include "dlgproperty.h"
#include "dlgxmlview.h"
#include "varnel.h"

#include <common/nodekeeper.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreebuilder.h>
#include <model/xmltreeitem.h>
#include <model/xsall.h>
#include <model/xsattrib.h>
#include <model/xschoice.h>
#include <model/xscomplex.h>
#include <model/xscontent.h>
#include <model/xselement.h>
#include <model/xsextension.h>
#include <model/xssequence.h>
#include <wizard/xmlwizard.h>

#include <QAction>
#include <QDebug>
#include <QHash>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalMapper>

namespace {

QString declarationKey(const XsElement *element)
{
    // A declaration made by reference has an empty name, so its ref serves as the tag.
    return element->name.isEmpty() ? element->ref : element->name;
}

// Ranks the child tags of a type in the order its content model puts them: an
// extension's particles follow those of its base type; the members of a choice
// or of an xs:all share one rank, as they may come in any order.
void collectRanks(const XsComplex *type, QHash<QString, int> &ranks, int &next,
                  QSet<const XsComplex *> &path)
{
    // path only grows, so a cyclic base chain stops and a type reached twice is ranked once.
    if (!type || path.contains(type))
        return;
    path.insert(type);
    // Example: with next at 0, sequence [A, B] gives A 0 and B 1; then choice [C, D] gives both C
    // and D 2, and next becomes 3.
    const auto add = [&](const QList<XsElement *> &elements, bool shared) {
        for (const XsElement *element : elements) {
            const QString key = declarationKey(element);
            // The first rank a tag gets is kept, so a tag in both base and extension keeps the
            // base's earlier rank.
            if (!key.isEmpty() && !ranks.contains(key))
                ranks.insert(key, next);
            if (!shared)
                ++next;
        }
        if (shared)
            ++next;
    };
    if (type->content && type->content->extension) {
        const XsExtension *extension = type->content->extension;
        // The base type is looked up in the type's own schema when it has one, else in the global
        // schema.
        const XmlSchema *schema = type->schema ? type->schema : XmlSchema::instance();
        // The base is ranked first, so the base's children come before the extension's.
        collectRanks(schema->complexType(extension->base), ranks, next, path);
        add(extension->elements, false);
        if (extension->choice)
            add(extension->choice->elements, true);
        if (extension->sequence)
            add(extension->sequence->elements, false);
    }
    add(type->elements, false);
    if (type->sequence)
        add(type->sequence->elements, false);
    if (type->all)
        add(type->all->elements, true);
}

QString windowTitleOf(const XmlObject *node)
{
    // Only four tags have editor windows: History and Communication are titled by tag alone, and
    // SubNetwork and IED by tag and name, such as "IED - P1". Every other tag gets an empty title.
    if (node->name == QLatin1String("History") || node->name == QLatin1String("Communication"))
        return node->name;
    if (node->name == QLatin1String("SubNetwork") || node->name == QLatin1String("IED"))
        return QStringLiteral("%1 - %2").arg(node->name, node->attribute(QStringLiteral("name")));
    return QString();
}

bool isInside(const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor)
{
    // The walk starts at item itself, so an item counts as inside its own subtree.
    for (; item; item = item->parent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// An IED item without child items has not had its subtree built yet; adding one
// item now would make the main window take the subtree for built.
bool isUnbuiltIed(const XmlObject *parent, const QTreeWidgetItem *parentItem, const XmlObject *node)
{
    // This is true only for an IED with no child items that has at least one model child besides
    // node. An IED whose only child is the new node gets its item now.
    if (parent->name != QLatin1String("IED") || parentItem->childCount() > 0)
        return false;
    for (const XmlObject *child : parent->children) {
        if (child != node)
            return true;
    }
    return false;
}

// New item for node under parentItem, placed before the item of the node's next
// sibling so that the tree keeps the document order.
XmlTreeItem *addItem(XmlObject *node, QTreeWidgetItem *parentItem)
{
    // The constructor appends the item at the end; the loop below moves it to match the document
    // order.
    auto *item = new XmlTreeItem(parentItem, node);
    node->treeItem = item;
    if (const XmlObject *parent = node->parent) {
        const int position = parent->children.indexOf(node);
        // A node missing from its parent's list has position -1 and skips the loop. Example:
        // children [A, new, C], with C's item at index 1 under parentItem, puts the new item at
        // index 1, before C.
        for (int i = position + 1; position >= 0 && i < parent->children.size(); ++i) {
            QTreeWidgetItem *next = parent->children.at(i)->treeItem;
            if (next && next->parent() == parentItem) {
                parentItem->removeChild(item);
                parentItem->insertChild(parentItem->indexOfChild(next), item);
                break;
            }
        }
    }
    return item;
}

// Depth-first, so each descendant's item is created under its parent's item in document order.
void addSubtreeItems(XmlObject *node, QTreeWidgetItem *parentItem)
{
    XmlTreeItem *item = addItem(node, parentItem);
    for (XmlObject *child : qAsConst(node->children))
        addSubtreeItems(child, item);
}

} // namespace

MenuLoader *MenuLoader::instance(QObject *parent)
{
    // QPointer turns null once the loader is deleted, so the next call creates a new one; parent
    // is used only when a loader is created.
    static QPointer<MenuLoader> s_instance;
    if (!s_instance) {
        s_instance = new MenuLoader(parent);
        Q_CHECK_PTR(s_instance.data());
    }
    return s_instance;
}

MenuLoader::MenuLoader(QObject *parent)
    : QObject(parent), signalMapper(new QSignalMapper(this)), mainWindow(parent)
{
    connect(signalMapper, &QSignalMapper::mappedString, this, &MenuLoader::slotMapped);
}

MenuLoader::~MenuLoader()
{
    // The clipboard copy is detached from any document, so the loader deletes it.
    delete clipboard;
}

Varnel *MenuLoader::varnel() const
{
    return qobject_cast<Varnel *>(mainWindow);
}

XmlObject *MenuLoader::currentNode() const
{
    return currentItem ? currentItem->object : nullptr;
}

void MenuLoader::setClipboard(XmlObject *copy)
{
    // The previous copy is deleted first. copy must be a fresh object outside the tree, and its
    // parent is cleared so it stays unattached.
    delete clipboard;
    clipboard = copy;
    if (clipboard)
        clipboard->parent = nullptr;
}

QList<MenuEntry> MenuLoader::menuEntries(const QString &tag) const
{
    QList<MenuEntry> entries;
    // The SCL root offers only Paste, Insert and Import entries, so it is never copied, cut,
    // deleted or moved from this menu.
    if (tag == QLatin1String("SCL")) {
        entries << MenuEntry(tr("Paste"), QStringLiteral(":/Varnel/paste"));
    } else {
        entries << MenuEntry(tr("View"), QStringLiteral(":/Varnel/xml")) << MenuEntry()
                << MenuEntry(tr("Copy"), QStringLiteral(":/Varnel/copy"))
                << MenuEntry(tr("Cut"), QStringLiteral(":/Varnel/cut"))
                << MenuEntry(tr("Paste"), QStringLiteral(":/Varnel/paste"))
                << MenuEntry(tr("Delete"), QStringLiteral(":/Varnel/delete"));
        // These four top-level sections get no Up or Down entries.
        static const QStringList fixedPlace = {QStringLiteral("Header"), QStringLiteral("Substation"),
                                               QStringLiteral("Communication"),
                                               QStringLiteral("DataTypeTemplates")};
        if (!fixedPlace.contains(tag)) {
            entries << MenuEntry() << MenuEntry(tr("Up"), QStringLiteral(":/Varnel/up"))
                    << MenuEntry(tr("Down"), QStringLiteral(":/Varnel/down"));
        }
    }
    entries << MenuEntry();
    // One Insert entry is added per child declaration of the tag's schema type; a tag without a
    // type adds none.
    if (const XsComplex *type = XmlSchema::instance()->elementType(tag)) {
        const QList<XsElement *> elements = type->allElements();
        for (const XsElement *element : elements) {
            const QString key = declarationKey(element);
            if (!key.isEmpty())
                entries << MenuEntry(tr("Insert %1").arg(key), QStringLiteral(":/Varnel/insert"));
        }
    }
    // Only SCL gets the import entry, after a separator.
    entries << addImportEntry(tag);
    return entries;
}

QList<MenuEntry> MenuLoader::addImportEntry(const QString &tag) const
{
    QList<MenuEntry> entries;
    if (tag == QLatin1String("SCL"))
        entries << MenuEntry() << MenuEntry(tr("Import ICD file"), QStringLiteral(":/Varnel/import"));
    return entries;
}

QMenu *MenuLoader::createMenu(const QString &tag, XmlTreeItem *item)
{
    currentItem = item;
    auto *menu = new QMenu;
    // The menu deletes itself when closed; the caller only shows it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString insertWord = tr("Insert");
    const QList<MenuEntry> entries = menuEntries(tag);
    for (const MenuEntry &entry : entries) {
        if (entry.text().isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QIcon(entry.icon()), entry.text());
        updateActionState(action, entry.text());
        connect(action, &QAction::triggered, signalMapper, qOverload<>(&QSignalMapper::map));
        // Fixed entries map to their own text, insert entries to " " + child tag.
        signalMapper->setMapping(action, QString(entry.text()).remove(insertWord));
    }
    return menu;
}

void MenuLoader::updateActionState(QAction *action, const QString &text)
{
    XmlObject *node = currentNode();
    bool enabled = true;
    // The root item has no parent item, so Copy, Cut and Delete are disabled on it.
    if (text == tr("Copy") || text == tr("Cut") || text == tr("Delete"))
        enabled = currentItem && currentItem->parent() && node;
    else if (text == tr("Up"))
        enabled = canMoveUp(node);
    else if (text == tr("Down"))
        enabled = canMoveDown(node);
    else if (text == tr("Paste"))
        enabled = clipboard != nullptr;
    else if (text.startsWith(tr("Insert")))
        enabled = canInsert(currentItem, QString(text).remove(tr("Insert ")));
    action->setEnabled(enabled);
}

namespace {

// The siblings a node moves among: the other IEDs for an IED, all children otherwise.
QList<XmlObject *> movePeers(const XmlObject *node)
{
    // A null node or a root has no peers, so both move checks return false.
    if (!node || !node->parent)
        return {};
    if (node->name != QLatin1String("IED"))
        return node->parent->children;
    QList<XmlObject *> peers;
    for (XmlObject *child : node->parent->children) {
        if (child->name == node->name)
            peers.append(child);
    }
    return peers;
}

} // namespace

bool MenuLoader::canMoveUp(XmlObject *node) const
{
    const QList<XmlObject *> peers = movePeers(node);
    // Rank among peers: the first IED cannot move up even when another kind of child precedes it.
    return peers.size() >= 2 && peers.indexOf(node) > 0;
}

bool MenuLoader::canMoveDown(XmlObject *node) const
{
    const QList<XmlObject *> peers = movePeers(node);
    const int index = peers.indexOf(node);
    return peers.size() >= 2 && index >= 0 && index < peers.size() - 1;
}

bool MenuLoader::canInsert(XmlTreeItem *item, const QString &tag) const
{
    if (!item || !item->object)
        return false;
    const XsComplex *type = XmlSchema::instance()->elementType(item->object->name);
    // A parent tag without a schema type puts no limit on inserts.
    if (!type)
        return true;
    bool limited = false;
    const QList<XsElement *> elements = type->allElements();
    for (const XsElement *element : elements) {
        // Only the declaration's own maxOccurs counts; absent means one.
        if (declarationKey(element) == tag && element->maxOccurs.isEmpty())
            limited = true;
    }
    // A declaration without maxOccurs blocks the insert once a child of that tag exists; other
    // declarations leave it open.
    return !limited || !item->object->findChild(tag);
}

void MenuLoader::slotMapped(const QString &text)
{
    // The menu texts and these texts both come from tr, so the match holds in either language; any
    // other text is taken as an Insert tag.
    if (text == tr("View")) {
        if (XmlObject *node = currentNode()) {
            DlgXmlView view(node);
            view.exec();
        }
    } else if (text == tr("Copy")) {
        onCopy();
    } else if (text == tr("Cut")) {
        onCut();
    } else if (text == tr("Paste")) {
        onPaste();
    } else if (text == tr("Delete")) {
        onDelete();
    } else if (text == tr("Up")) {
        onUp();
    } else if (text == tr("Down")) {
        onDown();
    } else if (text == tr("Import ICD file")) {
        startImportWizard();
    } else {
        onInsertNode(text.trimmed());
    }
}

void MenuLoader::startImportWizard()
{
    auto *window = qobject_cast<Varnel *>(mainWindow);
    if (!window || window->documentRoots().isEmpty())
        return;
    // Everything the wizard changes it has changed when exec returns.
    XmlWizard wizard;
    wizard.mainWindow = window;
    wizard.exec();
}

void MenuLoader::onCopy()
{
    XmlObject *node = currentNode();
    if (!node)
        return;
    // The clipboard gets its own object built from the node, and the node stays in the document.
    setClipboard(new XmlObject(*node));
    qDebug().noquote() << tr("Copy %1 successfully.").arg(node->name);
}

void MenuLoader::detach(XmlObject *node)
{
    // The node is taken out of its parent's list and handed to NodeKeeper, not deleted here.
    node->parent->children.removeOne(node);
    NodeKeeper::instance()->keep(node);
}

void MenuLoader::destroyItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // currentItem is cleared when it lies in the removed subtree, so it never points into deleted
    // items.
    XmlTreeBuilder::clearItemLinks(item);
    if (isInside(currentItem, item))
        currentItem = nullptr;
    delete item;
}

void MenuLoader::onCut()
{
    XmlObject *node = currentNode();
    if (!node || !node->parent)
        return; // a root stays where it is
    // The copy goes to the clipboard. The original is detached, and its windows are closed before
    // its parent link is cleared.
    setClipboard(new XmlObject(*node));
    detach(node);
    // The node still knows its parent: its ancestors' windows are closed and reopened too.
    closeElementWindows(node);
    node->parent = nullptr;
    qDebug().noquote() << tr("Modify record: Cut %1 successfully.").arg(node->name);
    destroyItem(currentItem);
    currentItem = nullptr;
}

void MenuLoader::onDelete()
{
    XmlObject *node = currentNode();
    if (!node)
        return;
    QMessageBox question(QMessageBox::Question, tr("Message"),
                         tr("Do you really want to delete [%1] ?").arg(node->label()),
                         QMessageBox::Ok | QMessageBox::Cancel);
    question.button(QMessageBox::Ok)->setText(tr("Ok"));
    question.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    question.setDefaultButton(QMessageBox::Ok);
    if (question.exec() != QMessageBox::Ok)
        return;
    // After confirmation the clipboard is emptied, even when the node is a root and stays.
    setClipboard(nullptr);
    if (!node->parent)
        return; // a root stays where it is
    detach(node);
    qDebug().noquote() << tr("Modify record: Delete %1 successfully.").arg(node->name);
    closeElementWindows(node);
    node->parent = nullptr;
    destroyItem(currentItem);
    currentItem = nullptr;
}

void MenuLoader::onUp()
{
    if (XmlObject *node = moveCurrent(-1))
        qDebug().noquote() << tr("Modify record: %1 move up.").arg(node->name);
}

void MenuLoader::onDown()
{
    if (XmlObject *node = moveCurrent(1))
        qDebug().noquote() << tr("Modify record: %1 move down.").arg(node->name);
}

XmlObject *MenuLoader::moveCurrent(int step)
{
    XmlObject *node = currentNode();
    if (!node || !node->parent)
        return nullptr;
    XmlObject *parent = node->parent;
    const int index = parent->children.indexOf(node);
    // A move past either end changes nothing and returns null, so no log line is written.
    if (index < 0 || index + step < 0 || index + step >= parent->children.size())
        return nullptr;
    parent->children.move(index, index + step);
    closeElementWindows(node);
    // The parent's tree item is taken from the current item when it has one, else from the parent
    // object.
    QTreeWidgetItem *parentItem = currentItem && currentItem->parent() ? currentItem->parent()
                                                                         : parent->treeItem;
    if (parentItem) {
        // Every child item is rebuilt from the reordered list, so item pointers below parentItem
        // change and currentItem is cleared.
        XmlTreeBuilder::deleteChildItems(parentItem);
        rebuildTreeItems(parent->children, parentItem);
    }
    currentItem = nullptr;
    return node;
}

int MenuLoader::insertPosition(const XmlObject *parent, const QString &tag)
{
    const QList<XmlObject *> &children = parent->children;
    const XsComplex *type = XmlSchema::instance()->elementType(parent->name);
    if (!type)
        return children.size();
    QHash<QString, int> ranks;
    int next = 0;
    QSet<const XsComplex *> path;
    collectRanks(type, ranks, next, path);
    // A tag missing from the content model is appended at the end.
    const int rank = ranks.value(tag, -1);
    if (rank < 0)
        return children.size();
    // After the last child that may precede it, else before the first that must follow.
    for (int i = children.size() - 1; i >= 0; --i) {
        const int other = ranks.value(children.at(i)->name, -1);
        if (other >= 0 && other <= rank)
            return i + 1;
    }
    // This loop is reached only when no ranked child may precede the tag; unranked children are
    // passed over by both loops.
    for (int i = 0; i < children.size(); ++i) {
        if (ranks.value(children.at(i)->name, -1) > rank)
            return i;
    }
    return children.size();
}

void MenuLoader::attach(XmlObject *parent, XmlObject *node)
{
    parent->children.insert(insertPosition(parent, node->name), node);
    node->parent = parent;
}

void MenuLoader::onPaste()
{
    XmlObject *target = currentNode();
    if (!clipboard || !target)
        return;
    const XsComplex *type = XmlSchema::instance()->elementType(target->name);
    if (!type)
        return;
    const QList<XsElement *> elements = type->allElements();
    for (const XsElement *element : elements) {
        if (declarationKey(element) != clipboard->name)
            continue;
        XmlObject *node = clipboard;
        // The clipboard object itself is pasted and replaced by a fresh copy. A paste that
        // preparePaste refuses deletes the taken object and tries the next matching declaration.
        clipboard = new XmlObject(*node); // the same content can be pasted again
        if (!preparePaste(currentItem, node)) {
            delete node;
            continue;
        }
        attach(target, node);
        createTreeItems(target, node);
        closeElementWindows(node);
        qDebug().noquote() << tr("Modify record: Paste %1 successfully.").arg(node->name);
        return;
    }
    // This is reached when no declaration matches the clipboard's tag or every match was refused.
    QMessageBox::warning(nullptr, tr("Message"),
                         tr("Can't copy [%1] under [%2].").arg(clipboard->name, target->name),
                         QMessageBox::Ok);
}

bool MenuLoader::preparePaste(XmlTreeItem *target, XmlObject *node)
{
    if (!canInsert(target, node->name))
        return false;
    // Only SubNetwork and IED names are made unique among siblings of the same tag.
    if (node->name == QLatin1String("SubNetwork") || node->name == QLatin1String("IED"))
        makeUniqueName(target, node);
    return true;
}

void MenuLoader::makeUniqueName(XmlTreeItem *target, XmlObject *node)
{
    if (!target || !target->object || !node)
        return;
    const QString nameKey = QStringLiteral("name");
    const auto taken = [&] {
        const QString name = node->attribute(nameKey);
        for (const XmlObject *child : qAsConst(target->object->children)) {
            if (child != node && child->name == node->name && child->attribute(nameKey) == name)
                return true;
        }
        return false;
    };
    // Example: "P1" taken becomes "P1_New", then "P1_New_New" if that is taken too.
    while (taken())
        node->attributes[nameKey] += QStringLiteral("_New");
}

bool MenuLoader::hasProperty(const PropertyRecords &records, const QString &name)
{
    for (const PropertyRecord &record : records) {
        if (record.name == name)
            return true;
    }
    return false;
}

void MenuLoader::addValueProperty(PropertyRecords &records, const QString &name, int optional)
{
    if (hasProperty(records, name))
        return;
    PropertyRecord record;
    record.name = name;
    record.optional = optional;
    records.append(record);
}

PropertyRecords MenuLoader::schemaProperties(const QString &tag)
{
    PropertyRecords records;
    const XsComplex *type = XmlSchema::instance()->elementType(tag);
    if (!type)
        return records;
    const QList<XsAttrib *> attributes = type->allAttributes();
    for (const XsAttrib *attribute : attributes) {
        PropertyRecord record;
        record.name = attribute->name;
        record.type = attribute->type;
        // optional 0 marks a required attribute, as DlgProperty expects.
        record.optional = attribute->use == QLatin1String("required") ? 0 : 1;
        records.append(record);
    }
    return records;
}

void MenuLoader::onInsertNode(const QString &tag)
{
    XmlTreeItem *item = currentItem;
    XmlObject *target = currentNode();
    if (!target || tag.isEmpty())
        return;

    PropertyRecords records = schemaProperties(tag);
    // P and Val hold text, so a required "value" row is added unless the schema already lists one;
    // DlgProperty returns it as text.
    if (tag == QLatin1String("P") || tag == QLatin1String("Val"))
        addValueProperty(records, QStringLiteral("value"), 0);

    auto *node = new XmlObject;
    node->name = tag;
    // A tag with no attributes is inserted empty, without the dialog.
    if (!records.isEmpty()) {
        DlgProperty dialog(target, records, tag);
        dialog.setWindowTitle(QStringLiteral("%1 - %2").arg(dialog.windowTitle(), tag));
        if (dialog.exec() != QDialog::Accepted) {
            delete node;
            return;
        }
        const QMap<QString, QString> values = dialog.values();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // An attribute left empty is left out.
            if (!it.value().isEmpty() && it.key() != QLatin1String("value"))
                node->attributes.insert(it.key(), it.value());
        }
        node->text = dialog.text();
    }
    attach(target, node);
    // item is the current item captured before the dialog; an unbuilt IED gets its items later,
    // when it is built.
    if (!isUnbuiltIed(target, item, node))
        addItem(node, item);
    // Only LN and LN0 are filled, with DOIs taken from the LNodeType named by lnType.
    instantiateDois(node);
    qDebug().noquote() << tr("Modify record: Insert %1 successfully.").arg(tag);
}

void MenuLoader::instantiateDois(XmlObject *node)
{
    if (!node || (node->name != QLatin1String("LN") && node->name != QLatin1String("LN0")))
        return;
    XmlSchema *schema = XmlSchema::instance();
    const XmlObject *lnodeType = schema->findLNodeType(node->attribute(QStringLiteral("lnType")));
    if (!lnodeType)
        return;
    // Each data object of the type yields a DOI; a data object for which the schema makes none is
    // skipped.
    for (const XmlObject *dataObject : lnodeType->children) {
        XmlObject *doi = schema->doiObject(dataObject->attribute(QStringLiteral("name")),
                                           dataObject->attribute(QStringLiteral("type")));
        if (!doi)
            continue;
        doi->parent = node;
        node->children.append(doi);
        createTreeItems(node, doi);
    }
}

void MenuLoader::createTreeItems(XmlObject *parent, XmlObject *node)
{
    if (!parent || !node || !parent->treeItem)
        return;
    if (isUnbuiltIed(parent, parent->treeItem, node))
        return; // built with the rest of the IED when it is first opened
    addSubtreeItems(node, parent->treeItem);
}

void MenuLoader::rebuildTreeItems(const QList<XmlObject *> &nodes, QTreeWidgetItem *parentItem)
{
    // All nodes are built again in SclTree mode under parentItem.
    XmlTreeBuilder::addTreeChildren(nodes, parentItem, XmlTreeBuilder::SclTree);
}

void MenuLoader::closeWindowByTitle(const QString &title)
{
    if (EditorHost *host = varnel())
        host->closeWindowByTitle(title);
}

void MenuLoader::closeElementWindows(XmlObject *node)
{
    if (!node)
        return;
    // Each titled ancestor's window is closed; each ancestor except node itself is then clicked
    // again, so its window reopens with the changed content.
    for (XmlObject *current = node; current; current = current->parent) {
        const QString title = windowTitleOf(current);
        if (title.isEmpty())
            continue;
        closeWindowByTitle(title);
        if (current != node && current->treeItem) {
            if (Varnel *window = varnel())
                window->slotXmlItemClicked(current->treeItem);
        }
    }
    // The windows of direct children are closed by their "tag - name" title.
    for (const XmlObject *child : qAsConst(node->children)) {
        closeWindowByTitle(
            QStringLiteral("%1 - %2").arg(child->name, child->attribute(QStringLiteral("name"))));
    }
}
