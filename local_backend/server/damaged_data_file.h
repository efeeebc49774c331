#pragma once
// The local backend's data file when SQLite cannot use it (overwritten, cut short, pages of
// junk): never deleted, kept aside under the name the application's own stores use for
// theirs, so the student's data stays on disk for recovery while a new file starts.

#include <QString>

namespace kelvra::backend {

// Whether a start that failed with this reason, on a file that held data, failed on the
// file itself: a file another process holds, a full disk or a read-only folder is no damage.
[[nodiscard]] bool isDataFileDamage(const QString &dataFile, const QString &reason);

// Renames the file to "<file>.damaged-<yyyyMMdd-HHmmss>" (UTC, from Clock; "-2", "-3"…
// when taken), with its "-wal", "-shm" and "-journal" beside it. Returns the new path, or
// an empty text when the file could not be moved.
[[nodiscard]] QString keepDamagedDataFileAside(const QString &dataFile);

} // namespace kelvra::backend
