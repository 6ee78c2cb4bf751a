#pragma once

#include "addresstable.h"

// The Address tab of the SubNetwork window: one row of P values, a column per P type.
class sclAddress : public AddressTable
{
    Q_OBJECT
public:
    explicit sclAddress(QWidget *parent = nullptr);

    // Shows the P children of `element` (an Address) in row - 1; the columns start anew.
    void loadRows(int row);
};
