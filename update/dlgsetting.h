#pragma once

#include <QDialog>

#include <memory>

class QTranslator;
namespace Ui { class dlgSetting; }

// The updater's language: reloads the installed translator and stores the choice.
class dlgSetting : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSetting(QWidget *parent = nullptr);
    ~dlgSetting() override;

    // Not owned: the application's installed translator.
    void setTranslator(QTranslator *appTranslator) { translator = appTranslator; }
    // Also shows it as the current entry.
    void setLanguageIndex(int index);
    int getLanguageIndex() const { return languageIndex; }

public slots:
    void slotOk();

private:
    void retranslate();

    std::unique_ptr<Ui::dlgSetting> ui;
    QTranslator *translator = nullptr;
    int languageIndex = 0;
};
