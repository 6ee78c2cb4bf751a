/*
 * Dialog that asks for a prefix. OK stores the trimmed text and accepts only when that text is not
 * empty; otherwise a warning appears and the dialog stays open. Cancel and closing the window both
 * reject, and getPrefix then keeps its earlier value.
 */
#include "dlgprefixname.h"
#include "ui_dlgprefixname.h"

#include <QCloseEvent>
#include <QMessageBox>

DlgPrefixName::DlgPrefixName(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DlgPrefixName>())
{
    ui->setupUi(this);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->okBtn, &QPushButton::clicked, this, &DlgPrefixName::slotOk);
}

DlgPrefixName::~DlgPrefixName() = default;

void DlgPrefixName::slotOk()
{
    // Trimming means a text of spaces only counts as empty, and the stored prefix has no outer
    // spaces.
    const QString entered = ui->lineEdit->text().trimmed();
    if (entered.isEmpty()) {
        QMessageBox::warning(this, tr("Message"), tr("Please enter the content."), QMessageBox::Ok);
        return;
    }
    prefix = entered;
    accept();
}

void DlgPrefixName::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // Closing from the title bar ends the dialog with the Rejected result, the same as Cancel.
    reject();
}
