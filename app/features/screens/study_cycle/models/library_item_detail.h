#pragma once
// One shared cycle opened for reading and installing ("get_study_cycle_library_item"):
// the listed item, its subjects with their topics in the order the engine indexes them
// for an install, and whether the student may take it off the library.

#include "features/screens/study_cycle/models/library_item.h"
#include "features/screens/study_cycle/models/library_subject.h"

#include <QList>

namespace kelvra {

struct LibraryItemDetail {
    LibraryItem item;
    QList<LibrarySubject> subjects;
    bool canManage = false;

    // Raises StudyCycleParseError as LibraryItem::fromJson does, and for a mistyped
    // "subjects", "topics" or "exam_minutes".
    [[nodiscard]] static LibraryItemDetail fromJson(const Json &object);

    friend bool operator==(const LibraryItemDetail &, const LibraryItemDetail &) = default;
};

} // namespace kelvra
