#include "xmlwizarddatatypetemplates.h"

#include "xmlwizard.h"

XmlWizardDataTypeTemplates::XmlWizardDataTypeTemplates(XmlWizard *wizard) : QWizardPage(wizard), wizard(wizard) {}
