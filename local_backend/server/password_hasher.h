#pragma once
// Salted PBKDF2-HMAC-SHA256 password hashes, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".

#include <QByteArray>
#include <QString>

namespace kelvra::backend {

class PasswordHasher {
public:
    explicit PasswordHasher(int iterations) : m_iterations(iterations < 1 ? 1 : iterations) {}

    [[nodiscard]] QString hash(const QString &password) const;
    // Checks against the stored form with the iteration count written in it, so files
    // written with another setting stay readable.
    [[nodiscard]] static bool verify(const QString &password, const QString &stored);

private:
    int m_iterations;
};

// Constant-time comparison of two byte strings.
[[nodiscard]] bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace kelvra::backend
