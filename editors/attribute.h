#pragma once

#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QTableWidget>

class EditorHost;
class XmlObject;

// The attribute dock's table: one Name/Value row per attribute the schema declares
// for the shown element, required rows yellow, values edited in place.
class attribute : public QTableWidget
{
    Q_OBJECT
public:
    explicit attribute(QWidget *parent = nullptr);
    ~attribute() override;

    // Shows element; a null element or main window empties the panel.
    void setXmlObject(XmlObject *element, EditorHost *mainWindow);
    XmlObject *xmlObject() const { return element; }
    // Empties the panel when the shown element has left the main window's document
    // (a Delete, a Cut, a template check's removal...); the main window calls it
    // for every change line. While one of its cells' change is delivered it empties
    // only after the delivery, and only if what it shows then is outside the document.
    void dropDetached();

public slots:
    void slotItemChanged(QTableWidgetItem *item);
    void slotItemDoubleClicked(QTableWidgetItem *item);

private:
    // A cell whose change is delivered as a step of the panel (DeliveryGate):
    // everything that receives the panel's itemChanged runs inside its setData.
    class Cell;

    void fillTable();
    // Takes every cell out of the table; while a change of one is still being
    // delivered, they are deleted only once that delivery is over.
    void discardCells();
    // Closes the window titled with the shown SubNetwork's or IED's current name.
    void closeRenamedEditor();
    // Shows the element again and opens or activates its window, from the event
    // loop once no table (this one included) is in a step: the re-dispatch reloads
    // the tables of the element's window.
    void showAgainLater();
    bool shownInDocument() const;

    QMap<QString, QString> valueMap;
    QMap<QString, bool> requiredMap;
    XmlObject *element = nullptr;      // not owned
    int filledRows = 0; // rows filled so far (rowCount() stays QTableWidget's)
    QString oldValue;
    EditorHost *mainWindow = nullptr;  // not owned
    QMetaObject::Connection changed;
    QList<QTableWidgetItem *> retired; // owned: cells taken out during a delivery
};
