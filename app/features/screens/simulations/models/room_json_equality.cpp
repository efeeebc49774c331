/*
 * Compares two JSON values, ignoring key order at the top level of objects.
 */
#include "features/screens/simulations/models/room_json_equality.h"

namespace kelvra::room_json {

bool sameEntries(const Json &a, const Json &b)
{
    if (!a.is_object() || !b.is_object())
        return a == b;
    // Without this, {"a":1} would match {"a":1,"b":2}, as the loop looks only for a's keys in b.
    if (a.size() != b.size())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto other = b.find(it.key());
        if (other == b.end() || !(*other == it.value()))
            return false;
    }
    return true;
}

} // namespace kelvra::room_json
