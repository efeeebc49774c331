#pragma once
// The last seeded in-memory database of this process, as bytes. Building the schema and
// running every seed step is most of a backend's start; a backend declared as the last
// one was, starting within the same few seconds, copies its image instead. Each backend
// still has a database of its own; a file database is always built in place.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvra::backend::seeded_image {

// Seed steps take the clock's time; an image serves starts in the same window of this
// many seconds, so what a seed dates "a minute ago" is never more than this older.
inline constexpr qint64 kWindowSeconds = 10;

[[nodiscard]] std::optional<QByteArray> find(const QString &key);
void keep(const QString &key, QByteArray image);

} // namespace kelvra::backend::seeded_image
