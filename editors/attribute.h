#pragma once

#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QTableWidget>

#include <functional>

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
    // for every change line. While a cell's change is delivered it empties only
    // after the delivery, and only if what it shows then is outside the document.
    void dropDetached();

public slots:
    void slotItemChanged(QTableWidgetItem *item);
    void slotItemDoubleClicked(QTableWidgetItem *item);

private:
    // A cell that counts the delivery of its own changes: everything that receives
    // the panel's itemChanged runs inside its setData.
    class Cell;

    void fillTable();
    // Takes every cell out of the table; cells of a change still being delivered
    // are deleted only once no delivery is under way.
    void discardCells();
    // Closes the window titled with the shown SubNetwork's or IED's current name.
    void closeRenamedEditor();
    // Shows the element again and opens or activates its window, after the delivery.
    void showAgainLater();
    bool shownInDocument() const;

    // A cell's change is delivered between these two; the outermost end hands the
    // actions that waited for it to the event loop.
    void beginDelivery();
    void endDelivery();
    // Runs action from the event loop once no cell's change is being delivered,
    // whatever event processing happens inside a delivery.
    void afterDelivery(const std::function<void()> &action);
    void post(const std::function<void()> &action);

    QMap<QString, QString> valueMap;
    QMap<QString, bool> requiredMap;
    XmlObject *element = nullptr;      // not owned
    int filledRows = 0; // rows filled so far (rowCount() stays QTableWidget's)
    QString oldValue;
    EditorHost *mainWindow = nullptr;  // not owned
    QMetaObject::Connection changed;
    int deliveries = 0; // cell changes under way, nested ones included
    QList<std::function<void()>> waiting; // actions that wait for the deliveries' end
    QList<QTableWidgetItem *> retired; // owned: cells taken out during a delivery
};
