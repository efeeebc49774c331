#pragma once
// Proof Key for Code Exchange (RFC 7636): the verifier stays on this device, the S256
// challenge travels with the sign-in request, and the code the browser brings back is
// only redeemable together with the verifier.

#include <QString>

namespace kelvra::backend_client {

struct PkcePair {
    QString verifier;
    QString challenge;
};

class Pkce {
public:
    // 43 characters of the URL-safe alphabet from 32 bytes of the system's secure random source.
    [[nodiscard]] static QString generateVerifier();
    // BASE64URL(SHA-256(ASCII(verifier))) without padding.
    [[nodiscard]] static QString challengeFor(const QString &verifier);
    [[nodiscard]] static PkcePair generate();
    // The method name sent with the challenge.
    [[nodiscard]] static QString method() { return QStringLiteral("s256"); }
};

} // namespace kelvra::backend_client
