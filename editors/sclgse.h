#pragma once

#include "addresstable.h"

// The GSE tab of the SubNetwork window: one row per GSE with its attributes, its
// address parameters by type and its MinTime and MaxTime values.
class sclGSE : public AddressTable
{
    Q_OBJECT
public:
    explicit sclGSE(QWidget *parent = nullptr);

    // Shows `element` (a GSE) as row - 1 and makes the row count row.
    void loadRows(int row);
    // The MinTime or MaxTime child's value in its own column.
    void addTimeColumns(XmlObject *child, int row);

protected:
    void addChildColumns(XmlObject *child, int row) override;
};
