#pragma once
// Salted PBKDF2-HMAC-SHA256 password hashes, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".

#include <QByteArray>
#include <QString>

namespace kelvra::backend {

struct PasswordWork;

class PasswordHasher {
public:
    explicit PasswordHasher(int iterations) : m_iterations(iterations < 1 ? 1 : iterations) {}

    [[nodiscard]] QString hash(const QString &password) const;
    // Checks against the stored form with the iteration count written in it, so files
    // written with another setting stay readable.
    [[nodiscard]] static bool verify(const QString &password, const QString &stored);

    // hash() and verify() as the request being served needs them: from the work done
    // ahead for it when that foresaw the call, else derived here.
    [[nodiscard]] QString hashForRequest(const QString &password) const;
    [[nodiscard]] bool checkForRequest(const QString &password, const QString &stored) const;
    // The work done ahead for the request about to be served, until it is answered
    // (nullptr: none). On the serving thread only.
    void setPrepared(const PasswordWork *work) { m_prepared = work; }

private:
    int m_iterations;
    const PasswordWork *m_prepared = nullptr;
};

// Constant-time comparison of two byte strings.
[[nodiscard]] bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace kelvra::backend
