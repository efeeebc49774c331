/*
 * Loads announcements through a service and a cache, and holds what the page shows. init, refresh
 * and retry are coroutines that meet in one fetch routine; init reads the cached copy before it,
 * and refresh first asks the cache's throttle. The controller may go away while they wait, so the
 * service, the cache and the disposed flag live in a shared state, checked before members are used
 * again.
 */
#include "features/screens/announcements/controllers/announcements_controller.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

struct AnnouncementsController::State {
    AnnouncementsService service;
    CacheService cache;
    bool disposed = false;
};

namespace {

QString announcementsCacheKey()
{
    return QLatin1String(AnnouncementsService::kCacheKey);
}

} // namespace

AnnouncementsController::AnnouncementsController(QObject *parent) : QObject(parent), m_state(std::make_shared<State>()) {}

AnnouncementsController::~AnnouncementsController()
{
    m_state->disposed = true;
}

void AnnouncementsController::dispose()
{
    m_state->disposed = true;
}

void AnnouncementsController::notify()
{
    if (!m_state->disposed)
        Q_EMIT changed();
}

QCoro::Task<> AnnouncementsController::init()
{
    // Both locals are taken before the first wait: after it the controller may be destroyed, and
    // only they can tell. state also keeps the service alive during its own suspended call.
    const std::shared_ptr<State> state = m_state;
    QPointer<AnnouncementsController> self(this);
    std::optional<QList<AnnouncementModel>> cached = co_await state->service.readCache();
    if (!self || state->disposed)
        co_return;
    // An empty cached list counts as none, so the page goes to loading instead of showing an empty
    // success.
    if (cached && !cached->isEmpty()) {
        m_announcements = *cached;
        m_status = AnnouncementsStatus::success;
        m_selected = m_announcements.first();
        notify();
    }
    const bool silent = !m_announcements.isEmpty();
    if (!silent) {
        m_status = AnnouncementsStatus::loading;
        notify();
    }
    co_await fetchFromRemote(silent);
}

QCoro::Task<> AnnouncementsController::fetchFromRemote(bool silent)
{
    const std::shared_ptr<State> state = m_state;
    QPointer<AnnouncementsController> self(this);
    try {
        QList<AnnouncementModel> list = co_await state->service.fetchAll(true);
        co_await state->cache.set(announcementsCacheKey(), announcementsToJson(list), AnnouncementsService::kCacheTtl);
        if (!self || state->disposed)
            co_return;
        m_announcements = std::move(list);
        m_status = AnnouncementsStatus::success;
        m_error.reset();
        // The selection is kept by id. With b selected, a new list of c and a moves it to c, and
        // an empty list clears it.
        const bool kept = m_selected && std::any_of(m_announcements.cbegin(), m_announcements.cend(),
                                                    [id = m_selected->id](const AnnouncementModel &a) { return a.id == id; });
        if (!kept) {
            if (m_announcements.isEmpty())
                m_selected.reset();
            else
                m_selected = m_announcements.first();
        }
    } catch (const AnnouncementsServiceException &e) {
        if (!self || state->disposed)
            co_return;
        // With a list on show, a failure leaves the list, status and error as they are.
        if (m_announcements.isEmpty()) {
            m_status = AnnouncementsStatus::error;
            m_error = e.message();
        }
    } catch (const std::exception &) {
        if (!self || state->disposed)
            co_return;
        if (m_announcements.isEmpty()) {
            m_status = AnnouncementsStatus::error;
            m_error = QString::fromUtf8(AnnouncementsService::kLoadFailed);
        }
    }
    // refresh passes silent and notifies by itself once its flag is cleared.
    if (!silent)
        notify();
}

QCoro::Task<bool> AnnouncementsController::refresh()
{
    const std::shared_ptr<State> state = m_state;
    QPointer<AnnouncementsController> self(this);
    const bool allowed = co_await state->cache.canRefresh(announcementsCacheKey());
    if (!self || state->disposed)
        co_return false;
    if (!allowed) {
        const qint64 seconds = co_await state->cache.getSecondsUntilNextRefresh(announcementsCacheKey());
        if (!self || state->disposed)
            co_return false;
        m_secondsLeft = seconds;
        notify();
        co_return false;
    }
    m_refreshing = true;
    m_secondsLeft = 0;
    notify();
    co_await fetchFromRemote(true);
    // Called through state because the fetch may have outlived the controller; members wait for
    // the check below.
    co_await state->cache.markRefreshed(announcementsCacheKey());
    if (!self || state->disposed)
        co_return true;
    m_refreshing = false;
    notify();
    co_return true;
}

// Does not ask the throttle, unlike refresh. No check follows the wait because no member is used
// after it.
QCoro::Task<> AnnouncementsController::retry()
{
    m_status = AnnouncementsStatus::loading;
    m_error.reset();
    notify();
    co_await fetchFromRemote(false);
}

void AnnouncementsController::select(const AnnouncementModel &announcement)
{
    // Compared by id alone, so choosing the same announcement again does not notify.
    if (m_selected && m_selected->id == announcement.id)
        return;
    m_selected = announcement;
    notify();
}

} // namespace kelvra

#include "moc_announcements_controller.cpp"
