#pragma once
// What the host hands the engine: where the application library and its packed
// assets live, and the arguments for the application's entry point.

#include <QString>
#include <QStringList>

namespace kelvra::host {

struct EngineProject {
    QString dataFolder;      // absolute: the "data" folder beside the executable
    QString assetsFolder;    // dataFolder + "/fonts": the packed fonts
    QString appLibraryPath;  // dataFolder + "/app.so"
    QStringList entryArguments;

    // Resolves folderName ("data") against executableDir.
    [[nodiscard]] static EngineProject fromFolder(const QString &executableDir, const QString &folderName);
};

} // namespace kelvra::host
