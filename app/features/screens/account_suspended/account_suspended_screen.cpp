/*
 * Keeps one layout in step with the controller: a change signal leads to redraw(), which picks the
 * layout for the current width and hands it a fresh snapshot of the state. Taps come back through
 * the actions given to the layout and start coroutines for the appeal and the sign-out. These can
 * outlive the page, so they hold guarded pointers and check them after each wait. When the
 * controller has no case, the layout is removed and the page navigates away.
 */
#include "features/screens/account_suspended/account_suspended_screen.h"

#include "core/router/app_router.h"
#include "core/widgets/app_message.h"
#include "features/screens/account_suspended/account_suspended_controller.h"
#include "features/screens/account_suspended/account_suspended_desktop_screen.h"
#include "features/screens/account_suspended/account_suspended_mobile_screen.h"
#include "features/screens/account_suspended/appeal_sheet.h"
#include "platform/async/async.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QTimer>

namespace kelvra {

AccountSuspendedScreen::AccountSuspendedScreen(QWidget *parent)
    : QWidget(parent), m_controller(new AccountSuspendedController(nullptr, {}, this))
{
    setAccessibleName(QStringLiteral("Conta suspensa"));
    auto *scope = new PopScope(this);
    scope->setCanPop(false);
    connect(m_controller, &AccountSuspendedController::changed, this, &AccountSuspendedScreen::redraw);
    // The signal reports later changes, so the state already held is drawn here by hand.
    redraw();
}

AccountSuspendedScreen::~AccountSuspendedScreen()
{
    // Runs while the page is still whole, before the base class destructor deletes the child
    // widgets.
    m_controller->dispose();
}

void AccountSuspendedScreen::redraw()
{
    const auto held = m_controller->suspension();
    if (!held) {
        // m_layout is a guarded pointer and turns null with the delete, so later checks of it see
        // that there is no layout.
        delete m_layout;
        leaveAfterFrame();
        return;
    }
    const bool desktop = width() >= kDesktopFrom;
    // A layout is replaced just when there is none or the width has crossed the limit: 1023 px
    // gives the phone layout, 1024 px the desktop one. Otherwise the standing layout takes the new
    // state and keeps its scroll position where nothing is rebuilt.
    if (!m_layout || desktop != m_desktop) {
        delete m_layout;
        m_desktop = desktop;
        SuspensionActions actions{.openAppeal = [this] { openAppeal(); },
                                  .signOut = [this] { signOut(); },
                                  .refresh = [c = QPointer<AccountSuspendedController>(m_controller)]() -> QCoro::Task<> {
                                      if (c)
                                          co_await c->refresh();
                                  }};
        if (desktop)
            m_layout = new AccountSuspendedDesktopScreen(std::move(actions), this);
        else
            m_layout = new AccountSuspendedMobileScreen(std::move(actions), this);
        m_layout->setGeometry(rect());
        m_layout->show();
    }
    m_layout->showState(SuspensionPageState{.suspension = *held,
                                            .appeal = m_controller->appeal(),
                                            .remaining = m_controller->remaining(),
                                            .signingOut = m_controller->signingOut()});
}

void AccountSuspendedScreen::leaveAfterFrame()
{
    // The flag is not cleared again, so repeated changes without a case queue one navigation.
    if (m_leaving)
        return;
    m_leaving = true;
    update();
    const QPointer<AccountSuspendedScreen> self(this);
    // The zero timer lets redraw(), which also runs inside the constructor, return before the
    // router is asked to move.
    QTimer::singleShot(0, this, [self] {
        // The redirect may have moved the student on already; a page that left stays quiet.
        if (self && Router::of(self))
            appRouter().go(QStringLiteral("/"));
    });
}

void AccountSuspendedScreen::openAppeal()
{
    // Stops a second tap from stacking another form; the flag is cleared once the first one has
    // closed.
    if (m_appealOpen)
        return;
    m_appealOpen = true;
    fireAndForget(doOpenAppeal(), "appeal form");
}

QCoro::Task<> AccountSuspendedScreen::doOpenAppeal()
{
    const QPointer<AccountSuspendedScreen> self(this);
    const QPointer<AccountSuspendedController> controller(m_controller);
    // Depends on the controller and not on the page; if the controller is gone, the form gets a
    // network error as its answer.
    AppealSubmit submit = [controller](QString text) -> QCoro::Task<std::optional<AppealSubmitError>> {
        if (!controller)
            co_return AppealSubmitError::network;
        co_return co_await controller->submitAppeal(std::move(text));
    };
    const bool sent = co_await showAppealSheet(this, std::move(submit));
    if (!self)
        co_return;
    m_appealOpen = false;
    Q_EMIT appealClosed(sent);
}

void AccountSuspendedScreen::signOut()
{
    fireAndForget(doSignOut(), "suspended sign-out");
}

QCoro::Task<> AccountSuspendedScreen::doSignOut()
{
    const QPointer<AccountSuspendedScreen> self(this);
    const QPointer<AccountSuspendedController> controller(m_controller);
    bool failed = false;
    try {
        co_await controller->signOut();
    } catch (...) {
        // The failure is kept as a flag so that the check for a deleted page comes before anything
        // is shown.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        AppMessage::error(this, QStringLiteral("Não deu para sair agora. Tente de novo."));
    Q_EMIT signOutFinished(failed);
}

void AccountSuspendedScreen::resizeEvent(QResizeEvent *)
{
    // Redraws on crossing the limit, for example from 1000 to 1100 px; other resizes just need the
    // new geometry set below.
    if (m_controller->suspension() && (width() >= kDesktopFrom) != m_desktop)
        redraw();
    if (m_layout)
        m_layout->setGeometry(rect());
}

void AccountSuspendedScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_account_suspended_screen.cpp"
