/*
 * Shows the children of one element as table rows, one column per attribute key, under the rules
 * of familySpec: which children are rows, how their attributes are filled, and which cells are
 * choices or required. loadRows always starts from empty and connects the edit handlers and the
 * owner's Up, Down and Delete buttons only when the element has children. Clicking a cell makes it
 * current; Up, Down and Delete act on that cell's element in its parent's child list, rebuild the
 * tree items and then reload every row.
 */
#include "familytable.h"

#include "deliverygate.h"
#include "objecttablewidgetitem.h"

#include <common/nodekeeper.h>
#include <model/xmlobject.h>
#include <model/xmltreebuilder.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>

FamilyTable::FamilyTable(QWidget *parent)
    : QTableWidget(parent)
{
    TableSupport::initTable(this);
    connect(this, &QTableWidget::itemDoubleClicked, this, &FamilyTable::slotItemDoubleClicked);
    connect(this, &QTableWidget::itemClicked, this, &FamilyTable::slotItemClicked);
}

FamilyTable::~FamilyTable()
{
    disconnectEdits();
}

QAbstractButton *FamilyTable::ownerButton(const QString &name) const
{
    // Buttons are found by object name among the owner's children; no owner or an empty name gives
    // none.
    return owner && !name.isEmpty() ? owner->findChild<QAbstractButton *>(name) : nullptr;
}

void FamilyTable::disconnectEdits()
{
    // Connections are kept so that a reload can drop all of them before making new ones, and
    // handlers are never doubled.
    for (const QMetaObject::Connection &connection : qAsConst(editConnections))
        disconnect(connection);
    editConnections.clear();
}

void FamilyTable::connectEdits()
{
    disconnectEdits();
    editConnections.append(connect(this, &QTableWidget::itemChanged, this, &FamilyTable::slotItemChanged));
    if (QAbstractButton *b = upButton())
        editConnections.append(connect(b, &QAbstractButton::clicked, this, &FamilyTable::slotUpBtn));
    if (QAbstractButton *b = downButton())
        editConnections.append(connect(b, &QAbstractButton::clicked, this, &FamilyTable::slotDownBtn));
    if (QAbstractButton *b = deleteButton())
        editConnections.append(connect(b, &QAbstractButton::clicked, this, &FamilyTable::slotDeleteBtn));
}

void FamilyTable::emptyRows()
{
    TableSupport::emptyTable(this);
    // Cleared with the rows, so no button acts on a row that is no longer shown.
    current = nullptr;
    disconnectEdits();
    for (QAbstractButton *b : {upButton(), downButton(), deleteButton()}) {
        if (b)
            b->setEnabled(false);
    }
}

void FamilyTable::loadRows()
{
    emptyRows();
    if (!element || element->children.isEmpty())
        return; // stays empty, the buttons disabled and unconnected
    QList<XmlObject *> rowElements;
    // A custom rows function replaces the default of direct children whose name is rowTag.
    if (familySpec.rows) {
        rowElements = familySpec.rows(element);
    } else {
        for (XmlObject *child : qAsConst(element->children)) {
            if (child->name == familySpec.rowTag)
                rowElements.append(child);
        }
    }
    // Sized first; a child that addRow skips keeps its row, left empty.
    setRowCount(rowElements.size());
    int n = 0;
    for (XmlObject *child : qAsConst(rowElements))
        addRow(child, ++n);
    resizeColumnsToContents();
    connectEdits();
}

void FamilyTable::addRow(XmlObject *child, int n)
{
    if (!child || child->attributes.isEmpty())
        return;
    if (!familySpec.fill || !familySpec.fill(child))
        return;
    for (auto it = child->attributes.cbegin(); it != child->attributes.cend(); ++it) {
        // Columns are shared across rows: a key first seen in row 3 adds a column that rows 1 and
        // 2 leave empty.
        const int column = TableSupport::ensureColumn(this, ColumnCount, ColumnMap, it.key());
        QStringList choices;
        // choices decides per key whether the cell is a fixed list; otherwise it is a plain value
        // cell, marked required or not.
        if (familySpec.choices && familySpec.choices(child, it.key(), &choices)) {
            TableSupport::setChoiceCell(this, n - 1, column, child, it.key(), choices);
        } else {
            const bool required = familySpec.required && familySpec.required(child, it.key());
            TableSupport::setValueCell(this, n - 1, column, it.value(), child, required);
        }
    }
    addOptionColumns(child, n);
}

void FamilyTable::addOptionColumns(XmlObject *child, int n)
{
    if (!child || familySpec.optionTags.isEmpty())
        return;
    // Each attribute of an option child, whatever its meaning, is offered as true or false.
    static const QStringList trueFalse = {QStringLiteral("true"), QStringLiteral("false")};
    for (XmlObject *option : qAsConst(child->children)) {
        if (!familySpec.optionTags.contains(option->name))
            continue;
        // An option child without attributes or schema type ends the row's option columns.
        if (option->attributes.isEmpty() || !TableSupport::fillSchemaAttributes(option))
            return;
        for (auto it = option->attributes.cbegin(); it != option->attributes.cend(); ++it) {
            const int column = TableSupport::ensureColumn(this, ColumnCount, ColumnMap, it.key());
            TableSupport::setChoiceCell(this, n - 1, column, option, it.key(), trueFalse);
        }
    }
}

