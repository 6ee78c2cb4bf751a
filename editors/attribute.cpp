#include "attribute.h"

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
#include <QScopeGuard>
#include <QTimer>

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
}

void attribute::setXmlObject(XmlObject *element, EditorHost *mainWindow)
{
    valueMap.clear();
    requiredMap.clear();
    this->element = element;
    this->mainWindow = mainWindow;
    if (!element || !mainWindow) {
        disconnect(changed);
        this->element = nullptr;
        filledRows = 0;
        setRowCount(0);
        return;
    }
    if (const XsComplex *type = XmlSchema::instance()->elementType(element->name)) {
        const QList<XsAttrib *> declarations = type->allAttributes();
        for (const XsAttrib *declaration : declarations) {
            valueMap.insert(declaration->name, element->attribute(declaration->name));
            requiredMap.insert(declaration->name, declaration->use == QLatin1String("required"));
        }
    }
    if (element->name == QLatin1String("P") || element->name == QLatin1String("Val")) {
        valueMap.insert(QStringLiteral("value"), element->text);
        requiredMap.insert(QStringLiteral("value"), true);
    }
    fillTable();
}

void attribute::fillTable()
{
    filledRows = 0;
    setRowCount(0);
    clearContents();
    disconnect(changed);
    for (auto it = valueMap.cbegin(); it != valueMap.cend(); ++it) {
        const QColor colour = requiredMap.value(it.key()) ? TableSupport::requiredColor()
                                                          : QColor(255, 255, 255);
        setRowCount(++filledRows);
        auto *name = new QTableWidgetItem(it.key());
        name->setToolTip(it.key());
        name->setBackground(colour);
        name->setTextAlignment(Qt::AlignCenter);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        setItem(filledRows - 1, 0, name);
        auto *value = new QTableWidgetItem(it.value());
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
    // A removal seen meanwhile (a message box below runs an event loop) empties
    // the panel only once this change has been delivered: the cell must outlive it.
    ++deliveries;
    const auto delivered = qScopeGuard([this] {
        if (--deliveries == 0 && detachedMeanwhile) {
            detachedMeanwhile = false;
            emptyLater();
        }
    });
    const QTableWidgetItem *nameItem = this->item(item->row(), 0);
    const QString key = nameItem ? nameItem->text().trimmed() : QString();
    const QString newValue = item->text().trimmed();
    if (newValue == oldValue)
        return;
    if (item->background().color() == TableSupport::requiredColor() && newValue.isEmpty()) {
        QMessageBox::warning(this, tr("Message"), tr("This is required key, Value can't be empty."),
                             QMessageBox::Ok);
        item->setText(oldValue);
        return;
    }
    if (!mainWindow || !NodeKeeper::isInDocument(element, mainWindow->documentRoots())) {
        // Removed elsewhere since it was shown: never write into it, and empty the
        // panel once the cell's change has been delivered.
        emptyLater();
        return;
    }
    closeRenamedEditor();
    if (key == QLatin1String("value"))
        element->text = newValue;
    element->attributes[key] = newValue;
    if (element->treeItem)
        element->treeItem->setText(0, element->label());
    showAgainLater();
    qDebug().noquote() << QStringLiteral("Modify record: name = %1->%2, Val from [%3] to [%4].")
                              .arg(element->name, key, oldValue, newValue);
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

void attribute::dropDetached()
{
    if (!element || !mainWindow || NodeKeeper::isInDocument(element, mainWindow->documentRoots()))
        return;
    if (deliveries > 0)
        detachedMeanwhile = true;
    else
        setXmlObject(nullptr, mainWindow);
}

void attribute::emptyLater()
{
    XmlObject *shown = element;
    QTimer::singleShot(0, this, [this, shown] {
        if (element == shown) // not shown anew meanwhile
            setXmlObject(nullptr, mainWindow);
    });
}

void attribute::showAgainLater()
{
    XmlObject *shown = element;
    QTimer::singleShot(0, this, [this, shown] {
        // Shown elsewhere or emptied meanwhile: the element may be gone.
        if (element != shown || !mainWindow)
            return;
        if (!NodeKeeper::isInDocument(shown, mainWindow->documentRoots()))
            return;
        if (shown->treeItem)
            mainWindow->slotXmlItemClicked(shown->treeItem);
    });
}
