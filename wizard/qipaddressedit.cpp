/*
 * Builds the IPv4 edit from four octet fields, each limited to 30 by 18 pixels. addItems then
 * links them and places "." labels between them.
 */
#include "qipaddressedit.h"

#include "qipaddressedititem.h"

QIpAddressEdit::QIpAddressEdit(QWidget *parent) : AddressEdit(QLatin1Char('.'), parent)
{
    QList<AddressEditItem *> fields;
    for (int i = 0; i < 4; ++i) {
        auto *field = new QIpAddressEditItem(this);
        field->setMaximumSize(30, 18);
        fields << field;
    }
    addItems(fields);
}
