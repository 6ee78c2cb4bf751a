/*
 * Shows a dialog with the application version and a translated list of the updater's features; its
 * OK button accepts and closes it.
 */
#include "dlgabout.h"
#include "ui_dlgabout.h"

#include <QCoreApplication>

dlgAbout::dlgAbout(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::dlgAbout>())
{
    ui->setupUi(this);
    ui->versionLabel->setText(QCoreApplication::applicationVersion());
    ui->textBrowser->setPlainText(versionDescription());
    connect(ui->okButton, &QPushButton::clicked, this, &dlgAbout::slotOk);
}

dlgAbout::~dlgAbout() = default;

void dlgAbout::slotOk()
{
    accept();
}

QString dlgAbout::versionDescription()
{
    // Each line goes through tr separately, so a translation can replace any one of them without
    // the others.
    return tr(" Version Description") + QStringLiteral("\n\n")
        + tr(" > Update application and other software package.") + QLatin1Char('\n')
        + tr(" > Remote update package and package list manange.") + QLatin1Char('\n')
        + tr(" > Chinese and English switch.");
}
