#pragma once

#include "addressedit.h"

// A MAC address: six hexadecimal byte fields joined by "-".
class QMacAddressEdit : public AddressEdit
{
    Q_OBJECT
public:
    explicit QMacAddressEdit(QWidget *parent = nullptr);
};
