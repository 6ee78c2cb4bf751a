#pragma once

#include <QList>
#include <QWizardPage>

#include <memory>

class XmlObject;
class XmlWizard;
namespace Ui { class XmlWizardCheck; }

// Page 1. Runs no check of the ICD; entering it after another file was parsed
// rebuilds the dynamic pages: one access point page per AccessPoint with control
// blocks of the IED that the merge takes (of the whole first root when the file
// has no IED), then the data type templates page and the Finish page.
class XmlWizardCheck : public QWizardPage
{
    Q_OBJECT
public:
    explicit XmlWizardCheck(XmlWizard *wizard);
    ~XmlWizardCheck() override;

    void initializePage() override;
    bool validatePage() override { return true; }

    // Only while the wizard's icdFileChanged is set; clears it.
    void rebuildPages();
    // Adds a page for every descendant AccessPoint of element with control
    // blocks, in document order; element itself is not tested.
    void addAccessPointPages(XmlObject *element);
    // Whether a ReportControl, GSEControl or SampledValueControl lies below element.
    static bool hasControlBlocks(const XmlObject *element);

private:
    std::unique_ptr<Ui::XmlWizardCheck> ui;
    XmlWizard *wizard = nullptr; // not owned: the parent
    QList<XmlObject *> icdObjects; // the wizard's latest parse; not owned
};
