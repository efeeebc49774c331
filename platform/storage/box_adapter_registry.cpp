/*
 * Keeps each adapter under two keys, its type id and its C++ record type, so that decoding can
 * look it up by the id in the bytes and encoding by the type of the record.
 */
#include "platform/storage/box_adapter_registry.h"

#include "platform/storage/box_errors.h"

namespace kelvra {

void BoxAdapterRegistry::add(std::unique_ptr<BoxAdapter> adapter)
{
    if (!adapter)
        throw BoxStoreError("no adapter given");
    const quint8 id = adapter->typeId();
    if (contains(id))
        throw BoxStoreError("type id " + std::to_string(id) + " already has an adapter");
    // Both checks come before either map changes, so a refused adapter leaves the registry as it
    // was.
    if (m_byType.count(adapter->recordType()))
        throw BoxStoreError("record type already has an adapter");
    // The plain pointer is taken before the move empties adapter. m_byId owns the object and
    // m_byType only borrows it.
    m_byType.emplace(adapter->recordType(), adapter.get());
    m_byId.emplace(id, std::move(adapter));
}

const BoxAdapter *BoxAdapterRegistry::byId(quint8 typeId) const
{
    const auto it = m_byId.find(typeId);
    return it == m_byId.end() ? nullptr : it->second.get();
}

const BoxAdapter *BoxAdapterRegistry::byType(std::type_index type) const
{
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

} // namespace kelvra
