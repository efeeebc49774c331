/*
 * Holds the six step pages and their controller, and shows them in a wide or a narrow shell chosen
 * by its own width. The controller's changed signal runs render(), which hands the shell fresh
 * props, and the callbacks in those props lead presses back to the controller. A change of shell
 * keeps the pages, the switcher and the controller. On the last page complete() holds back the
 * drafts and opens the preparing screen as a modal, which ends by going to "/" or, for a refused
 * answer, through backToStep().
 */
#include "features/user/onboarding/onboarding_screen.h"

#include "core/router/app_router.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"
#include "core/widgets/athlete_card/athlete_card_data.h"
#include "features/user/onboarding/onboarding_completion.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/onboarding_desktop_screen.h"
#include "features/user/onboarding/onboarding_mobile_screen.h"
#include "features/user/onboarding/onboarding_service.h"
#include "features/user/onboarding/preparing/preparing_profile_screen.h"
#include "features/user/onboarding/steps/daily_time_step.h"
#include "features/user/onboarding/steps/experience_step.h"
#include "features/user/onboarding/steps/goals_step.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/steps/olympics_step.h"
#include "features/user/onboarding/steps/state_step.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/async/async.h"
#include "platform/router/modal_route.h"
#include "platform/router/page_transition.h"
#include "platform/router/router.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace kelvra {

namespace {
constexpr ui::Rgba kOnboardingPage{0xFF141216};
constexpr std::chrono::milliseconds kPreparingFadeIn{500};
} // namespace

OnboardingScreen::OnboardingScreen(QWidget *parent)
    : QWidget(parent), m_switcher(new ui::PageSwitcher(0, this)), m_controller(new OnboardingController(m_switcher, this))
{
    setObjectName(QStringLiteral("OnboardingScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kOnboardingPage);
    setPalette(pal);

    // Both loads are started without being waited for, so the pages are built at once.
    fireAndForget(m_controller->loadStates(), "onboarding states");
    fireAndForget(m_controller->loadOlympics(), "onboarding olympiads");
    // Runs before the pages and the shell are built, so the first props already carry the draft's
    // page and answers.
    const bool restored = m_controller->restoreFromDraft();
    m_pages = {new IdentityStep(m_controller), new StateStep(m_controller, true), new OlympicsStep(m_controller),
               new ExperienceStep(m_controller), new GoalsStep(m_controller), new DailyTimeStep(m_controller, true)};
    connect(m_controller, &OnboardingController::changed, this, &OnboardingScreen::render);
    chooseShell();

    if (restored) {
        // After the first frame, and only while the screen is still there; a draft on
        // the first page is told too.
        QPointer<OnboardingScreen> self = this;
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            // Read when the timer fires, so a page change made in the meantime counts. Page 2 is
            // told as "passo 3".
            const int page = self->m_controller->currentPage();
            if (self->m_switcher->isAttached())
                self->m_switcher->jumpToPage(page);
            AppMessage::info(self, QStringLiteral("Você parou no passo %1. Seguimos de lá.").arg(page + 1));
        });
    }
}

OnboardingScreen::~OnboardingScreen()
{
    // The pages die with the shell's page view, before the controller they follow.
    delete m_shell;
}

// Null for an index outside the list, because value() then yields a null pointer; callers have to
// test the result.
StepPage *OnboardingScreen::step(int index) const
{
    return qobject_cast<StepPage *>(m_pages.value(index));
}

// Null while the desktop shell is in use; desktop() is the counterpart.
OnboardingMobileScreen *OnboardingScreen::mobile() const
{
    return qobject_cast<OnboardingMobileScreen *>(m_shell);
}

OnboardingDesktopScreen *OnboardingScreen::desktop() const
{
    return qobject_cast<OnboardingDesktopScreen *>(m_shell);
}

ui::PageView *OnboardingScreen::pageView() const
{
    return m_shell->pageView();
}

OnboardingPrimaryButton *OnboardingScreen::continueButton() const
{
    return m_shell->primaryButton();
}

// The values are a snapshot of the controller's state, so they must be built anew after each
// change. The callbacks ask the controller when they are called and do not go stale.
OnboardingShellProps OnboardingScreen::props()
{
    const OnboardingController &c = *m_controller;
    const int page = c.currentPage();
    OnboardingShellProps p;
    p.pageSwitcher = m_switcher;
    p.pages = m_pages;
    p.steps = c.steps();
    p.index = page;
    p.doneAhead = c.pagesDoneAhead();
    p.cardStep = page;
    p.canGoBack = page > 0;
    p.canAdvance = c.canAdvance();
    p.busy = m_completing;
    p.isLast = page == c.pageCount() - 1;
    p.finishLabel = QStringLiteral("Concluir");
    p.onBack = [this] { m_controller->previousPage(); };
    p.onNext = [this] { forward(); };
    p.onBlockedNext = [this] { explainBlocked(); };
    p.onStepTap = [this](int index) {
        // Only back, to a finished step.
        if (index < m_controller->currentPage())
            m_controller->goToStep(index, true);
    };
    p.card = AthleteCardData::from(c.data(), c.olympiads());
    return p;
}

