#pragma once

#include "addresstable.h"

// The SMV tab of the SubNetwork window: one row per SMV with its attributes and
// its address parameters by type.
class sclSMV : public AddressTable
{
    Q_OBJECT
public:
    explicit sclSMV(QWidget *parent = nullptr);

    // Shows `element` (an SMV) as row - 1 and makes the row count row.
    void loadRows(int row);
};
