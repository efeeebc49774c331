/*
 * Turns the time left before a window into a band and compares it with the marks of earlier
 * notices. The marks in the settings store and the set for this run are shared by all tracker
 * objects, so a tracker can be created wherever it is needed. A caller asks shouldShow first and
 * then calls markShown with the same time.
 */
#include "core/services/maintenance_notice_tracker.h"

#include "core/db/app_storage.h"

namespace kelvra {

namespace {

using namespace std::chrono_literals;

QSet<QString> &runSet()
{
    static QSet<QString> ids;
    return ids;
}

std::optional<NoticeBand> bandAt(const MaintenanceWindow &window, const QDateTime &now)
{
    return noticeBandForRemaining(window.timeUntilStart(now));
}

} // namespace

std::optional<NoticeBand> noticeBandForRemaining(std::chrono::milliseconds remaining)
{
    // The tests run from the longest span down, so each needs only its lower bound. Exactly zero
    // still counts as imminent.
    if (remaining < 0ms)
        return std::nullopt;
    if (remaining > 24h)
        return NoticeBand::distant;
    if (remaining > 2h)
        return NoticeBand::today;
    if (remaining > 15min)
        return NoticeBand::soon;
    return NoticeBand::imminent;
}

QString MaintenanceNoticeTracker::key(const QString &windowId)
{
    return QString::fromLatin1(kKeyPrefix) + windowId;
}

bool MaintenanceNoticeTracker::shouldShow(const MaintenanceWindow &window, const QDateTime &now) const
{
    const auto band = bandAt(window, now);
    if (!band)
        return false;
    if (window.noticeFrom && now < *window.noticeFrom)
        return false;
    // The last band looks only at this run's set, not at the store, so it can be shown again after
    // a restart.
    if (*band == NoticeBand::imminent)
        return !runSet().contains(window.id);
    const auto mark = AppStorage::settings().getInt(key(window.id));
    // A stored 1 (today) allows soon, which is 2, but not a second today.
    return !mark || *mark < qint64(*band);
}

void MaintenanceNoticeTracker::markShown(const MaintenanceWindow &window, const QDateTime &now)
{
    const auto band = bandAt(window, now);
    if (!band)
        return;
    runSet().insert(window.id);
    if (*band == NoticeBand::imminent)
        return;
    SettingsStore &store = AppStorage::settings();
    // The mark only rises, so a clock that moves back cannot lower it; -1 stands for no mark and
    // lets distant, which is 0, be stored.
    if (store.getInt(key(window.id)).value_or(-1) < qint64(*band))
        store.setInt(key(window.id), qint64(*band));
}

void MaintenanceNoticeTracker::prune(const QStringList &ids)
{
    QSet<QString> kept;
    for (const QString &id : ids)
        kept.insert(key(id));
    SettingsStore &store = AppStorage::settings();
    const QString prefix = QString::fromLatin1(kKeyPrefix);
    for (const QString &k : store.keys())
        if (k.startsWith(prefix) && !kept.contains(k))
            store.remove(k);
    QSet<QString> &shown = runSet();
    for (auto it = shown.begin(); it != shown.end();) {
        if (ids.contains(*it))
            ++it;
        else
            it = shown.erase(it);
    }
}

const QSet<QString> &MaintenanceNoticeTracker::shownThisRun()
{
    return runSet();
}

void MaintenanceNoticeTracker::forgetRunForTests()
{
    runSet().clear();
}

} // namespace kelvra
