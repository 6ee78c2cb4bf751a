/*
 * Builds the read-only Inputs table from the chosen node. The constructor's row source gathers
 * every ExtRef under each Inputs child of the node. addRow then adds an internal and an external
 * description cell to each family row. loadRows lends a stack index to the DataReference lookups
 * for the span of one load, so the rows of that load share lookups. Each description is taken from
 * the Val value of the DAI that findDuDai finds, falling back to the DOI's desc. Clicks reach the
 * family only from cells bound to the ExtRef itself.
 */
#include "sclinputs.h"

#include "objecttablewidgetitem.h"

#include <model/xmlobject.h>

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclInputs", "Message"),
    QT_TRANSLATE_NOOP("sclInputs", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclInputs", "Varnel"),
    QT_TRANSLATE_NOOP("sclInputs", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclInputs", "Ok"),
    QT_TRANSLATE_NOOP("sclInputs", "Cancel"),
};

const QString rowTag = QStringLiteral("ExtRef");
const QString internalKey = QStringLiteral("Internal signal description");
const QString externalKey = QStringLiteral("External signal description");
const QString descKey = QStringLiteral("desc");
} // namespace

sclInputs::sclInputs(QWidget *parent)
    : FamilyTable(parent)
{
    // No gesture opens an editor on this table; addRow also strips the editable flag from every
    // cell the family made.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclInputs"};
    // Rows follow document order. The ExtRefs of several Inputs children are concatenated, and a
    // node with no Inputs gives an empty list.
    spec.rows = [](XmlObject *ln) {
        QList<XmlObject *> refs;
        for (const XmlObject *inputs : qAsConst(ln->children)) {
            if (inputs->name != QLatin1String("Inputs"))
                continue;
            for (XmlObject *ref : inputs->children) {
                if (ref->name == rowTag)
                    refs.append(ref);
            }
        }
        return refs;
    };
    spec.upButton = QStringLiteral("InputUpBtn");
    spec.downButton = QStringLiteral("InputDownBtn");
    spec.deleteButton = QStringLiteral("InputDeleteBtn");
    spec.recordTag = rowTag;
    spec.recordKeys = QStringList{"iedName", "ldInst", "lnClass", "lnInst", "doName", "daName"};
    setSpec(std::move(spec));
}

void sclInputs::loadRows()
{
    DataReference::Index index; // the document may change after this load
    // The index lives only for this call, so references is reset to null before returning and no
    // later description lookup can reach it.
    references = &index;
    FamilyTable::loadRows();
    references = nullptr;
}

void sclInputs::addRow(XmlObject *child, int n)
{
    FamilyTable::addRow(child, n);
    // n is 1-based, so the row is n - 1; whatever flags the family gave its cells, each is made
    // read-only here.
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *cell = item(n - 1, column))
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    }
    addInternalDescription(child, n);
    addExternalDescription(child, n);
}

void sclInputs::setDescriptionCell(int n, const QString &key, const QString &text, XmlObject *bound)
{
    const int column = TableSupport::ensureColumn(this, ColumnCount, ColumnMap, key);
    // Bound to the DOI or DAI rather than the ExtRef, which is why slotItemClicked refuses such a
    // cell.
    auto *cell = new objectTableWidgetItem(text, bound);
    cell->setToolTip(text);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    setItem(n - 1, column, cell);
}

bool sclInputs::addDuDescription(XmlObject *doi, int n, const QString *iedDesc)
{
    // A DOI without attributes gives no dU cell, and the caller's desc fallback then finds no desc
    // either.
    if (!doi || doi->attributes.isEmpty())
        return false;
    XmlObject *dai = DataReference::findDuDai(doi);
    if (!dai)
        return false;
    // The column is ensured before Val is checked, so a DAI without Val still leaves the column in
    // place with this row's cell empty. Example: iedDesc "IED1" and a Val value "Trip" give
    // "IED1/Trip".
    const QString &key = iedDesc ? externalKey : internalKey;
    TableSupport::ensureColumn(this, ColumnCount, ColumnMap, key);
    const XmlObject *val = dai->findChild(QStringLiteral("Val"));
    if (!val)
        return false;
    const QString text = val->attribute(QStringLiteral("value"));
    setDescriptionCell(n, key, iedDesc ? *iedDesc + QLatin1Char('/') + text : text, dai);
    return true;
}

void sclInputs::addInternalDescription(XmlObject *extRef, int n)
{
    if (!extRef || extRef->attributes.isEmpty())
        return;
    // The ExtRef's intAddr names the data object in this IED; during a load the lookup goes
    // through the shared index.
    XmlObject *doi = DataReference::findInternalDataObject(extRef, extRef->attribute(QStringLiteral("intAddr")),
                                                          references);
    // A dU description wins; the DOI's desc is used only when none was made.
    if (!doi || addDuDescription(doi, n))
        return;
    if (doi->attributes.contains(descKey))
        setDescriptionCell(n, internalKey, doi->attributes.value(descKey), doi);
}

void sclInputs::addExternalDescription(XmlObject *extRef, int n)
{
    if (!extRef || extRef->attributes.isEmpty())
        return;
    QString iedDesc;
    // findExternalDataObject fills iedDesc, which prefixes either text, as in "IED2/Breaker".
    XmlObject *doi = DataReference::findExternalDataObject(extRef, &iedDesc, references);
    if (!doi || addDuDescription(doi, n, &iedDesc))
        return;
    if (doi->attributes.contains(descKey))
        setDescriptionCell(n, externalKey, iedDesc + QLatin1Char('/') + doi->attributes.value(descKey), doi);
}

void sclInputs::slotItemClicked(QTableWidgetItem *item)
{
    // The last two columns are refused outright. With 8 columns, column 6 gives 6 + 2 >= 8 and
    // returns.
    if (!item || item->column() + 2 >= columnCount())
        return;
    // Only a cell bound to the row's ExtRef makes it current: a description cell
    // pushed away from the end by a later column is bound to a DOI or DAI.
    auto *cell = dynamic_cast<objectTableWidgetItem *>(item);
    if (!cell || !cell->element || cell->element->name != rowTag)
        return;
    FamilyTable::slotItemClicked(item);
}
