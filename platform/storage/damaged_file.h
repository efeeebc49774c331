#pragma once
// A store file that cannot be read is never deleted or overwritten: it is moved aside,
// so the user's data stays on disk for recovery while the store starts afresh.

#include <QString>

namespace kelvra {

// Renames path to "<path>.damaged-<yyyyMMdd-HHmmss>" (UTC, from Clock), adding "-2",
// "-3"… when that name is taken. Returns the new path, or an empty text when the
// rename failed.
[[nodiscard]] QString moveDamagedFileAside(const QString &path);

} // namespace kelvra
