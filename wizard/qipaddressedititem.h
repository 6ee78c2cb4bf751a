#pragma once

#include "addressedititem.h"

// A decimal octet field of QIpAddressEdit: up to three digits, at most 255.
class QIpAddressEditItem : public AddressEditItem
{
    Q_OBJECT
public:
    explicit QIpAddressEditItem(QWidget *parent = nullptr);

private slots:
    // A value above 255 is refused with a box and replaced by 255; a third digit
    // moves on to the next field.
    void itemEdited(const QString &text);
};
