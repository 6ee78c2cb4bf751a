/*
 * Handles the first wizard page, which collects the imported IED's name, description and ICD file
 * path. Browse fills the path and, while the name is blank, derives a name from the file name.
 * validatePage trims the name, refuses it when empty or when an IED of that name already sits
 * under the open document's first root, then parses the file behind a reusable progress dialog. On
 * success it flags a changed path, hands the parsed objects to the wizard and names the imported
 * IED.
 */
#include "xmlwizardload.h"
#include "ui_xmlwizardload.h"

#include "xmlwizard.h"

#include <common/editorhost.h>
#include <common/mwstaticclass.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

XmlWizardLoad::XmlWizardLoad(XmlWizard *wizard)
    : QWizardPage(wizard), ui(std::make_unique<Ui::XmlWizardLoad>()), wizard(wizard),
      progressDialog(std::make_unique<QProgressDialog>())
{
    ui->setupUi(this);
    progressDialog->setModal(true);
    progressDialog->setAutoClose(false);
    progressDialog->setAutoReset(false);
    progressDialog->setMinimumDuration(0);
    progressDialog->cancel(); // a fresh QProgressDialog would show itself after its delay
    // The trailing '*' makes a field mandatory, so QWizard keeps Next disabled while it is empty.
    registerField(QStringLiteral("iedName*"), ui->nameLineEdit);
    registerField(QStringLiteral("iedDesc"), ui->descLineEdit);
    registerField(QStringLiteral("fileName*"), ui->fileNameLineEdit);
    connect(ui->browseBtn, &QPushButton::clicked, this, &XmlWizardLoad::slotBrowse);
}

XmlWizardLoad::~XmlWizardLoad() = default;

void XmlWizardLoad::slotBrowse()
{
    // A set chooser replaces the file dialog. An empty result, as from a cancel, changes nothing.
    const QString path = fileChooser
        ? fileChooser()
        : QFileDialog::getOpenFileName(this, tr("Load File"), QString(),
                                       tr("ICD files(*.icd);;All files(*.*)"));
    if (path.isEmpty())
        return;
    fileName = path;
    ui->fileNameLineEdit->setText(path);
    if (ui->nameLineEdit->text().isEmpty()) {
        const QFileInfo info(path);
        QString name = info.fileName();
        // For example, "station.icd" has suffix "icd", so ".icd" is removed and the name becomes
        // "station".
        name.remove(QLatin1Char('.') + info.suffix(), Qt::CaseSensitive);
        ui->nameLineEdit->setText(name);
    }
}

bool XmlWizardLoad::validatePage()
{
    // Cleared first so Next, refused for the name, leaves no earlier parse in the list.
    icdObjects.clear();
    // One trimmed name for the uniqueness test, the IED and its ConnectedAPs.
    iedName = ui->nameLineEdit->text().trimmed();
    if (iedName.isEmpty()) {
        QMessageBox::warning(this, tr("Message"), tr("IED name can't be empty."), QMessageBox::Ok);
        return false;
    }
    // The field is rewritten only when trimming changed it, so it shows the name that was checked.
    if (ui->nameLineEdit->text() != iedName)
        ui->nameLineEdit->setText(iedName);

    // Without a main window the list is empty and the uniqueness test is skipped.
    scdObjects = wizard->mainWindow ? wizard->mainWindow->documentRoots() : QList<XmlObject *>();
    if (!scdObjects.isEmpty()) {
        // Only direct IED children of the first root are compared, by exact case-sensitive name.
        for (const XmlObject *child : qAsConst(scdObjects.first()->children)) {
            if (child->name == QLatin1String("IED")
                && child->attribute(QStringLiteral("name")) == iedName) {
                QMessageBox::warning(this, tr("Message"),
                                     tr("IED name %1 already exist, Please input again.").arg(iedName),
                                     QMessageBox::Ok);
                return false;
            }
        }
    }

    if (!loadFile(fileName)) {
        QMessageBox::warning(this, tr("Message"), tr("Load file %1 failed.").arg(fileName),
                             QMessageBox::Ok);
        return false;
    }
    // Only a path differing from the last successful parse sets the wizard's changed flag.
    if (fileName != lastFileName) {
        lastFileName = fileName;
        wizard->icdFileChanged = true;
    }
    wizard->setIcdObjects(icdObjects);
    wizard->nameImportedIed(iedName, ui->descLineEdit->text());
    return true;
}

bool XmlWizardLoad::loadFile(const QString &path)
{
    // The +1 keeps the maximum above zero, so a file counted as zero lines still gets a
    // determinate bar rather than a busy indicator.
    progressDialog->setRange(0, CMwStaticClass::countLines(path) + 1);
    progressDialog->setLabelText(tr("Please wait, SCL file parsing ......"));
    progressDialog->setValue(0);
    progressDialog->show();
    icdObjects = XmlReader::load(path, progressDialog.get());
    progressDialog->close();
    // An empty result is the only failure signal.
    return !icdObjects.isEmpty();
}
