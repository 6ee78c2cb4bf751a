#pragma once

#include <platform/emailaddress.h>

#include <QDialog>

#include <memory>

namespace Ui { class DlgEmail; }

// Sends the user's question or suggestion as one HTML mail to the feedback
// account. Host, port, account and an optional CA file are settings; the
// account's password lives in the desktop's secret store (see README.md).
class DlgEmail : public QDialog
{
    Q_OBJECT
public:
    explicit DlgEmail(QWidget *parent = nullptr);
    ~DlgEmail() override;

    // "Name <addr>" gives both parts (the name untrimmed); text without "<" is
    // taken whole as the address.
    static EmailAddress parseMailAddress(const QString &text);

    // Settings keys (QSettings of the application) and the secret-store entry.
    static const char *const HostKey;
    static const char *const PortKey;
    static const char *const AccountKey;
    static const char *const CaCertificatesKey;
    static const char *const PasswordKey; // key in the secret store, service = application name

public slots:
    void slotSendEmail();

private:
    std::unique_ptr<Ui::DlgEmail> m_ui;
};
