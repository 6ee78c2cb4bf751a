/*
 * Drives the SubNetwork window. The constructor binds a FamilyTable of ConnectedAP rows and hooks
 * its clicks, and loadRows fills that table from element, so setXmlObject must come first. A click
 * refills the Address, GSE and SMV tabs from that ConnectedAP's children. Deleting a ConnectedAP
 * empties the three tabs through afterDelete.
 */
#include "sclsubnetwork.h"
#include "ui_sclsubnetwork.h"

#include "familytable.h"
#include "objecttablewidgetitem.h"
#include "scladdress.h"
#include "sclgse.h"
#include "sclsmv.h"

#include <model/xmlobject.h>

namespace {
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclSubNetwork", "Message"),
    QT_TRANSLATE_NOOP("sclSubNetwork", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclSubNetwork", "Varnel"),
    QT_TRANSLATE_NOOP("sclSubNetwork", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclSubNetwork", "Ok"),
    QT_TRANSLATE_NOOP("sclSubNetwork", "Cancel"),
};
} // namespace

sclSubNetwork::sclSubNetwork(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::sclSubNetwork>())
{
    ui->setupUi(this);
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclSubNetwork"};
    spec.rowTag = QStringLiteral("ConnectedAP");
    // Uses the address rule: every key of a P or Val element is required, and any other element
    // follows the schema.
    spec.required = &TableSupport::isRequiredAddressAttribute;
    spec.recordTag = QStringLiteral("ConnectedAP");
    spec.recordKeys = QStringList{"iedName", "apName"};
    spec.afterDelete = [this](XmlObject *) { emptyTabs(); };
    FamilyTable *table = ui->ConnectedAPTableWidget;
    table->setSpec(std::move(spec));
    table->owner = this;
    // A clicked item that is not an objectTableWidgetItem loads nothing. A bound item whose
    // element is null still empties the three tabs.
    connect(table, &QTableWidget::itemClicked, this, [this](QTableWidgetItem *item) {
        if (auto *cell = dynamic_cast<objectTableWidgetItem *>(item))
            loadAccessPointTabs(cell->element);
    });
}

sclSubNetwork::~sclSubNetwork()
{
    // Clears the items and headers of all four tables while the window's widgets still exist.
    ui->ConnectedAPTableWidget->clear();
    ui->AddressTableWidget->clear();
    ui->GSETableWidget->clear();
    ui->SMVTableWidget->clear();
}

FamilyTable *sclSubNetwork::connectedApTable() const { return ui->ConnectedAPTableWidget; }
sclAddress *sclSubNetwork::addressTable() const { return ui->AddressTableWidget; }
sclGSE *sclSubNetwork::gseTable() const { return ui->GSETableWidget; }
sclSMV *sclSubNetwork::smvTable() const { return ui->SMVTableWidget; }

void sclSubNetwork::loadRows()
{
    // The family's order: no row current and the buttons disabled before a childless
    // SubNetwork stops the load, so a second Delete finds nothing to act on.
    ui->ConnectedAPTableWidget->element = element;
    ui->ConnectedAPTableWidget->loadRows();
}

void sclSubNetwork::emptyTabs()
{
    TableSupport::emptyTable(ui->AddressTableWidget);
    TableSupport::emptyTable(ui->GSETableWidget);
    TableSupport::emptyTable(ui->SMVTableWidget);
}

void sclSubNetwork::loadAccessPointTabs(XmlObject *connectedAp)
{
    // Rows of another access point would stay bound to that access point's nodes.
    emptyTabs();
    if (!connectedAp)
        return;
    // Each tab counts its own rows. For example, an access point with children Address, GSE, GSE
    // loads the Address with 1 and the two GSEs with 1 and 2, which become rows 0 and 1 of the GSE
    // tab.
    int addresses = 0;
    int gses = 0;
    int smvs = 0;
    for (XmlObject *child : qAsConst(connectedAp->children)) {
        if (child->name == QLatin1String("Address")) {
            ui->AddressTableWidget->element = child;
            ui->AddressTableWidget->loadRows(++addresses);
            // Each match switches to its own tab, so the tab of the last matched child stays
            // current.
            ui->tabWidget->setCurrentIndex(0);
        } else if (child->name == QLatin1String("GSE")) {
            ui->GSETableWidget->element = child;
            ui->GSETableWidget->loadRows(++gses);
            ui->tabWidget->setCurrentIndex(1);
        } else if (child->name == QLatin1String("SMV")) {
            ui->SMVTableWidget->element = child;
            ui->SMVTableWidget->loadRows(++smvs);
            ui->tabWidget->setCurrentIndex(2);
        }
    }
}
