/*
 * Keeps scheduled notifications in m_entries, shows them through the presenter when they fall due,
 * and turns the user's response into signals. create() stores an entry with its next firing and
 * calls arm(), which sets m_timer for the earliest one; the timer runs fireDue(), which shows what
 * is due, moves weekly entries on and arms again. m_shown remembers displayed contents, so that
 * onActivated() and onDismissed() can attach channel and payload to a bare id. create(),
 * cancelSchedule() and fireDue() mark the schedule dirty, and flush() writes it.
 */
#include "platform/system/local_notifications.h"

#include "platform/async/clock.h"
#include "platform/async/log_categories.h"
#include "platform/storage/stale_save_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace kelvra::system {

namespace {
constexpr int kFileVersion = 1;
}

LocalNotifications::LocalNotifications(NotificationPresenter &presenter, QString scheduleFile, QTimeZone zone,
                                       QObject *parent)
    : QObject(parent), m_presenter(&presenter), m_file(std::move(scheduleFile)), m_zone(std::move(zone))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LocalNotifications::fireDue);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &LocalNotifications::flush);
    connect(&presenter, &NotificationPresenter::activated, this, &LocalNotifications::onActivated);
    connect(&presenter, &NotificationPresenter::dismissed, this, &LocalNotifications::onDismissed);
    removeStaleSaveFiles(m_file);
    load();
    arm();
}

LocalNotifications::~LocalNotifications()
{
    // m_saveTimer needs another turn of the event loop, which may not come at shutdown; without
    // this call the last changes would be lost.
    flush();
}

void LocalNotifications::scheduleSave()
{
    m_dirty = true;
    m_saveTimer.start();
}

void LocalNotifications::flush()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_saveTimer.stop();
    save();
}

// Must run before the timer can fire for entries read by load(): fireDue() takes a due one-shot
// off the schedule even when display() finds no channel for it.
void LocalNotifications::initialize(const QString &defaultIcon, QList<NotificationChannel> channels,
                                    QList<NotificationChannelGroup> groups, bool debug)
{
    m_defaultIcon = defaultIcon;
    m_channels = std::move(channels);
    m_groups = std::move(groups);
    m_debug = debug;
}

// The pointer leads into m_channels, so it holds only until initialize() replaces the list.
// nullptr stands for an undeclared key.
const NotificationChannel *LocalNotifications::channel(const QString &key) const
{
    for (const auto &c : m_channels) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

bool LocalNotifications::create(const NotificationContent &content, const std::optional<NotificationSchedule> &schedule)
{
    if (!channel(content.channelKey)) {
        qCWarning(lcSystem) << "⚠️ notification" << content.id << "names an undeclared channel" << content.channelKey;
        return false;
    }
    if (!schedule) {
        display(content);
        return true;
    }
    // Computed before anything is stored, so a one-shot time already past leaves an existing entry
    // with the same id untouched.
    const auto next = schedule->nextAfter(Clock::now(), m_zone);
    if (!next) {
        if (m_debug)
            qCDebug(lcSystem) << "🔔 notification" << content.id << "is for a time already past; dropped";
        return false;
    }
    m_entries[content.id] = Entry{content, *schedule, next->toUTC()};
    scheduleSave();
    // The new entry may be earlier than the one the timer waits for, or may replace that one, so
    // the wait is worked out afresh.
    arm();
    Q_EMIT created(content.id);
    return true;
}

QList<int> LocalNotifications::scheduledIds() const
{
    QList<int> ids;
    ids.reserve(qsizetype(m_entries.size()));
    for (const auto &[id, entry] : m_entries)
        ids.append(id);
    return ids;
}

std::optional<NotificationContent> LocalNotifications::scheduledContent(int id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? std::nullopt : std::optional(it->second.content);
}

std::optional<NotificationSchedule> LocalNotifications::scheduleOf(int id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? std::nullopt : std::optional(it->second.schedule);
}

std::optional<QDateTime> LocalNotifications::nextFiringOf(int id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? std::nullopt : std::optional(it->second.next);
}

void LocalNotifications::cancel(int id)
{
    cancelSchedule(id);
    dismiss(id);
}

void LocalNotifications::cancelSchedule(int id)
{
    if (m_entries.erase(id) > 0) {
        scheduleSave();
        arm();
    }
}

// Leaves the schedule alone: a weekly entry dismissed here still fires next week.
void LocalNotifications::dismiss(int id)
{
    m_shown.remove(id);
    if (m_presenter)
        m_presenter->remove(id);
}

// m_presenter is a QPointer and becomes null when the presenter is destroyed; the answer is then
// false. requestPermission() and hasService() follow the same rule.
bool LocalNotifications::isAllowed()
{
    return m_presenter && m_presenter->permissionGranted();
}

bool LocalNotifications::requestPermission()
{
    return m_presenter && m_presenter->requestPermission();
}

bool LocalNotifications::hasService()
{
    return m_presenter && m_presenter->hasService();
}

void LocalNotifications::setBadge(int count)
{
    if (m_presenter)
        m_presenter->setBadge(count);
}

void LocalNotifications::display(const NotificationContent &content)
{
    const NotificationChannel *c = channel(content.channelKey);
    // load() does not compare entries with the declared channels, so a scheduled one can arrive
    // here with an undeclared key.
    if (!c || !m_presenter)
        return;
    // Recorded before show(), so that an activation reported from within that call would already
    // find its content.
    m_shown.insert(content.id, content);
    m_presenter->show(content, *c, m_defaultIcon);
    Q_EMIT displayed(content.id);
}

void LocalNotifications::fireDue()
{
    const QDateTime now = Clock::now();
    // Collected first and shown after the loop: a slot on displayed() may cancel or create
    // entries, and could erase the very one the iterator stands on.
    std::vector<std::pair<QDateTime, NotificationContent>> due;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.next > now) {
            ++it;
            continue;
        }
        due.emplace_back(it->second.next, it->second.content);
        // Counted from now, not from the missed time: a weekly entry three weeks overdue after a
        // long suspend is shown once and moves to its next future slot, instead of firing three
        // times.
        const auto next = it->second.schedule.repeats() ? it->second.schedule.nextAfter(now, m_zone) : std::nullopt;
        if (next) {
            it->second.next = next->toUTC();
            ++it;
        } else {
            it = m_entries.erase(it);
        }
    }
    if (!due.empty())
        scheduleSave();
    // In the order they fell due, so the latest one is on top.
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[when, content] : due)
        display(content);
    // The timer is single-shot, so it is armed again even when nothing was due, as after a sleep
    // cut short by kMaxSleepMs.
    arm();
}

