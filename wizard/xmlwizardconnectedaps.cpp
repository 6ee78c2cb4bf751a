/*
 * Lets the user place one ICD AccessPoint on subnetworks of the open document's Communication. The
 * net A/B groups, shown only when a ReportControl exists, give IP settings. A table row per
 * GSEControl or SampledValueControl gives a subnetwork and MAC per net. initializePage builds the
 * form lazily, reads the document roots from the main window and fills the lists and table.
 * validatePage checks the input, then rebuilds pendingConnectedAPs: at most one ConnectedAP per
 * subnetwork, holding its Address and GSE/SMV elements. Each one points at its SubNetwork as
 * parent but is not yet among its children.
 */
#include "xmlwizardconnectedaps.h"
#include "ui_xmlwizardconnectedaps.h"

#include "addressedititem.h"
#include "macaddressdelegate.h"
#include "subnetworkdelegate.h"
#include "xmlwizard.h"

#include <common/editorhost.h>
#include <model/xmlobject.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// Column layout of each control block row; the delegates and cell lookups index by these values.
enum Column {
    StateColumn = 0,
    TagColumn = 1,
    CbNameColumn = 2,
    LdInstColumn = 3,
    SubNetworkAColumn = 4,
    MacAColumn = 5,
    SubNetworkBColumn = 6,
    MacBColumn = 7,
};

// The page's warnings are shown as they stand, untranslated.
void warn(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, QStringLiteral("Message"), text, QMessageBox::Ok);
}

} // namespace

XmlWizardConnectedAPS::XmlWizardConnectedAPS(XmlWizard *wizard, XmlObject *accessPoint)
    : QWizardPage(wizard), wizard(wizard), accessPoint(accessPoint)
{
}

void XmlWizardConnectedAPS::buildForm()
{
    // Idempotent: both initializePage and validatePage call it, and the delegates and connections
    // are made only once.
    if (ui)
        return;
    ui = std::make_unique<Ui::XmlWizardConnectedAPS>();
    ui->setupUi(this);
    for (int i = 0; i < 2; ++i) {
        // Each net gets its own pair of delegates. The subnetwork delegates start without a node
        // until fillSubNetworks gives them the current Communication.
        subNetworkDelegates[i] = new SubNetworkDelegate(ui->gsTableWidget, nullptr);
        macDelegates[i] = new MacAddressDelegate(ui->gsTableWidget);
    }
    ui->gsTableWidget->setItemDelegateForColumn(SubNetworkAColumn, subNetworkDelegates[0]);
    ui->gsTableWidget->setItemDelegateForColumn(MacAColumn, macDelegates[0]);
    ui->gsTableWidget->setItemDelegateForColumn(SubNetworkBColumn, subNetworkDelegates[1]);
    ui->gsTableWidget->setItemDelegateForColumn(MacBColumn, macDelegates[1]);
    connect(ui->addSubNetWorkBtn, &QPushButton::clicked, this,
            &XmlWizardConnectedAPS::slotAddSubNetWork);
    connect(ui->gsTableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &XmlWizardConnectedAPS::slotHeaderClicked);
}

XmlWizardConnectedAPS::~XmlWizardConnectedAPS() = default;

XmlObject *XmlWizardConnectedAPS::communication() const
{
    // Null without a main window or an open document. Otherwise the first root's first
    // Communication in the tree, which may itself be null.
    if (documentRoots.isEmpty())
        return nullptr;
    return documentRoots.first()->findDescendant(QStringLiteral("Communication"));
}

