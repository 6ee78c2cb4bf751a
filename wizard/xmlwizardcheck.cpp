/*
 * Builds the Check page. The page runs no schema check and only says so. When it is entered after
 * a new parse, it swaps the wizard's dynamic pages for fresh ones made from the latest parse.
 * Access point pages are added before the data type templates and Finish pages, so they get lower
 * ids and QWizard's default forward order places them first.
 */
#include "xmlwizardcheck.h"
#include "ui_xmlwizardcheck.h"

#include "xmlwizard.h"
#include "xmlwizarddatatypetemplates.h"
#include "xmlwizardfinish.h"

#include <model/xmlobject.h>

XmlWizardCheck::XmlWizardCheck(XmlWizard *wizard)
    : QWizardPage(wizard), ui(std::make_unique<Ui::XmlWizardCheck>()), wizard(wizard)
{
    ui->setupUi(this);
}

XmlWizardCheck::~XmlWizardCheck() = default;

void XmlWizardCheck::initializePage()
{
    icdObjects = wizard->getIcdObjects();
    rebuildPages();
    ui->checkTextEdit->clear();
    ui->checkTextEdit->append(QStringLiteral("Ignored schema check!"));
}

void XmlWizardCheck::rebuildPages()
{
    // Without a new parse the pages stay as they are, so going back to this page and forward again
    // keeps what was entered on them.
    if (!wizard->icdFileChanged)
        return;
    // Removed pages stay children of the wizard, their pending lists its own.
    for (int id : qAsConst(wizard->connectedApPageIds))
        wizard->removePage(id);
    // The ids of the removed pages are dropped here, and addAccessPointPage fills the list anew.
    wizard->connectedApPageIds.clear();
    if (wizard->finishPageId != 0)
        wizard->removePage(wizard->finishPageId);
    if (wizard->dataTypePageId != 0)
        wizard->removePage(wizard->dataTypePageId);

    // Only the IED that the merge takes gets pages; a file without one is walked whole.
    if (XmlObject *ied = XmlWizard::importedIed(icdObjects))
        addAccessPointPages(ied);
    else if (!icdObjects.isEmpty())
        addAccessPointPages(icdObjects.first());
    wizard->dataTypePageId = wizard->addPage(new XmlWizardDataTypeTemplates(wizard));
    wizard->finishPageId = wizard->addPage(new XmlWizardFinish(wizard));
    // Cleared last, so the next entry rebuilds only after the Load page parses another file.
    wizard->icdFileChanged = false;
}

void XmlWizardCheck::addAccessPointPages(XmlObject *element)
{
    const QList<XmlObject *> children = element->children;
    for (XmlObject *child : children) {
        // The recursion also enters matching AccessPoints, so an AccessPoint nested below another
        // one with control blocks gets its own page.
        if (child->name == QLatin1String("AccessPoint") && hasControlBlocks(child))
            wizard->addAccessPointPage(child);
        addAccessPointPages(child);
    }
}

bool XmlWizardCheck::hasControlBlocks(const XmlObject *element)
{
    // Short-circuits at the first kind found, and each search covers the whole subtree.
    return element->findDescendant(QStringLiteral("ReportControl"))
        || element->findDescendant(QStringLiteral("GSEControl"))
        || element->findDescendant(QStringLiteral("SampledValueControl"));
}
