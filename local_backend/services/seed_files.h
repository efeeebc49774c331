#pragma once
// The seed data compiled into the library (local_backend/seed/, a Qt resource).

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra::backend::seed {

// The parsed JSON file at seed/<name>; an empty object when it is missing or broken
// (a packaging fault, logged).
[[nodiscard]] Json json(const QString &name);
// calendar.json, parsed once for the process at its first use (not at the backend's start:
// the window's first frame waits on that).
[[nodiscard]] const Json &calendar();
// The bytes of seed/<folder>/<name>, when the folder holds a file of exactly that name.
[[nodiscard]] std::optional<QByteArray> file(const QString &folder, const QString &name);
[[nodiscard]] QStringList files(const QString &folder);

} // namespace kelvra::backend::seed
