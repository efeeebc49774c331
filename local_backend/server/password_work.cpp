/*
 * Computes a request's foreseen checks and new hashes, then finds them again by exact input; run()
 * must finish before a lookup, since a check that has not run answers false.
 */
#include "local_backend/server/password_work.h"

#include "local_backend/server/password_hasher.h"

namespace kelvra::backend {

void PasswordWork::run(const PasswordHasher &hasher)
{
    for (Check &c : checks)
        c.matches = PasswordHasher::verify(c.password, c.stored);
    for (Fresh &f : fresh)
        f.hash = hasher.hash(f.password);
}

const PasswordWork::Check *PasswordWork::checkFor(const QString &password, const QString &stored) const
{
    for (const Check &c : checks)
        if (c.stored == stored && c.password == password)
            return &c;
    return nullptr;
}

const PasswordWork::Fresh *PasswordWork::freshFor(const QString &password) const
{
    // An empty hash means run() has not filled the entry, so it counts as not found.
    for (const Fresh &f : fresh)
        if (!f.hash.isEmpty() && f.password == password)
            return &f;
    return nullptr;
}

} // namespace kelvra::backend
