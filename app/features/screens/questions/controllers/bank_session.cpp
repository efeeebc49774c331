/*
 * Keeps the answers in the order recorded and works out each figure from that list on request, so
 * no separate counters can drift.
 */
#include "features/screens/questions/controllers/bank_session.h"

#include <algorithm>

namespace kelvra {

void BankSession::record(BankSessionEntry entry)
{
    m_entries.append(entry);
    Q_EMIT changed();
}

int BankSession::correct() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const BankSessionEntry &e) { return e.isCorrect; }));
}

std::optional<int> BankSession::accuracyPct() const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    // Integer halves-away rounding of correct * 100 / n (both non-negative).
    const qint64 n = m_entries.size();
    // 2 of 3 gives (400 + 3) / 6 = 67, and 1 of 8 gives 208 / 16 = 13.
    return int((qint64(correct()) * 200 + n) / (2 * n));
}

bool BankSession::justHitCelebration() const
{
    // Counts back from the newest entry to the last wrong one: runs of 3 and 6 qualify, while 4 or
    // an empty session do not.
    int run = 0;
    for (auto it = m_entries.crbegin(); it != m_entries.crend() && it->isCorrect; ++it)
        ++run;
    return run >= 3 && run % 3 == 0;
}

} // namespace kelvra

#include "moc_bank_session.cpp"