void XmlWizardConnectedAPS::initializePage()
{
    buildForm();
    // Reread on every entry, so subnetworks added in the main window since the last visit are
    // seen.
    documentRoots = wizard->mainWindow ? wizard->mainWindow->documentRoots() : QList<XmlObject *>();
    // The IP groups are only for ReportControl traffic, and the table only for GSE/SMV. Since the
    // access point never changes, hiding on each entry gives the same result each time.
    if (!accessPoint->findDescendant(QStringLiteral("ReportControl"))) {
        ui->netAGroupBox->hide();
        ui->netBGroupBox->hide();
    }
    if (!accessPoint->findDescendant(QStringLiteral("GSEControl"))
        && !accessPoint->findDescendant(QStringLiteral("SampledValueControl"))) {
        ui->gsTableWidget->hide();
        ui->tipLabel->hide();
    }
    ui->accessPointLabel->setText(accessPoint->attribute(QStringLiteral("name")));
    fillSubNetworks();
    fillDefaultMasks();
    initTable();
}

void XmlWizardConnectedAPS::fillSubNetworks()
{
    XmlObject *comm = communication();
    // Every delegate gets the node, even a null one, so none keeps a Communication from an earlier
    // visit.
    for (SubNetworkDelegate *delegate : subNetworkDelegates)
        delegate->setNode(comm);
    if (!comm) {
        // checkInput reads this disabled button as the sign that the document has no
        // Communication.
        ui->addSubNetWorkBtn->setEnabled(false);
        return;
    }
    const QStringList names = SubNetworkDelegate::subNetworkNames(comm);
    // Clearing and refilling resets both selections to the first subnetwork name.
    ui->net1ComboBox->clear();
    ui->net2ComboBox->clear();
    ui->net1ComboBox->addItems(names);
    ui->net2ComboBox->addItems(names);
}

void XmlWizardConnectedAPS::fillDefaultMasks()
{
    static const char *const defaults[] = {"255", "255", "0", "0"};
    // Only empty items get a default, by position: an empty netmask becomes 255.255.0.0. A gateway
    // holding just 10 in its first item becomes 10.255.0.0.
    for (AddressEdit *edit : {static_cast<AddressEdit *>(ui->netmask1Widget),
                              static_cast<AddressEdit *>(ui->netmask2Widget),
                              static_cast<AddressEdit *>(ui->gateway1Widget),
                              static_cast<AddressEdit *>(ui->gateway2Widget)}) {
        for (int i = 0; i < edit->itemCount(); ++i) {
            if (edit->item(i)->text().isEmpty())
                edit->item(i)->setText(QLatin1String(defaults[i]));
        }
    }
}

void XmlWizardConnectedAPS::initTable()
{
    QTableWidget *table = ui->gsTableWidget;
    table->setColumnWidth(StateColumn, 36);
    table->setColumnWidth(MacAColumn, 160);
    table->setColumnWidth(MacBColumn, 160);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    table->verticalHeader()->setDefaultSectionSize(20);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->setAlternatingRowColors(true);
    // Every entry rebuilds the rows from the access point. Rows come back checked, with empty
    // subnetwork and MAC cells.
    table->setRowCount(0);
    table->clearContents();
    fillControlBlocks(accessPoint);
}

void XmlWizardConnectedAPS::fillControlBlocks(XmlObject *element)
{
    // Depth-first in document order. A matching control block is still descended into.
    for (XmlObject *child : qAsConst(element->children)) {
        if (child->name == QLatin1String("GSEControl")
            || child->name == QLatin1String("SampledValueControl")) {
            const int row = ui->gsTableWidget->rowCount();
            ui->gsTableWidget->setRowCount(row + 1);
            addCheckCell(row);
            setReadOnlyCell(row, TagColumn, child->name);
            addCbNameCell(child, row);
            addLdInstCell(child, row);
            addSubNetworkCells(row);
            addMacCells(row);
        }
        fillControlBlocks(child);
    }
}

void XmlWizardConnectedAPS::addCheckCell(int row)
{
    // The container centres the box in the cell; rowCheckBox finds it again with findChild.
    auto *container = new QWidget;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(container);
    box->setChecked(true);
    layout->addWidget(box, 0, Qt::AlignCenter);
    ui->gsTableWidget->setCellWidget(row, StateColumn, container);
}

