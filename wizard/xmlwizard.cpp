/*
 * Wizard that imports an ICD file into the open document. The load page hands the parsed roots to
 * setIcdObjects, and the access point pages collect pending ConnectedAPs. On Finish, accept runs
 * merge: first the ConnectedAPs, then the chosen data types under DataTypeTemplates, then the IED,
 * which is moved in before DataTypeTemplates and has its references to itself renamed; finally the
 * types are reindexed and the instances relinked. releaseImport frees the parsed roots and any
 * ConnectedAPs still pending. It runs after the merge, on close and on destruction, and the merge
 * first detaches everything the document keeps.
 */
#include "xmlwizard.h"
#include "ui_xmlwizard.h"

#include "xmlwizardcheck.h"
#include "xmlwizardconnectedaps.h"
#include "typechoice.h"
#include "xmlwizardload.h"

#include <common/editorhost.h>
#include <common/nodekeeper.h>
#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>

#include <QCloseEvent>
#include <QDebug>
#include <QHash>
#include <QVector>

#include <algorithm>

XmlWizard::XmlWizard(QWidget *parent)
    : QWizard(parent), ui(std::make_unique<Ui::XmlWizard>())
{
    ui->setupUi(this);
    // Fixed page ids 0 and 1. Access point pages are added later through addPage, which assigns
    // them the next free ids.
    setPage(0, new XmlWizardLoad(this));
    setPage(1, new XmlWizardCheck(this));
    setStartId(0);
    setWindowTitle(tr("Import ICD file Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
}

XmlWizard::~XmlWizard()
{
    // A second release finds empty lists, so a wizard already released here deletes nothing twice.
    releaseImport();
}

void XmlWizard::setIcdObjects(const QList<XmlObject *> &roots)
{
    // icdObjects holds the current roots. parsedRoots gathers every distinct root ever set, so
    // trees from an earlier load are freed too, and a root set twice is listed, and deleted, only
    // once.
    icdObjects = roots;
    for (XmlObject *root : roots) {
        if (!parsedRoots.contains(root))
            parsedRoots.append(root);
    }
    const XmlObject *ied = importedIed(roots);
    // The name at load time, before the user can rename the IED; the rename check compares against
    // it.
    parsedName = ied ? ied->attribute(QStringLiteral("name")) : QString();
}

void XmlWizard::nameImportedIed(const QString &name, const QString &desc)
{
    // Without an IED in the first root, nothing is renamed.
    if (XmlObject *ied = importedIed(icdObjects)) {
        ied->attributes[QStringLiteral("name")] = name;
        ied->attributes[QStringLiteral("desc")] = desc;
    }
}

namespace {

// The iedName attributes and IEDName texts below element that name from; with a
// non-null to, each takes that name (an IEDName's text and "value" alike).
// Returns how many there are.
int ownReferences(XmlObject *element, const QString &from, const QString &to)
{
    static const QString iedNameKey = QStringLiteral("iedName");
    static const QString valueKey = QStringLiteral("value");
    int count = 0;
    // Recursive: every descendant is checked, and one element can count twice, once for its
    // iedName and once as an IEDName. Example, from "IED1" to "IED2": iedName="IED1" becomes
    // "IED2", and an IEDName with text " IED1 " gets text and "value" "IED2"; the count is 2.
    for (XmlObject *child : qAsConst(element->children)) {
        // Looked up without a write: the count alone leaves shared maps shared.
        const auto attribute = child->attributes.constFind(iedNameKey);
        if (attribute != child->attributes.cend() && *attribute == from) {
            ++count;
            // A null to only counts; ownReferenceCount relies on that to leave the tree unchanged.
            if (!to.isNull())
                child->attributes[iedNameKey] = to;
        }
        if (child->name == QLatin1String("IEDName") && child->text.trimmed() == from) {
            ++count;
            if (!to.isNull()) {
                child->text = to;
                child->attributes[valueKey] = to;
            }
        }
        count += ownReferences(child, from, to);
    }
    return count;
}

} // namespace

bool XmlWizard::renamesOwnReferences(const XmlObject *ied) const
{
    // Example: loaded as "TEMPLATE" and now named "P1" gives true. An unchanged name, or an empty
    // name at load time, gives false.
    return ied && !parsedName.isEmpty() && parsedName != ied->attribute(QStringLiteral("name"));
}

int XmlWizard::ownReferenceCount() const
{
    XmlObject *ied = importedIed(icdObjects);
    return renamesOwnReferences(ied) ? ownReferences(ied, parsedName, QString()) : 0;
}

XmlObject *XmlWizard::importedIed(const QList<XmlObject *> &roots)
{
    // Only the first root is searched.
    return roots.isEmpty() ? nullptr : roots.first()->findDescendant(QStringLiteral("IED"));
}

int XmlWizard::addAccessPointPage(XmlObject *accessPoint)
{
    auto *page = new XmlWizardConnectedAPS(this, accessPoint);
    // The QPointer list lets releaseImport skip pages already destroyed. The ids let merge find
    // the pages again.
    accessPointPages.append(page);
    const int id = addPage(page);
    connectedApPageIds.append(id);
    return id;
}

XmlWizardConnectedAPS *XmlWizard::accessPointPage(int id) const
{
    return qobject_cast<XmlWizardConnectedAPS *>(page(id));
}

void XmlWizard::releaseImport()
{
    // Frees the trees, including any IED or types that merge has not detached.
    qDeleteAll(parsedRoots);
    parsedRoots.clear();
    icdObjects.clear();
    for (const QPointer<XmlWizardConnectedAPS> &page : qAsConst(accessPointPages)) {
        if (!page)
            continue;
        qDeleteAll(page->pendingConnectedAPs);
        page->pendingConnectedAPs.clear();
    }
}

void XmlWizard::reindexDocumentTypes()
{
    // Without a main window there is no document to index.
    if (mainWindow)
        XmlSchema::instance()->rebuildTemplateIndex(mainWindow->documentRoots());
}

// ---------------------------------------------------------------------------
// The merge on Finish

void XmlWizard::accept()
{
    // Merging comes before the refreshes so the trees show the merged content. releaseImport comes
    // after, once the document has taken what it keeps.
    merge();
    if (mainWindow) {
        mainWindow->refreshSclTree();
        mainWindow->refreshTemplateTree();
    }
    // What was merged has left the ICD trees and the pending lists: the rest goes.
    releaseImport();
    QWizard::accept();
}

void XmlWizard::merge()
{
    // Reset on every merge; mergeTypes sets it on the first replacement.
    replacedTypes = false;
    addConnectAps();
    // Types are merged before the IED: a prefix rewrites the lnType of the LNs inside the ICD
    // trees, which addIed then moves into the document.
    addDataTypeTemplates();
    XmlObject *ied = addIed();
    if (mainWindow) {
        // A later import compares with the merged types, and the instance tree
        // resolves the new IED through them. Links elsewhere change only where
        // they reached a replaced type.
        reindexDocumentTypes();
        // A replaced type can be referenced from anywhere, so every root is relinked; otherwise
        // only the new IED needs linking.
        if (replacedTypes)
            mainWindow->linkInstanceTypes(mainWindow->documentRoots());
        else if (ied)
            mainWindow->linkInstanceTypes({ied});
    }
}

XmlObject *XmlWizard::documentRoot() const
{
    // The first document root, or null when there is none or no main window.
    return mainWindow ? mainWindow->documentRoots().value(0) : nullptr;
}

void XmlWizard::addConnectAps()
{
    for (int id : qAsConst(connectedApPageIds)) {
        XmlWizardConnectedAPS *page = accessPointPage(id);
        if (!page)
            continue;
        // The list is copied and then cleared, so releaseImport cannot delete ConnectedAPs that
        // now belong to the document.
        const QList<XmlObject *> pending = page->pendingConnectedAPs;
        page->pendingConnectedAPs.clear(); // the document owns them from here on
        for (XmlObject *connectedAp : pending) {
            // Each pending ConnectedAP already carries its target SubNetwork as parent and is only
            // appended here; a null parent is not handled.
            XmlObject *subNetwork = connectedAp->parent;
            subNetwork->children.append(connectedAp);
            if (mainWindow)
                mainWindow->createTreeItems(subNetwork, connectedAp);
            qDebug().noquote() << QStringLiteral("Modify record: Import ICD file, Add ConnectedAP = %1 - %2.")
                                      .arg(connectedAp->attribute(QStringLiteral("apName")),
                                           connectedAp->attribute(QStringLiteral("iedName")));
        }
    }
}

void XmlWizard::addDataTypeTemplates()
{
    XmlObject *root = documentRoot();
    XmlObject *templates = root ? root->findChild(QStringLiteral("DataTypeTemplates")) : nullptr;
    // Without DataTypeTemplates no type is merged, but merge still goes on to add the IED.
    if (!templates) {
        qWarning().noquote() << tr("Import ICD file, not found SCD DataTypeTemplates.");
        return;
    }
    // Fixed order: LNodeType, DOType, DAType, EnumType.
    addNodeTypes(templates);
    addDoTypes(templates);
    addDaTypes(templates);
    addEnumTypes(templates);
}

namespace {

// The values index kindTexts, so the order of the enum and of that table must match.
enum Kind { LNodeTypeKind, DOTypeKind, DATypeKind, EnumTypeKind };

struct KindTexts
{
    const char *insert;
    const char *replace;
    const char *failure;
};

// One row per Kind. QT_TRANSLATE_NOOP only marks the texts for the "XmlWizard" context; tr
// translates them when they are used.
const KindTexts kindTexts[] = {
    {QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, insert LNodeType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, replace LNodeType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Import ICD file, replace LNodeType %1 failed.")},
    {QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, insert DOType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, replace DOType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Import ICD file, replace DOType %1 failed.")},
    {QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, insert DAType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, replace DAType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Import ICD file, replace DAType %1 failed.")},
    {QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, insert EnumType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Modify record: Import ICD file, replace EnumType = %1."),
     QT_TRANSLATE_NOOP("XmlWizard", "Import ICD file, replace EnumType %1 failed.")},
};

XmlObject *appendCopy(XmlObject *templates, const TypeChoice *record)
{
    // The document gets a new object copied from the record's copy, so the record keeps its own
    // copy and frees it later.
    auto *copy = new XmlObject(*record->copy);
    copy->parent = templates;
    templates->children.append(copy);
    return copy;
}

} // namespace

void XmlWizard::addNodeTypes(XmlObject *templates)
{
    mergeTypes(templates, nodeTypes, LNodeTypeKind);
}

void XmlWizard::addDoTypes(XmlObject *templates)
{
    mergeTypes(templates, doTypes, DOTypeKind);
}

void XmlWizard::addDaTypes(XmlObject *templates)
{
    mergeTypes(templates, daTypes, DATypeKind);
}

void XmlWizard::addEnumTypes(XmlObject *templates)
{
    mergeTypes(templates, enumTypes, EnumTypeKind);
}

void XmlWizard::mergeTypes(XmlObject *templates, const QList<TypeChoice *> &records, int kind)
{
    // kind selects the row of log texts for this list.
    const KindTexts &texts = kindTexts[kind];
    const QString idKey = QStringLiteral("id");
    // The index of the list's one kind as the data type page left it; a type this
    // merge replaced is found as its new copy, so a second record of that key never
    // finds a kept one.
    QHash<QString, XmlObject *> current;
    // The tag comes from the first record's copy, which assumes that every record in the list is
    // of one kind and has a copy.
    if (!records.isEmpty())
        current = TypeChoice::documentIndex(records.first()->copy->name);
    bool lnsAltered = false;
    for (const TypeChoice *record : records) {
        switch (record->op) {
        case TypeChoice::Insert:
            qDebug().noquote() << tr(texts.insert).arg(appendCopy(templates, record)->attribute(idKey));
            break;
        case TypeChoice::Prefix:
            // For types other than LNodeType, Prefix works like Insert: the copy already carries
            // the prefixed id.
            if (kind != LNodeTypeKind) {
                qDebug().noquote() << tr(texts.insert).arg(appendCopy(templates, record)->attribute(idKey));
                break;
            }
            // One walk serves every prefixed LNodeType: it runs before the first one.
            if (!lnsAltered) {
                // Only the LNs of the ICD trees are rewritten; the document's own LNs are left as
                // they are.
                alterIed(icdObjects);
                lnsAltered = true;
            }
            qDebug().noquote() << tr("Modify record: Import ICD file, add prefix LNodeType = %1.")
                                      .arg(appendCopy(templates, record)->attribute(idKey));
            break;
        case TypeChoice::Replace: {
            const QString key = record->key();
            // With no type of that key in the index, only a warning is logged and the document is
            // unchanged.
            XmlObject *old = current.value(key);
            if (!old) {
                qWarning().noquote() << tr(texts.failure).arg(record->id);
                break;
            }
            // The old type leaves DataTypeTemplates but is not deleted here.
            if (old->parent)
                old->parent->children.removeOne(old);
            // Editors and cells may still point at it until the document closes.
            NodeKeeper::instance()->keep(old);
            replacedTypes = true;
            XmlObject *copy = appendCopy(templates, record);
            // Example: two records of key T. The first removes the kept type A, appends copy B and
            // sets current[T] to B. The second then removes B and appends C.
            current.insert(key, copy);
            qDebug().noquote() << tr(texts.replace).arg(copy->attribute(idKey));
            break;
        }
        // Ignore, like any unknown op, leaves the document unchanged.
        default:
            break;
        }
    }
}

namespace {

// One pre-order walk; byKey holds the positions of the LNodeType records of each
// id + "/" + lnClass in list order. An LN follows the records as the per-record
// walks would: each match takes the record's id, and a later record matches the
// id it then carries.
void alterLogicalNodes(XmlObject *element, const QList<TypeChoice *> &records,
                       const QHash<QString, QVector<int>> &byKey)
{
    static const QString lnTypeKey = QStringLiteral("lnType");
    // Only LN0 and LN elements are rewritten; the recursion below still visits every element.
    if (element->name == QLatin1String("LN0") || element->name == QLatin1String("LN")) {
        const QString lnClass = element->attribute(QStringLiteral("lnClass"));
        QString lnType = element->attribute(lnTypeKey);
        int after = -1;
        // Example: record 0 turns T/XCBR into P_T and record 2 turns P_T/XCBR into Q_P_T. An LN
        // with lnType T first takes P_T through record 0, then Q_P_T through record 2. No record
        // has key Q_P_T/XCBR, so the loop stops.
        for (;;) {
            const auto found = byKey.constFind(lnType + QLatin1Char('/') + lnClass);
            if (found == byKey.cend())
                break;
            // The positions are ascending, so upper_bound gives the first record after the one
            // last applied. after therefore grows on every pass, which makes the loop end.
            const auto next = std::upper_bound(found->cbegin(), found->cend(), after);
            if (next == found->cend())
                break;
            after = *next;
            const TypeChoice *record = records.at(after);
            // byKey holds records of every op. A record whose copy kept its id leaves lnType
            // unchanged, and the loop then goes on to later records of the same key.
            lnType = record->copy->attribute(QStringLiteral("id"));
            element->attributes[lnTypeKey] = lnType;
            qDebug().noquote() << QStringLiteral("Modify record: Import ICD file, alter LN %1 to %2.")
                                      .arg(record->id, lnType);
        }
    }
    for (XmlObject *child : qAsConst(element->children))
        alterLogicalNodes(child, records, byKey);
}

} // namespace

void XmlWizard::alterIed(const QList<XmlObject *> &elements)
{
    QHash<QString, QVector<int>> byKey;
    // Positions are appended in list order, which keeps every vector sorted for upper_bound.
    for (int i = 0; i < nodeTypes.size(); ++i)
        byKey[nodeTypes.at(i)->key()].append(i);
    for (XmlObject *element : elements)
        alterLogicalNodes(element, nodeTypes, byKey);
}

XmlObject *XmlWizard::addIed()
{
    XmlObject *root = documentRoot();
    XmlObject *ied = importedIed(icdObjects);
    if (!root || !ied)
        return nullptr;
    // Out of the ICD tree first: the rest of that tree is freed after the merge.
    if (ied->parent)
        ied->parent->children.removeOne(ied);
    // The default is the end of the list. Example: children Header, Substation, Communication,
    // DataTypeTemplates give at = 3, so the IED goes in just before DataTypeTemplates.
    int at = root->children.size();
    for (int i = 0; i < root->children.size(); ++i) {
        if (root->children.at(i)->name == QLatin1String("DataTypeTemplates")) {
            at = i;
            break;
        }
    }
    root->children.insert(at, ied);
    ied->parent = root;
    // The IED's references to itself follow it to its new name, before the tree
    // items show them.
    const QString name = ied->attribute(QStringLiteral("name"));
    // The IED is renamed after the move and before createTreeItems, so its tree items show the new
    // names.
    const int renamed = renamesOwnReferences(ied) ? ownReferences(ied, parsedName, name) : 0;
    XmlCheck::instance()->indexLogicalNodes(ied);
    if (mainWindow)
        mainWindow->createTreeItems(root, ied);
    qDebug().noquote() << tr("Modify record: Import ICD file, add IED = %1 - %2.")
                              .arg(name, ied->attribute(QStringLiteral("desc")));
    if (renamed)
        qDebug().noquote()
            << tr("Modify record: Import ICD file, rename IED's references to itself from %1 to %2: %3.")
                   .arg(parsedName, name, QString::number(renamed));
    return ied;
}

void XmlWizard::reject()
{
    // close raises closeEvent, which releases the import before the base class sets the Rejected
    // result.
    close();
    QWizard::reject();
}

void XmlWizard::closeEvent(QCloseEvent *event)
{
    // Closing releases the import; a later release from accept or the destructor finds the lists
    // empty.
    releaseImport();
    QWizard::closeEvent(event);
}
