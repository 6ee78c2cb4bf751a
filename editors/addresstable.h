#pragma once

#include "tablesupport.h"

#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QTableWidget>

class XmlObject;

// Base of the SubNetwork window's Address, GSE and SMV tables: rows are added one
// at a time by the window, every key of a P or Val counts as required, and there
// are no Up, Down or Delete. Columns only grow.
class AddressTable : public QTableWidget
{
    Q_OBJECT
public:
    ~AddressTable() override;

    // The element's attributes (after the schema fill) as cells of row - 1.
    void addRow(XmlObject *node, int row);
    // The P children of address as cells of row - 1, one column per P "type".
    void addAddressColumns(XmlObject *address, int row);
    // One P as the cell of row - 1 under its "type" (added empty when absent); a later
    // P of the same type replaces the cell. Nothing for a P without attributes.
    void addParameter(XmlObject *p, int row);

    int ColumnCount = 0;
    XmlObject *element = nullptr; // not owned: the node of the row being loaded
    QMap<QString, int> ColumnMap;
    QString oldValue;

public slots:
    void slotItemChanged(QTableWidgetItem *item);
    void slotItemDoubleClicked(QTableWidgetItem *item);

protected:
    // rowTag: the tag whose cells are edited by column key; every other cell edits "value".
    AddressTable(QWidget *parent, QString rowTag, TableSupport::Site site);
    void addCell(int row, const QString &key, const QString &value, XmlObject *node, bool required);
    void beginLoad();
    void endLoad();
    // Shows `element` (a GSE or SMV) as row - 1 and makes the row count row: its
    // attributes, then addChildColumns for each child.
    void loadElementRow(int row);
    // An Address child's P values; nothing for other children.
    virtual void addChildColumns(XmlObject *child, int row);

private:
    QString rowTag;
    TableSupport::Site site;
    QMetaObject::Connection changed;
};
