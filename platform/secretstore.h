#pragma once

#include <QString>

// Blocking access to the desktop's secret store (Secret Service on Linux).
// There is no plain-text fallback: without a reachable store every call fails.
// While a call waits, events other than user input are processed.
class SecretStore
{
public:
    static bool readPassword(const QString &service, const QString &key, QString *password,
                             QString *errorMessage = nullptr);
    static bool writePassword(const QString &service, const QString &key, const QString &password,
                              QString *errorMessage = nullptr);
    static bool deletePassword(const QString &service, const QString &key,
                               QString *errorMessage = nullptr);
};
