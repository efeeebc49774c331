#pragma once
// What the student chose when installing a shared cycle: the new group's name (none keeps
// the item's title), the subjects' difficulties (none keeps the item's), the topics
// already known as (subject index, topic index) pairs, and whether the item's routine
// (windows and availability) comes too.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace kelvra {

struct LibraryInstallChoices {
    std::optional<QString> label;
    std::optional<QList<int>> difficulties;
    QList<std::pair<int, int>> known;
    bool applyRoutine = false;

    friend bool operator==(const LibraryInstallChoices &, const LibraryInstallChoices &) = default;
};

} // namespace kelvra
