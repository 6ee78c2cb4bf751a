/*
 * Builds one table row per call from an element's attributes and its Address P children, growing
 * columns by key through TableSupport and writing cell edits back through it. Loading runs between
 * beginLoad and endLoad: the itemChanged connection is dropped so that filling cells is not taken
 * as edits, and it is reconnected once the columns are sized. A double-click records the cell's
 * text first, which the later change compares against.
 */
#include "addresstable.h"

#include "objecttablewidgetitem.h"

#include <model/xmlobject.h>

AddressTable::AddressTable(QWidget *parent, QString rowTag, TableSupport::Site site)
    : QTableWidget(parent), rowTag(std::move(rowTag)), site(site)
{
    TableSupport::initTable(this);
    setRowCount(0);
    clearContents();
    connect(this, &QTableWidget::itemDoubleClicked, this, &AddressTable::slotItemDoubleClicked);
}

AddressTable::~AddressTable()
{
    disconnect(changed);
}

void AddressTable::beginLoad()
{
    disconnect(changed);
}

void AddressTable::endLoad()
{
    resizeColumnsToContents();
    // Disconnected first, so a second endLoad without a beginLoad never leaves two connections.
    disconnect(changed);
    changed = connect(this, &QTableWidget::itemChanged, this, &AddressTable::slotItemChanged);
}

void AddressTable::addCell(int row, const QString &key, const QString &value, XmlObject *node,
                           bool required)
{
    const int column = TableSupport::ensureColumn(this, ColumnCount, ColumnMap, key);
    // Rows are passed 1-based: row 3 fills table row 2.
    TableSupport::setValueCell(this, row - 1, column, value, node, required);
}

void AddressTable::addRow(XmlObject *node, int row)
{
    // An element that the schema fill rejects adds no cells.
    if (!node || node->attributes.isEmpty() || !TableSupport::fillSchemaAttributes(node))
        return;
    for (auto it = node->attributes.cbegin(); it != node->attributes.cend(); ++it)
        addCell(row, it.key(), it.value(), node,
                TableSupport::isRequiredAddressAttribute(node, it.key()));
}

void AddressTable::loadElementRow(int row)
{
    beginLoad();
    // Setting the row count before filling keeps table row row - 1 present for the cells.
    setRowCount(row);
    addRow(element, row);
    if (element) {
        for (XmlObject *child : qAsConst(element->children))
            addChildColumns(child, row);
    }
    endLoad();
}

void AddressTable::addChildColumns(XmlObject *child, int row)
{
    if (child->name == QLatin1String("Address"))
        addAddressColumns(child, row);
}

void AddressTable::addAddressColumns(XmlObject *address, int row)
{
    if (!address)
        return;
    for (XmlObject *p : qAsConst(address->children)) {
        if (p->name == QLatin1String("P"))
            addParameter(p, row);
    }
}

void AddressTable::addParameter(XmlObject *p, int row)
{
    if (p->attributes.isEmpty())
        return;
    const QString type = p->attributes[QStringLiteral("type")];
    addCell(row, type, p->attribute(QStringLiteral("value")), p, true);
}

void AddressTable::slotItemDoubleClicked(QTableWidgetItem *item)
{
    TableSupport::startEdit(this, item, oldValue);
}

void AddressTable::slotItemChanged(QTableWidgetItem *item)
{
    auto *cell = dynamic_cast<objectTableWidgetItem *>(item);
    if (!cell || !cell->element)
        return;
    const QTableWidgetItem *header = horizontalHeaderItem(item->column());
    // Cells whose element has the row tag edit the attribute their column header names; any other
    // cell, such as a P, edits "value" whatever column it is under.
    const QString key = cell->element->name == rowTag && header ? header->text().trimmed()
                                                                 : QStringLiteral("value");
    TableSupport::editCell(this, item, key, oldValue, &TableSupport::isRequiredAddressAttribute, site);
}