void XmlWizardConnectedAPS::setReadOnlyCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    ui->gsTableWidget->setItem(row, column, item);
}

void XmlWizardConnectedAPS::addCbNameCell(XmlObject *controlBlock, int row)
{
    setReadOnlyCell(row, CbNameColumn, controlBlock->attribute(QStringLiteral("name")));
}

void XmlWizardConnectedAPS::addLdInstCell(XmlObject *controlBlock, int row)
{
    // Starts at the control block itself and climbs to the nearest LDevice. Without one the cell
    // gets no item, and cellText then yields an empty ldInst.
    for (const XmlObject *node = controlBlock; node; node = node->parent) {
        if (node->name == QLatin1String("LDevice")) {
            setReadOnlyCell(row, LdInstColumn, node->attribute(QStringLiteral("inst")));
            return;
        }
    }
}

void XmlWizardConnectedAPS::addSubNetworkCells(int row)
{
    // Empty editable items, edited through the subnetwork delegates set on these columns.
    for (int column : {SubNetworkAColumn, SubNetworkBColumn}) {
        auto *item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        ui->gsTableWidget->setItem(row, column, item);
    }
}

void XmlWizardConnectedAPS::addMacCells(int row)
{
    // Empty editable items, edited through the MAC delegates. checkInput later checks their text
    // against the six-group pattern.
    for (int column : {MacAColumn, MacBColumn}) {
        auto *item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        ui->gsTableWidget->setItem(row, column, item);
    }
}

QCheckBox *XmlWizardConnectedAPS::rowCheckBox(int row) const
{
    QWidget *container = ui->gsTableWidget->cellWidget(row, StateColumn);
    // Null when the cell holds no widget; callers skip such rows.
    return container ? container->findChild<QCheckBox *>() : nullptr;
}

QString XmlWizardConnectedAPS::cellText(int row, int column) const
{
    const QTableWidgetItem *item = ui->gsTableWidget->item(row, column);
    return item ? item->text() : QString();
}

void XmlWizardConnectedAPS::slotHeaderClicked(int section)
{
    const int rows = ui->gsTableWidget->rowCount();
    if (rows == 0 || section != StateColumn)
        return;
    // Toggle on the state header: any unchecked row makes every row checked. Only when all are
    // already checked does a click clear them all. With three rows, one unchecked, the first click
    // checks all and the second unchecks all.
    bool checkedAny = false;
    for (int row = 0; row < rows; ++row) {
        QCheckBox *box = rowCheckBox(row);
        if (box && !box->isChecked()) {
            box->setChecked(true);
            checkedAny = true;
        }
    }
    if (checkedAny)
        return;
    for (int row = 0; row < rows; ++row) {
        if (QCheckBox *box = rowCheckBox(row))
            box->setChecked(false);
    }
}

void XmlWizardConnectedAPS::slotAddSubNetWork()
{
    XmlObject *comm = communication();
    if (comm && wizard->mainWindow)
        wizard->mainWindow->insertChildNode(comm->treeItem, QStringLiteral("SubNetwork"));
    fillSubNetworks();
}

bool XmlWizardConnectedAPS::validatePage()
{
    // Ensures the form exists even when this runs before any initializePage.
    buildForm();
    // Invalid input returns before the old pending list is touched, so a refused Next keeps it.
    if (!checkInput())
        return false;
    // Freed and rebuilt on every accepted Next, so repeated visits never pile up ConnectedAPs.
    // They are not yet children of the document's SubNetworks.
    qDeleteAll(pendingConnectedAPs);
    pendingConnectedAPs.clear();
    if (ui->netAGroupBox->isVisible()) {
        // Net A runs before the table, so its Address is made first. Net B counts only inside a
        // visible net A group.
        makeConnectedApA();
        if (ui->netBGroupBox->isChecked())
            makeConnectedApB();
    }
    if (ui->gsTableWidget->isVisible())
        makeGseAddresses();
    return true;
}

