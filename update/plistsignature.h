#pragma once

#include <QByteArray>

// The package list's detached Ed25519 signature ("update_package.plist.sig",
// 64 bytes, beside the list on the server). Clients install nothing from a list
// that does not verify under the publisher's public key.
class PlistSignature
{
public:
    PlistSignature() = delete;

    static constexpr int SignatureBytes = 64;
    static constexpr int PublicKeyBytes = 32;
    static constexpr int SeedBytes = 32;

    // True only when signature is the publisher's signature of exactly these
    // bytes. Without a usable public key every list is refused.
    static bool verify(const QByteArray &list, const QByteArray &signature);

    // The key in use: the one set by setPublicKey, otherwise the build's
    // VARNEL_UPDATE_PUBLIC_KEY (base64 of 32 bytes; empty by default). Empty
    // when none is usable.
    static QByteArray publicKey();
    // Replaces the build's key for this process (tests); empty restores it.
    static void setPublicKey(const QByteArray &key);

    // Signs with the Ed25519 key made from a 32-byte seed; empty on a bad seed.
    static QByteArray sign(const QByteArray &list, const QByteArray &seed);
    // The public key that belongs to a seed; empty on a bad seed.
    static QByteArray publicKeyOfSeed(const QByteArray &seed);
};
