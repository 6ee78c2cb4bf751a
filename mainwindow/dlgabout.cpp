/*
 * Fills the about dialog: the version label shows the class constant, the text browser shows the
 * release notes built by versionHistory, and OK accepts the dialog. versionHistory joins three
 * lists of translated lines, newest first, with one line break between lines and an empty line
 * between blocks.
 */
#include "dlgabout.h"
#include "ui_dlgabout.h"

DlgAbout::DlgAbout(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DlgAbout>())
{
    ui->setupUi(this);
    ui->versionLabel->setText(QLatin1String(Version));
    // setPlainText keeps the characters '<', '>', '"' and '&' in the notes literal instead of
    // reading them as rich-text markup.
    ui->textBrowser->setPlainText(versionHistory());
    connect(ui->okButton, &QPushButton::clicked, this, &DlgAbout::slotOk);
}

DlgAbout::~DlgAbout() = default;

void DlgAbout::slotOk()
{
    accept();
}

QString DlgAbout::versionHistory()
{
    const QStringList current = {
        tr(" Version Description"),
        tr(" > Added: File drag and drop function."),
        tr(" > Optimization: The file is loaded, the progress has been completed, the file has not yet completed initial platform problem."),
    };
    const QStringList v101 = {
        tr(" History Version 1.0.1"),
        tr(" > Fixed: When the new device DataTypesTemplate comparative lack of DAType, DOType, LNodeType problem."),
        tr(" > Fixed: the string '<' and '>', '\"', '&' character escaping problems."),
        tr(" > Fixed: some modification operations to save the problem."),
        tr(" > Added: FCDA instantiation display function."),
    };
    const QStringList v100 = {
        tr(" History Version 1.0.0"),
        tr(" > SCD,ICD,CID,XML IEC61850 format file edit."),
        tr(" > File semantic and DataTypeTemplate check."),
        tr(" > Import ICD file."),
        tr(" > Unified format of the log output."),
        tr(" > Chinese and English switch."),
    };
    // Example: the current block's three lines become "a\nb\nc", and the following "\n\n" leaves
    // one empty line before " History Version 1.0.1".
    return current.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + v101.join(QLatin1Char('\n'))
        + QStringLiteral("\n\n") + v100.join(QLatin1Char('\n'));
}
