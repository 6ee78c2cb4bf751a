#pragma once

#include <QCoreApplication>
#include <QString>

// The update server's account: host, user and port are settings ("ftp/host",
// "ftp/user", "ftp/port", default 21), the password lives only in the secret
// store (service: the application name, key "ftp/password").
struct FtpAccount
{
    Q_DECLARE_TR_FUNCTIONS(FtpAccount)

public:
    static const QString RemoteFolder; // "Data/download/IEC61850"

    QString host;
    QString user;
    QString password;
    quint16 port = 21;

    // False when a part is missing; missing then names it (a setting key or
    // the secret-store entry) for the user.
    static bool load(FtpAccount *account, QString *missing);
    // The user's text for what load found missing.
    static QString missingText(const QString &missing);
};
