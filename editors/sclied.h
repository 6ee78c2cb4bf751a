#pragma once

#include <QString>
#include <QWidget>

class EditorHost;
class XmlObject;

// The editor window of one IED ("IED - <name>").
class sclIed : public QWidget
{
    Q_OBJECT
public:
    explicit sclIed(QWidget *parent = nullptr);
    ~sclIed() override;

    void setContext(XmlObject *ied, EditorHost *mainWindow);
    // Fills the window from the IED; a null IED leaves it unchanged.
    void loadRows(XmlObject *ied);
    // Brings the clicked element into view; each argument is null when it does not
    // apply; tag is the clicked element's tag.
    void locateElement(XmlObject *fcda, XmlObject *extRef, XmlObject *reportControl,
                       XmlObject *gseControl, XmlObject *smvControl, XmlObject *logControl,
                       XmlObject *dataSet, XmlObject *inputs, XmlObject *ln, XmlObject *ld,
                       const QString &tag);

    XmlObject *ied() const { return element; }
    EditorHost *host() const { return mainWindow; }

private:
    XmlObject *element = nullptr;     // not owned: the IED
    EditorHost *mainWindow = nullptr; // not owned
};
