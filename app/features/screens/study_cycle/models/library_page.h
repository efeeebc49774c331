#pragma once
// One page of the cycle library's search ("search_study_cycle_library"): the items in
// reply order, whether more follow, and the per-category counts when the reply carries
// them (absent is not the same as an empty map).

#include "features/screens/study_cycle/models/library_item.h"

#include <QList>
#include <QMap>
#include <optional>

namespace kelvra {

struct LibraryPage {
    QList<LibraryItem> items;
    bool hasMore = false;
    std::optional<QMap<LibraryCategory, int>> counts;

    // Raises StudyCycleParseError for a mistyped key; entries that are not objects are
    // skipped, and a reply that is not an object reads as an empty page.
    [[nodiscard]] static LibraryPage fromJson(const Json &object);
};

} // namespace kelvra
