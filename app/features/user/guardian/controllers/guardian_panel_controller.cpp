/*
 * Reads and changes the guardian's data through coroutines and emits changed() as its fields move
 * on. load() fetches the overview, settles which teen is selected and passes on to loadDetail();
 * the changing operations call the service first and then read again through one of these two. A
 * failed read is kept in m_error, while the failure of a change is returned to the caller. State
 * can move during any co_await, so replies are matched against the current selection or detail
 * before they are stored.
 */
#include "features/user/guardian/controllers/guardian_panel_controller.h"

#include "core/app/log_categories.h"
#include "core/supabase/auth_service.h"

#include <QDebug>

namespace kelvra {

// The constructor is private, so std::make_shared cannot reach it and new is used here. The shared
// pointer must exist before any operation runs, because they call shared_from_this().
std::shared_ptr<GuardianPanelController> GuardianPanelController::create(GuardianPanelService &service, SignOut signOut)
{
    return std::shared_ptr<GuardianPanelController>(new GuardianPanelController(service, std::move(signOut)));
}

GuardianPanelController::GuardianPanelController(GuardianPanelService &service, SignOut signOut)
    : m_service(service), m_signOut(std::move(signOut))
{
}

GuardianPanelController::~GuardianPanelController() = default;

// The only place that emits changed(), so the one test here silences operations that are still
// under way after dispose().
void GuardianPanelController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void GuardianPanelController::dispose()
{
    m_disposed = true;
}

QCoro::Task<> GuardianPanelController::load()
{
    // Lives in the coroutine's frame, so the members stay valid after a co_await even if the owner
    // has let go meanwhile.
    const auto keep = shared_from_this();
    // A reload over shown data keeps it on screen, without a spinner.
    m_loading = !m_overview.has_value();
    m_error.reset();
    notify();
    std::optional<QString> teen;
    try {
        GuardianMe me = co_await m_service.fetchMe();
        m_overview = std::move(me);
        const QList<GuardianTeenSummary> &teens = m_overview->teens;
        if (teens.isEmpty()) {
            m_selected.reset();
            m_detail.reset();
        } else {
            // Keeps the selection when the new list still has it. With "b" selected and a list of
            // "a" and "c", "a" is selected and the detail of "b" is cleared.
            const bool stillThere = m_selected && std::any_of(teens.begin(), teens.end(), [&](const GuardianTeenSummary &t) {
                                        return t.teenId == *m_selected;
                                    });
            if (!stillThere) {
                m_selected = teens.first().teenId;
                m_detail.reset();
            }
        }
        // Loading ends before the detail is there, so the overview can show while loadDetail()
        // still runs.
        m_loading = false;
        notify();
        teen = m_selected;
    } catch (const GuardianPanelException &e) {
        m_error = e.message();
        m_loading = false;
        notify();
        co_return;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian overview failed:" << e.what();
        m_error = kGeneralFailure;
        m_loading = false;
        notify();
        co_return;
    }
    if (teen)
        co_await loadDetail(*teen);
}

// teenId is taken by value because m_selected may change while the reply is awaited, and the
// comparison needs the id that was asked for.
QCoro::Task<> GuardianPanelController::loadDetail(QString teenId)
{
    const auto keep = shared_from_this();
    notify();
    bool reload = false;
    try {
        GuardianTeenDetail detail = co_await m_service.fetchTeen(teenId);
        // A reply for a teen no longer selected is dropped.
        if (m_selected == teenId)
            m_detail = std::move(detail);
    } catch (const GuardianPanelException &e) {
        m_error = e.message();
        reload = e.code() == QLatin1String("link_not_found");
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian teen detail failed:" << e.what();
        m_error = kGeneralFailure;
    }
    // A catch handler may not contain co_await, so it only sets the flag and the reload happens
    // here. load() also clears the error set above.
    if (reload) {
        // The teen is no longer linked: the overview again, which picks another.
        co_await load();
    }
    notify();
}

QCoro::Task<> GuardianPanelController::select(QString teenId)
{
    const auto keep = shared_from_this();
    // Choosing the selected teen again fetches nothing.
    if (m_selected == teenId)
        co_return;
    m_selected = teenId;
    // Cleared before the fetch, so the former teen's detail is not shown under the new selection.
    m_detail.reset();
    notify();
    co_await loadDetail(teenId);
}

QCoro::Task<std::optional<QString>> GuardianPanelController::setControl(QString key, Json value)
{
    const auto keep = shared_from_this();
    // m_savingKey also serves as the lock: while one control is being saved, a second save is
    // ignored.
    if (!m_detail || m_savingKey)
        co_return std::nullopt;
    // Remembered now, because another teen may be selected before the server answers.
    const QString teen = m_detail->teenId;
    m_savingKey = key;
    notify();
    std::optional<QString> result;
    try {
        const Json change{{key.toStdString(), value}};
        const GuardianControls controls = co_await m_service.updateControls(teen, change);
        // Only the server's answer changes what is shown.
        if (m_detail && m_detail->teenId == teen)
            m_detail = m_detail->copyWith(controls);
    } catch (const GuardianPanelException &e) {
        result = e.message();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian control save failed:" << e.what();
        result = kGeneralFailure;
    }
    // Both handlers fall through to here, so a failed save releases the lock too.
    m_savingKey.reset();
    notify();
    // Read again even after a failure. If another teen has been selected meanwhile, loadDetail()
    // drops the reply.
    if (m_detail)
        co_await loadDetail(teen);
    co_return result;
}

QCoro::Task<std::pair<std::optional<QString>, bool>> GuardianPanelController::setBirthDate(int month, int year)
{
    const auto keep = shared_from_this();
    if (!m_detail)
        co_return std::pair<std::optional<QString>, bool>{std::nullopt, false};
    const QString teen = m_detail->teenId;
    bool ended = false;
    try {
        ended = co_await m_service.setTeenBirthDate(teen, month, year);
    } catch (const GuardianPanelException &e) {
        co_return std::pair<std::optional<QString>, bool>{e.message(), false};
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian birth date failed:" << e.what();
        co_return std::pair<std::optional<QString>, bool>{kGeneralFailure, false};
    }
    // With the selection empty, load() takes the first teen left, or none if the list is empty.
    if (ended) {
        m_selected.reset();
        m_detail.reset();
        co_await load();
    } else {
        co_await loadDetail(teen);
    }
    co_return std::pair<std::optional<QString>, bool>{std::nullopt, ended};
}

// On failure the selection and detail stay as they were, so the panel keeps showing the teen.
QCoro::Task<std::optional<QString>> GuardianPanelController::endLink()
{
    const auto keep = shared_from_this();
    if (!m_detail)
        co_return std::nullopt;
    const QString teen = m_detail->teenId;
    try {
        co_await m_service.endLink(teen);
    } catch (const GuardianPanelException &e) {
        co_return std::optional<QString>(e.message());
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian end of link failed:" << e.what();
        co_return std::optional<QString>(kGeneralFailure);
    }
    m_selected.reset();
    m_detail.reset();
    co_await load();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> GuardianPanelController::rename(QString name)
{
    const auto keep = shared_from_this();
    try {
        co_await m_service.updateName(name); // trimmed and checked by the server
    } catch (const GuardianPanelException &e) {
        co_return std::optional<QString>(e.message());
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian rename failed:" << e.what();
        co_return std::optional<QString>(kGeneralFailure);
    }
    co_await load();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> GuardianPanelController::deleteAccount()
{
    const auto keep = shared_from_this();
    try {
        co_await m_service.deleteAccount();
    } catch (const GuardianPanelException &e) {
        co_return std::optional<QString>(e.message());
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ guardian account deletion failed:" << e.what();
        co_return std::optional<QString>(kGeneralFailure);
    }
    // Reached only once the deletion succeeded; a failure returns above and leaves the session
    // open.
    co_await runSignOut();
    co_return std::nullopt;
}

QCoro::Task<> GuardianPanelController::signOut()
{
    const auto keep = shared_from_this();
    co_await runSignOut();
}

QCoro::Task<> GuardianPanelController::runSignOut()
{
    if (m_signOut) {
        co_await m_signOut();
        co_return;
    }
    // A local of the coroutine, so it lives until the awaited sign-out has ended.
    AuthService auth;
    co_await auth.signOut();
}

} // namespace kelvra

#include "moc_guardian_panel_controller.cpp"
