/*
 * Runs a few onboarding pages as an editor for answers already stored. The constructor makes the
 * pages and starts load(), which fills the controller and only then lets chooseShell() put the
 * pages in a shell. From there the controller's change signal leads to render(), which gives the
 * shell a new set of props, and the shell's callbacks lead back to the controller, forward() or
 * leave(). save() goes through the same props to show that it is busy.
 */
#include "features/user/config/screens/profile_update_screen.h"

#include "core/router/app_router.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/config_spinner.h"
#include "features/user/config/controllers/profile_update_controller.h"
#include "features/user/config/services/profile_update_service.h"
#include "core/widgets/athlete_card/athlete_card_data.h"
#include "features/user/onboarding/onboarding_desktop_screen.h"
#include "features/user/onboarding/onboarding_mobile_screen.h"
#include "features/user/onboarding/steps/daily_time_step.h"
#include "features/user/onboarding/steps/experience_step.h"
#include "features/user/onboarding/steps/goals_step.h"
#include "features/user/onboarding/steps/olympics_step.h"
#include "features/user/onboarding/steps/state_step.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcProfileUpdateScreen, "kelvra.config.profile_update")

constexpr ui::Rgba kUpdatePage{0xFF141216};
constexpr int kUpdateSpinnerSide = 36;

// The step numbers are the ones blockedWarning() switches on. A number without a page gives null,
// which the constructor skips.
QWidget *pageForStep(int step, OnboardingController *controller)
{
    switch (step) {
    case 1: return new StateStep(controller, false);
    case 2: return new OlympicsStep(controller);
    case 3: return new ExperienceStep(controller);
    case 4: return new GoalsStep(controller);
    case 5: return new DailyTimeStep(controller, false);
    default: return nullptr;
    }
}
} // namespace

// m_switcher is declared before m_controller in the class and so exists when the controller is
// given it; keep that order.
ProfileUpdateScreen::ProfileUpdateScreen(ProfileUpdateSection section, QWidget *parent)
    : QWidget(parent), m_switcher(new ui::PageSwitcher(0, this)),
      m_controller(new ProfileUpdateController(m_switcher, section, this))
{
    setObjectName(QStringLiteral("ProfileUpdateScreen"));
    for (int step : m_controller->visibleSteps()) {
        if (QWidget *page = pageForStep(step, m_controller))
            m_pages << page;
    }
    m_spinner = new ConfigSpinner(kUpdateSpinnerSide, ui::color::Accent, this);
    fireAndForget(load(), "profile update load");
}

// Left to Qt, the children would go in the order they were added, the controller ahead of the
// shell.
ProfileUpdateScreen::~ProfileUpdateScreen()
{
    // The pages die with the shell's page view, before the controller they follow; pages
    // no shell adopted yet go here.
    if (m_shell)
        delete m_shell;
    else
        qDeleteAll(m_pages);
}

// Waits for the two lists together, then for the current answers, then fills the controller and
// makes the first shell. The lists are awaited through ignoringErrors(), so a failed one does not
// keep the answers from loading.
QCoro::Task<> ProfileUpdateScreen::load()
{
    // The screen can be deleted during an await, so this guarded pointer is tested after each one
    // before a member is touched.
    QPointer<ProfileUpdateScreen> self = this;
    std::vector<QCoro::Task<>> lists;
    lists.push_back(m_controller->loadStates());
    lists.push_back(m_controller->loadOlympics());
    co_await ignoringErrors(whenAllSettled(std::move(lists)), "profile update lists");
    if (!self)
        co_return;
    ProfileUpdateSnapshot current = co_await ProfileUpdateService::instance().loadCurrent();
    if (!self)
        co_return;
    // Comes before the shell is made, so its first props already carry the stored answers.
    m_controller->prePopulateFrom(current.data);
    m_profileRead = current.profileRead;
    // Has to fall before chooseShell(), which returns at once while it is set.
    m_loading = false;
    delete m_spinner;
    // resizeEvent() tests this pointer before it centres the spinner.
    m_spinner = nullptr;
    connect(m_controller, &OnboardingController::changed, this, &ProfileUpdateScreen::render);
    chooseShell();
}

// Gathers what the shell shows from the present state, anew for each call. The callbacks capture
// this, so the shell must not outlive the screen.
OnboardingShellProps ProfileUpdateScreen::props()
{
    const ProfileUpdateController &c = *m_controller;
    OnboardingShellProps p;
    p.pageSwitcher = m_switcher;
    p.pages = m_pages;
    p.steps = c.steps();
    p.index = c.currentPage();
    p.cardStep = c.currentActualStep();
    p.canGoBack = c.canGoBack();
    // The last page saves only over answers that were read.
    p.canAdvance = c.canGoForward() && (!c.isLastPage() || m_profileRead);
    p.busy = m_saving;
    p.isLast = c.isLastPage();
    p.finishLabel = QStringLiteral("Salvar");
    p.onBack = [this] { m_controller->previousPage(); };
    p.onNext = [this] { forward(); };
    p.onBlockedNext = [this] { explainBlocked(); };
    p.onStepTap = [this](int index) {
        // Only back, to a page already passed.
        if (index < m_controller->currentPage())
            m_controller->goToLocalPage(index);
    };
    p.onClose = [this] { leave(false); };
    p.title = ProfileUpdateSectionExt::title(c.section());
    // Made from the controller's present answers, so the card follows edits before they are saved.
    p.card = AthleteCardData::from(c.data(), c.olympiads());
    return p;
}

