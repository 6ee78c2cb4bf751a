#pragma once

#include "familytable.h"

// The lower table of the Report Control tab: the ClientLN children of the
// RptEnabled of the ReportControl last clicked above, which also loads and empties
// it. The owner's form holds CLnUpBtn, CLnDownBtn and CLnDeleteBtn.
class sclRptEnabled : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclRptEnabled(QWidget *parent = nullptr);
};