bool XmlWizardConnectedAPS::checkInput()
{
    // Checks run in order, and the first failure warns and refuses the page. The address helpers
    // warn on their own.
    if (!ui->addSubNetWorkBtn->isEnabled()) {
        warn(this, QStringLiteral("Not found Communication, Please add back to the main window."));
        return false;
    }
    if (ui->netAGroupBox->isVisible()) {
        if (ui->net1ComboBox->currentText().isEmpty()) {
            warn(this, QStringLiteral("A net's subNetWork can't empty."));
            return false;
        }
        if (isAddressIncomplete(ui->ip1Widget->text())
            || isAddressIncomplete(ui->netmask1Widget->text())
            || isAddressIncomplete(ui->gateway1Widget->text()))
            return false;
        if (ui->netBGroupBox->isChecked()) {
            if (ui->net2ComboBox->currentText().isEmpty()) {
                warn(this, QStringLiteral("B net's subNetWork can't empty."));
                return false;
            }
            if (isAddressIncomplete(ui->ip2Widget->text())
                || isAddressIncomplete(ui->netmask2Widget->text())
                || isAddressIncomplete(ui->gateway2Widget->text()))
                return false;
            // Both nets on one subnetwork, or with one IP, are refused; this also keeps one
            // ConnectedAP from getting two Addresses.
            if (ui->net1ComboBox->currentText() == ui->net2ComboBox->currentText()) {
                warn(this, QStringLiteral("The subNetWork can't the same."));
                return false;
            }
            if (ui->ip1Widget->text() == ui->ip2Widget->text()) {
                warn(this, QStringLiteral("The ip address can't the same."));
                return false;
            }
        }
    }
    if (ui->gsTableWidget->isVisible()) {
        for (int row = 0; row < ui->gsTableWidget->rowCount(); ++row) {
            const QCheckBox *box = rowCheckBox(row);
            // Unchecked rows are neither checked here nor turned into GSE/SMV elements.
            if (!box || !box->isChecked())
                continue;
            const QString subNetworkA = cellText(row, SubNetworkAColumn);
            const QString subNetworkB = cellText(row, SubNetworkBColumn);
            const QString macA = cellText(row, MacAColumn);
            const QString macB = cellText(row, MacBColumn);
            if (subNetworkA.isEmpty()) {
                warn(this, QStringLiteral("The SubNetwork(A) can't empty."));
                return false;
            }
            // Reached only with a non-empty A, so an empty net B passes. The same holds for the
            // MAC comparison below.
            if (subNetworkB == subNetworkA) {
                warn(this, QStringLiteral("The SubNetwork can't the same."));
                return false;
            }
            if (macA.isEmpty()) {
                warn(this, QStringLiteral("The Mac-Address(A) can't empty."));
                return false;
            }
            if (macB == macA) {
                warn(this, QStringLiteral("The Mac-Address can't the same."));
                return false;
            }
            // Every net a row is put on needs a whole MAC: its APPID is made of it.
            if (isMacIncomplete(macA))
                return false;
            // An empty subnetwork B means the row uses net A only, and then its MAC B is not
            // examined.
            if (!subNetworkB.isEmpty()) {
                if (macB.isEmpty()) {
                    warn(this, QStringLiteral("The Mac-Address(B) can't empty."));
                    return false;
                }
                if (isMacIncomplete(macB))
                    return false;
            }
        }
    }
    return true;
}

bool XmlWizardConnectedAPS::isAddressIncomplete(const QString &address)
{
    // Only empty parts count: 192.168..1 is refused, and so is an empty text, which splits into
    // one empty part.
    const QStringList parts = address.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        if (part.isEmpty()) {
            warn(this, QStringLiteral("Input addr is incomplete. addr = %1.").arg(address));
            return true;
        }
    }
    return false;
}

