/*
 * Turns the controller's state into the lobby on screen. A change signal normally ends in
 * redraw(), which picks a body, rebuilds the title bar or body only when its kind changed, and
 * then pushes fresh values into the widgets that stayed. The replaceable widgets sit in QPointers,
 * so null means not built or already deleted, and the update methods create what is missing.
 * Messages and navigation set off by a notification are queued through afterFrame(), while widget
 * callbacks reach the screen through a guarded pointer. close() is final: once it has run, the
 * update methods return at once.
 */
#include "features/screens/simulations/screens/simulation_wait_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/lobby/lobby_code_display.h"
#include "features/screens/simulations/widgets/lobby/lobby_host_controls.h"
#include "features/screens/simulations/widgets/lobby/lobby_invite_actions.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "features/screens/simulations/widgets/lobby/lobby_members_list.h"
#include "features/screens/simulations/widgets/lobby/lobby_status_header.h"
#include "features/screens/simulations/widgets/lobby/wait_config_info_card.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_layout.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kWaitSpinner = 36;
constexpr qreal kWaitErrorGlyph = 56;
constexpr qreal kWaitErrorText = 15;
constexpr int kWaitErrorButton = 48;
// Halved where it is used: the error view's button is 320 / 2 = 160 px wide.
constexpr int kWaitErrorWidth = 320;
constexpr qreal kWaitEdge = 16;
const QString kWaitHub = QStringLiteral("/simulations");
} // namespace

SimulationWaitScreen::SimulationWaitScreen(QString roomId, SimulationWaitScreenParts parts, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId))
{
    setObjectName(QStringLiteral("SimulationWaitScreen"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QPointer<SimulationWaitScreen> self(this);
    // Takes m_roomId because roomId was already moved from in the initializer list. The callback
    // holds a guarded pointer, so a countdown that ends after the screen is destroyed does
    // nothing.
    m_controller = std::make_unique<SimulationRoomController>(
        m_roomId, [self] { if (self) self->onCountdownEnd(); }, parts.controller);
    // Anything signalled while the controller was being constructed is missed here; the redraw()
    // at the end of the constructor reads the state it left behind.
    connect(m_controller.get(), &SimulationRoomController::changed, this, &SimulationWaitScreen::onControllerUpdate);
    // The seconds have a signal of their own that goes straight to updateCountdown(), so a tick
    // does not run the whole redraw(). The countdown may be null, hence the test.
    if (RoomCountdown *countdown = m_controller->countdownSeconds())
        connect(countdown, &RoomCountdown::valueChanged, this, &SimulationWaitScreen::updateCountdown);
    // m_shown is still Body::none, which redraw() never picks, so this first call is certain to
    // build a body.
    redraw();
}

// Runs close() while the members still exist. If go() has already closed the screen, the call does
// nothing.
SimulationWaitScreen::~SimulationWaitScreen()
{
    close();
}

void SimulationWaitScreen::close()
{
    if (m_closed)
        return;
    // Set before the controller is disposed, so whatever dispose() calls back into finds isOpen()
    // false. The signals are cut first for the same reason. The controller object itself lives
    // until the destructor, so controller() still returns it on a closed screen.
    m_closed = true;
    if (m_controller) {
        disconnect(m_controller.get(), nullptr, this, nullptr);
        m_controller->dispose();
    }
}

// Without a router above the widget nothing happens. Whether the page really left is learned by
// looking the router up again after the move: if it is still found, the screen stays open and
// keeps following its controller.
void SimulationWaitScreen::go(const QString &location)
{
    Router *router = Router::of(this);
    if (!router)
        return;
    router->go(location);
    // Off the stack now: the page is deleted later, and nothing may run before that.
    if (!Router::of(this))
        close();
}

// Posts the reaction to the event loop, so it runs after the signal handler that asked for it has
// returned. isOpen() is tested when the reaction runs, not when it is queued: if two are waiting
// and the first one closes the screen, the second is dropped. This test and the guard are what let
// callers capture a plain this.
void SimulationWaitScreen::afterFrame(std::function<void()> reaction)
{
    QPointer<SimulationWaitScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, reaction = std::move(reaction)] {
            if (self && self->isOpen())
                reaction();
        },
        Qt::QueuedConnection);
}

