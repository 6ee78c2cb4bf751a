#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui { class DlgPrefixName; }

// Asks one prefix for the data types to be renamed. Only a non-empty, trimmed
// text is accepted. Cancel is the default button: Enter in the line edit cancels.
class DlgPrefixName : public QDialog
{
    Q_OBJECT
public:
    explicit DlgPrefixName(QWidget *parent = nullptr);
    ~DlgPrefixName() override;

    QString getPrefix() const { return prefix; }

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void slotOk();

private:
    std::unique_ptr<Ui::DlgPrefixName> ui;
    QString prefix;
};
