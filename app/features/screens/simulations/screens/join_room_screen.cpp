/*
 * Shows one of three bodies in a scroll area, following the state of a controller that does the
 * fetching and the joining. Each change signal leads to refresh, which picks the body, and
 * showBody, which swaps the widgets only when the kind of body or the preview load has changed.
 * The buttons of the bodies come back through callbacks to the join, sign-in and navigation
 * methods. Session questions go through replaceable functions, filled with defaults before first
 * use.
 */
#include "features/screens/simulations/screens/join_room_screen.h"

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"
#include "features/screens/simulations/controllers/room_join_controller.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/join/join_error_view.h"
#include "features/screens/simulations/widgets/join/join_invitation_view.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kJoinScreenSpinner = 36;
const QString kJoinScreenSimulations = QStringLiteral("/simulations");

JoinRoomScreenParts withDefaults(JoinRoomScreenParts parts)
{
    // Only empty parts are filled, so the members can be called later without testing them.
    if (!parts.isLoggedIn)
        parts.isLoggedIn = [] { return SupabaseBackend::isInitialized() && !SupabaseBackend::currentUserId().isEmpty(); };
    if (!parts.savePendingDeepLink)
        parts.savePendingDeepLink = [](const QString &location) { authGuardProvider().savePendingDeepLink(location); };
    return parts;
}
} // namespace

JoinRoomScreen::JoinRoomScreen(QString code, JoinRoomScreenParts parts, QWidget *parent)
    : QWidget(parent), m_code(std::move(code)), m_parts(withDefaults(std::move(parts))), m_controller(new RoomJoinController(this))
{
    setObjectName(QStringLiteral("JoinRoomScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    // Connected before the load starts, so that a change signalled before the load's first wait
    // also reaches refresh.
    connect(m_controller, &RoomJoinController::changed, this, &JoinRoomScreen::refresh);
    fireAndForget(loadPreview(), "join preview");
}

bool JoinRoomScreen::isLoggedIn() const
{
    return m_parts.isLoggedIn();
}

QCoro::Task<> JoinRoomScreen::loadPreview()
{
    // Numbers each load, so that showBody can tell a second error after a retry from the first one
    // and build its view anew.
    ++m_previewGeneration;
    co_await m_controller->loadPreview(m_code);
}

void JoinRoomScreen::refresh()
{
    // Loading is tested first, so an error or preview still held from an earlier load does not
    // show during a new one. With none of the three, the current body stays.
    if (m_controller->loading())
        showBody(Shown::loading);
    else if (m_controller->error())
        showBody(Shown::error);
    else if (m_controller->preview())
        showBody(Shown::preview);
    // Done after showBody, so that a newly built invitation gets the joining state too.
    if (m_invitation)
        m_invitation->setJoining(m_controller->joining());
}

void JoinRoomScreen::showBody(Shown what)
{
    // A change in joining alone ends here and keeps the invitation widget as it is.
    if (what == m_shown && m_shownGeneration == m_previewGeneration)
        return;
    m_shown = what;
    m_shownGeneration = m_previewGeneration;
    // The callbacks hold a guarded pointer, since they may be called after the screen is gone.
    QPointer<JoinRoomScreen> self(this);
    QWidget *content = nullptr;
    m_invitation = nullptr;
    m_error = nullptr;
    switch (what) {
    case Shown::none:
        return;
    case Shown::loading: {
        content = new QWidget;
        auto *box = new QVBoxLayout(content);
        box->addStretch(1);
        box->addWidget(new ConfigSpinner(kJoinScreenSpinner, ui::color::Gold.color()), 0, Qt::AlignHCenter);
        box->addStretch(1);
        break;
    }
    case Shown::error:
        // The signed-in state is read once, when the view is built; a later sign-in shows only
        // after a rebuild.
        content = m_error = new JoinErrorView(
            *m_controller->error(), isLoggedIn(), [self] { if (self) self->go(kJoinScreenSimulations); },
            [self] { if (self) fireAndForget(self->loadPreview(), "join preview"); });
        break;
    case Shown::preview:
        content = m_invitation = new JoinInvitationView(
            *m_controller->preview(), m_code, isLoggedIn(),
            {.goToAuth = [self] { if (self) self->handleGoToAuth(); },
             .join = [self] { if (self) fireAndForget(self->handleJoin(), "join room"); },
             .goToSimulations = [self] { if (self) self->go(kJoinScreenSimulations); }});
        break;
    }
    // Centred, at most 520 wide, with the page's side insets.
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(ui::space::PaddingPanel, 0, ui::space::PaddingPanel, 0);
    row->addStretch(1);
    content->setMaximumWidth(kMaxWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The heavy stretch gives the content nearly all the width until it reaches its maximum; the
    // side stretches then share the rest.
    row->addWidget(content, 100);
    row->addStretch(1);
    // setWidget would delete the old body at once. Taking it out first allows deleteLater, which
    // matters because the click being handled may come from a button inside that body.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(host);
    // The scroll area fills what it is given; the page paints its own background.
    host->setAutoFillBackground(false);
    if (old)
        old->deleteLater();
}

QCoro::Task<> JoinRoomScreen::handleJoin()
{
    // A second press while a join is under way does nothing.
    if (m_controller->joining())
        co_return;
    QPointer<JoinRoomScreen> self(this);
    const auto result = co_await m_controller->join(m_code);
    // The screen may have been destroyed during the wait, so self is tested before any member is
    // used.
    if (!self || !result)
        co_return;
    if (result->isSuccess() && result->data) {
        go(QStringLiteral("/simulations/room/") + result->data->roomId);
        co_return;
    }
    // A success without data also lands here, with an empty code if there is no error.
    AppMessage::error(this, toSimulationErrorMessage(result->error.value_or(QString())), {.title = QString::fromUtf8(kFailureTitle)});
}

void JoinRoomScreen::handleGoToAuth()
{
    // Saved before leaving, so the location is in place when the sign-in page opens.
    m_parts.savePendingDeepLink(QStringLiteral("/simulations/join/") + m_code);
    go(QStringLiteral("/auth"));
}

void JoinRoomScreen::go(const QString &location)
{
    if (Router *router = Router::of(this))
        router->go(location);
}

void JoinRoomScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The scroll area's viewport and host do not fill themselves, so this colour shows behind the
    // content.
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_join_room_screen.cpp"
