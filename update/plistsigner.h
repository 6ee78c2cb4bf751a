#pragma once

#include <QByteArray>
#include <QString>

// Signs the package list with the publisher's Ed25519 key (PlistSignature). The key is the
// 32-byte seed in base64, held only in the secret store (service: the
// application name, key SigningKeyKey); it is wiped from memory with the signer.
class PlistSigner
{
public:
    static const QString SigningKeyKey;

    PlistSigner();
    ~PlistSigner();
    PlistSigner(const PlistSigner &) = delete;
    PlistSigner &operator=(const PlistSigner &) = delete;

    // Reads the key; false (with the reason) when it is missing or malformed.
    bool loadKey(QString *errorMessage = nullptr);
    bool hasKey() const { return !m_seed.isEmpty(); }

    // Signs exactly these bytes of the list and writes the detached signature
    // to signaturePath; signature: what was written.
    bool signList(const QByteArray &list, const QString &signaturePath, QByteArray *signature,
                  QString *errorMessage = nullptr) const;

private:
    QByteArray m_seed; // 32 bytes once loaded
};
