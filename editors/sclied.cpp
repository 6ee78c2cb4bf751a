#include "sclied.h"

sclIed::sclIed(QWidget *parent)
    : QWidget(parent)
{
}

sclIed::~sclIed() = default;

void sclIed::setContext(XmlObject *ied, EditorHost *mainWindow)
{
    element = ied;
    this->mainWindow = mainWindow;
}

void sclIed::loadRows(XmlObject *ied)
{
    if (ied)
        element = ied;
}

void sclIed::locateElement(XmlObject *, XmlObject *, XmlObject *, XmlObject *, XmlObject *,
                           XmlObject *, XmlObject *, XmlObject *, XmlObject *, XmlObject *,
                           const QString &)
{
    // The IED window's tabs and their locating are not part of this window yet.
}
