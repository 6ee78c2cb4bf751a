#pragma once

#include <QList>
#include <QString>
#include <QWizardPage>

#include <memory>

class MacAddressDelegate;
class QCheckBox;
class SubNetworkDelegate;
class XmlObject;
class XmlWizard;
namespace Ui { class XmlWizardConnectedAPS; }

// Connects one AccessPoint of the ICD to the open document's SubNetworks: the
// IP addresses of nets A and B (shown when the access point has ReportControls)
// and a SubNetwork and MAC address per net for every GSE and sampled-value
// control block (the table, shown when it has any).
//
// Next builds, without touching the document, one ConnectedAP per SubNetwork
// named: the net's Address and the GSE and SMV of every checked row on that
// SubNetwork, in that order. Each names its SubNetwork as parent but is not yet
// its child; the merge appends it.
//
// The form is built when the page is first entered: an ICD may bring hundreds of
// access points, most of which the user never reaches.
class XmlWizardConnectedAPS : public QWizardPage
{
    Q_OBJECT
public:
    XmlWizardConnectedAPS(XmlWizard *wizard, XmlObject *accessPoint);
    ~XmlWizardConnectedAPS() override; // frees no element: the wizard owns the pending list

    void initializePage() override;
    bool validatePage() override;

    // The first problem of the input as a warning box; true when the page may be left.
    bool checkInput();
    // True, after a warning, when the dotted address has an empty part.
    bool isAddressIncomplete(const QString &address);
    // True, after a warning, when mac is not six groups of two hex digits.
    bool isMacIncomplete(const QString &mac);

    XmlObject *getAccessPoint() const { return accessPoint; }

    // Built by the last successful validation, in order of their SubNetworks'
    // first mention (net A, net B, then the rows). Owned by the wizard.
    QList<XmlObject *> pendingConnectedAPs;

public slots:
    void slotAddSubNetWork();
    void slotHeaderClicked(int section);

private:
    void buildForm(); // once
    XmlObject *communication() const;
    void fillSubNetworks();
    void fillDefaultMasks();
    void initTable();
    void fillControlBlocks(XmlObject *element);
    void addCheckCell(int row);
    void addCbNameCell(XmlObject *controlBlock, int row);
    void addLdInstCell(XmlObject *controlBlock, int row);
    void addSubNetworkCells(int row);
    void addMacCells(int row);
    void setReadOnlyCell(int row, int column, const QString &text);
    QCheckBox *rowCheckBox(int row) const;
    QString cellText(int row, int column) const;

    void makeConnectedApA();
    void makeConnectedApB();
    void makeGseAddresses();
    // The pending ConnectedAP of that SubNetwork, made and listed on first use.
    XmlObject *connectedApFor(XmlObject *subNetwork);
    XmlObject *newConnectedAP(XmlObject *subNetwork);
    static XmlObject *appendChild(XmlObject *parent, const QString &tag);
    static XmlObject *appendP(XmlObject *address, const QString &type, const QString &value);
    static XmlObject *newControlBlockElement(XmlObject *connectedAP, const QString &tag,
                                             const QString &cbName, const QString &ldInst);
    void makeNetConnectedAp(const QString &subNetworkName, const QString &ip,
                            const QString &netmask, const QString &gateway);
    void makeControlBlockAddress(int row, const QString &subNetworkName, const QString &mac);

    std::unique_ptr<Ui::XmlWizardConnectedAPS> ui;
    XmlWizard *wizard = nullptr; // not owned: the parent
    QList<XmlObject *> documentRoots; // the open document's, taken on entry; not owned
    XmlObject *accessPoint = nullptr; // not owned: in one of the wizard's parses
    SubNetworkDelegate *subNetworkDelegates[2] = {}; // owned by the table (columns 4, 6)
    MacAddressDelegate *macDelegates[2] = {}; // owned by the table (columns 5, 7)
};
