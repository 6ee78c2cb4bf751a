#pragma once

#include "familytable.h"

// The GSE Control tab of the IED window: the GSEControl children of the chosen LN0
// or LN. The owner's form holds GseUpBtn, GseDownBtn and GseDeleteBtn.
class sclGSEControl : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclGSEControl(QWidget *parent = nullptr);
};
