/*
 * Static helpers shared by the element tables: table set-up, schema lookups of declared and
 * required attributes, header and cell building, the edit road and the delete question. An edit is
 * split in two calls. startEdit stores the trimmed text in the caller's oldValue, and editCell
 * later compares against that same variable, then writes. Each table must keep one oldValue for
 * both calls.
 */
#include "tablesupport.h"

#include "objectcombobox.h"
#include "objecttablewidgetitem.h"

#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>
#include <model/xsattrib.h>
#include <model/xscomplex.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

void TableSupport::initTable(QTableWidget *table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setHighlightSections(false);
    table->setAlternatingRowColors(true);
    // With no edit triggers, only editItem in startEdit opens an editor, and only for items
    // flagged editable.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool TableSupport::isRequiredAttribute(XmlObject *element, const QString &key)
{
    if (!element)
        return false;
    // A null element, or a tag without a schema type, counts as not required, so no value is
    // refused for it.
    const XsComplex *type = XmlSchema::instance()->elementType(element->name);
    if (!type)
        return false;
    const QList<XsAttrib *> declarations = type->allAttributes();
    for (const XsAttrib *declaration : declarations) {
        if (declaration->name == key && declaration->use == QLatin1String("required"))
            return true;
    }
    return false;
}

bool TableSupport::isRequiredAddressAttribute(XmlObject *element, const QString &key)
{
    if (element && (element->name == QLatin1String("P") || element->name == QLatin1String("Val")))
        return true;
    return isRequiredAttribute(element, key);
}

bool TableSupport::fillSchemaAttributes(XmlObject *element)
{
    if (!element)
        return false;
    const XsComplex *type = XmlSchema::instance()->elementType(element->name);
    if (!type)
        return false;
    const QList<XsAttrib *> declarations = type->allAttributes();
    for (const XsAttrib *declaration : declarations) {
        // Existing values are kept and only absent declared names get an empty string, so a second
        // call adds nothing.
        if (!element->attributes.contains(declaration->name))
            element->attributes.insert(declaration->name, QString());
    }
    return true;
}

int TableSupport::ensureColumn(QTableWidget *table, int &columnCount, QMap<QString, int> &columnMap,
                               const QString &key)
{
    // A known key returns its column unchanged. A new key takes the next index from columnCount,
    // which the caller keeps in step with columnMap. For example, with columnCount 3 a new key
    // gets column 3 and columnCount becomes 4.
    const auto it = columnMap.constFind(key);
    if (it != columnMap.constEnd())
        return it.value();
    const int column = columnCount++;
    columnMap.insert(key, column);
    // The column count grows before the header item is placed, so the column exists when
    // setHorizontalHeaderItem is called.
    table->setColumnCount(columnCount);
    auto *header = new QTableWidgetItem(key);
    QFont font(QStringLiteral("Times"), 10);
    font.setBold(true);
    header->setFont(font);
    header->setTextAlignment(Qt::AlignCenter);
    table->setHorizontalHeaderItem(column, header);
    return column;
}

void TableSupport::setValueCell(QTableWidget *table, int row, int column, const QString &value,
                                XmlObject *element, bool required)
{
    // The table takes the item. The item keeps element so that editCell can find where to write.
    auto *item = new objectTableWidgetItem(value, element);
    item->setToolTip(value);
    if (required)
        item->setBackground(requiredColor());
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    table->setItem(row, column, item);
}

void TableSupport::setChoiceCell(QTableWidget *table, int row, int column, XmlObject *element,
                                 const QString &key, const QStringList &choices)
{
    auto *combo = new objectComboBox(element, key);
    combo->addItems(choices);
    // indexOf gives -1 when the trimmed stored value is not among the choices, which leaves the
    // combo with no entry selected.
    combo->setCurrentIndex(choices.indexOf(element->attribute(key).trimmed()));
    QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                     &objectComboBox::slotCurrentTextChanged);
    table->setCellWidget(row, column, combo);
}

QStringList TableSupport::dataSetNames(const XmlObject *element)
{
    QStringList names;
    // A null element, or one without a parent, yields an empty list, so the combo offers nothing.
    if (!element || !element->parent)
        return names;
    for (const XmlObject *sibling : element->parent->children) {
        if (sibling->name == QLatin1String("DataSet"))
            names.append(sibling->attribute(QStringLiteral("name")));
    }
    return names;
}

void TableSupport::startEdit(QTableWidget *table, QTableWidgetItem *item, QString &oldValue)
{
    if (!item)
        return;
    oldValue = item->text().trimmed();
    if (item->flags() & Qt::ItemIsEditable)
        table->editItem(item);
}

bool TableSupport::editCell(QTableWidget *table, QTableWidgetItem *item, const QString &key,
                            QString &oldValue, const RequiredRule &required, const Site &site,
                            const Writer &write)
{
    if (!item)
        return false;
    // Comparison is on trimmed text, so changing "a" to " a " counts as no change and writes
    // nothing.
    const QString newValue = item->text().trimmed();
    if (newValue == oldValue)
        return false;
    // Only objectTableWidgetItem cells carry an element. Any other item returns false without
    // writing.
    auto *bound = dynamic_cast<objectTableWidgetItem *>(item);
    XmlObject *element = bound ? bound->element : nullptr;
    if (!element)
        return false;
    // The rule is asked only when the new value is empty and a rule is given. With no rule, any
    // value is written.
    if (newValue.isEmpty() && required && required(element, key)) {
        QMessageBox::warning(table, QCoreApplication::translate(site.context, "Message"),
                             QCoreApplication::translate(site.context,
                                                         "This is required key, Value can't be empty."),
                             QMessageBox::Ok);
        item->setText(oldValue); // the change this causes finds the old value and stops
        return false;
    }
    // Without a writer the key is stored as an attribute. The key "value" also sets the element
    // text and still adds a value attribute.
    if (write) {
        write(element, key, newValue);
    } else {
        if (key == QLatin1String("value"))
            element->text = newValue;
        element->attributes[key] = newValue;
    }
    if (element->treeItem)
        element->treeItem->setText(0, element->label());
    qDebug().noquote() << QStringLiteral("Modify record: name = %1->%2, Val from [%3] to [%4].")
                              .arg(element->name, key, oldValue, newValue);
    // With oldValue updated, a second change signal with the same text returns false at once.
    oldValue = newValue;
    table->resizeColumnsToContents();
    return true;
}

bool TableSupport::confirmDelete(QWidget *parent, const char *context)
{
    QMessageBox question(QMessageBox::Question, QCoreApplication::translate(context, "Varnel"),
                         QCoreApplication::translate(context, "Delete the element, whether to continue ?"),
                         QMessageBox::Ok | QMessageBox::Cancel, parent);
    question.button(QMessageBox::Ok)->setText(QCoreApplication::translate(context, "Ok"));
    question.button(QMessageBox::Cancel)->setText(QCoreApplication::translate(context, "Cancel"));
    question.setDefaultButton(QMessageBox::Ok);
    question.exec();
    // Any close other than Ok, such as Cancel or Escape, returns false.
    return question.clickedButton() == question.button(QMessageBox::Ok);
}

void TableSupport::emptyTable(QTableWidget *table)
{
    // The row count is set to 0 first; clearContents then drops any remaining items and leaves the
    // headers.
    table->setRowCount(0);
    table->clearContents();
}
