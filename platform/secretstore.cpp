/*
 * Makes QKeychain jobs blocking by running each one inside a local event loop until its finished
 * signal. runJob is the shared driver for reading, writing and deleting. readPassword adds its own
 * finished handler so it can copy the text before the job goes away.
 */
#include "secretstore.h"

#include <QEventLoop>

#include <qt5keychain/keychain.h>

namespace {

// Runs the job to its end; the job deletes itself afterwards.
bool runJob(QKeychain::Job *job, QString *errorMessage)
{
    // With auto-delete on, the job must not be touched after runJob returns; callers read any
    // result from their own finished handlers.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        ok = done->error() == QKeychain::NoError;
        if (!ok && errorMessage)
            *errorMessage = done->errorString();
        loop.quit();
    });
    job->start();
    // ExcludeUserInputEvents keeps clicks and key presses queued, while other events, including
    // the job's own, are still delivered.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ok;
}

} // namespace

bool SecretStore::readPassword(const QString &service, const QString &key, QString *password,
                               QString *errorMessage)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    QString text;
    // This handler is connected before runJob connects its own, so Qt calls it first on finished
    // and text is filled before the loop quits.
    QObject::connect(job, &QKeychain::Job::finished, job, [&text, job] {
        if (job->error() == QKeychain::NoError)
            text = job->textData();
    });
    // On failure *password is left untouched; only errorMessage, if given, is set.
    if (!runJob(job, errorMessage))
        return false;
    *password = text;
    return true;
}

bool SecretStore::writePassword(const QString &service, const QString &key, const QString &password,
                                QString *errorMessage)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(password);
    return runJob(job, errorMessage);
}

bool SecretStore::deletePassword(const QString &service, const QString &key, QString *errorMessage)
{
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return runJob(job, errorMessage);
}
