#pragma once

#include "tablesupport.h"

#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

class QAbstractButton;
class XmlObject;
class objectTableWidgetItem;

// What a member of the table family states; everything else is the family's.
struct FamilySpec
{
    // Translation context of the boxes ("Message", the required warning, the delete
    // question): TableSupport::Site{"sclGSEControl"}.
    TableSupport::Site site{""};
    // Children of `element` with this tag are the rows...
    QString rowTag;
    // ...unless rows is set: then it lists the row elements of `element`.
    std::function<QList<XmlObject *>(XmlObject *element)> rows;
    // Tags of option children whose attributes become true/false columns (TrgOps, OptFields).
    QStringList optionTags;
    // Object names of the Up, Down and Delete buttons, looked up in `owner`.
    QString upButton = QStringLiteral("upBtn");
    QString downButton = QStringLiteral("downBtn");
    QString deleteButton = QStringLiteral("deleteBtn");
    // Row operation lines: "Modify record: <recordTag> k1 = v1 k2 = v2, move up." with
    // the element's values of recordKeys in that order.
    QString recordTag;
    QStringList recordKeys;
    // Whether the row element's key is a choice cell, and its choices; false gives a value cell.
    std::function<bool(XmlObject *child, const QString &key, QStringList *choices)> choices;
    // Required rule of value cells (colour and refusal); default the schema rule.
    TableSupport::RequiredRule required = &TableSupport::isRequiredAttribute;
    // Schema fill of a row element; default TableSupport::fillSchemaAttributes.
    std::function<bool(XmlObject *element)> fill = &TableSupport::fillSchemaAttributes;
    // Runs after a Delete's change line and before the reload, with the removed element.
    std::function<void(XmlObject *removed)> afterDelete;
};

// Base of the table editors: one element per row, one attribute per column.
//
// Use: a member derives from it (or a window with a form promotes its table to it)
// and calls setSpec once. Before each load the owner sets `element` (whose children
// are the rows) and `owner` (the widget holding the Up, Down and Delete buttons,
// found by the FamilySpec's button object names), then calls loadRows.
//
// - Columns only grow: a key met first appends a column; reloads keep them all.
// - Value cells are objectTableWidgetItem bound to their node; choice cells are
//   objectComboBox bound to (node, key). A cell without item opens no editor.
// - After every load no row is current and the three buttons are disabled; a row
//   click enables them by the row's place.
// - Up and Down move the row element one place among all children of its parent;
//   Delete unlinks it into the NodeKeeper. Each rebuilds the tree items below the
//   parent, logs the record line and reloads.
// - A cell's change (its receivers and boxes) and a Delete (its question included)
//   are steps of the table (DeliveryGate): a refill that would reload the table
//   waits until they are over, so the cell and the current row outlive them.
class FamilyTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit FamilyTable(QWidget *parent = nullptr);
    ~FamilyTable() override;

    void setSpec(FamilySpec spec) { familySpec = std::move(spec); }
    const FamilySpec &spec() const { return familySpec; }

    // Rebuilds every row from `element`; Up, Down and Delete end with it.
    virtual void loadRows();
    // Empties the table: no rows, `current` null, buttons disabled and unconnected;
    // the columns stay. loadRows starts with it.
    virtual void emptyRows();
    // Fills row n - 1 from child: its attributes in key order, then its option columns.
    virtual void addRow(XmlObject *child, int n);
    // The true/false columns of child's option children, row n - 1.
    void addOptionColumns(XmlObject *child, int n);
    // Index of the current row's element among its parent's children; -1 (and a
    // warning when no row is current) otherwise.
    int getPostion();
    QMap<QString, int> columnMap() const { return ColumnMap; }
    // The element bound to any cell item of row, or null.
    XmlObject *rowElement(int row) const;
    QAbstractButton *upButton() const { return ownerButton(familySpec.upButton); }
    QAbstractButton *downButton() const { return ownerButton(familySpec.downButton); }
    QAbstractButton *deleteButton() const { return ownerButton(familySpec.deleteButton); }

    int ColumnCount = 0;
    XmlObject *element = nullptr; // not owned: the rows' parent, set by the owner
    QWidget *owner = nullptr;     // not owned: holds the buttons, set by the owner
    QMap<QString, int> ColumnMap;
    QString oldValue;
    objectTableWidgetItem *current = nullptr; // not owned: a cell of the clicked row

public slots:
    virtual void slotItemChanged(QTableWidgetItem *item);
    virtual void slotItemDoubleClicked(QTableWidgetItem *item);
    virtual void slotItemClicked(QTableWidgetItem *item);
    virtual void slotUpBtn();
    virtual void slotDownBtn();
    virtual void slotDeleteBtn();

protected:
    // Key of a value cell's column: its header text, trimmed.
    QString columnKey(int column) const;
    // Enables Up, Down and Delete by row's place in the table.
    void enableButtonsForRow(int row);
    // The record line of element ending in ending ("move up." ...).
    QString recordLine(const XmlObject *element, const char *ending) const;
    // Asks the delete question; true for Ok.
    bool confirmDelete();
    // Up (-1) or Down (1) of the current row's element; true when it moved.
    bool move(int step);
    // Delete of the current row's element after the question; true when it was removed.
    bool deleteCurrent();

private:
    QAbstractButton *ownerButton(const QString &name) const;
    void disconnectEdits();
    void connectEdits();

    FamilySpec familySpec;
    QList<QMetaObject::Connection> editConnections; // itemChanged and the three buttons
};