void SimulationWaitScreen::onControllerUpdate()
{
    if (!isOpen())
        return;
    SimulationRoomController *c = m_controller.get();
    // Removal is handled before everything else and returns without a redraw, so the lobby stays
    // as last drawn behind the message.
    if (c->wasRemoved()) {
        // The controller may notify again before the queued reaction runs; the flag keeps that to
        // one message and one navigation. It is shared with the closing case below, so whichever
        // comes first wins.
        if (!m_leaving) {
            m_leaving = true;
            afterFrame([this] {
                AppMessage::error(this, QStringLiteral("O anfitrião tirou você desta sala."), {.title = QStringLiteral("Fora da sala")});
                go(kWaitHub);
            });
        }
        return;
    }
    // The host is left out: only the other members are told and sent away. Unlike a removal, this
    // goes on to the redraw below.
    if (c->room() && c->room()->isFinished() && !c->isHost() && !m_leaving) {
        m_leaving = true;
        afterFrame([this] {
            AppMessage::info(this, QStringLiteral("O anfitrião encerrou a sala."));
            go(kWaitHub);
        });
    }
    // Does not look at m_leaving. If a closing was queued just above, that reaction runs first,
    // and when its navigation closes the screen afterFrame() drops this one.
    if (c->actionError()) {
        afterFrame([this] {
            // Several notifications may have asked; the first one shows it and clears it.
            const std::optional<QString> error = m_controller->actionError();
            if (!error)
                return;
            AppMessage::error(this, toSimulationErrorMessage(*error));
            m_controller->clearActionError();
        });
    }
    redraw();
}

// Both the controller and the overlay call this, possibly for the same countdown. m_examOpened is
// set before navigating, so a second call, even one made from inside go(), stops at the test.
void SimulationWaitScreen::onCountdownEnd()
{
    if (!isOpen() || m_examOpened)
        return;
    m_examOpened = true;
    go(QStringLiteral("/simulations/exam/") + m_roomId);
}

// The limit itself counts as wide: 1024 px gives the desktop layout, 1023 px the column.
bool SimulationWaitScreen::wide() const
{
    return Responsive(this).width() >= kWideLayout;
}

bool SimulationWaitScreen::solo() const
{
    return m_room && m_room->isSolo();
}

// Reads the last room drawn, as solo() does, so both are false until a first room has arrived.
// This is not the controller's own starting(), which redraw() passes on to the start bar.
bool SimulationWaitScreen::starting() const
{
    return m_room && m_room->isStarting();
}

void SimulationWaitScreen::redraw()
{
    if (!isOpen())
        return;
    SimulationRoomController *c = m_controller.get();
    // After the first load a failed read leaves the engine without a room; the lobby keeps
    // the last one it drew.
    if (c->room())
        m_room = c->room();
    // Loading is the fallback. An error with no room held gives the error view, while an error
    // with a room held still gives the lobby. A load state of loading shows the spinner even when
    // a room is held, and so does a finished load without a room.
    Body body = Body::loading;
    if (c->loadState() == RoomLoadState::error && !m_room)
        body = Body::error;
    else if (c->loadState() != RoomLoadState::loading && m_room)
        body = wide() ? Body::desktop : Body::column;
    // Goes before buildBody(), which inserts the first body at index 1 and so needs the bar
    // already at index 0.
    buildTitleBar();
    // A body of the same kind is kept and only gets new values, so its widgets and scroll position
    // survive a notification.
    if (body != m_shown)
        buildBody(body);
    if (body == Body::column || body == Body::desktop)
        updateLobby();
    // The start bar outlives the lobby body it was first built with, so it has to be hidden for
    // loading and error. The room's starting() hides it; the controller's c->starting() is handed
    // to it as a value.
    if (m_controls) {
        m_controls->setVisible((body == Body::column || body == Body::desktop) && !starting());
        m_controls->setValues({.isHost = c->isHost(), .canStart = c->canStart(), .solo = solo(), .starting = c->starting()});
    }
    updateConnectionNote(body);
    // Reads m_shown, so it has to follow buildBody().
    updateCountdown();
}

