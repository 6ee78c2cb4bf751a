#pragma once

#include <QTableWidgetItem>

class XmlObject;

// A table cell bound to the document node whose attribute, text or child value
// it shows. The table owns the item; the document owns the node.
class objectTableWidgetItem : public QTableWidgetItem
{
public:
    objectTableWidgetItem(const QString &text, XmlObject *element);

    // In a table, everything that receives the table's itemChanged for this change
    // runs inside it, as a step of the table (DeliveryGate): the cell and the
    // table's current row outlive it.
    void setData(int role, const QVariant &value) override;

    XmlObject *const element; // not owned
};
