#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class dlgPasswd; }

// Guards the package maker. Only a salted hash of the maker password is kept,
// in the secret store (service: the application name, key PasswordHashKey).
class dlgPasswd : public QDialog
{
    Q_OBJECT
public:
    static const QString PasswordHashKey;

    explicit dlgPasswd(QWidget *parent = nullptr);
    ~dlgPasswd() override;

    enum class Check { Accepted, Wrong, NotSet };
    // The typed text, trimmed, against the stored hash.
    static Check checkPassword(const QString &typed);

public slots:
    void slotOk();

private:
    std::unique_ptr<Ui::dlgPasswd> ui;
};
