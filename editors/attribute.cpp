/*
 * Shows one element's schema-declared attributes as Name/Value rows and writes edits straight into
 * the element. setXmlObject collects values and required flags from the schema type, plus the text
 * of a P or Val; fillTable builds the rows; slotItemChanged checks the edit, writes it and asks
 * the main window to show the element again later. Every cell change runs inside a DeliveryGate
 * step, so emptying the table during a delivery only takes the cells out, and they are deleted
 * once the panel is idle.
 */
#include "attribute.h"

#include "deliverygate.h"
#include "tablesupport.h"

#include <common/editorhost.h>
#include <common/nodekeeper.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>
#include <model/xsattrib.h>
#include <model/xscomplex.h>

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>

class attribute::Cell : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;

    void setData(int role, const QVariant &value) override
    {
        // Taken out of the panel, a cell tells nobody of its changes: no step then.
        const DeliveryGate::Step step(qobject_cast<attribute *>(tableWidget()));
        QTableWidgetItem::setData(role, value);
    }
};

attribute::attribute(QWidget *parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setHighlightSections(false);
    setAlternatingRowColors(false);
    connect(this, &QTableWidget::itemDoubleClicked, this, &attribute::slotItemDoubleClicked);
}

attribute::~attribute()
{
    disconnect(changed);
    clear();
    // Cells still retired because no idle point came before destruction are freed here.
    qDeleteAll(retired);
}

void attribute::setXmlObject(XmlObject *element, EditorHost *mainWindow)
{
    valueMap.clear();
    requiredMap.clear();
    this->element = element;
    this->mainWindow = mainWindow;
    // Without a main window the panel can neither check the document nor show windows, so it
    // empties as it does for a null element.
    if (!element || !mainWindow) {
        disconnect(changed);
        this->element = nullptr;
        discardCells();
        return;
    }
    // An element with no schema type gets no attribute rows; a P or Val still gets its value row.
    if (const XsComplex *type = XmlSchema::instance()->elementType(element->name)) {
        const QList<XsAttrib *> declarations = type->allAttributes();
        for (const XsAttrib *declaration : declarations) {
            // Attributes the element has but the schema does not declare get no row.
            valueMap.insert(declaration->name, element->attribute(declaration->name));
            requiredMap.insert(declaration->name, declaration->use == QLatin1String("required"));
        }
    }
    // For P and Val, the text content is edited as a pseudo-attribute named value, always
    // required.
    if (element->name == QLatin1String("P") || element->name == QLatin1String("Val")) {
        valueMap.insert(QStringLiteral("value"), element->text);
        requiredMap.insert(QStringLiteral("value"), true);
    }
    fillTable();
}

void attribute::discardCells()
{
    // Outside a delivery, setRowCount(0) below deletes the cells at once; during one they are
    // taken out first, so the cell whose setData is still running stays alive.
    if (DeliveryGate::busy(this)) {
        for (int row = 0; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                if (QTableWidgetItem *cell = takeItem(row, column))
                    retired.append(cell);
            }
        }
        // Each deferred batch is freed in one go; with this as context the action is dropped if
        // the panel is destroyed first, and the destructor frees them instead.
        DeliveryGate::whenIdle(this, this, [this] {
            qDeleteAll(retired);
            retired.clear();
        });
    }
    filledRows = 0;
    setRowCount(0);
}

void attribute::fillTable()
{
    // Disconnected while rebuilding, so setting up the new cells is not taken as edits.
    disconnect(changed);
    discardCells();
    for (auto it = valueMap.cbegin(); it != valueMap.cend(); ++it) {
        const QColor colour = requiredMap.value(it.key()) ? TableSupport::requiredColor()
                                                          : QColor(255, 255, 255);
        setRowCount(++filledRows);
        auto *name = new Cell(it.key());
        name->setToolTip(it.key());
        name->setBackground(colour);
        name->setTextAlignment(Qt::AlignCenter);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        setItem(filledRows - 1, 0, name);
        auto *value = new Cell(it.value());
        value->setToolTip(it.value());
        value->setBackground(colour);
        value->setTextAlignment(Qt::AlignCenter);
        value->setFlags(value->flags() | Qt::ItemIsEditable);
        setItem(filledRows - 1, 1, value);
    }
    resizeColumnsToContents();
    changed = connect(this, &QTableWidget::itemChanged, this, &attribute::slotItemChanged);
}

void attribute::slotItemDoubleClicked(QTableWidgetItem *item)
{
    if (item)
        oldValue = item->text().trimmed();
}

void attribute::slotItemChanged(QTableWidgetItem *item)
{
    if (!item || !element || item->column() != 1)
        return;
    // A step again here for a call that comes from no cell's change. The box
    // below runs an event loop and the change line's routing processes events: a
    // refill or emptying asked for meanwhile waits, so the cell outlives the delivery.
    const DeliveryGate::Step step(this);
    const QTableWidgetItem *nameItem = this->item(item->row(), 0);
    const QString key = nameItem ? nameItem->text().trimmed() : QString();
    const QString newValue = item->text().trimmed();
    if (newValue == oldValue)
        return;
    // Required rows are recognised by their background colour, which fillTable sets.
    if (item->background().color() == TableSupport::requiredColor() && newValue.isEmpty()) {
        QMessageBox::warning(this, tr("Message"), tr("This is required key, Value can't be empty."),
                             QMessageBox::Ok);
        // setText re-enters this slot with the old value, which then equals oldValue and returns.
        item->setText(oldValue);
        return;
    }
    if (!shownInDocument()) {
        // Removed elsewhere since it was shown: never write into it.
        dropDetached();
        return;
    }
    // Closed before writing, while the name attribute still holds the old name that the window
    // title was built from.
    closeRenamedEditor();
    if (key == QLatin1String("value"))
        element->text = newValue;
    element->attributes[key] = newValue;
    if (element->treeItem)
        element->treeItem->setText(0, element->label());
    // Deferred because showing again refills this table, which must not happen while the edited
    // cell is still being delivered.
    showAgainLater();
    qDebug().noquote() << QStringLiteral("Modify record: name = %1->%2, Val from [%3] to [%4].")
                              .arg(element->name, key, oldValue, newValue);
    // Kept as the new baseline, so a further change to the same cell compares against what was
    // just written.
    oldValue = newValue;
    resizeColumnsToContents();
}

void attribute::closeRenamedEditor()
{
    if (!element || !mainWindow)
        return;
    if (element->name != QLatin1String("SubNetwork") && element->name != QLatin1String("IED"))
        return;
    mainWindow->closeWindowByTitle(
        QStringLiteral("%1 - %2").arg(element->name, element->attribute(QStringLiteral("name"))));
}

bool attribute::shownInDocument() const
{
    return element && mainWindow && NodeKeeper::isInDocument(element, mainWindow->documentRoots());
}

void attribute::dropDetached()
{
    if (!element || shownInDocument())
        return;
    if (!DeliveryGate::busy(this)) {
        setXmlObject(nullptr, mainWindow);
        return;
    }
    // Asked again then: by that time another element may be shown.
    DeliveryGate::whenIdle(this, this, [this] { dropDetached(); });
}

void attribute::showAgainLater()
{
    XmlObject *shown = element;
    DeliveryGate::whenIdle(this, nullptr, [this, shown] {
        // Shown elsewhere or emptied meanwhile: the element may be gone.
        if (element != shown || !shownInDocument())
            return;
        if (shown->treeItem)
            mainWindow->slotXmlItemClicked(shown->treeItem);
    });
}
