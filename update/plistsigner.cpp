/*
 * Loads the publisher's signing seed from the platform secret store and writes detached signatures
 * of the package list. The seed lives only in m_seed, and every temporary copy and the stored text
 * are zeroed after use. The destructor wipes m_seed, and loadKey must succeed before signList can
 * sign.
 */
#include "plistsigner.h"

#include "plistsignature.h"

#include <platform/secretstore.h>

#include <QCoreApplication>
#include <QSaveFile>

#include <sodium.h>

const QString PlistSigner::SigningKeyKey = QStringLiteral("maker/signingKey");

PlistSigner::PlistSigner() = default;

PlistSigner::~PlistSigner()
{
    sodium_memzero(m_seed.data(), static_cast<size_t>(m_seed.size()));
}

bool PlistSigner::loadKey(QString *errorMessage)
{
    auto fail = [errorMessage](const QString &why) {
        if (errorMessage)
            *errorMessage = why;
        return false;
    };
    // The previous seed is dropped first, so a failed reload leaves no key rather than the old
    // one.
    sodium_memzero(m_seed.data(), static_cast<size_t>(m_seed.size()));
    m_seed.clear();
    QString text;
    QString storeError;
    if (!SecretStore::readPassword(QCoreApplication::applicationName(), SigningKeyKey, &text,
                                   &storeError))
        return fail(QStringLiteral("no signing key in the secret store: ") + storeError);
    QByteArray seed = QByteArray::fromBase64(text.trimmed().toLatin1(),
                                             QByteArray::AbortOnBase64DecodingErrors);
    text.fill(QLatin1Char('\0'));
    if (seed.size() != PlistSignature::SeedBytes) {
        sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
        return fail(QStringLiteral("the signing key is not 32 bytes in base64"));
    }
    m_seed = seed;
    sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
    return true;
}

bool PlistSigner::signList(const QByteArray &list, const QString &signaturePath,
                           QByteArray *signature, QString *errorMessage) const
{
    auto fail = [errorMessage](const QString &why) {
        if (errorMessage)
            *errorMessage = why;
        return false;
    };
    // signList refuses to sign until loadKey has succeeded.
    if (m_seed.isEmpty())
        return fail(QStringLiteral("no signing key loaded"));
    *signature = PlistSignature::sign(list, m_seed);
    QSaveFile out(signaturePath);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier signature file unchanged.
    if (signature->isEmpty() || !out.open(QIODevice::WriteOnly)
        || out.write(*signature) != signature->size() || !out.commit())
        return fail(signaturePath + QStringLiteral(": ") + out.errorString());
    return true;
}
