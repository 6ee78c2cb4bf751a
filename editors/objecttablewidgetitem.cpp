/*
 * A cell item tied to a node; each data change opens a table step before the base setData and
 * closes it on return.
 */
#include "objecttablewidgetitem.h"

#include "deliverygate.h"

objectTableWidgetItem::objectTableWidgetItem(const QString &text, XmlObject *element)
    : QTableWidgetItem(text, QTableWidgetItem::Type), element(element)
{
}

void objectTableWidgetItem::setData(int role, const QVariant &value)
{
    const DeliveryGate::Step step(tableWidget());
    QTableWidgetItem::setData(role, value);
}
