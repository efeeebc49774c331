/*
 * Keeps one process-wide folder string, so setDataFolder() must run before asset(), which joins
 * paths without checking that they exist.
 */
#include "core/app/app_paths.h"

namespace kelvra {

namespace {
QString g_dataFolder;
}

void AppPaths::setDataFolder(const QString &folder)
{
    g_dataFolder = folder;
}

QString AppPaths::dataFolder()
{
    return g_dataFolder;
}

QString AppPaths::asset(const QString &relative)
{
    return g_dataFolder + QStringLiteral("/assets/") + relative;
}

} // namespace kelvra
