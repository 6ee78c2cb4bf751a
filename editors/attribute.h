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
    // for every change line.
    void dropDetached();

public slots:
    void slotItemChanged(QTableWidgetItem *item);
    void slotItemDoubleClicked(QTableWidgetItem *item);

private:
    void fillTable();
    // Closes the window titled with the shown SubNetwork's or IED's current name.
    void closeRenamedEditor();
    // Shows the element again and opens or activates its window, once control is
    // back in the event loop: never while a cell's change is being delivered.
    void showAgainLater();
    // Empties the panel once control is back in the event loop, unless another
    // element is shown by then.
    void emptyLater();

    QMap<QString, QString> valueMap;
    QMap<QString, bool> requiredMap;
    XmlObject *element = nullptr;      // not owned
    int filledRows = 0; // rows filled so far (rowCount() stays QTableWidget's)
    QString oldValue;
    EditorHost *mainWindow = nullptr;  // not owned
    QMetaObject::Connection changed;
    int deliveries = 0; // slotItemChanged calls under way
    bool detachedMeanwhile = false; // the element left the document during one
};
