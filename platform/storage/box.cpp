/*
 * Forwards each operation on a box to the store, once the box is known to be open. The box holds
 * no entries itself. Writes, get and values hand over the whole box, while removals, contains,
 * keys and counts need only its name.
 */
#include "platform/storage/box.h"

#include "platform/storage/box_store.h"

namespace kelvra {

// Called first in every operation, so a closed box throws before the store is touched. A new
// handle starts closed, and only BoxStore, as a friend, can open it.
void Box::requireOpen() const
{
    if (!m_open)
        throw BoxStoreError("box " + m_name.toStdString() + " is not open");
}

void Box::put(const QString &key, const BoxValue &value, BoxWrite how)
{
    requireOpen();
    m_store->writeEntries(*this, {{key, value}}, how);
}

void Box::putAll(const std::vector<std::pair<QString, BoxValue>> &entries, BoxWrite how)
{
    requireOpen();
    m_store->writeEntries(*this, entries, how);
}

void Box::remove(const QString &key)
{
    requireOpen();
    m_store->removeEntries(m_name, {key});
}

void Box::removeAll(const QStringList &keys)
{
    requireOpen();
    m_store->removeEntries(m_name, keys);
}

void Box::clear()
{
    requireOpen();
    m_store->clearEntries(m_name);
}

std::optional<BoxValue> Box::get(const QString &key) const
{
    requireOpen();
    return m_store->readEntry(*this, key);
}

bool Box::contains(const QString &key) const
{
    requireOpen();
    return m_store->containsEntry(m_name, key);
}

QStringList Box::keys() const
{
    requireOpen();
    return m_store->entryKeys(m_name);
}

std::vector<BoxValue> Box::values() const
{
    requireOpen();
    return m_store->entryValues(*this);
}

int Box::count() const
{
    requireOpen();
    return m_store->entryCount(m_name);
}

} // namespace kelvra