// Runs on each resize but swaps shells only when the width crosses kWideFrom, or when there is no
// shell yet.
void OnboardingScreen::chooseShell()
{
    const bool wide = width() >= kWideFrom;
    if (m_shell && wide == m_wide)
        return;
    m_wide = wide;
    // The new shell adopts the pages and the switcher before the old one goes.
    OnboardingShell *next = wide ? static_cast<OnboardingShell *>(new OnboardingDesktopScreen(this))
                                 : static_cast<OnboardingShell *>(new OnboardingMobileScreen(this));
    next->setGeometry(rect());
    next->setProps(props());
    // Each shell has its own page view, so the connection is made anew and the old one ends with
    // the old shell. Connecting after setProps() keeps page changes signalled during the adoption
    // away from the controller.
    connect(next->pageView(), &ui::PageView::pageChanged, m_controller, &OnboardingController::onPageChanged);
    delete m_shell;
    m_shell = next;
    m_shell->show();
}

// The case numbers follow the order of m_pages and have to change with it. Page 1 has no hint, so
// a blocked press there shows nothing. On page 0 a missing birth month or year is named before the
// name and the @.
std::optional<QString> OnboardingScreen::blockedHint() const
{
    const OnboardingData &d = m_controller->data();
    switch (m_controller->currentPage()) {
    case 0:
        if (!d.birthMonth || !d.birthYear)
            return QStringLiteral("Falta o mês e o ano em que você nasceu.");
        return QStringLiteral("Confira o nome e o @ antes de seguir.");
    case 2: return QStringLiteral("Escolha pelo menos uma competição.");
    case 3: return QStringLiteral("Escolha o degrau em que você está.");
    case 4: return QStringLiteral("Marque pelo menos um objetivo.");
    case 5: return QStringLiteral("Escolha sua meta diária.");
    default: return std::nullopt;
    }
}

void OnboardingScreen::forward()
{
    if (m_completing)
        return;
    // Losing the focus makes a line edit emit editingFinished, so its text is settled before the
    // page moves or the answers are collected. It also lets the mobile shell's strip come back.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (m_controller->currentPage() == m_controller->pageCount() - 1)
        fireAndForget(complete(), "onboarding completion");
    else
        m_controller->nextPage();
}

void OnboardingScreen::explainBlocked()
{
    // While the completion runs the button is greyed for that, not for a missing answer.
    if (m_completing)
        return;
    if (const auto hint = blockedHint()) {
        // Earlier messages go first, so repeated presses do not pile up the same hint.
        AppMessage::dismissAll();
        AppMessage::warning(this, *hint);
    }
}

// Runs from the last page until the modal closes. The screen can be destroyed during that wait, so
// the callbacks and the code after co_await go through a QPointer and not straight through this.
QCoro::Task<> OnboardingScreen::complete()
{
    if (m_completing)
        co_return;
    Router *router = Router::of(this);
    // Without a router it leaves before any state is changed, so the screen stays usable.
    if (!router)
        co_return;
    // Set before the modal is pushed, so a second press returns at the top of forward() and of
    // this function.
    m_completing = true;
    m_controller->holdDrafts(true);
    m_controller->markAllPassed(); // "Concluir" was on: the last page's answer holds too
    QPointer<OnboardingScreen> self = this;
    const AthleteCardData card = AthleteCardData::from(m_controller->data(), m_controller->olympiads());
    ModalRoute route;
    route.content = new PreparingProfileScreen(
        card, m_controller->getFinalData(), [](Json answers) { return OnboardingCompletion::run(std::move(answers)); },
        [self] {
            // Marked before navigating, because leaving the route can close the modal and resume
            // the code after co_await, which reads this flag.
            if (self)
                self->m_completed = true;
            appRouter().go(QStringLiteral("/"));
        },
        [self](const OnboardingRefusal &refusal) {
            if (self)
                self->backToStep(refusal);
        });
    route.name = QStringLiteral("preparing_profile");
    route.barrierColor = kOnboardingPage;
    route.barrierDismissible = false;
    route.placement = ModalRoute::fill();
    route.transition = std::make_shared<FadeTransition>(kPreparingFadeIn, kPreparingFadeIn);
    const QPointer<Router> target(router);
    QCoro::Task<QVariant> closed = target->pushModal(std::move(route));
    (void)co_await std::move(closed);
    if (!self)
        co_return;
    m_completing = false;
    // The answers are the profile's now and their draft is gone: the pages, redrawn while
    // the screen leaves, must not write it again (a bio's debounced save did, with its text).
    if (m_completed)
        co_return;
    // Reached when the modal closed without a completion. After a refusal this sets the same
    // values as backToStep(), so it does not matter which of the two runs first.
    m_controller->holdDrafts(false);
    render();
}

void OnboardingScreen::backToStep(const OnboardingRefusal &refusal)
{
    Router *router = Router::of(this);
    // Pops only if something lies above the current page; otherwise the onboarding itself would be
    // taken away.
    if (router && router->topWidget() != router->currentPage())
        router->pop();
    // Cleared before goToStep(), so that a render it causes no longer shows the shell as busy.
    m_completing = false;
    m_controller->holdDrafts(false);
    m_controller->goToStep(refusal.step);
    // The refused field itself, marked with the backend's reason; the other pages keep
    // their answers and their checks.
    if (StepPage *target = step(refusal.step))
        target->showRefusal(refusal);
}

// chooseShell() goes first because it may replace m_shell, and it leaves a shell in place in
// either case. The shell is in no layout, so its geometry is set by hand.
void OnboardingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseShell();
    m_shell->setGeometry(rect());
}

void OnboardingScreen::render()
{
    // There is no shell until the constructor reaches chooseShell(), which builds its own props,
    // so a change signalled before then needs nothing here.
    if (m_shell)
        m_shell->setProps(props());
}

} // namespace kelvra

#include "moc_onboarding_screen.cpp"
