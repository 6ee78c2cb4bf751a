/*
 * Checks and makes detached Ed25519 signatures of the package list through libsodium. The public
 * key comes from a process-wide override when one is set, otherwise from the base64 compiled into
 * the build. Either must be exactly 32 bytes, or verify refuses every list. sign and
 * publicKeyOfSeed derive the key pair from the 32-byte seed on each call and zero the secret half
 * afterwards.
 */
#include "plistsignature.h"

#include <sodium.h>

#ifndef VARNEL_UPDATE_PUBLIC_KEY
#define VARNEL_UPDATE_PUBLIC_KEY ""
#endif

namespace {

QByteArray &keyOverride()
{
    static QByteArray key;
    return key;
}

bool sodiumReady()
{
    // sodium_init runs once, on first use. A failure is remembered, so every later verify, sign or
    // key derivation returns false or empty.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key pair made from a seed: public key first, then the secret key.
bool keyPair(const QByteArray &seed, QByteArray *publicKey, QByteArray *secretKey)
{
    if (!sodiumReady() || seed.size() != PlistSignature::SeedBytes)
        return false;
    publicKey->resize(crypto_sign_PUBLICKEYBYTES);
    secretKey->resize(crypto_sign_SECRETKEYBYTES);
    return crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(publicKey->data()),
                                    reinterpret_cast<unsigned char *>(secretKey->data()),
                                    reinterpret_cast<const unsigned char *>(seed.constData()))
        == 0;
}

} // namespace

QByteArray PlistSignature::publicKey()
{
    // A set key of the wrong size yields no key; it does not fall back to the build's key.
    if (!keyOverride().isEmpty())
        return keyOverride().size() == PublicKeyBytes ? keyOverride() : QByteArray();
    static const QByteArray built = QByteArray::fromBase64(QByteArrayLiteral(VARNEL_UPDATE_PUBLIC_KEY));
    return built.size() == PublicKeyBytes ? built : QByteArray();
}

void PlistSignature::setPublicKey(const QByteArray &key)
{
    keyOverride() = key;
}

bool PlistSignature::verify(const QByteArray &list, const QByteArray &signature)
{
    const QByteArray key = publicKey();
    // The sizes are checked first because the libsodium call reads exactly 64 signature bytes and
    // 32 key bytes.
    if (key.isEmpty() || signature.size() != SignatureBytes || !sodiumReady())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(list.constData()),
                                       static_cast<unsigned long long>(list.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
}

QByteArray PlistSignature::sign(const QByteArray &list, const QByteArray &seed)
{
    QByteArray publicKey, secretKey;
    if (!keyPair(seed, &publicKey, &secretKey))
        return QByteArray();
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(list.constData()),
                         static_cast<unsigned long long>(list.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    // The secret key is zeroed before its buffer is freed; the seed remains the caller's to wipe.
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    return signature;
}

QByteArray PlistSignature::publicKeyOfSeed(const QByteArray &seed)
{
    QByteArray publicKey, secretKey;
    if (!keyPair(seed, &publicKey, &secretKey))
        return QByteArray();
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    return publicKey;
}
