#include "objecttablewidgetitem.h"

objectTableWidgetItem::objectTableWidgetItem(const QString &text, XmlObject *element)
    : QTableWidgetItem(text, QTableWidgetItem::Type), element(element)
{
}
