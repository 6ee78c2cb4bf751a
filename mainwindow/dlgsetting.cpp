/*
 * Language setting: the combo box index is the language number. setLanguage preselects it; slotOk
 * reads it back, loads the translation tables, stores it under "language" and accepts. Cancel
 * closes without storing anything.
 */
#include "dlgsetting.h"
#include "ui_dlgsetting.h"

#include "languagetables.h"

#include <QSettings>
#include <QTranslator>

DlgSetting::DlgSetting(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DlgSetting>())
{
    ui->setupUi(this);
    // The form's laid-out size becomes fixed, so the dialog cannot be resized.
    setFixedSize(size());
    ui->LanguageComboBox->setFixedWidth(190);
    connect(ui->okBtn, &QPushButton::clicked, this, &DlgSetting::slotOk);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &DlgSetting::close);
}

DlgSetting::~DlgSetting() = default;

void DlgSetting::setLanguage(int index)
{
    language = index;
    ui->LanguageComboBox->setCurrentIndex(index);
}

void DlgSetting::slotOk()
{
    language = ui->LanguageComboBox->currentIndex();
    // Without setTranslator, OK still stores the choice and retranslates the form but loads no
    // table.
    if (translator)
        LanguageTables::load(*translator, language);
    QSettings().setValue(QStringLiteral("language"), language);
    ui->retranslateUi(this);
    // retranslateUi can rebuild the combo items and reset the selection, so the chosen index is
    // selected again.
    ui->LanguageComboBox->setCurrentIndex(language);
    accept();
}
