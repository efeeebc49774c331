#pragma once
// One page of the cycle library's search ("search_study_cycle_library"): the items in
// reply order, whether more follow, and the per-category counts when the reply carries
// them. Items stay as the engine sent them until the library screens read them further.

#include "features/screens/study_cycle/models/library_category.h"
#include "platform/json/json.h"

#include <QList>
#include <QMap>
#include <optional>

namespace kelvra {

struct LibraryPage {
    QList<Json> items; // the object entries of "items"
    bool hasMore = false;
    std::optional<QMap<LibraryCategory, int>> counts;

    // Never fails: entries that are not objects are skipped, a non-object reply is empty.
    [[nodiscard]] static LibraryPage fromJson(const Json &object);
};

} // namespace kelvra
