#pragma once

#include <QWizardPage>

class XmlWizard;

// The data type templates page: what becomes of each ICD data type. Bare:
// its form and logic are still to come. It owns the TypeChoice records it makes
// and hands their pointers to the wizard on Next.
class XmlWizardDataTypeTemplates : public QWizardPage
{
    Q_OBJECT
public:
    explicit XmlWizardDataTypeTemplates(XmlWizard *wizard);

private:
    XmlWizard *wizard = nullptr; // not owned: the parent
};