// Built at the first lost connection and from then on only shown or hidden. Nothing is created for
// a connection that holds.
void SimulationWaitScreen::updateConnectionNote(Body body)
{
    const bool lost = m_controller->connectionLost() && (body == Body::column || body == Body::desktop);
    if (!lost && !m_connectionNote)
        return;
    if (!m_connectionNote) {
        // Under the title bar, at the body's side margins.
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        const int edge = int(kWaitEdge);
        row->setContentsMargins(edge, ui::space::Gap, edge, 0);
        m_connectionNote = new LobbyConnectionNote(holder);
        row->addWidget(m_connectionNote);
        // With the bar at index 0 the note goes in at 1 and pushes the body to 2. Later swaps find
        // the bar and the body by widget, not by index, so the shift does not disturb them.
        m_column->insertWidget(m_appBar ? m_column->indexOf(m_appBar) + 1 : 0, holder);
    }
    // Hides the holder rather than the note, so the holder's margins take no room either.
    m_connectionNote->parentWidget()->setVisible(lost);
}

void SimulationWaitScreen::buildTitleBar()
{
    const bool held = m_room.has_value();
    const bool isStarting = starting();
    // Before a room is held, copyLink is false but options is true, because solo() is false
    // without a room. Once the room is starting both are false, and the back and AI buttons go
    // too.
    const bool copyLink = held && !solo() && !isStarting;
    const bool options = !isStarting && !solo();
    const QString title = held ? m_room->title : QStringLiteral("Sala");
    // Names everything the bar's look depends on, so an unchanged key means the old bar can stay.
    // Before the first room it is "Sala|0|0|1". Any new input to the bar must be added here, or a
    // change in it will not show.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(title).arg(isStarting).arg(copyLink).arg(options);
    if (key == m_barKey && m_appBar)
        return;
    m_barKey = key;
    QPointer<SimulationWaitScreen> self(this);
    CustomAppBarOptions bar;
    bar.title = title;
    bar.showBack = !isStarting;
    bar.showAiButton = !isStarting;
    bar.featureIcon = lobby::kGlyphUsers;
    bar.featureIconColor = lobby::kViolet.color();
    if (isStarting)
        bar.leading = new QWidget;
    // Each action is entered twice, once for the compact bar and once for the desktop bar; a
    // change to one entry usually needs the same change in the other.
    if (copyLink) {
        auto *button = new AppBarIconButton(lobby::kGlyphLink, QStringLiteral("Copiar link de convite"));
        button->onPressed = [self] { if (self) self->handleCopyLink(); };
        bar.actions << button;
        bar.desktopActions << DesktopAppBarAction{.icon = lobby::kGlyphShare, .label = QStringLiteral("Compartilhar"),
                                                  .callback = [self] { if (self) self->handleCopyLink(); }};
    }
    if (options) {
        auto *button = new AppBarIconButton(lobby::kGlyphOptions, QStringLiteral("Opções da sala"));
        button->onPressed = [self] { if (self) fireAndForget(self->showRoomOptionsSheet(), "room options"); };
        bar.actions << button;
        bar.desktopActions << DesktopAppBarAction{.icon = lobby::kGlyphOptions, .label = QStringLiteral("Opções da sala"),
                                                  .callback = [self] { if (self) fireAndForget(self->showRoomOptionsSheet(), "room options"); }};
    }
    auto *fresh = new CustomAppBar(std::move(bar));
    if (m_appBar) {
        // replaceWidget() returns the old layout item, which the caller owns, and leaves the
        // widget alone. The old bar goes by deleteLater() because one of its own button handlers
        // may still be on the call stack.
        delete m_column->replaceWidget(m_appBar, fresh);
        m_appBar->deleteLater();
    } else {
        m_column->insertWidget(0, fresh);
    }
    m_appBar = fresh;
}

