#pragma once

#include <QWidget>

#include <memory>

class FamilyTable;
class QTableWidgetItem;
class XmlObject;
class sclAddress;
class sclGSE;
class sclSMV;
namespace Ui { class sclSubNetwork; }

// The "SubNetwork - <name>" window: the SubNetwork's ConnectedAP rows above tabs
// with the Address, GSE and SMV tables of the access point clicked last.
class sclSubNetwork : public QWidget
{
    Q_OBJECT
public:
    explicit sclSubNetwork(QWidget *parent = nullptr);
    ~sclSubNetwork() override;

    void setXmlObject(XmlObject *element) { this->element = element; }
    XmlObject *xmlObject() const { return element; }
    // Fills the ConnectedAP table; a SubNetwork without children leaves it empty
    // with its buttons disabled.
    void loadRows();

    FamilyTable *connectedApTable() const;
    sclAddress *addressTable() const;
    sclGSE *gseTable() const;
    sclSMV *smvTable() const;

private:
    // Empties the three tabs, then shows the ConnectedAP's Address, GSE and SMV children.
    void loadAccessPointTabs(XmlObject *connectedAp);
    void emptyTabs();

    std::unique_ptr<Ui::sclSubNetwork> ui;
    XmlObject *element = nullptr; // not owned: the SubNetwork element
};
