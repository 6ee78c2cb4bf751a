#pragma once

#include <QDialog>

#include <memory>

class QTranslator;
namespace Ui { class DlgSetting; }

// Chooses the interface language (0 Simplified Chinese, 1 English) and stores
// it in the setting "language". OK loads the new table into the application's
// translator; the caller retranslates its own form.
class DlgSetting : public QDialog
{
    Q_OBJECT
public:
    explicit DlgSetting(QWidget *parent = nullptr);
    ~DlgSetting() override;

    void setTranslator(QTranslator *appTranslator) { translator = appTranslator; }
    // Stores the index and selects it in the language list.
    void setLanguage(int index);
    int chosenLanguage() const { return language; }

public slots:
    void slotOk();

private:
    std::unique_ptr<Ui::DlgSetting> ui;
    QTranslator *translator = nullptr; // not owned: installed by start-up
    int language = 0;
};