QStringList SimulationWaitScreen::compactActions() const
{
    QStringList out;
    if (!m_appBar)
        return out;
    // isVisibleTo() asks whether the button would show if the bar did, so the answer also holds
    // before the screen itself is shown.
    for (auto *button : m_appBar->findChildren<AppBarIconButton *>())
        if (button->isVisibleTo(m_appBar) && button != m_appBar->backButton() && button != m_appBar->aiButton())
            out << button->accessibleName();
    return out;
}

// Swaps the body in place and records its kind in m_shown. The caller fills it afterwards: a lobby
// body comes out of here without room values.
void SimulationWaitScreen::buildBody(Body body)
{
    m_shown = body;
    QWidget *fresh = nullptr;
    // Cleared before the swap, so nothing writes into the outgoing desktop layout while it waits
    // for deletion.
    m_desktop = nullptr;
    switch (body) {
    case Body::none:
        return;
    case Body::loading: {
        fresh = new QWidget;
        auto *box = new QVBoxLayout(fresh);
        box->addStretch(1);
        auto *spinner = new ConfigSpinner(kWaitSpinner, lobby::kViolet.color());
        spinner->setAccessibleName(QStringLiteral("Carregando sala"));
        box->addWidget(spinner, 0, Qt::AlignHCenter);
        box->addStretch(1);
        break;
    }
    case Body::error:
        fresh = buildError();
        break;
    case Body::column:
    case Body::desktop:
        fresh = buildLobby(body);
        break;
    }
    if (m_body) {
        delete m_column->replaceWidget(m_body, fresh);
        m_body->deleteLater();
    } else {
        m_column->insertWidget(1, fresh, 1);
    }
    // The body takes the spare height; the bar, the connection note and the start bar have no
    // stretch of their own.
    m_column->setStretchFactor(fresh, 1);
    m_body = fresh;
    // Made once, with the first lobby body, and added at the end of the column. Bodies are
    // replaced in place, so it stays at the bottom across layout changes.
    if ((body == Body::column || body == Body::desktop) && !m_controls) {
        QPointer<SimulationWaitScreen> self(this);
        m_controls = new LobbyHostControls([self] { if (self) fireAndForget(self->handleStart(), "room start"); });
        m_column->addWidget(m_controls);
    }
}

