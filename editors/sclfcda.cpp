/*
 * Extends the family table for FCDA members. Each row gets the member's own attributes, then the
 * desc of the data object it references, then the value of that object's dU DAI. A click on a
 * member cell makes the row current and fills the host's Instance tree with that data object's
 * children. An edit to a dU-Val cell writes into every Val of the DAI rather than into one
 * attribute.
 */
#include "sclfcda.h"

#include "datareference.h"
#include "objecttablewidgetitem.h"
#include "sclied.h"

#include <common/editorhost.h>
#include <model/xmlobject.h>
#include <model/xmltreeitem.h>

#include <QTreeWidget>

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclFcda", "Message"),
    QT_TRANSLATE_NOOP("sclFcda", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclFcda", "Varnel"),
    QT_TRANSLATE_NOOP("sclFcda", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclFcda", "Ok"),
    QT_TRANSLATE_NOOP("sclFcda", "Cancel"),
};

// These are the column keys of the reference cells; rowTag also tells member cells apart from
// reference cells on a click.
const QString descKey = QStringLiteral("desc");
const QString duValKey = QStringLiteral("dU-Val");
const QString rowTag = QStringLiteral("FCDA");
} // namespace

sclFcda::sclFcda(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclFcda"};
    spec.rowTag = rowTag;
    spec.upButton = QStringLiteral("FcdaUpBtn");
    spec.downButton = QStringLiteral("FcdaDownBtn");
    spec.deleteButton = QStringLiteral("FcdaDeleteBtn");
    spec.recordTag = rowTag;
    spec.recordKeys = QStringList{"ldInst", "lnClass", "lnInst", "fc", "doName", "daName"};
    setSpec(std::move(spec));
}

void sclFcda::addRow(XmlObject *child, int n)
{
    // The base fills the member's own columns first, so the reference columns, when first met, are
    // appended after them.
    FamilyTable::addRow(child, n);
    addReferenceColumns(child, n);
}

void sclFcda::addReferenceColumns(XmlObject *fcda, int n)
{
    // A member without attributes gets no reference lookup.
    if (!fcda || fcda->attributes.isEmpty())
        return;
    XmlObject *dataObject = DataReference::findReferencedDataObject(fcda);
    if (!dataObject)
        return;
    if (dataObject->attributes.contains(descKey)) {
        // The desc cell is bound to the data object, so an edit there writes the data object's own
        // desc.
        const int column = TableSupport::ensureColumn(this, ColumnCount, ColumnMap, descKey);
        TableSupport::setValueCell(this, n - 1, column, dataObject->attributes.value(descKey),
                                   dataObject, TableSupport::isRequiredAttribute(dataObject, descKey));
    }
    addDuColumns(dataObject, n);
}

void sclFcda::addDuColumns(XmlObject *dataObject, int n)
{
    if (!dataObject || dataObject->attributes.isEmpty())
        return;
    XmlObject *dai = DataReference::findDuDai(dataObject);
    if (!dai)
        return;
    // The dU-Val column is added as soon as a dU DAI exists, even when it has no Val; that row's
    // cell then stays empty.
    const int column = TableSupport::ensureColumn(this, ColumnCount, ColumnMap, duValKey);
    XmlObject *val = dai->findChild(QStringLiteral("Val"));
    if (!val)
        return;
    // The cell is bound to the DAI rather than to the Val, so slotItemChanged can update all of
    // its Vals.
    TableSupport::setValueCell(this, n - 1, column, val->attribute(QStringLiteral("value")), dai,
                               TableSupport::isRequiredAttribute(val, QStringLiteral("value")));
}

void sclFcda::showReference(XmlObject *dataObject)
{
    if (!dataObject)
        return;
    auto *window = qobject_cast<sclIed *>(owner);
    QTreeWidget *tree = window && window->mainWindow ? window->mainWindow->instanceTreeWidget() : nullptr;
    if (!tree)
        return;
    tree->clear(); // its items are never a node's treeItem link
    QList<QTreeWidgetItem *> top;
    top.reserve(dataObject->children.size());
    for (XmlObject *child : qAsConst(dataObject->children)) {
        // Top items start without a parent and are added in one call after the loop.
        auto *item = new XmlTreeItem(static_cast<QTreeWidgetItem *>(nullptr), child);
        addReferenceTreeItems(child->children, item);
        top.append(item);
    }
    tree->addTopLevelItems(top);
    tree->expandAll();
}

void sclFcda::addReferenceTreeItems(const QList<XmlObject *> &children, QTreeWidgetItem *parentItem)
{
    for (XmlObject *child : children) {
        auto *item = new XmlTreeItem(parentItem, child);
        addReferenceTreeItems(child->children, item);
    }
}

void sclFcda::slotItemClicked(QTableWidgetItem *item)
{
    // The last two columns are refused outright; for the other columns, the binding check below
    // decides.
    if (!item || item->column() + 2 >= columnCount())
        return;
    // By position alone a member with an extra attribute pushes the reference cells
    // away from the end; only a cell bound to the member makes its row current.
    auto *cell = dynamic_cast<objectTableWidgetItem *>(item);
    if (!cell || !cell->element || cell->element->name != rowTag)
        return;
    FamilyTable::slotItemClicked(item);
    // Uses the referenced data object of the row that is now current; showReference does nothing
    // when none is found.
    showReference(DataReference::findReferencedDataObject(current->element));
}

void sclFcda::slotItemChanged(QTableWidgetItem *item)
{
    if (!item)
        return;
    // The column key picks the writer; for other columns, write stays empty and is passed to
    // editCell as it is.
    const QString key = columnKey(item->column());
    TableSupport::Writer write;
    if (key == duValKey) {
        // A dU-Val cell is bound to the DAI: each of its Vals (one per setting
        // group) takes the value.
        write = [](XmlObject *dai, const QString &, const QString &value) {
            for (XmlObject *val : qAsConst(dai->children)) {
                if (val->name != QLatin1String("Val"))
                    continue;
                // Both the text and the value attribute take the new value, and the Val's tree
                // item is refreshed when it has one.
                val->text = value;
                val->attributes[QStringLiteral("value")] = value;
                if (val->treeItem)
                    val->treeItem->refresh();
            }
        };
    }
    // The old value recorded at the start of the edit, the spec's required rule and its site go
    // along with the edit.
    TableSupport::editCell(this, item, key, oldValue, spec().required, spec().site, write);
}
