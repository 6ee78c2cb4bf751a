/*
 * Reads the update server's account: host, user and port from the settings, and the password from
 * the secret store. load stops at the first part that is missing or invalid and names it in
 * missing, which missingText turns into the user's message.
 */
#include "ftpaccount.h"

#include <platform/secretstore.h>

#include <QCoreApplication>
#include <QSettings>

const QString FtpAccount::RemoteFolder = QStringLiteral("Data/download/IEC61850");

bool FtpAccount::load(FtpAccount *account, QString *missing)
{
    QSettings settings;
    account->host = settings.value(QStringLiteral("ftp/host")).toString().trimmed();
    account->user = settings.value(QStringLiteral("ftp/user")).toString().trimmed();
    bool portOk = false;
    const uint port = settings.value(QStringLiteral("ftp/port"), 21).toUInt(&portOk);
    // Host and user are trimmed first, so text made only of spaces counts as missing.
    if (account->host.isEmpty()) {
        *missing = QStringLiteral("ftp/host");
        return false;
    }
    if (account->user.isEmpty()) {
        *missing = QStringLiteral("ftp/user");
        return false;
    }
    if (!portOk || port == 0 || port > 65535) {
        *missing = QStringLiteral("ftp/port");
        return false;
    }
    // The range check above makes this narrowing to quint16 lossless.
    account->port = static_cast<quint16>(port);
    // A stored but empty password is reported as missing too.
    if (!SecretStore::readPassword(QCoreApplication::applicationName(), QStringLiteral("ftp/password"),
                                   &account->password)
        || account->password.isEmpty()) {
        *missing = QStringLiteral("ftp/password");
        return false;
    }
    return true;
}

QString FtpAccount::missingText(const QString &missing)
{
    return missing == QLatin1String("ftp/password")
        ? tr("The FTP password \"%1\" is missing from the secret store.").arg(missing)
        : tr("The FTP setting \"%1\" is missing.").arg(missing);
}
