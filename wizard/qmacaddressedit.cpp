#include "qmacaddressedit.h"

#include "qmacaddressedititem.h"

#include <QHBoxLayout>

QMacAddressEdit::QMacAddressEdit(QWidget *parent) : AddressEdit(QLatin1Char('-'), parent)
{
    QList<AddressEditItem *> fields;
    for (int i = 0; i < 6; ++i) {
        auto *field = new QMacAddressEditItem(this);
        field->setMaximumSize(22, 15);
        fields << field;
    }
    addItems(fields);
    itemLayout->setContentsMargins(2, 1, 2, 2);
    itemLayout->setSpacing(1);
    setAutoFillBackground(true); // a table cell editor must hide the cell below it
}
