/*
 * Answers from the backend's embedded flag unless a test has forced a value. Before the backend is
 * initialized the answer is false, so the label reads as for a hosted project.
 */
#include "core/app/bank_claims.h"

#include "core/supabase/supabase_backend.h"

namespace kelvra {

namespace {
// -1: follow the backend; 0 or 1: a test's answer.
int g_forced = -1;
} // namespace

bool BankClaims::writtenForKelvra()
{
    if (g_forced >= 0)
        return g_forced == 1;
    return SupabaseBackend::isInitialized() && SupabaseBackend::config().embedded;
}

QString BankClaims::wholeExamLabel()
{
    return writtenForKelvra() ? QStringLiteral("Prova modelo") : QStringLiteral("Prova oficial");
}

ScopedBankClaims::ScopedBankClaims(bool written) : m_previous(g_forced)
{
    g_forced = written ? 1 : 0;
}

// Restoring the saved value, not -1, lets scopes nest.
ScopedBankClaims::~ScopedBankClaims()
{
    g_forced = m_previous;
}

} // namespace kelvra
