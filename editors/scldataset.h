#pragma once

#include "familytable.h"

// The upper table of the Data Set tab: the DataSet children of the chosen LN0 or
// LN. The owner's form holds DataSetUpBtn, DataSetDownBtn, DataSetDeleteBtn and the
// FCDA table FcdaTableWidget, which a Delete empties.
class sclDataSet : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclDataSet(QWidget *parent = nullptr);
};
