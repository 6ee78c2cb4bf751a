#pragma once

#include <QWidget>

#include <memory>

class EditorHost;
class FamilyTable;
class XmlObject;
namespace Ui { class sclCommunication; }

// The "Communication" window: one row per SubNetwork. Deleting a SubNetwork also
// closes that SubNetwork's window.
class sclCommunication : public QWidget
{
    Q_OBJECT
public:
    explicit sclCommunication(QWidget *parent = nullptr);
    ~sclCommunication() override;

    void setContext(XmlObject *element, EditorHost *mainWindow);
    void loadRows();
    FamilyTable *table() const;

private:
    // Closes the window titled by the SubNetwork's name and any SubNetwork window
    // bound to it under an older title.
    void closeSubNetworkWindows(XmlObject *subNetwork);

    std::unique_ptr<Ui::sclCommunication> ui;
    XmlObject *element = nullptr;        // not owned: the Communication element
    EditorHost *mainWindow = nullptr;    // not owned
};
