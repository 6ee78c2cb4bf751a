/*
 * Attribute-entry dialog for an element about to be inserted. fillRecords builds one row per
 * schema record, with a read-only name and an editable value. It marks required rows by colour and
 * a UserRole value, and tags each value cell with type, name and tag roles for the
 * PropertyDelegate of column 1. slotAdd appends free rows and slotDelete removes only those.
 * slotOk collects every row into m_values and m_text, refuses an empty required value or a clash
 * found by findUniqueViolation among the parent's children, and accepts otherwise.
 */
#include "dlgproperty.h"
#include "ui_dlgproperty.h"

#include "propertydelegate.h"

#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xsunique.h>

#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>

namespace {
// Pale background shared by the name and value cells of every required row.
const QColor requiredColor(255, 253, 176);
}

DlgProperty::DlgProperty(XmlObject *parentNode, const PropertyRecords &records,
                         const QString &tag, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::DlgProperty>()),
      m_records(records),
      m_parentNode(parentNode),
      m_tag(tag)
{
    m_ui->setupUi(this);
    m_table = m_ui->tableWidget;
    fillRecords();
    connect(m_ui->okBtn, &QPushButton::clicked, this, &DlgProperty::slotOk);
    connect(m_ui->addBtn, &QPushButton::clicked, this, &DlgProperty::slotAdd);
    connect(m_ui->delBtn, &QPushButton::clicked, this, &DlgProperty::slotDelete);
}

DlgProperty::~DlgProperty() = default;

void DlgProperty::fillRecords()
{
    m_table->setShowGrid(true);
    m_table->resizeColumnToContents(0);
    // This comes after resizeColumnToContents, so the fixed width of 180 pixels is what remains.
    m_table->setColumnWidth(0, 180);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setAlternatingRowColors(true);
    m_table->setRowCount(m_records.size());
    // The table is the delegate's QObject parent and deletes it with itself.
    m_table->setItemDelegateForColumn(1, new PropertyDelegate(m_table));

    for (int row = 0; row < m_records.size(); ++row) {
        const PropertyRecord &record = m_records.at(row);
        auto *nameItem = new QTableWidgetItem(record.name);
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
        nameItem->setTextAlignment(Qt::AlignCenter);
        auto *valueItem = new QTableWidgetItem(record.value);
        valueItem->setFlags(valueItem->flags() | Qt::ItemIsEditable);
        // optional 0 means required; any other value leaves the row plain and without
        // RequiredMark, so slotOk accepts it empty.
        if (record.optional == 0) {
            nameItem->setBackground(requiredColor);
            valueItem->setBackground(requiredColor);
            valueItem->setData(Qt::UserRole, RequiredMark);
        }
        // Only rows built from records carry these roles; value cells added by slotAdd have none.
        valueItem->setData(TypeRole, record.type);
        valueItem->setData(NameRole, record.name);
        valueItem->setData(TagRole, m_tag);
        m_table->setItem(row, 0, nameItem);
        m_table->setItem(row, 1, valueItem);
    }
}

void DlgProperty::slotOk()
{
    m_values.clear();
    m_text.clear();
    // This loop also reads rows added by slotAdd, whose name cells the user may have renamed.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *nameItem = m_table->item(row, 0);
        QTableWidgetItem *valueItem = m_table->item(row, 1);
        if (!nameItem || !valueItem)
            continue;
        const QString name = nameItem->text();
        const QString value = valueItem->text();
        // The check stops at the first empty required row and keeps the dialog open; values
        // collected from earlier rows stay in m_values until the next OK clears them.
        if (value.isEmpty() && valueItem->data(Qt::UserRole).toInt() == RequiredMark) {
            QMessageBox::warning(this, tr("Message"),
                                 tr("[%1] is required key, Value can't be empty.").arg(name),
                                 QMessageBox::Ok);
            return;
        }
        // The pseudo-attribute "value" becomes the element's text and never enters m_values.
        if (name == QLatin1String("value"))
            m_text = value;
        else
            m_values[name] = value; // a later row of the same name wins
    }
    // This runs only after every row is collected, because the constraint compares the typed
    // values in m_values.
    if (const XsUnique *constraint = findUniqueViolation()) {
        QMessageBox::warning(this, tr("Message"),
                             tr("The item should be unique. The key fields: %1.")
                                 .arg(constraint->fields.join(QLatin1Char(','))),
                             QMessageBox::Ok);
        return;
    }
    accept();
}

void DlgProperty::slotAdd()
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // New rows are numbered from 1 after the existing ones: with 3 rows the new one is "New Item
    // 4".
    auto *nameItem = new QTableWidgetItem(tr("New Item %1").arg(row + 1));
    nameItem->setTextAlignment(Qt::AlignCenter);
    nameItem->setFlags(nameItem->flags() | Qt::ItemIsEditable);
    m_table->setItem(row, 0, nameItem);
    m_table->setItem(row, 1, new QTableWidgetItem);
    m_table->setCurrentItem(nameItem);
    // Editing opens on the name cell, so the user names the attribute first.
    m_table->editItem(nameItem);
}

void DlgProperty::slotDelete()
{
    // Only rows added in the dialog go; schema rows stay.
    const int row = m_table->currentRow();
    // Schema rows hold indices 0 to size-1. For example, with 5 records only rows 5 and later are
    // removable; with no current row, currentRow is -1 and fails the test too.
    if (row >= m_records.size())
        m_table->removeRow(row);
}

XsUnique *DlgProperty::findUniqueViolation() const
{
    if (!m_parentNode)
        return nullptr;
    const XmlSchema *schema = XmlSchema::instance();
    // The first lookup uses "unique" plus the tag, such as "uniqueIED". The fallback adds "In" and
    // the parent's name, so LN0 under LDevice looks up "uniqueLNInLDevice" and shares LN's
    // constraint.
    XsUnique *constraint = schema->unique(QStringLiteral("unique") + m_tag);
    if (!constraint) {
        const QString tag = m_tag == QLatin1String("LN0") ? QStringLiteral("LN") : m_tag;
        constraint = schema->unique(QStringLiteral("unique") + tag + QStringLiteral("In")
                                    + m_parentNode->name);
    }
    if (!constraint)
        return nullptr;
    // A sibling of the same tag matches when every key field equals the typed value. A field
    // missing from m_values compares as an empty string, and a constraint without fields matches
    // any such sibling.
    for (const XmlObject *sibling : qAsConst(m_parentNode->children)) {
        if (sibling->name != m_tag)
            continue;
        bool same = true;
        for (const QString &field : qAsConst(constraint->fields)) {
            if (sibling->attribute(field) != m_values.value(field)) {
                same = false;
                break;
            }
        }
        if (same)
            return constraint;
    }
    return nullptr;
}
