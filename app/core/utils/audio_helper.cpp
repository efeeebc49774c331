/*
 * Plays short effects by name, with one player per effect, from a single process-wide state that
 * holds the switches, the players and the work in progress. play() checks the switches and hands
 * over to playNow(), which waits for init(), gets the player from ensureEffect() and starts it
 * from the beginning; preview() enters at playNow() and so passes the switches by. Initialisation
 * and each player's creation happen once: the first caller does the work, later ones wait on a
 * done flag and its signal. Work that spans a wait compares generations to notice a reset.
 */
#include "core/utils/audio_helper.h"

#include "core/app/app_paths.h"
#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/system/audio_player.h"

#include <QDebug>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <set>

namespace kelvra {

namespace {

struct EffectEntry {
    const char *name;
    const char *asset;
    SoundGroup group;
};

// Also the warm-up order.
constexpr std::array<EffectEntry, 6> kEffects{{
    {"error", "sounds/effects/error.mp3", SoundGroup::feedback},
    {"success", "sounds/effects/success.mp3", SoundGroup::feedback},
    {"xp", "sounds/effects/xp-winner.mp3", SoundGroup::reward},
    {"countdown", "sounds/effects/countdown.mp3", SoundGroup::countdown},
    {"triumph", "sounds/effects/triumph.mp3", SoundGroup::achievement},
    {"levelUp", "sounds/effects/level_up.mp3", SoundGroup::reward},
}};

// Also the order in which loadPrefs() reads the groups, which decides what is still applied when a
// stored value is unusable.
constexpr std::array<SoundGroup, 4> kGroups{SoundGroup::feedback, SoundGroup::reward, SoundGroup::achievement,
                                            SoundGroup::countdown};

// One pending or finished piece of work that several callers wait for.
struct SharedStep {
    // The signal fires once, so a caller arriving later would wait for ever without this flag. It
    // must be set before the signal is emitted, because woken waiters test it again.
    bool done = false;
    AsyncNotifier notifier;
};

// The step is taken by value: the suspended coroutine then keeps the notifier alive even if a
// reset drops the state's own reference.
QCoro::Task<> waitForStep(std::shared_ptr<SharedStep> step)
{
    while (!step->done)
        (void)co_await waitForSignal(&step->notifier, &AsyncNotifier::finished);
}

// The player lives with its creation, which waiters and a load in progress share.
struct EffectCreation {
    SharedStep step;
    std::unique_ptr<system::AudioPlayer> owned;
    // Stays null for an unknown name or when creating the player throws; callers take null as
    // nothing to play.
    system::AudioPlayer *player = nullptr;
};

struct SoundState {
    // Before the store is read every switch is on, as a missing key is.
    bool master = true;
    std::map<SoundGroup, bool> groupEnabled{{SoundGroup::feedback, true}, {SoundGroup::reward, true},
                                             {SoundGroup::achievement, true}, {SoundGroup::countdown, true}};
    std::set<QString> loaded;
    // Entries stay after their creation has finished, so this map is also what keeps the players
    // for reuse.
    std::map<QString, std::shared_ptr<EffectCreation>> ensuring;
    bool initialised = false;
    std::shared_ptr<SharedStep> initialisation;
    quint64 generation = 0; // a reset for tests cuts off work started before it
};

SoundState &soundState()
{
    static SoundState state;
    return state;
}

const EffectEntry *effectNamed(const QString &name)
{
    for (const EffectEntry &e : kEffects) {
        if (name == QLatin1String(e.name))
            return &e;
    }
    return nullptr;
}

QCoro::Task<> createEffect(QString name, std::shared_ptr<EffectCreation> creation)
{
    // Taken before the load suspends. If a reset moves the generation from 0 to 1 meanwhile, the
    // finished load is not recorded in the fresh state.
    const quint64 generation = soundState().generation;
    if (const EffectEntry *entry = effectNamed(name)) {
        try {
            creation->owned = system::AudioPlayers::current().create();
            system::AudioPlayer *raw = creation->owned.get();
            raw->setVolume(1.0);
            // Published before the load, so a file that fails to load still leaves a player and is
            // not tried again.
            creation->player = raw;
            const QString path = AppPaths::asset(QString::fromLatin1(entry->asset));
            const bool ok = co_await raw->load(path);
            if (generation == soundState().generation && ok)
                soundState().loaded.insert(name);
            else if (!ok)
                qCWarning(lcApp) << "🔇 sound effect did not load:" << name;
        } catch (...) {
            // The player stays, silent; it is never made again in this run.
        }
    }
    // Reached on every path, including an unknown name and an exception; otherwise the waiters in
    // ensureEffect() would never resume.
    creation->step.done = true;
    Q_EMIT creation->step.notifier.finished();
}

// The one creation of the effect's player, started on first need; none for an unknown name.
QCoro::Task<system::AudioPlayer *> ensureEffect(QString name)
{
    auto &ensuring = soundState().ensuring;
    std::shared_ptr<EffectCreation> creation;
    if (auto it = ensuring.find(name); it != ensuring.end()) {
        creation = it->second;
    } else {
        creation = std::make_shared<EffectCreation>();
        // Entered before the work starts, so a second call made while the file loads finds this
        // creation instead of making another player.
        ensuring.emplace(name, creation);
        fireAndForget(createEffect(name, creation), "AudioHelper.create");
    }
    while (!creation->step.done)
        (void)co_await waitForSignal(&creation->step.notifier, &AsyncNotifier::finished);
    co_return creation->player;
}

QCoro::Task<> doInit()
{
    // loadPrefs() swallows its exceptions, so initialisation completes even when the store cannot
    // be read, with the switches as they were.
    co_await AudioHelper::loadPrefs();
    // The audio session of mobile systems has no desktop counterpart.
    soundState().initialised = true;
}

QCoro::Task<> playNow(QString name)
{
    try {
        if (!soundState().initialised)
            co_await AudioHelper::init();
        const quint64 generation = soundState().generation;
        system::AudioPlayer *player = co_await ensureEffect(name);
        // The pointer is owned by the creation in the map. A reset during the wait may have
        // destroyed the player, so the generation is compared before it is touched.
        if (!player || generation != soundState().generation)
            co_return;
        if (player->isPlaying())
            player->pause();
        player->rewind();
        player->play();
    } catch (...) {
    }
}

} // namespace

void AudioHelper::initBackEnd() {}

QCoro::Task<> AudioHelper::init()
{
    SoundState &state = soundState();
    if (!state.initialisation) {
        auto step = std::make_shared<SharedStep>();
        // Stored before the first wait, so that calls made meanwhile share this step. The local
        // copy is used afterwards, since a reset may have cleared the state's pointer.
        state.initialisation = step;
        co_await doInit();
        step->done = true;
        Q_EMIT step->notifier.finished();
        co_return;
    }
    co_await waitForStep(state.initialisation);
}

QCoro::Task<> AudioHelper::warmUp()
{
    const quint64 generation = soundState().generation;
    co_await init();
    co_await delayFor(kWarmUpDelay);
    for (const EffectEntry &e : kEffects) {
        // Tested again for each effect, because the switch may change or a reset may happen during
        // the delays and loads.
        if (generation != soundState().generation || !soundState().master)
            co_return;
        // A skipped effect costs no spacing: with feedback off, "xp" loads right after the first
        // delay. It is still created on first use if its group is switched on later.
        if (!isGroupEnabled(e.group))
            continue;
        (void)co_await ensureEffect(QString::fromLatin1(e.name));
        co_await delayFor(kWarmUpSpacing);
    }
}

QCoro::Task<> AudioHelper::play(QString name)
{
    if (!soundState().master)
        co_return;
    // An unknown name passes this test and ends quietly in playNow(), where ensureEffect() gives
    // null.
    if (const EffectEntry *entry = effectNamed(name); entry && !isGroupEnabled(entry->group))
        co_return;
    co_await playNow(name);
}

QCoro::Task<> AudioHelper::preview(SoundGroup group)
{
    co_await playNow(previewSample(group));
}

bool AudioHelper::masterEnabled()
{
    return soundState().master;
}

void AudioHelper::setMasterEnabled(bool enabled)
{
    // Memory first, so the switch takes effect at once even if the store throws; the choice then
    // lasts until the switches are next read.
    soundState().master = enabled;
    try {
        AppStorage::settings().setBool(QString::fromLatin1(kMasterKey), enabled);
    } catch (...) {
    }
}

bool AudioHelper::isGroupEnabled(SoundGroup group)
{
    const auto &groups = soundState().groupEnabled;
    const auto it = groups.find(group);
    return it == groups.end() || it->second;
}

void AudioHelper::setGroupEnabled(SoundGroup group, bool enabled)
{
    soundState().groupEnabled[group] = enabled;
    try {
        AppStorage::settings().setBool(settingsKey(group), enabled);
    } catch (...) {
    }
}

QCoro::Task<> AudioHelper::loadPrefs()
{
    try {
        SettingsStore &store = AppStorage::settings();
        // A value of another type stops the reading where it stands.
        const auto read = [&store](const QString &key) -> std::optional<bool> {
            if (!store.contains(key))
                return true;
            return store.getBool(key);
        };
        const auto master = read(QString::fromLatin1(kMasterKey));
        if (!master)
            co_return;
        soundState().master = *master;
        // Each value is applied as it is read. If the reward value is unusable, master and
        // feedback have already changed, while reward, achievement and countdown keep their
        // values.
        for (SoundGroup group : kGroups) {
            const auto value = read(settingsKey(group));
            if (!value)
                co_return;
            soundState().groupEnabled[group] = *value;
        }
    } catch (...) {
    }
    co_return;
}

// These strings are the keys of saved choices; after a rename the old choice is no longer found
// and the group counts as on.
QString AudioHelper::settingsKey(SoundGroup group)
{
    switch (group) {
    case SoundGroup::feedback: return QStringLiteral("config_sound_feedback");
    case SoundGroup::reward: return QStringLiteral("config_sound_reward");
    case SoundGroup::achievement: return QStringLiteral("config_sound_achievement");
    case SoundGroup::countdown: return QStringLiteral("config_sound_countdown");
    }
    return {};
}

// Each name must match an entry in kEffects, or the preview stays silent.
QString AudioHelper::previewSample(SoundGroup group)
{
    switch (group) {
    case SoundGroup::feedback: return QStringLiteral("success");
    case SoundGroup::reward: return QStringLiteral("xp");
    case SoundGroup::achievement: return QStringLiteral("triumph");
    case SoundGroup::countdown: return QStringLiteral("countdown");
    }
    return {};
}

QStringList AudioHelper::effectNames()
{
    QStringList names;
    for (const EffectEntry &e : kEffects)
        names << QString::fromLatin1(e.name);
    return names;
}

bool AudioHelper::isLoaded(const QString &name)
{
    return soundState().loaded.contains(name);
}

void AudioHelper::resetForTests()
{
    SoundState &state = soundState();
    // Counts on instead of returning to zero, so work begun before any earlier reset cannot match
    // again.
    const quint64 generation = state.generation + 1;
    // Work still running holds its creation, and so its player, until it ends.
    state.loaded.clear();
    state.ensuring.clear();
    state.initialisation.reset();
    state.initialised = false;
    state.master = true;
    for (SoundGroup group : kGroups)
        state.groupEnabled[group] = true;
    state.generation = generation;
}

} // namespace kelvra
