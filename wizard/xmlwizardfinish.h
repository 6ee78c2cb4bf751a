#pragma once

#include <QWizardPage>

class XmlWizard;

// The last page: a summary of what Finish merges. Bare: its form and logic
// are still to come.
class XmlWizardFinish : public QWizardPage
{
    Q_OBJECT
public:
    explicit XmlWizardFinish(XmlWizard *wizard);

private:
    XmlWizard *wizard = nullptr; // not owned: the parent
};
