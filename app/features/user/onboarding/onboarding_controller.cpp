/*
 * Keeps the onboarding answers and the current page in step with a page switcher, a saved draft
 * and the observers of changed(). Setters store answers in m_data and notify; saveDraft writes the
 * draft from there, at once or after the debounce timer. The same per-page rules decide whether
 * the student may advance and which pages ahead count as done. The two loaders are coroutines that
 * publish a loading flag, then either a list or an error text.
 */
#include "features/user/onboarding/onboarding_controller.h"

#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "platform/ui/page_switcher.h"

#include <QLoggingCategory>
#include <algorithm>
#include <typeinfo>

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcOnboarding, "kelvra.onboarding")

// The first-run onboarding's pages; a draft's page is clamped to them.
constexpr int kFirstRunLastPage = 5;
} // namespace

OnboardingController::OnboardingController(ui::PageSwitcher *pageSwitcher, QString ownerId, QObject *parent)
    : QObject(parent), m_pageSwitcher(pageSwitcher), m_draft(std::move(ownerId))
{
    // start() on a running timer begins the interval again, so a burst of typing leads to one
    // save, 600 ms after the last change.
    m_draftTimer.setSingleShot(true);
    m_draftTimer.setInterval(kDraftDebounce);
    connect(&m_draftTimer, &QTimer::timeout, this, &OnboardingController::saveDraft);
}

OnboardingController::OnboardingController(ui::PageSwitcher *pageSwitcher, QObject *parent)
    : OnboardingController(pageSwitcher, SupabaseBackend::currentUserId(), parent)
{
}

// The pending debounced save goes with the controller: the last moments of typing
// before leaving are not kept.
OnboardingController::~OnboardingController() = default;

QCoro::Task<> OnboardingController::loadStates()
{
    if (!m_states.isEmpty())
        co_return;
    m_loadingStates = true;
    m_statesError.reset();
    notify();
    // The controller may be destroyed while the request is suspended; the guarded pointer turns
    // null then, and it must be checked after the await before any member is touched.
    QPointer<OnboardingController> self = this;
    if (!m_dataService)
        m_dataService = std::make_unique<OnboardingDataService>();
    std::optional<QList<BrazilianState>> states;
    try {
        states = co_await m_dataService->getStates();
    } catch (const std::exception &e) {
        qCWarning(lcOnboarding) << "states not loaded:" << e.what();
    }
    if (!self)
        co_return;
    if (states) {
        m_states = *states;
        m_statesError.reset();
    } else {
        m_statesError = QStringLiteral("Erro ao carregar estados. Tente novamente.");
    }
    m_loadingStates = false;
    notify();
}

QCoro::Task<> OnboardingController::loadOlympics(bool forceRefresh)
{
    // A forced reload keeps the old list in place until the new one arrives, and also when the
    // reload fails.
    if (!m_olympiads.isEmpty() && !forceRefresh)
        co_return;
    m_loadingOlympics = true;
    m_olympicsError.reset();
    notify();
    QPointer<OnboardingController> self = this;
    std::optional<QList<Olympiad>> list;
    try {
        list = co_await OlympiadsService::instance().getStudyList();
    } catch (const std::exception &e) {
        qCWarning(lcOnboarding) << "olympiad study list not loaded:" << e.what();
    }
    if (!self)
        co_return;
    if (list) {
        m_olympiads = *list;
        m_olympicsError.reset();
    } else {
        m_olympicsError = QStringLiteral("Erro ao carregar olimpíadas. Tente novamente.");
    }
    m_loadingOlympics = false;
    notify();
}

// An absent text clears the stored one here, unlike in setBirthDate. The save is debounced rather
// than immediate, as these fields change with typing.
void OnboardingController::setNameUsernameAndBio(std::optional<QString> name, std::optional<QString> username,
                                                 std::optional<QString> bio, bool identityValid)
{
    m_data.name = std::move(name);
    m_data.username = std::move(username);
    m_data.bio = std::move(bio);
    m_identityValid = identityValid;
    scheduleDraftSave();
    notify();
}

void OnboardingController::setBirthDate(std::optional<int> month, std::optional<int> year)
{
    if (month)
        m_data.birthMonth = month;
    if (year)
        m_data.birthYear = year;
    saveDraft();
    notify();
}

void OnboardingController::setAvatarConfig(const Json &config)
{
    // Anything but a non-empty object counts as no avatar.
    if (config.is_object() && !config.empty())
        m_data.avatarConfig = config;
    else
        m_data.avatarConfig.reset();
    notify();
}

void OnboardingController::setState(const QString &name, const QString &code)
{
    m_data.state = name;
    m_data.stateCode = code;
    saveDraft();
    notify();
}

void OnboardingController::clearState()
{
    m_data.state.reset();
    m_data.stateCode.reset();
    saveDraft();
    notify();
}

void OnboardingController::setSelectedOlympics(const QStringList &ids)
{
    // Ids past the twentieth are dropped and the order of the rest is kept.
    m_data.selectedOlympics = ids.mid(0, kMaxOlympiads);
    saveDraft();
    notify();
}

bool OnboardingController::toggleOlympic(const QString &id)
{
    QStringList chosen = m_data.selectedOlympics;
    // Removal is tried first, so a chosen id can still be taken out when the cap of 20 is reached.
    if (const qsizetype at = chosen.indexOf(id); at >= 0)
        chosen.removeAt(at);
    else if (chosen.size() >= kMaxOlympiads)
        return false;
    else
        chosen.append(id);
    m_data.selectedOlympics = chosen;
    saveDraft();
    notify();
    return true;
}

