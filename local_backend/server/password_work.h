#pragma once
// The password hashing one request needs, worked out ahead on a worker thread so that the
// thread serving every request never runs PBKDF2 (a sign-in's 310,000 rounds take most
// of a second): the stored hashes a password is checked against and the passwords to
// hash anew. The request is then served as usual, its hasher taking these results instead
// of deriving again; anything the work did not foresee is derived there as before.

#include <QList>
#include <QString>

namespace kelvra::backend {

class PasswordHasher;

struct PasswordWork {
    struct Check {
        QString password;
        QString stored;
        bool matches = false;
    };
    struct Fresh {
        QString password;
        QString hash;
    };
    QList<Check> checks;
    QList<Fresh> fresh;

    [[nodiscard]] bool isEmpty() const { return checks.isEmpty() && fresh.isEmpty(); }
    // Derives every result; any thread (it touches nothing but itself).
    void run(const PasswordHasher &hasher);

    [[nodiscard]] const Check *checkFor(const QString &password, const QString &stored) const;
    [[nodiscard]] const Fresh *freshFor(const QString &password) const;
};

} // namespace kelvra::backend
