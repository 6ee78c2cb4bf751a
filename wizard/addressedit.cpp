/*
 * Base widget for segmented address editors. A subclass creates the fields and passes them to
 * addItems, which names them, links them and lays them out. text joins the field texts with the
 * separator, and setText splits a text on it. clear and setReadOnly apply to each field. ipChanged
 * and ipEdited ignore their argument and emit the freshly joined text.
 */
#include "addressedit.h"

#include "addressedititem.h"

#include <QHBoxLayout>
#include <QLabel>

AddressEdit::AddressEdit(QChar separator, QWidget *parent)
    : QWidget(parent), itemLayout(new QHBoxLayout(this)), separator(separator)
{
}

void AddressEdit::addItems(const QList<AddressEditItem *> &fields)
{
    items = fields;
    for (int i = 0; i < items.size(); ++i) {
        AddressEditItem *field = items.at(i);
        // Object names count from 1, so the fourth field becomes "item4".
        field->setObjectName(QStringLiteral("item%1").arg(i + 1));
        // The first field has no prevItem and the last has no nextItem, which is where the key
        // handling of the fields stops.
        field->prevItem = i > 0 ? items.at(i - 1) : nullptr;
        field->nextItem = i + 1 < items.size() ? items.at(i + 1) : nullptr;
        // A label goes before every field except the first: four fields get three labels.
        if (i > 0)
            itemLayout->addWidget(new QLabel(QString(separator), this));
        itemLayout->addWidget(field);
    }
    // Focus given to the edit lands in its first field.
    if (!items.isEmpty())
        setFocusProxy(items.first());
}

QString AddressEdit::text() const
{
    QStringList parts;
    parts.reserve(items.size());
    for (const AddressEditItem *field : items)
        parts << field->text();
    // Empty fields still take their place: "192", "168", "" and "1" join to "192.168..1".
    return parts.join(separator);
}

void AddressEdit::setText(const QString &text)
{
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts);
    // With four fields, "10.0.0" splits into three parts and is dropped without touching any field
    // and without emitting anything.
    if (parts.size() != items.size())
        return;
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setText(parts.at(i));
    // Both signals are emitted even when the new text equals the old one.
    emit textChanged(text);
    emit textEdited(text);
}

void AddressEdit::clear()
{
    for (AddressEditItem *field : items)
        field->clear();
}

void AddressEdit::setReadOnly(bool on)
{
    readOnly = on;
    for (AddressEditItem *field : items)
        field->setReadOnly(on);
}

void AddressEdit::ipChanged(const QString &)
{
    emit textChanged(text());
}

void AddressEdit::ipEdited(const QString &)
{
    emit textEdited(text());
}
