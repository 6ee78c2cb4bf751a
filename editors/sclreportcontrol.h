#pragma once

#include "familytable.h"

#include <QList>
#include <QMetaObject>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class sclRptEnabled;

// The upper table of the Report Control tab: the ReportControl children of the
// chosen LN0 or LN, with TrgOps and OptFields attributes as true/false columns. It
// also drives the RptEnabled group of the owner's form: RpEnableCheckBox adds or
// removes the clicked ReportControl's RptEnabled, RpMaxSpinBox and RpDescLineEdit
// write its max and desc, and CLnTableWidget lists its ClientLN children.
class sclReportControl : public FamilyTable
{
    Q_OBJECT
public:
    explicit sclReportControl(QWidget *parent = nullptr);

    // Empties the rows with the RptEnabled group at rest: nothing checked, shown or
    // connected until the next row click. Every reload starts with it.
    void emptyRows() override;

public slots:
    void slotItemClicked(QTableWidgetItem *item) override;
    void slotStateChanged(int state);
    void slotValueChanged(int value);
    void slotTextChanged(const QString &text);

private:
    QCheckBox *enableCheckBox() const;
    QSpinBox *maxSpinBox() const;
    QLineEdit *descLineEdit() const;
    sclRptEnabled *clientTable() const;
    // The ReportControl of the clicked row, or null.
    XmlObject *currentReportControl() const;
    QList<XmlObject *> rptEnabledChildren(XmlObject *reportControl) const;
    void connectGroup();
    void disconnectGroup();
    void emptyClientTable();
    // Tree items below the ReportControl follow its RptEnabled being added or removed.
    void rebuildTree(XmlObject *reportControl);

    QList<QMetaObject::Connection> groupConnections;
};
