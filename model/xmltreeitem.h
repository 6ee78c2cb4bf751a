#pragma once

#include <QMap>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;
class XmlObject;

// Tree-widget item bound to one document node: the node's label in column 0, for a
// Val the (enumeration-resolved) value in column 1, and an icon chosen by tag.
class XmlTreeItem : public QTreeWidgetItem
{
public:
    // Top-level item of tree, expanded there at once.
    XmlTreeItem(QTreeWidget *tree, XmlObject *element);
    // Child appended to parentItem, left collapsed.
    XmlTreeItem(QTreeWidgetItem *parentItem, XmlObject *element);
    ~XmlTreeItem() override;

    void refresh();
    // Text of a Val element: the EnumVal literal when the parent's type link indexes
    // the text, else the text itself.
    QString valueText() const;
    // Resource path of the icon shown for the element's tag.
    QString iconPath() const;

    XmlObject *const object; // not owned; the document owns its nodes
    QMap<QString, QString> icons; // tag -> icon resource path
};
