/*
 * Derives the engine's paths from one cleaned absolute data folder, without checking that they
 * exist; entryArguments stays empty here.
 */
#include "host/engine_project.h"

#include <QDir>

namespace kelvra::host {

EngineProject EngineProject::fromFolder(const QString &executableDir, const QString &folderName)
{
    EngineProject p;
    p.dataFolder = QDir::cleanPath(QDir(executableDir).absoluteFilePath(folderName));
    p.assetsFolder = p.dataFolder + QStringLiteral("/fonts");
    p.appLibraryPath = p.dataFolder + QStringLiteral("/app.so");
    return p;
}

} // namespace kelvra::host
