#pragma once
// The one place the application's stores come from: the settings store and the box
// store, both in one folder. Start-up leaves the default folder or points it elsewhere;
// tests point it at a temporary folder per case, which also closes the stores of the
// previous folder and makes every service that holds box handles open them afresh.

#include "platform/storage/box_store.h"
#include "platform/storage/settings_store.h"

#include <QString>

namespace kelvra {

class AppStorage {
public:
    static constexpr char kSettingsFileName[] = "settings.json";
    static constexpr char kBoxStoreFileName[] = "boxes.sqlite";

    // Saves and closes the stores of the current folder and uses folder from now on.
    static void configure(const QString &folder);
    // The configured folder, else the platform's per-user application data folder.
    [[nodiscard]] static QString folder();

    // Created on first use; the box store still needs init() (HiveDB.init does it).
    [[nodiscard]] static SettingsStore &settings();
    [[nodiscard]] static BoxStore &boxes();

    // Changes whenever the stores are replaced; holders of box handles compare it to
    // know their handles belong to closed stores.
    [[nodiscard]] static quint64 generation();

    // Saves the settings and closes both stores (also run when the application quits);
    // the next use opens them again.
    static void shutdown();
};

} // namespace kelvra
