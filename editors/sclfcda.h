#pragma once

#include "familytable.h"

#include <QList>

class QTreeWidgetItem;

// The lower table of the Data Set tab: the FCDA children of the DataSet last
// clicked above. Each row also shows the desc of the data object the member names
// and the value of that data object's dU ("dU-Val"); both write into those nodes.
// A click on a member cell shows the data object's contents in the main window's
// Instance tree, reached through the owner (the IED window). The owner's form holds
// FcdaUpBtn, FcdaDownBtn and FcdaDeleteBtn.
class sclFcda : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclFcda(QWidget *parent = nullptr);

    void addRow(XmlObject *child, int n) override;

    // The "desc" cell of row n - 1, then its "dU-Val" cell.
    void addReferenceColumns(XmlObject *fcda, int n);
    void addDuColumns(XmlObject *dataObject, int n);
    // Fills the Instance tree with the data object's children, fully expanded;
    // nothing for null.
    void showReference(XmlObject *dataObject);
    static void addReferenceTreeItems(const QList<XmlObject *> &children, QTreeWidgetItem *parentItem);

public slots:
    void slotItemChanged(QTableWidgetItem *item) override;
    void slotItemClicked(QTableWidgetItem *item) override;
};
