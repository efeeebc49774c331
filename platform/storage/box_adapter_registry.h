#pragma once
// The adapters a store knows, by type id (for reading) and by C++ type (for writing).

#include "platform/storage/box_adapter.h"

#include <map>
#include <memory>
#include <typeindex>

namespace kelvra {

class BoxAdapterRegistry {
public:
    [[nodiscard]] bool contains(quint8 typeId) const { return m_byId.count(typeId) != 0; }
    // Throws BoxStoreError when the id or the record type already has an adapter:
    // two adapters for one id would make the stored records ambiguous.
    void add(std::unique_ptr<BoxAdapter> adapter);
    [[nodiscard]] const BoxAdapter *byId(quint8 typeId) const;
    [[nodiscard]] const BoxAdapter *byType(std::type_index type) const;
    [[nodiscard]] std::size_t size() const { return m_byId.size(); }

private:
    std::map<quint8, std::unique_ptr<BoxAdapter>> m_byId;
    std::map<std::type_index, const BoxAdapter *> m_byType;
};

} // namespace kelvra
