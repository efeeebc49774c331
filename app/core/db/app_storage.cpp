#include "core/db/app_storage.h"

#include "core/user/guardian/app_lifecycle_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <memory>

namespace kelvra {

namespace {
struct State {
    QString folder;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<BoxStore> boxes;
    quint64 generation = 1;
    bool quitHooked = false;

    ~State()
    {
        if (settings)
            settings->flush();
        // At process exit Qt's SQL connection registry may already be gone, and closing
        // a connection then crashes; SQLite leaves a consistent file without a close.
        if (!QCoreApplication::instance()) {
            (void)settings.release();
            (void)boxes.release();
        }
    }
};

State &state()
{
    static State s;
    return s;
}

void hookQuit()
{
    State &s = state();
    if (s.quitHooked || !QCoreApplication::instance())
        return;
    s.quitHooked = true;
    // The program's end is told first (its listeners write what they keep), then the stores close.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        AppLifecycle::instance().announceQuit();
        AppStorage::shutdown();
    });
    // An application destroyed without quitting (a test program's) still closes the
    // stores while Qt's SQL registry is alive.
    qAddPostRoutine([] {
        AppStorage::shutdown();
        state().quitHooked = false;
    });
}
} // namespace

void AppStorage::configure(const QString &folder)
{
    shutdown();
    state().folder = folder;
}

QString AppStorage::folder()
{
    State &s = state();
    if (s.folder.isEmpty()) {
        s.folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (s.folder.isEmpty())
            s.folder = QDir::home().filePath(QStringLiteral(".kelvra"));
    }
    return s.folder;
}

SettingsStore &AppStorage::settings()
{
    State &s = state();
    if (!s.settings) {
        hookQuit();
        s.settings = std::make_unique<SettingsStore>(QDir(folder()).filePath(QLatin1String(kSettingsFileName)));
    }
    return *s.settings;
}

BoxStore &AppStorage::boxes()
{
    State &s = state();
    if (!s.boxes) {
        hookQuit();
        s.boxes = std::make_unique<BoxStore>(QDir(folder()).filePath(QLatin1String(kBoxStoreFileName)));
    }
    return *s.boxes;
}

quint64 AppStorage::generation()
{
    return state().generation;
}

void AppStorage::shutdown()
{
    State &s = state();
    if (s.settings)
        s.settings->flush();
    s.settings.reset();
    s.boxes.reset();
    ++s.generation;
}

} // namespace kelvra
