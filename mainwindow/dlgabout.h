#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class DlgAbout; }

// Author, version and version history of the editor.
class DlgAbout : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Version = "1.0.2";

    explicit DlgAbout(QWidget *parent = nullptr);
    ~DlgAbout() override;

    // Three blocks, newest release first, in the current language.
    static QString versionHistory();

public slots:
    void slotOk();

private:
    std::unique_ptr<Ui::DlgAbout> ui;
};
