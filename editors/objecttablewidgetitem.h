#pragma once

#include <QTableWidgetItem>

class XmlObject;

// A table cell bound to the document node whose attribute, text or child value
// it shows. The table owns the item; the document owns the node.
class objectTableWidgetItem : public QTableWidgetItem
{
public:
    objectTableWidgetItem(const QString &text, XmlObject *element);

    XmlObject *const element; // not owned
};
