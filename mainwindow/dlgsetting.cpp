#include "dlgsetting.h"
#include "ui_dlgsetting.h"

#include <QSettings>
#include <QTranslator>

DlgSetting::DlgSetting(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DlgSetting>())
{
    ui->setupUi(this);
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
    if (translator)
        translator->load(language == 1 ? QStringLiteral(":/Translator/en")
                                       : QStringLiteral(":/Translator/zh"));
    QSettings().setValue(QStringLiteral("language"), language);
    ui->retranslateUi(this);
    ui->LanguageComboBox->setCurrentIndex(language);
    accept();
}
