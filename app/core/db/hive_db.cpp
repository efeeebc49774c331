/*
 * Opens the per-account boxes, hands out references to them and empties them at sign-out. After
 * init has registered the adapters and opened the boxes, it records the store generation, and each
 * later access compares that number with AppStorage's, so pointers into closed stores are not
 * used. The one-time move from the settings store runs last in init because it writes through the
 * same checked accessors.
 */
#include "core/db/hive_db.h"

#include "core/app/log_categories.h"
#include "core/db/activity_item_hive_adapter.h"
#include "core/db/ai_conversation_adapter.h"
#include "core/db/app_storage.h"
#include "core/db/pomodoro_config_adapter.h"
#include "core/db/study_cycle_dashboard_adapter.h"
#include "core/db/timer_session_entry_adapter.h"
#include "core/db/timer_upload_queue.h"

#include <QDebug>
#include <stdexcept>

namespace kelvra {

namespace {
// The record type of each box in boxNames(); -1 for untyped boxes.
constexpr int kBoxRecordTypes[] = {
    TimerSessionEntryAdapter::kTypeId, -1, -1, -1, -1, AiConversationAdapter::kTypeId, StudyCycleDashboardAdapter::kTypeId,
};

// Asks the store itself instead of keeping a flag here, so the answer stays right after AppStorage
// has created a new store.
template<typename Adapter>
void registerOnce(BoxStore &store)
{
    if (!store.isAdapterRegistered(Adapter::kTypeId))
        store.registerAdapter(std::make_unique<Adapter>());
}

// All or nothing: one key that is missing, not an integer or outside the int range gives no
// config, so old values are never mixed with defaults.
std::optional<PomodoroConfig> pomodoroFromLegacy(const QString &text)
{
    const auto json = parseJson(text);
    if (!json || !json->is_object())
        return std::nullopt;
    const char *keys[] = {"workMinutes", "breakMinutes", "longBreakMinutes", "sessionsUntilLongBreak"};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const auto it = json->find(keys[i]);
        if (it == json->end() || !it->is_number_integer())
            return std::nullopt;
        // Read as 64 bits so that a value such as 3000000000 is caught by the range check before
        // it is narrowed to int.
        const qint64 v = it->get<qint64>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        values[i] = int(v);
    }
    // A cycle length below 1 moves as it is: the timer counts it as 1 (longBreakEvery).
    return PomodoroConfig{values[0], values[1], values[2], values[3]};
}
// Everything of "timer_sync" but the uploads held for the accounts that left.
void keepHeldUploads(Box &sync)
{
    // The keys are gathered first and removed in one call, so the box does not change while its
    // keys are being walked.
    QStringList others;
    for (const QString &key : sync.keys()) {
        if (!key.startsWith(TimerUploadQueue::kHeldPrefix))
            others << key;
    }
    sync.removeAll(others);
}
} // namespace

HiveDB &HiveDB::instance()
{
    static HiveDB db;
    return db;
}

// The position of a name is its index in kBoxRecordTypes, in m_boxes and in the accessors' handle
// calls. A box added, removed or moved here needs the same change in all of them.
const QStringList &HiveDB::boxNames()
{
    static const QStringList names{
        QStringLiteral("timer_sessions"), QStringLiteral("timer_config"),    QStringLiteral("timer_state"),
        QStringLiteral("timer_sync"),     QStringLiteral("user_activities"), QStringLiteral("ai_conversations"),
        QStringLiteral("study_cycle_dashboard"),
    };
    return names;
}

// The flag stays true after a shutdown, so the generation decides: boxes opened at generation 1
// stop counting as ready once shutdown raises it to 2, until init runs again.
bool HiveDB::isReady() const
{
    return m_ready && m_storesGeneration == AppStorage::generation();
}

Box &HiveDB::handle(std::size_t index) const
{
    if (!isReady() || !m_boxes[index])
        throw std::logic_error("a box of HiveDB was used before HiveDB.init");
    return *m_boxes[index];
}

