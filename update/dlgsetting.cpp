/*
 * Lets the user choose the updater's language. The combo box index is loaded into the
 * application's translator, stored under the setting "language", and then applied to the dialog's
 * own texts.
 */
#include "dlgsetting.h"
#include "ui_dlgsetting.h"

#include "updatestartup.h"

#include <QSettings>
#include <QTranslator>

dlgSetting::dlgSetting(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::dlgSetting>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->LanguageComboBox->setFixedWidth(190);
    connect(ui->okBtn, &QPushButton::clicked, this, &dlgSetting::slotOk);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &QWidget::close);
}

dlgSetting::~dlgSetting() = default;

void dlgSetting::setLanguageIndex(int index)
{
    languageIndex = index;
    ui->LanguageComboBox->setCurrentIndex(index);
}

void dlgSetting::slotOk()
{
    languageIndex = ui->LanguageComboBox->currentIndex();
    // A table that cannot be loaded is not reported: the setting is kept all the same.
    if (translator)
        UpdateStartup::loadTables(*translator, languageIndex);
    // QSettings with no arguments writes to the application's default settings.
    QSettings().setValue(QStringLiteral("language"), languageIndex);
    retranslate();
    accept();
}

void dlgSetting::retranslate()
{
    // retranslateUi refills the combo box, so the chosen entry is saved first and set again
    // afterwards.
    const int index = ui->LanguageComboBox->currentIndex();
    ui->retranslateUi(this); // refills the combo box
    ui->LanguageComboBox->setCurrentIndex(index);
}
