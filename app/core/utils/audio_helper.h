#pragma once
// The app's six short sound effects, fired by name without waiting. Four groups and a
// master switch, kept in the settings store (a missing key is on), decide what sounds;
// preview() plays a group's sample whatever they say. Each effect gets one player, made
// on first use or by the warm-up that start-up runs in the background; a name outside
// the table, a missing file or a machine without audio output plays nothing, silently.

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace kelvra {

enum class SoundGroup { feedback, reward, achievement, countdown };

class AudioHelper {
public:
    static constexpr char kMasterKey[] = "config_sound_effects_enabled";
    static constexpr std::chrono::milliseconds kWarmUpDelay{3000};
    static constexpr std::chrono::milliseconds kWarmUpSpacing{200};

    // The player's back end needs nothing set up on the desktop.
    static void initBackEnd();
    // The one initialisation (the switches read from the store); later calls share it.
    static QCoro::Task<> init();
    // Loads every effect ahead of use, 3 s after it starts and 200 ms apart, in table
    // order; stops as soon as the master switch is off, skips switched-off groups.
    static QCoro::Task<> warmUp();
    // Plays the effect if the switches allow it; a sounding effect starts over.
    static QCoro::Task<> play(QString name);
    // The group's sample, whatever the switches say.
    static QCoro::Task<> preview(SoundGroup group);

    [[nodiscard]] static bool masterEnabled();
    static void setMasterEnabled(bool enabled);
    [[nodiscard]] static bool isGroupEnabled(SoundGroup group);
    static void setGroupEnabled(SoundGroup group, bool enabled);
    // Reads the five switches; a failure leaves the values not yet read as they were.
    static QCoro::Task<> loadPrefs();

    [[nodiscard]] static QString settingsKey(SoundGroup group);
    [[nodiscard]] static QString previewSample(SoundGroup group);
    // The effects in table (and warm-up) order.
    [[nodiscard]] static QStringList effectNames();
    [[nodiscard]] static bool isLoaded(const QString &name);

    // Tests: forgets players, switches and the initialisation, as a new run would.
    static void resetForTests();
};

} // namespace kelvra
