#pragma once

#include "addressedit.h"

// An IPv4 address: four decimal octet fields joined by ".".
class QIpAddressEdit : public AddressEdit
{
    Q_OBJECT
public:
    explicit QIpAddressEdit(QWidget *parent = nullptr);
};