XmlObject *FamilyTable::rowElement(int row) const
{
    for (int column = 0; column < columnCount(); ++column) {
        // The row's element comes from its first object cell; a row with none gives null.
        if (auto *cell = dynamic_cast<objectTableWidgetItem *>(item(row, column)))
            return cell->element;
    }
    return nullptr;
}

int FamilyTable::getPostion()
{
    if (!current) {
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return -1;
    }
    XmlObject *node = current->element;
    if (!node || !node->parent)
        return -1;
    // The index counts all children of the parent, not only rows, so Up and Down also move past
    // children the table does not show.
    return node->parent->children.indexOf(node);
}

QString FamilyTable::columnKey(int column) const
{
    const QTableWidgetItem *header = horizontalHeaderItem(column);
    return header ? header->text().trimmed() : QString();
}

void FamilyTable::slotItemChanged(QTableWidgetItem *item)
{
    if (!item)
        return;
    TableSupport::editCell(this, item, columnKey(item->column()), oldValue, familySpec.required,
                           familySpec.site);
}

void FamilyTable::slotItemDoubleClicked(QTableWidgetItem *item)
{
    TableSupport::startEdit(this, item, oldValue);
}

void FamilyTable::enableButtonsForRow(int row)
{
    const int rows = rowCount();
    // With 3 rows, row 0 enables Down only, row 2 Up only and row 1 both; a single row enables
    // neither.
    const bool up = rows > 1 && row > 0;
    const bool down = rows > 1 && row < rows - 1;
    if (QAbstractButton *b = upButton())
        b->setEnabled(up);
    if (QAbstractButton *b = downButton())
        b->setEnabled(down);
    if (QAbstractButton *b = deleteButton())
        b->setEnabled(true);
}

void FamilyTable::slotItemClicked(QTableWidgetItem *item)
{
    auto *cell = dynamic_cast<objectTableWidgetItem *>(item);
    if (!cell)
        return;
    current = cell;
    enableButtonsForRow(item->row());
}

QString FamilyTable::recordLine(const XmlObject *node, const char *ending) const
{
    QString line = QStringLiteral("Modify record: ") + familySpec.recordTag;
    for (const QString &key : familySpec.recordKeys)
        line += QStringLiteral(" %1 = %2").arg(key, node->attribute(key));
    return line + QStringLiteral(", ") + QLatin1String(ending);
}

bool FamilyTable::move(int step)
{
    if (!current) {
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return false;
    }
    XmlObject *node = current->element;
    const int pos = getPostion();
    if (pos < 0 || !node || !node->parent)
        return false;
    XmlObject *parent = node->parent;
    // Bounded by the parent's child count: a move past the first or last child does nothing and
    // returns false.
    if (pos + step < 0 || pos + step >= parent->children.size())
        return false;
    parent->children.move(pos, pos + step);
    // The tree items are rebuilt for the parent to show the new order; loadRows then rebuilds the
    // table, which clears current.
    XmlTreeBuilder::rebuildTreeChildren(parent);
    qDebug().noquote() << recordLine(node, step < 0 ? "move up." : "move down.");
    loadRows();
    return true;
}

void FamilyTable::slotUpBtn()
{
    move(-1);
}

void FamilyTable::slotDownBtn()
{
    move(1);
}

bool FamilyTable::confirmDelete()
{
    return TableSupport::confirmDelete(this, familySpec.site.context);
}

void FamilyTable::slotDeleteBtn()
{
    deleteCurrent();
}

bool FamilyTable::deleteCurrent()
{
    if (!current) {
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return false;
    }
    // The question runs an event loop: a refill or reload asked for meanwhile
    // waits until the Delete is over, so the current row stays.
    const DeliveryGate::Step step(this);
    if (!confirmDelete())
        return false;
    // current is read again after the question, because the box's event loop may have changed it.
    XmlObject *node = current ? current->element : nullptr;
    const int pos = getPostion();
    if (pos < 0 || !node || !node->parent)
        return false;
    XmlObject *parent = node->parent;
    // Unlinked before keep, as keep requires; the node is not freed here, since other views may
    // still hold it.
    parent->children.removeAt(pos);
    NodeKeeper::instance()->keep(node);
    XmlTreeBuilder::rebuildTreeChildren(parent);
    qDebug().noquote() << recordLine(node, "delete.");
    // afterDelete gets the removed node, which is still alive inside the keeper.
    if (familySpec.afterDelete)
        familySpec.afterDelete(node);
    loadRows();
    return true;
}