bool XmlWizardConnectedAPS::isMacIncomplete(const QString &mac)
{
    // Six two-digit hex groups joined by hyphens: 01-0C-CD-01-00-01 passes, while 01-0C-CD-01-00-1
    // or colons fail.
    static const QRegularExpression whole(
        QStringLiteral("^[0-9A-Fa-f]{2}(-[0-9A-Fa-f]{2}){5}$"));
    if (whole.match(mac).hasMatch())
        return false;
    warn(this, QStringLiteral("Input Mac-Address is incomplete. addr = %1.").arg(mac));
    return true;
}

XmlObject *XmlWizardConnectedAPS::appendChild(XmlObject *parent, const QString &tag)
{
    auto *child = new XmlObject;
    child->name = tag;
    child->parent = parent;
    // Always appended at the end; callers that need another position move the child afterwards.
    parent->children.append(child);
    return child;
}

XmlObject *XmlWizardConnectedAPS::appendP(XmlObject *address, const QString &type,
                                          const QString &value)
{
    XmlObject *p = appendChild(address, QStringLiteral("P"));
    p->attributes.insert(QStringLiteral("type"), type);
    p->attributes.insert(QStringLiteral("value"), value);
    // The value goes both into a value attribute and into the element text.
    p->text = value;
    return p;
}

XmlObject *XmlWizardConnectedAPS::newConnectedAP(XmlObject *subNetwork)
{
    auto *connectedAP = new XmlObject;
    connectedAP->name = QStringLiteral("ConnectedAP");
    // The label holds the AccessPoint's name attribute, set in initializePage.
    connectedAP->attributes.insert(QStringLiteral("apName"),
                                   ui->accessPointLabel->text().trimmed());
    connectedAP->attributes.insert(QStringLiteral("iedName"),
                                   wizard->field(QStringLiteral("iedName")).toString().trimmed());
    connectedAP->parent = subNetwork; // the merge makes it a child
    return connectedAP;
}

XmlObject *XmlWizardConnectedAPS::connectedApFor(XmlObject *subNetwork)
{
    // At most one pending ConnectedAP per subnetwork: net A on S1 and a GSE row on S1 share one,
    // which holds both the Address and the GSE.
    for (XmlObject *connectedAP : qAsConst(pendingConnectedAPs)) {
        if (connectedAP->parent == subNetwork)
            return connectedAP;
    }
    XmlObject *connectedAP = newConnectedAP(subNetwork);
    pendingConnectedAPs.append(connectedAP);
    return connectedAP;
}

XmlObject *XmlWizardConnectedAPS::newControlBlockElement(XmlObject *connectedAP, const QString &tag,
                                                         const QString &cbName,
                                                         const QString &ldInst)
{
    auto *element = new XmlObject;
    element->name = tag;
    element->attributes.insert(QStringLiteral("cbName"), cbName);
    element->attributes.insert(QStringLiteral("ldInst"), ldInst);
    element->parent = connectedAP;
    // Schema order below ConnectedAP: Address, GSE..., SMV..., PhysConn...
    int at = connectedAP->children.size();
    if (tag == QLatin1String("GSE")) {
        for (int i = 0; i < connectedAP->children.size(); ++i) {
            if (connectedAP->children.at(i)->name == QLatin1String("SMV")) {
                at = i;
                break;
            }
        }
    }
    connectedAP->children.insert(at, element);
    return element;
}

