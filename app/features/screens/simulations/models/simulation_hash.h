#pragma once
// Hash pieces for the simulation values whose equality leaves fields out: absent values
// hash apart from present ones, and sets hash the same whatever their order.

#include <QHash>
#include <optional>

namespace kelvra::sim_hash {

template<typename T>
[[nodiscard]] size_t optional(const std::optional<T> &value, size_t seed = 0)
{
    return value ? qHashMulti(seed, true, *value) : ::qHash(false, seed);
}

// Order-independent: the sum of the members' hashes.
template<typename Range>
[[nodiscard]] size_t unordered(const Range &members, size_t seed = 0)
{
    using ::qHash;
    size_t sum = 0;
    for (const auto &m : members)
        sum += qHash(m, 0);
    return ::qHash(sum, seed);
}

} // namespace kelvra::sim_hash