void OnboardingController::setExperience(const QString &key)
{
    m_data.experience = key;
    saveDraft();
    notify();
}

void OnboardingController::setDailyTime(const QString &key)
{
    m_data.dailyTime = key;
    saveDraft();
    notify();
}

void OnboardingController::setMainGoals(const QStringList &keys)
{
    m_data.mainGoals = keys;
    saveDraft();
    notify();
}

void OnboardingController::toggleMainGoal(const QString &key)
{
    if (const qsizetype at = m_data.mainGoals.indexOf(key); at >= 0)
        m_data.mainGoals.removeAt(at);
    else
        m_data.mainGoals.append(key);
    saveDraft();
    notify();
}

void OnboardingController::movePageSwitcher(int index, bool animate)
{
    // Without an attached switcher just the visual move is skipped; goToStep, nextPage and
    // previousPage have already stored the new page.
    if (!m_pageSwitcher || !m_pageSwitcher->isAttached())
        return;
    if (animate)
        m_pageSwitcher->animateToPage(index, kPageMove, QEasingCurve(QEasingCurve::InOutCubic));
    else
        m_pageSwitcher->jumpToPage(index);
}

void OnboardingController::reach(int page)
{
    m_furthestPage = std::max(m_furthestPage, page);
}

void OnboardingController::markAllPassed()
{
    // pageCount() is one past the last index: with six pages the mark becomes 6, so even page 5
    // passes the page < m_furthestPage test in pagesDoneAhead.
    reach(pageCount());
    notify();
}

QList<int> OnboardingController::pagesDoneAhead() const
{
    QList<int> done;
    // On page 1 with page 4 the furthest reached, pages 2 and 3 are candidates, and each is listed
    // only if its answers still satisfy its rule.
    for (int page = m_currentPage + 1; page < pageCount(); ++page) {
        // A page is passed once a later one has been reached; the last only by the completion.
        if (page < m_furthestPage && pageRuleHolds(page))
            done << page;
    }
    return done;
}

void OnboardingController::goToStep(int index, bool animate)
{
    // The inner max keeps the upper bound at 0 when there are no steps; std::clamp is undefined
    // with a high bound below the low one.
    m_currentPage = std::clamp(index, 0, std::max(0, pageCount() - 1));
    reach(m_currentPage);
    movePageSwitcher(m_currentPage, animate);
    saveDraft();
    notify();
}

void OnboardingController::nextPage()
{
    if (!canAdvance() || m_currentPage >= pageCount() - 1)
        return;
    ++m_currentPage;
    reach(m_currentPage);
    movePageSwitcher(m_currentPage, true);
    saveDraft();
    notify();
}

void OnboardingController::previousPage()
{
    if (m_currentPage <= 0)
        return;
    --m_currentPage;
    movePageSwitcher(m_currentPage, true);
    saveDraft();
    notify();
}

void OnboardingController::onPageChanged(int index)
{
    m_currentPage = index;
    reach(index);
    saveDraft();
    notify();
}

bool OnboardingController::canAdvance() const
{
    return pageRuleHolds(m_currentPage);
}

bool OnboardingController::pageRuleHolds(int page) const
{
    // Page 1 can be left without an answer, and an index outside 0 to 5 never passes.
    switch (page) {
    case 0:
        return m_identityValid && m_data.birthMonth && m_data.birthYear;
    case 1:
        return true;
    case 2:
        return !m_data.selectedOlympics.isEmpty() && m_data.selectedOlympics.size() <= kMaxOlympiads;
    case 3:
        return m_data.experience.has_value();
    case 4:
        return !m_data.mainGoals.isEmpty();
    case 5:
        return m_data.dailyTime.has_value();
    default:
        return false;
    }
}

bool OnboardingController::restoreFromDraft()
{
    const std::optional<OnboardingDraft> draft = m_draft.load();
    if (!draft)
        return false;
    m_data.restoreFromDraft(draft->data);
    // The page switcher stays: the screen moves it once its pages are laid out.
    m_currentPage = std::clamp(draft->page, 0, kFirstRunLastPage);
    reach(m_currentPage);
    // m_identityValid lives outside m_data and so isn't in the draft; name, username, month and
    // year all being present stand in for it.
    const auto filled = [](const std::optional<QString> &text) { return text && !text->isEmpty(); };
    if (filled(m_data.name) && filled(m_data.username) && m_data.birthMonth && m_data.birthYear)
        m_identityValid = true;
    notify();
    return true;
}

bool OnboardingController::writesDrafts() const
{
    // typeid looks at the dynamic type, so this is true just for a plain OnboardingController and
    // false for an instance of a subclass.
    return typeid(*this) == typeid(OnboardingController);
}

void OnboardingController::saveDraft()
{
    if (writesDrafts() && !m_draftsHeld)
        m_draft.save(m_currentPage, getFinalData());
}

void OnboardingController::scheduleDraftSave()
{
    if (writesDrafts() && !m_draftsHeld)
        m_draftTimer.start();
}

void OnboardingController::holdDrafts(bool held)
{
    m_draftsHeld = held;
    // Drops a save still waiting from typing before the hold. Releasing starts no save by itself;
    // a later change does.
    if (held)
        m_draftTimer.stop();
}

} // namespace kelvra

#include "moc_onboarding_controller.cpp"
