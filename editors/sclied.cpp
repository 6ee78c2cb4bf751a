/*
 * Drives the IED window. A Logic Device table and a device list are built from the IED's logical
 * devices, and a node list is refilled from the picked device. Seven tabbed FamilyTables load from
 * the picked device (tab 1) or the picked node (tabs 2 to 7). Combo entries carry their node's
 * address as data, so picking an entry or locating an element reaches the node without a tree
 * search. Showing a tab first empties any table whose element has left the document, and
 * locateElement turns a set of nodes into the right device, node, tab and selected row.
 */
#include "sclied.h"
#include "ui_sclied.h"

#include "datareference.h"
#include "deliverygate.h"
#include "objecttablewidgetitem.h"
#include "tablesupport.h"

#include <common/editorhost.h>
#include <common/nodekeeper.h>
#include <model/xmlobject.h>
#include <model/xmltreebuilder.h>

#include <QDebug>
#include <QIcon>

namespace {

// The translation context for the device table's boxes and cell edits.
const TableSupport::Site site = TableSupport::Site{"sclIed"};

// Texts of the Logic Device table's boxes, shown in this class's context.
[[maybe_unused]] const char *const deviceTableTexts[] = {
    QT_TRANSLATE_NOOP("sclIed", "Message"),
    QT_TRANSLATE_NOOP("sclIed", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclIed", "Varnel"),
    QT_TRANSLATE_NOOP("sclIed", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclIed", "Ok"),
    QT_TRANSLATE_NOOP("sclIed", "Cancel"),
};

const QString tagLDevice = QStringLiteral("LDevice");

// Stores the node's address as a 64-bit integer in the entry's data, so findData can compare
// entries by node.
QVariant entryData(const XmlObject *element)
{
    return QVariant::fromValue(qlonglong(reinterpret_cast<quintptr>(element)));
}

XmlObject *entryElement(const QComboBox *box, int index)
{
    // An out-of-range index, such as -1 from an empty list, gives null.
    if (index < 0 || index >= box->count())
        return nullptr;
    return reinterpret_cast<XmlObject *>(quintptr(box->itemData(index).toLongLong()));
}

int findEntry(const QComboBox *box, const XmlObject *element)
{
    // A null node matches no entry.
    return element ? box->findData(entryData(element)) : -1;
}

// Example: inst LD0, an empty desc and the ending "delete." give "Modify record: LDevice inst =
// LD0 desc = , delete.".
QString deviceLine(const XmlObject *ld, const char *ending)
{
    return QStringLiteral("Modify record: LDevice inst = %1 desc = %2, %3")
        .arg(ld->attribute(QStringLiteral("inst")), ld->attribute(QStringLiteral("desc")),
             QLatin1String(ending));
}

} // namespace

sclIed::sclIed(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::sclIed>())
{
    ui->setupUi(this);
    // initTable runs before the connections are made, so disabling the lists and setting the first
    // tab reaches no slot yet.
    initTable();
    // currentIndexChanged also fires when code refills or clears the device list, so the node list
    // always follows the device list.
    connect(ui->LdComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &sclIed::slotLdCurrentIndexChanged);
    // activated fires only on a user's pick, not on setCurrentIndex from code.
    connect(ui->LnComboBox, QOverload<int>::of(&QComboBox::activated), this, &sclIed::slotLnActivated);
    connect(ui->tabWidget, &QTabWidget::tabBarClicked, this, &sclIed::slotTabBarClicked);
    // Mouse, wheel, keyboard or the window itself: the tab made current is loaded.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &sclIed::showTab);
    connect(ui->DataSetTableWidget, &QTableWidget::itemClicked, this, &sclIed::slotDataSetItemClicked);
    connect(ui->LdTableWidget, &QTableWidget::itemDoubleClicked, this, &sclIed::slotItemDoubleClicked);
    connect(ui->LdTableWidget, &QTableWidget::itemClicked, this, &sclIed::slotItemClicked);
    // Up, Down and Delete of a logical node change the device's nodes: the list
    // must not offer a removed one, and keeps the node picked while it exists.
    connect(ui->LnTableWidget, &sclLogicNode::nodesChanged, this, [this] {
        // The picked node is read before the refill clears the list, and it is restored only if it
        // is still listed.
        XmlObject *picked = entryElement(ui->LnComboBox, ui->LnComboBox->currentIndex());
        fillNodeList(entryElement(ui->LdComboBox, ui->LdComboBox->currentIndex()));
        const int kept = findEntry(ui->LnComboBox, picked);
        if (kept >= 0)
            ui->LnComboBox->setCurrentIndex(kept);
        // Tables whose element was the removed node are emptied.
        emptyDetachedTables();
    });
}

sclIed::~sclIed()
{
    disconnectDeviceEdits();
}

void sclIed::setContext(XmlObject *element, EditorHost *host)
{
    ied = element;
    mainWindow = host;
}

void sclIed::initTable()
{
    // The Logic Device table's counters and column map start empty; columns grow as keys are met.
    RowCount = 0;
    ColumnCount = 0;
    current = nullptr;
    ColumnMap.clear();
    ui->LdComboBox->setEnabled(false);
    ui->LnComboBox->setEnabled(false);
    ui->tabWidget->setCurrentIndex(0);
    TableSupport::initTable(ui->LdTableWidget);
}

void sclIed::addLdItem(XmlObject *ld)
{
    // Reading through the subscript gives the device inst and desc, empty when absent.
    const QString text = ld->attributes[QStringLiteral("inst")] + QStringLiteral(" - ")
                         + ld->attributes[QStringLiteral("desc")];
    // The node's address travels with the entry, so entryElement can find the LDevice again.
    ui->LdComboBox->addItem(QIcon(QStringLiteral(":/Varnel/ld")), text, entryData(ld));
}

void sclIed::fillNodeList(XmlObject *ld)
{
    // Clearing first means a null device leaves an empty node list.
    ui->LnComboBox->clear();
    if (!ld)
        return;
    const QIcon icon(QStringLiteral(":/Varnel/ln"));
    for (const XmlObject *child : qAsConst(ld->children)) {
        // Any child whose tag contains LN is listed, so tags such as LN0 and LN both appear.
        if (!child->name.contains(QLatin1String("LN")))
            continue;
        // Example: lnClass XCBR, inst 1 and desc Breaker give the text "XCBR1 - Breaker".
        ui->LnComboBox->addItem(icon,
                                child->attribute(QStringLiteral("lnClass")) + child->attribute(QStringLiteral("inst"))
                                    + QStringLiteral(" - ") + child->attribute(QStringLiteral("desc")),
                                entryData(child));
    }
}

void sclIed::slotLdCurrentIndexChanged(int index)
{
    // A new device refills its node list and reloads whichever tab is shown.
    fillNodeList(entryElement(ui->LdComboBox, index));
    showTab(ui->tabWidget->currentIndex());
}

void sclIed::slotLnActivated(int)
{
    // Picking a node, even the same one again, reloads the shown tab.
    showTab(ui->tabWidget->currentIndex());
}

void sclIed::slotTabBarClicked(int index)
{
    // A click on another tab makes it current, which loads it; the shown one reloads here.
    if (index == ui->tabWidget->currentIndex())
        showTab(index);
}

// locateElement uses this so the wanted tab is loaded exactly once, whether or not it is already
// shown.
void sclIed::setCurrentTab(int index)
{
    if (ui->tabWidget->currentIndex() == index)
        showTab(index);
    else
        ui->tabWidget->setCurrentIndex(index); // loads it
}

QList<FamilyTable *> sclIed::tabTables() const
{
    QList<FamilyTable *> tables;
    // Tabs 1 to 7 come first, then FcdaTableWidget and CLnTableWidget, which sit outside the tab
    // numbering.
    for (int index = 1; index <= 7; ++index)
        tables.append(tabTable(index));
    tables << ui->FcdaTableWidget << ui->CLnTableWidget;
    return tables;
}

bool sclIed::inDocument(const XmlObject *node) const
{
    // With a host, membership is checked against all of the host's document roots.
    if (mainWindow)
        return NodeKeeper::isInDocument(node, mainWindow->documentRoots());
    // Without a host, the top ancestor of this IED serves as the only root.
    const XmlObject *root = ied;
    while (root && root->parent)
        root = root->parent;
    return NodeKeeper::isInDocument(node, {const_cast<XmlObject *>(root)});
}

void sclIed::emptyDetachedTables()
{
    for (FamilyTable *table : tabTables()) {
        // A table without an element, or whose element is still reachable, is left as it is.
        if (!table->element || inDocument(table->element))
            continue;
        // Clearing element stops later passes from checking it again; owner is set so that
        // emptyRows disables this window's buttons.
        table->element = nullptr;
        table->owner = this;
        table->emptyRows();
    }
}

FamilyTable *sclIed::tabTable(int index) const
{
    switch (index) {
    case 1: return ui->LnTableWidget;
    case 2: return ui->DataSetTableWidget;
    case 3: return ui->GseTableWidget;
    case 4: return ui->SmvTableWidget;
    case 5: return ui->InputTableWidget;
    case 6: return ui->RpTableWidget;
    case 7: return ui->LogTableWidget;
    default: return nullptr;
    }
}

void sclIed::showTab(int index)
{
    // Tab 0 is the Logic Device table; indexes outside 0 to 7 do nothing.
    if (index < 0 || index > 7)
        return;
    // Detached tables are emptied first, so no tab keeps showing a removed node.
    emptyDetachedTables();
    // The device list is used from tab 1 on, the node list from tab 2 on.
    ui->LdComboBox->setEnabled(index != 0);
    ui->LnComboBox->setEnabled(index >= 2);
    FamilyTable *table = tabTable(index);
    // Tab 0 has no FamilyTable, so it stops here once the lists are set.
    if (!table)
        return;
    // Example: tab 1 (LnTableWidget) reads the device list, while tab 3 (GseTableWidget) reads the
    // node list.
    QComboBox *list = index == 1 ? ui->LdComboBox : ui->LnComboBox;
    XmlObject *element = entryElement(list, list->currentIndex());
    if (!element)
        return; // the table keeps what it shows
    table->element = element;
    table->owner = this;
    table->loadRows();
    // A reloaded data set table has no clicked row, so its members table is emptied as well.
    if (index == 2) {
        ui->FcdaTableWidget->owner = this;
        ui->FcdaTableWidget->emptyRows();
    }
}

void sclIed::slotDataSetItemClicked(QTableWidgetItem *item)
{
    // Every bound cell of a data set row is bound to that DataSet, which becomes the members
    // table's element.
    auto *cell = dynamic_cast<objectTableWidgetItem *>(item);
    if (!cell || !cell->element)
        return;
    ui->FcdaTableWidget->element = cell->element;
    ui->FcdaTableWidget->owner = this;
    ui->FcdaTableWidget->loadRows();
}

// The Logic Device table

void sclIed::disconnectDeviceEdits()
{
    // Connections are kept by handle, so only this window's links from the device table and its
    // buttons are dropped.
    for (const QMetaObject::Connection &connection : qAsConst(deviceConnections))
        disconnect(connection);
    deviceConnections.clear();
}

void sclIed::connectDeviceEdits()
{
    // Disconnecting first keeps repeated calls from connecting each slot twice.
    disconnectDeviceEdits();
    deviceConnections.append(connect(ui->LdTableWidget, &QTableWidget::itemChanged, this, &sclIed::slotItemChanged));
    deviceConnections.append(connect(ui->upBtn, &QPushButton::clicked, this, &sclIed::slotUpBtn));
    deviceConnections.append(connect(ui->downBtn, &QPushButton::clicked, this, &sclIed::slotDownBtn));
    deviceConnections.append(connect(ui->deleteBtn, &QPushButton::clicked, this, &sclIed::slotDeleteBtn));
}

void sclIed::loadRows(XmlObject *element)
{
    // A null IED, or one without children, leaves the table and the device list as they are.
    if (!element || element->children.isEmpty())
        return;
    // Edits are disconnected while rows are built, so filling cells does not run slotItemChanged.
    disconnectDeviceEdits();
    for (QPushButton *button : {ui->upBtn, ui->downBtn, ui->deleteBtn})
        button->setEnabled(false);
    const QList<XmlObject *> devices = DataReference::logicalDevices(element);
    // Each device adds a list entry and a row; RowCount is 1-based, so the first device fills row
    // 0 through addRow(ld, 1).
    for (XmlObject *ld : devices) {
        addLdItem(ld);
        ++RowCount;
        ui->LdTableWidget->setRowCount(RowCount);
        addRow(ld, RowCount);
    }
    ui->LdTableWidget->resizeColumnsToContents();
    // Reconnected last, once all cells exist.
    connectDeviceEdits();
}

void sclIed::addRow(XmlObject *ld, int row)
{
    // A device without attributes, or whose schema fill fails, leaves its row without cells.
    if (!ld || ld->attributes.isEmpty() || !TableSupport::fillSchemaAttributes(ld))
        return;
    for (auto it = ld->attributes.cbegin(); it != ld->attributes.cend(); ++it) {
        // Columns are keyed by attribute name and shared by all devices; a name not seen before
        // appends a column.
        const int column = TableSupport::ensureColumn(ui->LdTableWidget, ColumnCount, ColumnMap, it.key());
        TableSupport::setValueCell(ui->LdTableWidget, row - 1, column, it.value(), ld,
                                   TableSupport::isRequiredAttribute(ld, it.key()));
    }
}

void sclIed::slotItemChanged(QTableWidgetItem *item)
{
    if (!item)
        return;
    // The column's header text, trimmed, is the attribute key; a column without a header passes an
    // empty key.
    const QTableWidgetItem *header = ui->LdTableWidget->horizontalHeaderItem(item->column());
    TableSupport::editCell(ui->LdTableWidget, item, header ? header->text().trimmed() : QString(),
                           oldValue, &TableSupport::isRequiredAttribute, site);
}

void sclIed::slotItemDoubleClicked(QTableWidgetItem *item)
{
    TableSupport::startEdit(ui->LdTableWidget, item, oldValue);
}

void sclIed::slotItemClicked(QTableWidgetItem *item)
{
    // A cell not bound to a node clears current and leaves the buttons as they were.
    current = dynamic_cast<objectTableWidgetItem *>(item);
    if (!current || !current->element) {
        current = nullptr;
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return;
    }
    // Up and Down by the device's place among its own LDevice siblings, not its row.
    const XmlObject *ld = current->element;
    // n counts the LDevice siblings and p is this device's index among them. Example: with the
    // parent's children [Services, LDevice A, LDevice B], B gives n = 2 and p = 1, so Up is on and
    // Down is off.
    int n = 0;
    int p = 0;
    for (const XmlObject *sibling : ld->parent ? ld->parent->children : QList<XmlObject *>{}) {
        if (sibling->name != tagLDevice)
            continue;
        if (sibling == ld)
            p = n;
        ++n;
    }
    ui->upBtn->setEnabled(n > 1 && p > 0);
    ui->downBtn->setEnabled(n > 1 && p < n - 1);
    // Delete is always enabled for a bound device.
    ui->deleteBtn->setEnabled(true);
}

int sclIed::getPostion()
{
    if (!current) {
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return -1;
    }
    const XmlObject *ld = current->element;
    // This is the position among all of the parent's children, other tags included; the move and
    // the delete both use it.
    return ld && ld->parent ? ld->parent->children.indexOf(current->element) : -1;
}

void sclIed::moveDevice(int step)
{
    if (!current) {
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return;
    }
    XmlObject *ld = current->element;
    const int pos = getPostion();
    if (pos < 0 || !ld || !ld->parent)
        return;
    XmlObject *parent = ld->parent;
    // Moves stay inside the parent's children, so a step swaps with the neighbouring child
    // whatever its tag; Up on the first child or Down on the last does nothing.
    if (pos + step < 0 || pos + step >= parent->children.size())
        return;
    // Example: pos 2 with step -1 moves the device to index 1.
    parent->children.move(pos, pos + step);
    // The tree items under the parent are rebuilt to show the new order before the table reloads.
    XmlTreeBuilder::rebuildTreeChildren(parent);
    qDebug().noquote() << deviceLine(ld, step < 0 ? "move up." : "move down.");
    reloadDevices();
}

void sclIed::slotUpBtn()
{
    moveDevice(-1);
}

void sclIed::slotDownBtn()
{
    moveDevice(1);
}

void sclIed::slotDeleteBtn()
{
    if (!current) {
        qWarning().noquote() << QStringLiteral("objectItem invaild.");
        return;
    }
    // What is asked for during the question waits until the Delete is over.
    const DeliveryGate::Step step(ui->LdTableWidget);
    if (!TableSupport::confirmDelete(ui->LdTableWidget, site.context))
        return;
    // The element and its position are taken only after the answer.
    XmlObject *ld = current ? current->element : nullptr;
    const int pos = getPostion();
    if (pos < 0 || !ld || !ld->parent)
        return;
    XmlObject *parent = ld->parent;
    // The device is unlinked from its parent and handed to the NodeKeeper rather than deleted.
    parent->children.removeAt(pos);
    NodeKeeper::instance()->keep(ld);
    XmlTreeBuilder::rebuildTreeChildren(parent);
    qDebug().noquote() << deviceLine(ld, "delete.");
    reloadDevices();
    emptyDetachedTables(); // the tabs of its nodes
}

void sclIed::reloadDevices()
{
    current = nullptr; // its row goes now
    RowCount = 0;
    // Rows drop to zero while the columns and ColumnMap stay, so the reloaded devices reuse them.
    ui->LdTableWidget->setRowCount(0);
    ui->LdComboBox->clear(); // no current entry: LnComboBox is emptied as well
    // The window's own IED: a device outside a Server has no IED as its third ancestor.
    loadRows(ied);
}

// Locating an element

bool sclIed::selectRow(FamilyTable *table, const QString &key, const XmlObject *element,
                       bool firstToLast)
{
    // Finds the row whose cell in the key's column is bound to element; a key with no column falls
    // back to column 0.
    if (!element)
        return false;
    const int keyColumn = table->columnMap().value(key, 0);
    const int columns = table->columnCount();
    for (int row = 0; row < table->rowCount(); ++row) {
        // A blank row has no cell there and counts as no match.
        auto *cell = dynamic_cast<objectTableWidgetItem *>(table->item(row, keyColumn));
        if (!cell || cell->element != element)
            continue;
        table->scrollToItem(cell);
        // Cells are added to the selection one by one; firstToLast decides whether the last call,
        // which leaves the current cell, lands on the last column or the first.
        for (int i = 0; i < columns; ++i)
            table->setCurrentCell(row, firstToLast ? i : columns - 1 - i, QItemSelectionModel::Select);
        return true;
    }
    return false;
}

void sclIed::locateElement(XmlObject *fcda, XmlObject *extRef, XmlObject *reportControl,
                           XmlObject *gseControl, XmlObject *smvControl, XmlObject *logControl,
                           XmlObject *dataSet, XmlObject *, XmlObject *ln, XmlObject *ld,
                           const QString &tag)
{
    // A device found in the list shows tab 0 and is picked, which also refills the node list used
    // below.
    const int deviceEntry = findEntry(ui->LdComboBox, ld);
    if (deviceEntry >= 0) {
        setCurrentTab(0);
        if (ui->LdComboBox->currentIndex() == deviceEntry)
            slotLdCurrentIndexChanged(deviceEntry); // the same entry emits no change
        else
            ui->LdComboBox->setCurrentIndex(deviceEntry);
        if (tag == tagLDevice) {
            QTableWidget *table = ui->LdTableWidget;
            // The device table selects the matching row and deselects every other row.
            const int keyColumn = ColumnMap.value(QStringLiteral("inst"), 0);
            const int columns = table->columnCount();
            for (int row = 0; row < table->rowCount(); ++row) {
                auto *cell = dynamic_cast<objectTableWidgetItem *>(table->item(row, keyColumn));
                const bool match = cell && cell->element == ld;
                if (match)
                    table->scrollToItem(cell);
                for (int column = 0; column < columns; ++column)
                    table->setCurrentCell(row, column,
                                          match ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
            }
            return;
        }
    }
    // The node is looked up only after the device step, since the node list is filled from the
    // picked device.
    const int nodeEntry = findEntry(ui->LnComboBox, ln);
    if (nodeEntry >= 0) {
        // Setting the node index from code emits no activated, so tab 1 is loaded through
        // setCurrentTab.
        ui->LnComboBox->setCurrentIndex(nodeEntry);
        setCurrentTab(1);
        // A tag containing LN selects the node's row in tab 1 by its lnClass cell.
        if (tag.contains(QLatin1String("LN"))) {
            selectRow(ui->LnTableWidget, QStringLiteral("lnClass"), ln, true);
            return;
        }
    }
    struct Located
    {
        const char *tag;
        int tab;
        const char *key;
        XmlObject *element;
        bool firstToLast;
    };
    // Each tag maps to its tab, its key column and the node whose row is selected; FCDA first
    // selects its DataSet, and Inputs only shows tab 5.
    const Located located[] = {
        {"ReportControl", 6, "name", reportControl, false},
        {"GSEControl", 3, "name", gseControl, false},
        {"SampledValueControl", 4, "name", smvControl, false},
        {"LogControl", 7, "name", logControl, false},
        {"DataSet", 2, "name", dataSet, true},
        {"FCDA", 2, "name", dataSet, true},
        {"Inputs", 5, nullptr, nullptr, false},
        {"ExtRef", 5, "iedName", extRef, false},
    };
    for (const Located &entry : located) {
        if (tag != QLatin1String(entry.tag))
            continue;
        setCurrentTab(entry.tab);
        FamilyTable *table = tabTable(entry.tab);
        // A missing key or a row that is not found stops here, once the tab is shown.
        if (!entry.key || !selectRow(table, QLatin1String(entry.key), entry.element, entry.firstToLast))
            return;
        if (entry.tab == 2) {
            // As a click on the data set row: its members below.
            ui->FcdaTableWidget->element = dataSet;
            ui->FcdaTableWidget->owner = this;
            ui->FcdaTableWidget->loadRows();
            // The member row is found by its fc cell after the members are loaded.
            if (tag == QLatin1String("FCDA"))
                selectRow(ui->FcdaTableWidget, QStringLiteral("fc"), fcda, true);
        }
        return;
    }
}