// Offers only the way back to the hub, no retry. If a later notification brings a room, redraw()
// replaces this view with the lobby.
QWidget *SimulationWaitScreen::buildError()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("lobbyErrorView"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(lobby::glyphLabel(lobby::kGlyphAlert, kWaitErrorGlyph, lobby::kGrey.color()), 0, Qt::AlignHCenter);
    auto *text = configLabel(QStringLiteral("Não foi possível carregar a sala."), kWaitErrorText, ui::color::TextBody);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    QPointer<SimulationWaitScreen> self(this);
    auto *back = new JoinPrimaryButton(0xE06E, QStringLiteral("Voltar"),
                                       {.fill = ui::color::Accent, .ink = ui::color::TextPrimary, .height = kWaitErrorButton});
    back->setAction([self] { if (self) self->go(kWaitHub); });
    back->setFixedWidth(kWaitErrorWidth / 2);
    column->addSpacing(ui::space::GapLarge);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Makes a new set of callbacks on each call. They hold the guard and read m_room when pressed, not
// when built, so a set handed over earlier still acts on the latest room drawn.
LobbyPanelActions SimulationWaitScreen::panelActions()
{
    QPointer<SimulationWaitScreen> self(this);
    LobbyPanelActions a;
    a.onKick = [self](const QString &userId) { if (self) fireAndForget(self->handleKick(userId), "room kick"); };
    a.onNewCode = [self] { if (self) fireAndForget(self->handleRegenerateCode(), "room code"); };
    a.onCopyLink = [self] { if (self) self->handleCopyLink(); };
    a.onShowQr = [self] {
        if (self && self->m_room)
            fireAndForget(LobbyInviteActions::showQr(self, *self->m_room), "room qr");
    };
    a.onShare = [self] {
        if (self && self->m_room)
            fireAndForget(LobbyInviteActions::share(self, *self->m_room), "room share");
    };
    a.onInviteFollowed = [self] {
        if (self)
            fireAndForget(LobbyInviteActions::inviteFriends(self, self->m_roomId), "room invite");
    };
    a.onOpenProfile = [self](const QString &username) {
        if (!self)
            return;
        // The lambda captures nothing and takes the router and location as parameters. Parameters
        // are copied into the coroutine's frame, whereas captures would die with the temporary
        // lambda at the end of this statement, while the push may still be suspended.
        if (Router *router = Router::of(self))
            fireAndForget([](QPointer<Router> r, QString location) -> QCoro::Task<> {
                if (r)
                    (void)co_await r->push(location);
            }(router, QStringLiteral("/profile/") + username), "profile push");
    };
    return a;
}

// Only forgets the column's widgets; they are deleted with the old body that buildBody() replaces.
QWidget *SimulationWaitScreen::buildLobby(Body body)
{
    m_scroll = nullptr;
    m_header = nullptr;
    m_info = nullptr;
    m_code = nullptr;
    m_members = nullptr;
    // Without this, going from column to desktop and back with an unchanged room would find an
    // equal key, and the new column would get no info card.
    m_infoKey.clear();
    if (body == Body::desktop) {
        m_desktop = new WaitDesktopLayout(panelActions(), this);
        return m_desktop;
    }
    return buildMobileLayout();
}

QWidget *SimulationWaitScreen::buildMobileLayout()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("lobbyColumn"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    const Responsive r(this);
    const int edge = int(r.space(kWaitEdge));
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(edge, edge, edge, edge);
    column->setSpacing(edge);
    scroll->setWidget(inner);
    // Repeated on purpose: QScrollArea::setWidget() turns the widget's background filling on
    // again, which would cover the page colour drawn in paintEvent().
    inner->setAutoFillBackground(false);
    m_scroll = scroll;
    m_mobileColumn = column;
    m_header = new LobbyStatusHeader({}, inner);
    column->addWidget(m_header);
    // Keeps the cards at the top. updateMobileLayout() inserts ahead of it, giving header 0, info
    // 1, code 2, members 3 and this stretch last.
    column->addStretch(1);
    return scroll;
}

// Needs m_room to be set. The callers ensure this by calling only for a lobby body, which redraw()
// picks only with a room held.
void SimulationWaitScreen::updateLobby()
{
    SimulationRoomController *c = m_controller.get();
    if (m_shown == Body::desktop && m_desktop) {
        m_desktop->setValues({.room = *m_room,
                              .members = c->members(),
                              .viewerId = c->currentUserId(),
                              .isHost = c->isHost(),
                              .kicking = c->kicking(),
                              .regenerating = c->regenerating(),
                              .olympiadName = c->olympiadName()});
        return;
    }
    updateMobileLayout();
}

void SimulationWaitScreen::updateMobileLayout()
{
    if (!m_mobileColumn || !m_header)
        return;
    SimulationRoomController *c = m_controller.get();
    const SimulationRoom &room = *m_room;
    const bool isSolo = room.isSolo();
    m_header->setValues({room.title, c->isHost(), isSolo, c->members().size(), room.maxMembers, room});
    QWidget *inner = m_mobileColumn->parentWidget();
    // The info card has no update path here, so it is rebuilt when this key changes: the room's
    // hash, the olympiad name or the configuration. Otherwise the same card stays.
    const QString infoKey = QStringLiteral("%1|%2|%3").arg(qHash(room)).arg(c->olympiadName().value_or(QString())).arg(room.simulationConfig.dump().c_str());
    if (infoKey != m_infoKey) {
        m_infoKey = infoKey;
        // Deleting the card at once takes it out of the layout and nulls m_info, so index 1 is
        // again the place right under the header.
        delete m_info.data();
        m_info = new WaitConfigInfoCard(room, c->olympiadName(), inner);
        m_mobileColumn->insertWidget(1, m_info);
    }
    // A solo room has neither code nor member list. Deleting nulls both pointers, so they are
    // built afresh if the room stops being solo; deleting a null pointer does nothing.
    if (isSolo) {
        delete m_code.data();
        delete m_members.data();
        return;
    }
    const LobbyPanelActions actions = panelActions();
    if (!m_code) {
        m_code = new LobbyCodeDisplay(inner);
        m_mobileColumn->insertWidget(2, m_code);
    }
    // An empty function stands for "no new code" when the viewer is not the host. It is decided on
    // every update, so it follows a change of host.
    m_code->setValues({.code = room.code,
                       .isHost = c->isHost(),
                       .regenerating = c->regenerating(),
                       .onNewCode = c->isHost() ? actions.onNewCode : std::function<void()>(),
                       .onCopyLink = actions.onCopyLink,
                       .onShowQr = actions.onShowQr,
                       .onShare = actions.onShare,
                       .onInviteFollowed = actions.onInviteFollowed});
    if (!m_members) {
        m_members = new LobbyMembersList(inner);
        // Bound once, at creation, unlike the code display's callbacks. That is enough because
        // they look up the screen's state when called.
        m_members->rows()->onKick = actions.onKick;
        m_members->rows()->onOpenProfile = actions.onOpenProfile;
        m_mobileColumn->insertWidget(3, m_members);
    }
    m_members->setValues({.members = c->members(),
                          .memberLimit = room.maxMembers,
                          .hostId = room.hostId,
                          .viewerId = c->currentUserId(),
                          .viewerIsHost = c->isHost(),
                          .kicking = c->kicking()});
}

// Runs from redraw() and on each new second. It creates, updates or removes the overlay to match
// the room, so calling it again with nothing changed is harmless.
void SimulationWaitScreen::updateCountdown()
{
    if (!isOpen())
        return;
    const bool show = (m_shown == Body::column || m_shown == Body::desktop) && starting();
    if (!show) {
        if (m_countdown) {
            // Hidden first because deleteLater() waits for the event loop. The pointer is cleared
            // at once, so a new start in the meantime builds a fresh overlay.
            m_countdown->hide();
            m_countdown->deleteLater();
            m_countdown = nullptr;
        }
        return;
    }
    const int seconds = m_controller->secondsUntilStart();
    if (!m_countdown) {
        QPointer<SimulationWaitScreen> self(this);
        // A child of the screen but in no layout, so it can lie over the bar and the body. It
        // already starts at the current second, hence the return below without
        // setSecondsRemaining().
        m_countdown = new FullscreenCountdownOverlay(seconds, true, [self] { if (self) self->onCountdownEnd(); }, this);
        m_countdown->show();
        m_countdown->raise();
        return;
    }
    m_countdown->setSecondsRemaining(seconds);
}

void SimulationWaitScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool lobbyShown = m_shown == Body::column || m_shown == Body::desktop;
    // Only crossing the limit needs a new body: from 1100 px to 1000 px, wide() is false while the
    // desktop layout is shown, so redraw() builds the column. A resize on the same side just
    // refreshes the values.
    if (lobbyShown && wide() != (m_shown == Body::desktop))
        redraw();
    else if (lobbyShown)
        updateLobby();
    // A body built by the redraw above is a newer child and would be stacked over the overlay.
    if (m_countdown)
        m_countdown->raise();
}

void SimulationWaitScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_wait_screen.cpp"
