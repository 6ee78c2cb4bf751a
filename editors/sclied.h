#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <memory>

class EditorHost;
class FamilyTable;
class QComboBox;
class QTableWidget;
class QTableWidgetItem;
class XmlObject;
class objectTableWidgetItem;
namespace Ui { class sclIed; }

// The editor window of one IED: its logical devices and the logical nodes of the
// chosen device in two lists above eight tabs of tables. The Logic Device tab's
// table is driven by the window itself; each other tab's table is loaded from the
// chosen device or node when its tab becomes current or is clicked, a node is
// picked, or the main window has the window locate an element. A tab table whose
// element has left the document is emptied whenever a tab is shown and after a
// device or node is removed, so that no edit reaches a removed node.
class sclIed : public QWidget
{
    Q_OBJECT
public:
    explicit sclIed(QWidget *parent = nullptr);
    ~sclIed() override;

    // Stores both; the FCDA table reaches the Instance tree through mainWindow.
    void setContext(XmlObject *ied, EditorHost *mainWindow);
    // Fills the logical-device table and list from the IED; null changes nothing.
    void loadRows(XmlObject *element);
    // Shows an element below the IED: the device and node lists on its place, its
    // tab loaded, its row selected (not made current). Each pointer is the element
    // of that kind on the path from the clicked element up to the IED, or null.
    void locateElement(XmlObject *fcda, XmlObject *extRef, XmlObject *reportControl,
                       XmlObject *gseControl, XmlObject *smvControl, XmlObject *logControl,
                       XmlObject *dataSet, XmlObject *inputs, XmlObject *ln, XmlObject *ld,
                       const QString &tag);

    void initTable();
    void addLdItem(XmlObject *ld);
    // Loads the table of tab index from the chosen device (tab 1) or node (tabs 2 to 7),
    // after emptying the tab tables whose element left the document.
    void showTab(int index);
    // One logical device as row `row` - 1 of the Logic Device table.
    void addRow(XmlObject *ld, int row);
    int getPostion();

    // The form, for tests and the tables on its tabs.
    Ui::sclIed *form() const { return ui.get(); }

    int RowCount = 0;
    int ColumnCount = 0;
    XmlObject *ied = nullptr;          // not owned
    EditorHost *mainWindow = nullptr;  // not owned
    QMap<QString, int> ColumnMap;      // of the Logic Device table
    QString oldValue;
    objectTableWidgetItem *current = nullptr; // a cell of the Logic Device table

public slots:
    void slotLdCurrentIndexChanged(int index);
    void slotLnActivated(int index);
    void slotTabBarClicked(int index);
    void slotDataSetItemClicked(QTableWidgetItem *item);
    void slotItemChanged(QTableWidgetItem *item);
    void slotItemDoubleClicked(QTableWidgetItem *item);
    void slotItemClicked(QTableWidgetItem *item);
    void slotUpBtn();
    void slotDownBtn();
    void slotDeleteBtn();

private:
    FamilyTable *tabTable(int index) const;
    // The tables of tabs 1 to 7, then the FCDA and ClientLN tables.
    QList<FamilyTable *> tabTables() const;
    // LnComboBox refilled with the LN0 and LN children of ld; empty for null.
    void fillNodeList(XmlObject *ld);
    // Makes tab index current and loads it, once.
    void setCurrentTab(int index);
    bool inDocument(const XmlObject *node) const;
    // The family's emptying, and no element, for every tab table whose element left
    // the document.
    void emptyDetachedTables();
    void disconnectDeviceEdits();
    void connectDeviceEdits();
    void moveDevice(int step);
    void reloadDevices();
    // Selects the first row of table whose cell in key's column is bound to element,
    // cell by cell in the given order; false when none is.
    static bool selectRow(FamilyTable *table, const QString &key, const XmlObject *element,
                          bool firstToLast);

    std::unique_ptr<Ui::sclIed> ui;
    QList<QMetaObject::Connection> deviceConnections; // itemChanged and the three buttons
};
