#pragma once
// The step both tabs' chip crosses take: one value out of one of the filter's sets,
// the other sets untouched.

#include "core/models/ordered_set.h"

namespace kelvra {

template<typename T>
[[nodiscard]] OrderedSet<T> withoutMember(OrderedSet<T> set, const T &value)
{
    set.remove(value);
    return set;
}

} // namespace kelvra
