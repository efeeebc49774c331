/*
 * Reads the seed data out of one Qt resource folder, as parsed JSON or as raw bytes. A failed read
 * does not stop the caller: json() logs it and gives an empty object, while file() gives no value.
 */
#include "local_backend/services/seed_files.h"

#include "local_backend/server/log_categories.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace kelvra::backend::seed {

namespace {
const QString kRoot = QStringLiteral(":/kelvra_backend/seed/");
}

Json json(const QString &name)
{
    QFile f(kRoot + name);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcBackendSeed) << "❌ backend: seed file missing:" << name;
        return Json::object();
    }
    auto parsed = parseJson(f.readAll());
    if (!parsed) {
        qCWarning(lcBackendSeed) << "❌ backend: seed file unreadable:" << name;
        return Json::object();
    }
    return *parsed;
}

const Json &calendar()
{
    // The static is initialised once, even when several threads arrive together. A failed read is
    // kept as well, as an empty object.
    static const Json parsed = json(QStringLiteral("calendar.json"));
    return parsed;
}

QStringList files(const QString &folder)
{
    // Sorted by name, so the order is the same on each run.
    return QDir(kRoot + folder).entryList(QDir::Files, QDir::Name);
}

std::optional<QByteArray> file(const QString &folder, const QString &name)
{
    // Only names that the folder lists are opened: no path is built from the request.
    if (!files(folder).contains(name))
        return std::nullopt;
    QFile f(kRoot + folder + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace kelvra::backend::seed
