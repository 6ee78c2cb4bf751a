#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class dlgAbout; }

// Author, version and description of the updater.
class dlgAbout : public QDialog
{
    Q_OBJECT
public:
    explicit dlgAbout(QWidget *parent = nullptr);
    ~dlgAbout() override;

    static QString versionDescription();

public slots:
    void slotOk();

private:
    std::unique_ptr<Ui::dlgAbout> ui;
};