void LocalNotifications::arm()
{
    m_timer.stop();
    if (m_entries.empty())
        return;
    QDateTime earliest;
    for (const auto &[id, entry] : m_entries) {
        if (!earliest.isValid() || entry.next < earliest)
            earliest = entry.next;
    }
    // An entry due in 3 hours is 10,800,000 ms away and gives a wait of 60,000; fireDue() then
    // finds nothing due and comes back here. An overdue one gives a negative distance, clamped to
    // 0, and fires on the next turn of the event loop.
    const qint64 wait = std::clamp<qint64>(Clock::now().msecsTo(earliest), 0, kMaxSleepMs);
    m_timer.start(int(wait));
}

void LocalNotifications::onActivated(int id, const QString &buttonKey)
{
    NotificationAction action;
    action.kind = buttonKey.isEmpty() ? NotificationAction::Kind::tap : NotificationAction::Kind::button;
    action.id = id;
    action.buttonKey = buttonKey;
    bool dismisses = true;
    // An id not in m_shown, such as one displayed by an earlier run, still yields an action, with
    // empty channel and payload, and is removed as usual.
    if (const auto it = m_shown.constFind(id); it != m_shown.cend()) {
        action.channelKey = it->channelKey;
        action.payload = it->payload;
        const auto button = std::find_if(it->buttons.cbegin(), it->buttons.cend(),
                                         [&buttonKey](const NotificationButton &b) { return b.key == buttonKey; });
        if (!buttonKey.isEmpty() && button != it->buttons.cend() && !button->opensApp) {
            // A button that only closes the notification: nothing to open.
            m_shown.remove(id);
            if (m_presenter)
                m_presenter->remove(id);
            action.kind = NotificationAction::Kind::dismiss;
            action.buttonKey.clear();
            Q_EMIT dismissReceived(action);
            return;
        }
        dismisses = it->autoDismiss;
    }
    // A tapped notification goes away, as on every platform that has them, unless it is
    // one that stays (a running timer's).
    if (dismisses) {
        // Removal comes before the signal, so a slot that shows the same id again does not have
        // its new notification taken away.
        m_shown.remove(id);
        if (m_presenter)
            m_presenter->remove(id);
    }
    Q_EMIT actionReceived(action);
}

void LocalNotifications::onDismissed(int id)
{
    NotificationAction action;
    action.kind = NotificationAction::Kind::dismiss;
    action.id = id;
    if (const auto it = m_shown.constFind(id); it != m_shown.cend()) {
        action.channelKey = it->channelKey;
        action.payload = it->payload;
    }
    // The user has already closed it, so only the record is dropped and the presenter is not
    // called.
    m_shown.remove(id);
    Q_EMIT dismissReceived(action);
}

void LocalNotifications::load()
{
    QFile file(m_file);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSystem) << "⚠️ the notification schedule cannot be read:" << file.errorString();
        return;
    }
    const auto root = parseJson(file.readAll());
    if (!root || !root->is_object()) {
        qCWarning(lcSystem) << "⚠️ the notification schedule is damaged; starting empty";
        return;
    }
    const QDateTime now = Clock::now();
    bool dropped = false;
    for (const Json &e : readArray(*root, "entries")) {
        const auto content = NotificationContent::fromJson(readObject(e, "content"));
        const auto schedule = NotificationSchedule::fromJson(readObject(e, "schedule"));
        if (!content || !schedule) {
            dropped = true;
            continue;
        }
        // What fell due while the application was closed is not delivered late.
        const auto next = schedule->nextAfter(now, m_zone);
        if (!next) {
            dropped = true;
            continue;
        }
        m_entries[content->id] = Entry{*content, *schedule, next->toUTC()};
    }
    // Weekly firings that moved on need no write, because `next` is not stored and is computed
    // again at each load.
    if (dropped)
        save();
}

void LocalNotifications::save() const
{
    Json entries = Json::array();
    for (const auto &[id, entry] : m_entries)
        entries.push_back(Json{{"content", entry.content.toJson()}, {"schedule", entry.schedule.toJson()}});
    const Json root{{"version", kFileVersion}, {"entries", std::move(entries)}};
    // QSaveFile does not create directories, so the parent path has to exist before open().
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    // The chain stops at the first failure: after a failed write commit() is not reached, and the
    // previous file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJsonBytes(root)) < 0 || !file.commit())
        qCWarning(lcSystem) << "⚠️ the notification schedule could not be saved:" << file.errorString();
}

} // namespace kelvra::system

#include "moc_local_notifications.cpp"