// Looks at the page's own answer first, then at the profile. Step 1 has no text and falls to the
// default, so a refusal there stays silent. On a last page with its goal chosen but the profile
// unread, the first test passes and the second gives the request to close and reopen.
std::optional<QString> ProfileUpdateScreen::blockedWarning() const
{
    if (!m_controller->canGoForward()) {
        switch (m_controller->currentActualStep()) {
        case 2: return QStringLiteral("Escolha pelo menos uma competição.");
        case 3: return QStringLiteral("Escolha o degrau em que você está.");
        case 4: return QStringLiteral("Marque pelo menos um objetivo.");
        case 5: return QStringLiteral("Escolha sua meta diária.");
        default: return std::nullopt;
        }
    }
    if (m_controller->isLastPage() && !m_profileRead)
        return QStringLiteral("Não conseguimos ler seu perfil agora. Feche e abra de novo.");
    return std::nullopt;
}

void ProfileUpdateScreen::explainBlocked()
{
    // During a save there is no answer to correct, so a press gets no warning.
    if (m_saving)
        return;
    AppMessage::dismissAll();
    if (const auto warning = blockedWarning())
        AppMessage::warning(this, *warning);
}

void ProfileUpdateScreen::forward()
{
    if (m_saving || m_loading)
        return;
    // A field on this page gets its focus-out before the page turns or the answers are read; focus
    // outside the screen is left alone.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (!m_controller->isLastPage()) {
        m_controller->nextPage();
        return;
    }
    // Repeats the conditions behind canAdvance, so a call that does not come from an enabled
    // button cannot save unread answers either.
    if (!m_controller->canGoForward() || !m_profileRead) {
        explainBlocked();
        return;
    }
    fireAndForget(save(), "profile update save");
}

QCoro::Task<> ProfileUpdateScreen::save()
{
    if (m_saving)
        co_return;
    // Set before the await, so a second press returns early in forward(); the render() after it
    // passes the flag on as busy.
    m_saving = true;
    render();
    QPointer<ProfileUpdateScreen> self = this;
    bool saved = false;
    // A failure is logged even if the screen is gone by then; the message further down needs it
    // alive.
    try {
        co_await ProfileUpdateService::instance().save(m_controller->getFinalData());
        saved = true;
    } catch (const std::exception &e) {
        qCWarning(lcProfileUpdateScreen) << "⚠️ profile update not saved:" << e.what();
    }
    if (!self)
        co_return;
    // The flag drops and the shell is rendered again, so the student stays on the page with the
    // answers and can retry.
    if (!saved) {
        AppMessage::error(this, QStringLiteral("Não deu para salvar. Tente de novo."));
        m_saving = false;
        render();
        co_return;
    }
    // The saving flag stays: the screen closes after this frame.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->leave(true);
    });
}

// Without a save it pops with no result; after one it pops true, starts the profile reload and
// queues the success message. No member is used after that pop, so the rest holds even if the
// screen is deleted by it.
void ProfileUpdateScreen::leave(bool saved)
{
    Router *router = Router::of(this);
    if (!saved) {
        if (router)
            router->pop();
        return;
    }
    if (router)
        router->pop(QVariant(true));
    fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "profile reload"), "profile reload");
    // After the next frame, over whatever page shows then.
    QTimer::singleShot(0, qApp, [] {
        // The timer hangs on the application and captures nothing, so it fires with this screen
        // gone; the navigator may be gone too by then.
        if (!navigatorKeyExists())
            return;
        if (QWidget *root = navigatorKey().currentWidget())
            AppMessage::success(root, QStringLiteral("Perfil atualizado!"));
    });
}

// Makes a shell when there is none or when the width has crossed kWideFrom: 819 gives the mobile
// one, 820 the desktop one. m_wide says nothing until a shell exists, so both are tested.
void ProfileUpdateScreen::chooseShell()
{
    // Resizes lead here during the load as well; load() calls again once it is done.
    if (m_loading)
        return;
    const bool wide = width() >= kWideFrom;
    if (m_shell && wide == m_wide)
        return;
    m_wide = wide;
    // The new shell adopts the pages and the switcher before the old one goes.
    OnboardingShell *next = wide ? static_cast<OnboardingShell *>(new OnboardingDesktopScreen(this))
                                 : static_cast<OnboardingShell *>(new OnboardingMobileScreen(this));
    next->setGeometry(rect());
    next->setProps(props());
    // Connected after setProps(), so a page change signalled while the view takes its first props
    // does not reach the controller.
    connect(next->pageView(), &ui::PageView::pageChanged, m_controller, &OnboardingController::onPageChanged);
    // Null the first time, which delete accepts. Later this also ends the old view's connection to
    // the controller.
    delete m_shell;
    m_shell = next;
    m_shell->show();
}

// Does nothing before the first shell exists; chooseShell() gives a new shell its props itself.
void ProfileUpdateScreen::render()
{
    if (m_shell)
        m_shell->setProps(props());
}

void ProfileUpdateScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kUpdatePage.color());
}

void ProfileUpdateScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_spinner)
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    chooseShell();
    // A shell just made already has its size; this is for one that was kept.
    if (m_shell)
        m_shell->setGeometry(rect());
}

} // namespace kelvra

#include "moc_profile_update_screen.cpp"
