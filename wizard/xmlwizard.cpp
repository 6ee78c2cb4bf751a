#include "xmlwizard.h"
#include "ui_xmlwizard.h"

#include "xmlwizardcheck.h"
#include "xmlwizardconnectedaps.h"
#include "xmlwizardload.h"

#include <model/xmlobject.h>

#include <QCloseEvent>

XmlWizard::XmlWizard(QWidget *parent)
    : QWizard(parent), ui(std::make_unique<Ui::XmlWizard>())
{
    ui->setupUi(this);
    setPage(0, new XmlWizardLoad(this));
    setPage(1, new XmlWizardCheck(this));
    setStartId(0);
    setWindowTitle(tr("Import ICD file Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
}

XmlWizard::~XmlWizard()
{
    releaseImport();
}

void XmlWizard::setIcdObjects(const QList<XmlObject *> &roots)
{
    icdObjects = roots;
    for (XmlObject *root : roots) {
        if (!parsedRoots.contains(root))
            parsedRoots.append(root);
    }
}

int XmlWizard::addAccessPointPage(XmlObject *accessPoint)
{
    auto *page = new XmlWizardConnectedAPS(this, accessPoint);
    accessPointPages.append(page);
    const int id = addPage(page);
    connectedApPageIds.append(id);
    return id;
}

XmlWizardConnectedAPS *XmlWizard::accessPointPage(int id) const
{
    return qobject_cast<XmlWizardConnectedAPS *>(page(id));
}

void XmlWizard::releaseImport()
{
    qDeleteAll(parsedRoots);
    parsedRoots.clear();
    icdObjects.clear();
    for (const QPointer<XmlWizardConnectedAPS> &page : qAsConst(accessPointPages)) {
        if (!page)
            continue;
        qDeleteAll(page->pendingConnectedAPs);
        page->pendingConnectedAPs.clear();
    }
}

void XmlWizard::accept()
{
    QWizard::accept();
}

void XmlWizard::reject()
{
    close();
    QWizard::reject();
}

void XmlWizard::closeEvent(QCloseEvent *event)
{
    releaseImport();
    QWizard::closeEvent(event);
}
