#pragma once

#include "datareference.h"
#include "familytable.h"

// The Inputs tab of the IED window, read-only: the ExtRef children of the Inputs
// of the chosen LN0 or LN, each with a description of the signal at both ends,
// "Internal signal description" (the data object intAddr names in this IED) and
// "External signal description" (the data object of the source IED). The owner's
// form holds InputUpBtn, InputDownBtn and InputDeleteBtn.
class sclInputs : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclInputs(QWidget *parent = nullptr);

    void loadRows() override;
    void addRow(XmlObject *child, int n) override;
    void addInternalDescription(XmlObject *extRef, int n);
    void addExternalDescription(XmlObject *extRef, int n);

    // The description from the DOI's dU value, prefixed by iedDesc and "/" for the
    // external column (iedDesc given). False when it made no cell.
    bool addDuDescription(XmlObject *doi, int n, const QString *iedDesc = nullptr);

public slots:
    void slotItemClicked(QTableWidgetItem *item) override;

private:
    void setDescriptionCell(int n, const QString &key, const QString &text, XmlObject *bound);

    // The load's lookups, so that each IED, device and node is found once; null
    // outside loadRows. Not owned.
    DataReference::Index *references = nullptr;
};
