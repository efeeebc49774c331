#pragma once
// What interrupted whole-file saves leave behind. QSaveFile writes "<file>.XXXXXX" (six
// letters or digits) beside its target and renames it over the target when it commits; a
// process killed in between leaves that file, and nothing else ever removes it. A store
// calls this when it opens, before its first save: one application instance runs per data
// folder, so no live writer's file is taken for a leftover.

#include <QString>

namespace kelvra {

// Removes the leftovers of saves of filePath (regular files only); the count removed.
int removeStaleSaveFiles(const QString &filePath);

} // namespace kelvra
