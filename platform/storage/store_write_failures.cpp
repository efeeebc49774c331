/*
 * One shared object counts failed saves, then signals each, so a directly connected slot finds its
 * failure counted.
 */
#include "platform/storage/store_write_failures.h"

namespace kelvra {

StoreWriteFailures &StoreWriteFailures::instance()
{
    static StoreWriteFailures failures;
    return failures;
}

void StoreWriteFailures::report(const QString &store, const QString &reason)
{
    ++m_count;
    Q_EMIT failed(store, reason);
}

} // namespace kelvra

#include "moc_store_write_failures.cpp"