void XmlWizardConnectedAPS::makeNetConnectedAp(const QString &subNetworkName, const QString &ip,
                                               const QString &netmask, const QString &gateway)
{
    XmlObject *comm = communication();
    // Looked up by the trimmed combo text. A subnetwork missing from Communication produces
    // nothing, without a warning.
    XmlObject *subNetwork = comm ? comm->findChildByAttribute(QStringLiteral("SubNetwork"),
                                                              QStringLiteral("name"),
                                                              subNetworkName.trimmed())
                                 : nullptr;
    if (!subNetwork)
        return;
    XmlObject *connectedAP = connectedApFor(subNetwork);
    XmlObject *address = appendChild(connectedAP, QStringLiteral("Address"));
    // The Address comes first among a ConnectedAP's children.
    connectedAP->children.move(connectedAP->children.size() - 1, 0);
    appendP(address, QStringLiteral("IP"), ip.trimmed());
    appendP(address, QStringLiteral("IP-SUBNET"), netmask.trimmed());
    appendP(address, QStringLiteral("IP-GATEWAY"), gateway.trimmed());
    // Fixed selectors, in the forms their schema types allow.
    appendP(address, QStringLiteral("OSI-TSEL"), QStringLiteral("0001"));
    appendP(address, QStringLiteral("OSI-SSEL"), QStringLiteral("0001"));
    appendP(address, QStringLiteral("OSI-PSEL"), QStringLiteral("00000001"));
    appendP(address, QStringLiteral("OSI-AP-Title"), QStringLiteral("1,3,9999,33"));
    appendP(address, QStringLiteral("OSI-AE-Qualifier"), QStringLiteral("33"));
}

void XmlWizardConnectedAPS::makeConnectedApA()
{
    makeNetConnectedAp(ui->net1ComboBox->currentText(), ui->ip1Widget->text(),
                       ui->netmask1Widget->text(), ui->gateway1Widget->text());
}

void XmlWizardConnectedAPS::makeConnectedApB()
{
    makeNetConnectedAp(ui->net2ComboBox->currentText(), ui->ip2Widget->text(),
                       ui->netmask2Widget->text(), ui->gateway2Widget->text());
}

void XmlWizardConnectedAPS::makeControlBlockAddress(int row, const QString &subNetworkName,
                                                    const QString &mac)
{
    XmlObject *comm = communication();
    // An empty name means the row does not use this net, so no element is made. Unlike the net
    // groups, the name is not trimmed.
    if (!comm || subNetworkName.isEmpty())
        return;
    XmlObject *subNetwork = comm->findChildByAttribute(QStringLiteral("SubNetwork"),
                                                       QStringLiteral("name"), subNetworkName);
    if (!subNetwork)
        return;
    // SampledValueControl rows become SMV elements, and every other row GSE.
    const QString tag = cellText(row, TagColumn) == QLatin1String("SampledValueControl")
        ? QStringLiteral("SMV")
        : QStringLiteral("GSE");
    XmlObject *element = newControlBlockElement(connectedApFor(subNetwork), tag,
                                                cellText(row, CbNameColumn),
                                                cellText(row, LdInstColumn));
    XmlObject *address = appendChild(element, QStringLiteral("Address"));
    // checkInput let only six groups through.
    const QStringList groups = mac.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    appendP(address, QStringLiteral("MAC-Address"), mac);
    appendP(address, QStringLiteral("APPID"),
            groups.size() >= 2 ? groups.at(groups.size() - 2) + groups.last() : QString());
    appendP(address, QStringLiteral("VLAN-PRIORITY"), QStringLiteral("6"));
    appendP(address, QStringLiteral("VLAN-ID"), QStringLiteral("000"));
}

void XmlWizardConnectedAPS::makeGseAddresses()
{
    for (int row = 0; row < ui->gsTableWidget->rowCount(); ++row) {
        const QCheckBox *box = rowCheckBox(row);
        if (!box || !box->isChecked())
            continue;
        // Net A first, then net B. checkInput keeps the two subnetworks of a row apart, so each
        // call lands in a different ConnectedAP.
        makeControlBlockAddress(row, cellText(row, SubNetworkAColumn), cellText(row, MacAColumn));
        makeControlBlockAddress(row, cellText(row, SubNetworkBColumn), cellText(row, MacBColumn));
    }
}
