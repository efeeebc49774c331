#pragma once
// What the stores share about their SQLite files.

#include <QString>

namespace kelvra {

// A file SQLite has not written yet: absent or empty. Its layout (the switch to the
// write-ahead log, the tables, the format version) is written without syncs: a new file
// torn by a power cut held nothing, and its next open sets it aside as damaged.
[[nodiscard]] bool isUnwrittenStoreFile(const QString &path);

} // namespace kelvra
