#include "xmlwizardfinish.h"

#include "xmlwizard.h"

XmlWizardFinish::XmlWizardFinish(XmlWizard *wizard) : QWizardPage(wizard), wizard(wizard) {}
