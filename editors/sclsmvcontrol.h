#pragma once

#include "familytable.h"

// The SMV Control tab of the IED window: the SampledValueControl children of the
// chosen LN0 or LN, with the SmvOpts attributes as true/false columns bound to the
// SmvOpts. The owner's form holds SmvUpBtn, SmvDownBtn and SmvDeleteBtn.
class sclSMVControl : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclSMVControl(QWidget *parent = nullptr);
};
