#include "plistsigner.h"

#include <platform/secretstore.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

const QString PlistSigner::SigningKeyKey = QStringLiteral("maker/signingKey");

PlistSigner::PlistSigner() = default;

PlistSigner::~PlistSigner()
{
    sodium_memzero(m_secretKey.data(), m_secretKey.size());
}

bool PlistSigner::loadKey(QString *errorMessage)
{
    auto fail = [errorMessage](const QString &why) {
        if (errorMessage)
            *errorMessage = why;
        return false;
    };
    m_loaded = false;
    if (sodium_init() < 0)
        return fail(QStringLiteral("the crypto library did not start"));
    QString text;
    QString storeError;
    if (!SecretStore::readPassword(QCoreApplication::applicationName(), SigningKeyKey, &text,
                                   &storeError))
        return fail(QStringLiteral("no signing key in the secret store: ") + storeError);
    QByteArray seed = QByteArray::fromBase64(text.trimmed().toLatin1(),
                                             QByteArray::AbortOnBase64DecodingErrors);
    text.fill(QLatin1Char('\0'));
    if (seed.size() != crypto_sign_SEEDBYTES) {
        sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
        return fail(QStringLiteral("the signing key is not 32 bytes in base64"));
    }
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_seed_keypair(publicKey, m_secretKey.data(),
                             reinterpret_cast<const unsigned char *>(seed.constData()));
    sodium_memzero(seed.data(), static_cast<size_t>(seed.size()));
    m_loaded = true;
    return true;
}

bool PlistSigner::signFile(const QString &listPath, const QString &signaturePath,
                           QString *errorMessage) const
{
    auto fail = [errorMessage](const QString &why) {
        if (errorMessage)
            *errorMessage = why;
        return false;
    };
    if (!m_loaded)
        return fail(QStringLiteral("no signing key loaded"));
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly))
        return fail(listPath + QStringLiteral(": ") + list.errorString());
    const QByteArray bytes = list.readAll();
    if (list.error() != QFileDevice::NoError)
        return fail(listPath + QStringLiteral(": ") + list.errorString());

    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()), m_secretKey.data());
    QSaveFile out(signaturePath);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(reinterpret_cast<const char *>(signature), sizeof signature) != sizeof signature
        || !out.commit())
        return fail(signaturePath + QStringLiteral(": ") + out.errorString());
    return true;
}
