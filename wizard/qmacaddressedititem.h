#pragma once

#include "addressedititem.h"

// A hexadecimal byte field of QMacAddressEdit: two digits, shown upper-case.
class QMacAddressEditItem : public AddressEditItem
{
    Q_OBJECT
public:
    explicit QMacAddressEditItem(QWidget *parent = nullptr);

private slots:
    // Upper-cases what was typed; a second digit moves on to the next field.
    void itemEdited(const QString &text);
};
