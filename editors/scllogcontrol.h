#pragma once

#include "familytable.h"

// The Log Control tab of the IED window: the LogControl children of the chosen LN0
// or LN, with the TrgOps and OptFields attributes as true/false columns. The
// owner's form holds LogUpBtn, LogDownBtn and LogDeleteBtn.
class sclLogControl : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclLogControl(QWidget *parent = nullptr);
};
