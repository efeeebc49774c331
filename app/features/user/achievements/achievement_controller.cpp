/*
 * Loads the achievement catalogue and derives the filtered, sorted and summed views from it on
 * request. load() raises the loading flag, waits for the service, stores the result and emits
 * changed() before and after the wait. A generation number lets the newest of several overlapping
 * loads win.
 */
#include "features/user/achievements/achievement_controller.h"

#include "core/services/achievements/achievement_service.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

AchievementController::AchievementController(QObject *parent) : AchievementController(AchievementService::instance(), parent) {}

// The service is held by reference and must outlive the controller.
AchievementController::AchievementController(AchievementService &service, QObject *parent) : QObject(parent), m_service(service) {}

QCoro::Task<> AchievementController::load(bool forceRefresh)
{
    if (m_disposed)
        co_return;
    const QPointer<AchievementController> self(this);
    // With two loads running, the first holds 1 and the second 2; when the first returns it finds
    // m_generation at 2 and leaves without touching the list or the loading flag, which belong to
    // the second.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    AchievementCatalogueRead read;
    bool failed = false;
    try {
        read = co_await m_service.fetchCatalogue(forceRefresh);
    } catch (...) {
        failed = true;
    }
    // self must be tested first: the controller may have been destroyed during the wait, and the
    // other two tests read its members.
    if (!self || m_disposed || generation != m_generation)
        co_return;
    if (failed)
        m_error = QStringLiteral("Erro ao carregar conquistas.");
    // A read that failed without any copy to answer keeps what the screen shows.
    else if (read.succeeded || !read.list.empty() || m_achievements.empty())
        m_achievements = std::move(read.list);
    m_loading = false;
    Q_EMIT changed();
}

void AchievementController::setFilter(AchievementCategory filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT changed();
}

void AchievementController::dispose()
{
    m_disposed = true;
    // Drops the receivers of changed(), while the flag stops later loads and makes a running one
    // end without storing its result.
    disconnect(this, &AchievementController::changed, nullptr, nullptr);
}

std::vector<Achievement> AchievementController::filtered() const
{
    if (m_filter == AchievementCategory::all)
        return m_achievements;
    std::vector<Achievement> out;
    std::copy_if(m_achievements.begin(), m_achievements.end(), std::back_inserter(out),
                 [this](const Achievement &a) { return a.category == m_filter; });
    return out;
}

std::vector<Achievement> AchievementController::filteredSorted() const
{
    std::vector<Achievement> out = filtered();
    // Stable, so achievements that compare equal, such as two unlocked at the same moment, keep
    // their catalogue order.
    std::stable_sort(out.begin(), out.end(), sortsBefore);
    return out;
}

int AchievementController::unlockedCount() const
{
    return int(std::count_if(m_achievements.begin(), m_achievements.end(), [](const Achievement &a) { return a.isUnlocked; }));
}

qint64 AchievementController::totalXpEarned() const
{
    qint64 sum = 0;
    for (const Achievement &a : m_achievements) {
        if (a.isUnlocked)
            sum += a.xpGranted;
    }
    return sum;
}

bool AchievementController::sortsBefore(const Achievement &a, const Achievement &b)
{
    if (a.isUnlocked != b.isUnlocked)
        return a.isUnlocked;
    if (a.isUnlocked) {
        static const QDateTime kNoDate(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
        return a.unlockedAt.value_or(kNoDate) > b.unlockedAt.value_or(kNoDate);
    }
    const double pa = a.progressPercent();
    const double pb = b.progressPercent();
    if (pa != pb)
        return pa > pb;
    return a.sortOrder < b.sortOrder;
}

QString AchievementController::formatProgress(qint64 p, qint64 r, const QString &triggerType)
{
    // Times use whole hours and minutes, with leftover seconds dropped: 5400 of 7200 gives "1h30m
    // / 2h", and 600 of 1800 gives "10min / 30min" because the requirement is under an hour.
    if (!triggerType.contains(QLatin1String("seconds")))
        return QStringLiteral("%1 / %2").arg(p).arg(r);
    const qint64 hoursR = r / 3600;
    const qint64 minutesP = (p % 3600) / 60;
    const qint64 minutesR = (r % 3600) / 60;
    if (hoursR < 1)
        return QStringLiteral("%1min / %2min").arg(minutesP).arg(minutesR);
    QString out = QStringLiteral("%1h").arg(p / 3600);
    if (minutesP >= 1)
        out += QStringLiteral("%1m").arg(minutesP);
    out += QStringLiteral(" / %1h").arg(hoursR);
    if (minutesR >= 1)
        out += QStringLiteral("%1m").arg(minutesR);
    return out;
}

} // namespace kelvra

#include "moc_achievement_controller.cpp"