QCoro::Task<> HiveDB::init()
{
    BoxStore &store = AppStorage::boxes();
    store.init();
    registerOnce<TimerSessionEntryAdapter>(store);
    registerOnce<PomodoroConfigAdapter>(store);
    registerOnce<ActivityItemHiveAdapter>(store);
    registerOnce<AiConversationAdapter>(store);
    registerOnce<StudyCycleDashboardAdapter>(store);

    const QStringList &names = boxNames();
    for (int i = 0; i < names.size(); ++i) {
        // A negative type opens the box without a record type; the others pass their adapter's id.
        const int type = kBoxRecordTypes[i];
        m_boxes[std::size_t(i)] = &store.openBox(names[i], type < 0 ? std::nullopt : std::optional<quint8>(quint8(type)));
    }
    // Both values are set only after each box has opened, and before the move, because config()
    // and activities() throw while isReady() is false.
    m_storesGeneration = AppStorage::generation();
    m_ready = true;

    migrateFromPrefs();
    co_return;
}

// Each piece moves only if its target key is still missing, so a repeated run does not overwrite
// newer data. An unreadable activity list is logged and the flag is still set, so it is not tried
// again; an error that reaches the outer catch leaves the flag unset, and the next init retries.
void HiveDB::migrateFromPrefs()
{
    try {
        SettingsStore &prefs = AppStorage::settings();
        if (prefs.getBool(QLatin1String(kMigratedFlag)) == true)
            return;

        if (const auto text = prefs.getString(QLatin1String(kLegacyPomodoroKey)); text && !config().contains(QStringLiteral("pomodoro"))) {
            if (const auto pomodoro = pomodoroFromLegacy(*text))
                config().putRecord(QStringLiteral("pomodoro"), *pomodoro);
        }

        if (const auto text = prefs.getString(QLatin1String(kLegacyActivitiesKey)); text && !activities().contains(QStringLiteral("items"))) {
            try {
                const auto json = parseJson(*text);
                if (!json || !json->is_array())
                    throw std::invalid_argument("the stored activity list is not a JSON list");
                // The list is built completely before it is stored, so a row that throws leaves
                // the box without a partial list.
                BoxList items;
                for (const Json &row : *json)
                    items.push_back(BoxValue::record(ActivityItem::fromJson(row)));
                activities().put(QStringLiteral("items"), std::move(items));
            } catch (const std::exception &e) {
                qCWarning(lcCache) << "⚠️ Old activity list not moved:" << e.what();
            }
        }

        // The old keys stay in the settings store.
        prefs.setBool(QLatin1String(kMigratedFlag), true);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Moving old settings into boxes failed:" << e.what();
    }
}

QCoro::Task<> HiveDB::wipeAccountData()
{
    // Stays false when the registry is not ready or holding the uploads failed; "timer_sync" is
    // then wiped whole like the other boxes.
    bool held = false;
    try {
        if (isReady()) {
            TimerUploadQueue::holdQueued();
            held = true;
        }
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ queued session uploads could not be held; the wipe goes on:" << e.what();
    }
    const QStringList &names = boxNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        try {
            BoxStore &store = AppStorage::boxes();
            if (isReady() && store.isBoxOpen(name) && held && name == QLatin1String("timer_sync"))
                keepHeldUploads(*store.box(name));
            else if (isReady() && store.isBoxOpen(name))
                store.box(name)->clear();
            else
                store.deleteBoxFromDisk(name);
        } catch (...) {
            // Any failure above leads to a second attempt that deletes the box from disk. If that
            // throws a standard exception too, it is logged and the loop goes on to the next box.
            try {
                AppStorage::boxes().deleteBoxFromDisk(name);
            } catch (const std::exception &again) {
                qCWarning(lcCache) << "❌ Box" << name << "could not be wiped:" << again.what();
            }
        }
    }
    co_return;
}

} // namespace kelvra
