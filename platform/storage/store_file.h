#pragma once
// What the stores share about their SQLite files.

#include <QString>

namespace kelvra {

// A file SQLite has not written yet: absent or empty. Its layout (the switch to the
// write-ahead log, the tables, the format version) is written without syncs: a new file
// torn by a power cut held nothing, and its next open sets it aside as damaged.
[[nodiscard]] bool isUnwrittenStoreFile(const QString &path);

// The stores hold a student's answers, settings and session: other local accounts may
// not read them. Makes the folder (and its parents) and leaves it to its owner alone
// (0700), tightening one an older build left open. False when it cannot be made.
bool makeOwnerOnlyFolder(const QString &folder);
// Leaves an existing file to its owner alone (0600), tightening one an older build left
// open; SQLite gives the "-wal" and "-shm" files it makes the permissions of the database.
void keepFileToOwner(const QString &path);

} // namespace kelvra
