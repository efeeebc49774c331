/*
 * Connects the league controller to the page's two layouts. buildActions fills one set of
 * callbacks before a layout exists, chooseLayout hands a copy of it to the phone or desktop
 * layout, and the controller's changed signal brings a fresh snapshot back to whichever is up.
 * Gestures that need a sheet, a server answer or a message run as coroutines started through
 * fireAndForget. After a suspension these check a QPointer to the screen or the controller before
 * using it, since the page can be closed while they wait.
 */
#include "features/pages/liga/screens/liga_screen.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/app_message.h"
#include "core/router/home_routes.h"
#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/screens/liga_desktop_screen.h"
#include "features/pages/liga/screens/liga_mobile_screen.h"
#include "features/pages/liga/widgets/liga_sheets.h"
#include "core/services/ranking/ranking_service.h"
#include "platform/async/async.h"
#include "platform/system/clipboard.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/tokens.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>
#include <QResizeEvent>

namespace kelvra {

namespace {
// A free coroutine with by-value parameters: its frame holds its own pointer and name, so it does
// not depend on the submit lambda that started it.
QCoro::Task<PrivateLeague> ligaCreateVia(QPointer<LigaController> ctrl, QString name)
{
    if (!ctrl)
        throw LeagueException(QStringLiteral("unknown"));
    co_return co_await ctrl->createLeague(name);
}

QCoro::Task<PrivateLeague> ligaJoinVia(QPointer<LigaController> ctrl, QString code)
{
    if (!ctrl)
        throw LeagueException(QStringLiteral("unknown"));
    co_return co_await ctrl->joinLeague(code);
}
} // namespace

LigaScreen::LigaScreen(QWidget *parent) : QWidget(parent), m_ctrl(new LigaController(this))
{
    setObjectName(QStringLiteral("LigaScreen"));
    setAccessibleName(QStringLiteral("Liga"));
    // The actions must be filled before chooseLayout, because a layout receives m_actions as it is
    // at that moment.
    buildActions();
    connect(m_ctrl, &LigaController::changed, this, &LigaScreen::onChanged);
    // A widget that has not been resized yet has Qt's default size, narrower than 980, so the
    // phone layout is built first and the first wide resize replaces it.
    chooseLayout();
}

LigaScreen::~LigaScreen()
{
    // The layouts read the snapshot: they go first, then the controller stops notifying.
    delete m_mobile;
    delete m_desktop;
    // The controller is also a child of this screen, so disposing it here comes before QObject
    // deletes the children. The QPointer covers a controller deleted earlier.
    if (m_ctrl)
        m_ctrl->dispose();
}

void LigaScreen::buildActions()
{
    // The callbacks are copied into layouts and sheets and may run after the screen is gone, so
    // they hold a QPointer and check it instead of capturing this.
    QPointer<LigaScreen> self(this);
    LigaActions &a = m_actions;
    a.onPeriod = [self](LigaPeriod p) {
        if (self && self->m_ctrl)
            self->m_ctrl->setPeriod(p);
    };
    a.onScope = [self](LigaScope s) {
        if (self && self->m_ctrl)
            self->m_ctrl->setScope(s);
    };
    a.onPickState = [self] {
        if (self)
            fireAndForget(self->pickState(), "liga state");
    };
    a.onSelectLeague = [self](QString id) {
        if (self && self->m_ctrl)
            self->m_ctrl->selectLeague(id);
    };
    a.onLoadMore = [self] {
        if (self && self->m_ctrl)
            fireAndForget(self->m_ctrl->loadMore(), "liga load more");
    };
    a.onRefresh = [self] {
        if (self)
            fireAndForget(self->refreshFlow(), "liga refresh");
    };
    a.onOpenProfile = [self](RankingEntry e) {
        if (self && !e.username.isEmpty())
            pushFrom(self, QStringLiteral("/profile/") + e.username);
    };
    a.onOpenLadder = [self] {
        if (self)
            fireAndForget(self->openLadder(), "liga ladder");
    };
    a.onCreateLeague = [self] {
        if (self)
            fireAndForget(self->createFlow(), "liga create");
    };
    a.onJoinLeague = [self] {
        if (self)
            fireAndForget(self->joinFlow(), "liga join");
    };
    a.onManageLeague = [self](PrivateLeague l) {
        if (self)
            fireAndForget(self->manageFlow(std::move(l)), "liga manage");
    };
    a.onCopyCode = [self](PrivateLeague l) {
        if (self)
            self->copyCode(l);
    };
    a.onShareCode = [self](PrivateLeague l) {
        if (self)
            fireAndForget(self->shareCode(std::move(l)), "liga share");
    };
    a.onMemberMenu = [self](RankingEntry e) {
        if (self)
            fireAndForget(self->memberMenu(std::move(e)), "liga member menu");
    };
    a.onOpenPractice = [self] {
        if (self)
            goFrom(self, QStringLiteral("/praticar"));
    };
    a.onOpenSettings = [self] {
        if (self)
            pushFrom(self, QString::fromLatin1(kConfigLocation));
    };
    // The address needs the student's own username; until a profile with one is cached, the tap
    // does nothing.
    a.onOpenFollowing = [self] {
        const auto &profile = UserProfileService::instance().cachedProfile();
        if (self && profile && !profile->username.isEmpty())
            pushFrom(self, QStringLiteral("/profile/") + profile->username + QStringLiteral("/seguindo"));
    };
}

void LigaScreen::chooseLayout()
{
    // Exactly 980 counts as desktop, while 979 gives the phone layout. Nothing happens while the
    // right layout already stands, so this can run on each resize.
    const bool desktop = width() >= kDesktopWidth;
    if (desktop && !m_desktop) {
        // The other layout goes before the new one is built, so at most one exists and a switch
        // starts from the controller's snapshot, not from the old widgets' state.
        delete m_mobile;
        m_mobile = nullptr;
        m_desktop = new LigaDesktopScreen(m_ctrl->snapshot(), m_actions, this);
        m_desktop->setGeometry(rect());
        m_desktop->show();
    } else if (!desktop && !m_mobile) {
        delete m_desktop;
        m_desktop = nullptr;
        m_mobile = new LigaMobileScreen(m_ctrl->snapshot(), m_actions, this);
        QPointer<LigaScreen> self(this);
        m_mobile->setRefreshTask([self]() -> QCoro::Task<> {
            if (self)
                co_await self->refreshFlow();
        });
        m_mobile->setGeometry(rect());
        m_mobile->show();
    }
}

void LigaScreen::onChanged()
{
    if (!m_ctrl)
        return;
    // One snapshot is taken and the layout that exists gets it. A change signalled before a layout
    // is built loses nothing, since chooseLayout reads the snapshot itself.
    const LigaSnapshot snapshot = m_ctrl->snapshot();
    if (m_mobile)
        m_mobile->setSnapshot(snapshot);
    if (m_desktop)
        m_desktop->setSnapshot(snapshot);
}

void LigaScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
    if (m_mobile)
        m_mobile->setGeometry(rect());
    if (m_desktop)
        m_desktop->setGeometry(rect());
}

void LigaScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

bool LigaScreen::event(QEvent *event)
{
    // Qt sends this event after the property is stored, so property() already returns the new
    // value.
    if (event->type() == QEvent::DynamicPropertyChange) {
        auto *change = static_cast<QDynamicPropertyChangeEvent *>(event);
        if (change->propertyName() == kTabActiveProperty)
            setActive(property(kTabActiveProperty).toBool());
    }
    return QWidget::event(event);
}

void LigaScreen::setActive(bool active)
{
    // m_active is empty until the first call, which therefore starts nothing. The calls true,
    // false, true revalidate at the third; false then true do so at the second.
    const bool rising = m_active.has_value() && !*m_active && active;
    m_active = active;
    if (rising)
        fireAndForget(becameActive(), "liga revalidate");
}

QCoro::Task<> LigaScreen::becameActive()
{
    QPointer<LigaScreen> self(this);
    QPointer<LigaController> ctrl = m_ctrl;
    if (ctrl)
        co_await ctrl->revalidate();
    if (self)
        self->overtakenCheck();
}

void LigaScreen::overtakenCheck()
{
    if (RankingService::instance().overtakenWarning())
        AppMessage::warning(this, QStringLiteral("Alguém te ultrapassou no ranking do Brasil."));
}

QCoro::Task<> LigaScreen::refreshFlow()
{
    QPointer<LigaScreen> self(this);
    QPointer<LigaController> ctrl = m_ctrl;
    if (!ctrl)
        co_return;
    // The controller answers with the seconds still to wait, or zero when there is no wait to
    // announce. With 12 the student reads "Aguarde 12s para atualizar." and the overtaken check is
    // skipped.
    const int wait = co_await ctrl->refresh();
    if (!self)
        co_return;
    if (wait > 0)
        AppMessage::warning(self, QStringLiteral("Aguarde ") + QString::number(wait) + QStringLiteral("s para atualizar."));
    else
        self->overtakenCheck();
}

QCoro::Task<> LigaScreen::pickState()
{
    if (!m_ctrl)
        co_return;
    const LigaSnapshot s = m_ctrl->snapshot();
    QPointer<LigaScreen> self(this);
    // The picker is given the viewed state, or the student's own when none is viewed; the own
    // state also goes along separately, since the two may differ.
    const std::optional<QString> current = s.stateCode ? s.stateCode : s.myState;
    const std::optional<QString> own = s.myState;
    const std::optional<QString> picked = co_await showLigaStatePicker(this, current, own);
    if (self && self->m_ctrl && picked)
        self->m_ctrl->setStateCode(*picked);
}

QCoro::Task<> LigaScreen::openLadder()
{
    if (!m_ctrl)
        co_return;
    const LigaSnapshot s = m_ctrl->snapshot();
    int viewed = 0;
    // In the liga scope the chosen tier wins, then the board's, then the summary's, then 0. With
    // no chosen tier, a board of tier 3 and a summary of tier 2, viewed is 3. In another scope the
    // summary's tier is used, here 2.
    if (s.scope == LigaScope::liga)
        viewed = s.tier ? *s.tier : s.board && s.board->tier ? *s.board->tier : s.summary ? s.summary->tier : 0;
    else if (s.summary)
        viewed = s.summary->tier;
    QPointer<LigaController> ctrl = m_ctrl;
    std::function<void(int)> pick = [ctrl](int tier) {
        if (ctrl)
            ctrl->setTier(tier);
    };
    co_await showLigaLadder(this, std::move(pick), viewed, s.summary);
}

bool LigaScreen::refusedHere(const std::optional<QString> &refusal)
{
    if (!refusal)
        return false;
    AppMessage::dismissAll();
    // The exception object is built just to turn the refusal code into its text; nothing is
    // thrown.
    AppMessage::warning(this, LeagueException(*refusal).message());
    return true;
}

QCoro::Task<> LigaScreen::createFlow()
{
    QPointer<LigaScreen> self(this);
    QPointer<LigaController> ctrl = m_ctrl;
    // Refused before the form, as the server would refuse after it.
    if (!ctrl)
        co_return;
    const std::optional<QString> refusal = co_await ctrl->leagueActionRefusal();
    if (!self || refusedHere(refusal))
        co_return;
    LeagueSubmit submit = [ctrl](QString name) { return ligaCreateVia(ctrl, std::move(name)); };
    const std::optional<PrivateLeague> league = co_await showCreateLeague(this, std::move(submit));
    if (!self || !league)
        co_return;
    co_await showLeagueCode(self, *league, self->m_actions.onCopyCode, self->m_actions.onShareCode);
}

QCoro::Task<> LigaScreen::joinFlow()
{
    QPointer<LigaScreen> self(this);
    QPointer<LigaController> ctrl = m_ctrl;
    if (!ctrl)
        co_return;
    const std::optional<QString> refusal = co_await ctrl->leagueActionRefusal();
    // refusedHere shows its message on this screen, so self has to be tested first; the order of
    // the two conditions matters.
    if (!self || refusedHere(refusal))
        co_return;
    LeagueSubmit submit = [ctrl](QString code) { return ligaJoinVia(ctrl, std::move(code)); };
    const std::optional<PrivateLeague> league = co_await showJoinLeague(this, std::move(submit));
    if (self && league)
        AppMessage::success(self, QStringLiteral("Você entrou em ") + league->name + QLatin1Char('.'));
}

QCoro::Task<> LigaScreen::manageFlow(PrivateLeague league)
{
    QPointer<LigaScreen> self(this);
    QPointer<LigaController> ctrl = m_ctrl;
    // Taken before league is moved into the sheet at the end; the handlers then work by id and
    // stay valid after a rename.
    const QString id = league.id;
    LeagueManageHandlers h;
    h.onRename = [ctrl, id](QString name) -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->renameLeague(id, name);
    };
    h.onRotateCode = [ctrl, self, id]() -> QCoro::Task<> {
        if (!ctrl)
            co_return;
        co_await ctrl->rotateLeagueCode(id);
        if (self)
            AppMessage::success(self, QStringLiteral("Código novo gerado."));
    };
    h.onDelete = [ctrl, id]() -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->deleteLeague(id);
    };
    h.onLeave = [ctrl, id]() -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->leaveLeague(id);
    };
    h.onCopyCode = m_actions.onCopyCode;
    h.onShareCode = m_actions.onShareCode;
    // Lets the sheet read the league as the controller holds it now, not as it was when the sheet
    // opened; no value means it is no longer in the list.
    std::function<std::optional<PrivateLeague>(QString)> current = [ctrl](QString leagueId) -> std::optional<PrivateLeague> {
        if (!ctrl)
            return std::nullopt;
        for (const PrivateLeague &l : ctrl->snapshot().leagues)
            if (l.id == leagueId)
                return l;
        return std::nullopt;
    };
    co_await showManageLeague(this, std::move(h), std::move(league), std::move(current));
}

QCoro::Task<> LigaScreen::memberMenu(RankingEntry row)
{
    if (!m_ctrl)
        co_return;
    // The league is fixed here, so a scope change while the menu is open cannot redirect the
    // removal to another league.
    const std::optional<PrivateLeague> league = m_ctrl->snapshot().league;
    if (!league)
        co_return;
    QPointer<LigaScreen> self(this);
    QPointer<LigaController> ctrl = m_ctrl;
    const QString leagueId = league->id;
    const QString userId = row.userId;
    std::function<QCoro::Task<>()> remove = [self, ctrl, leagueId, userId]() -> QCoro::Task<> {
        if (!ctrl)
            co_return;
        QString refusal;
        bool ok = false;
        // A LeagueException is turned into a message; another exception passes on to whoever
        // awaits the removal. ok is set after the await, so it stays false when the call throws.
        try {
            co_await ctrl->kickMember(leagueId, userId);
            ok = true;
        } catch (const LeagueException &e) {
            refusal = e.message();
        }
        if (!self)
            co_return;
        if (ok)
            AppMessage::success(self, QStringLiteral("Membro removido."));
        else
            AppMessage::error(self, refusal);
    };
    const LigaActions actions = m_actions;
    std::function<void()> view = [actions, row] {
        if (actions.onOpenProfile)
            actions.onOpenProfile(row);
    };
    co_await showMemberMenu(this, row, std::move(remove), std::move(view));
}

std::optional<QString> LigaScreen::inviteCode(const PrivateLeague &league) const
{
    // The snapshot's label is preferred because the caller's copy may predate a new code; the copy
    // serves when the league is missing there or has no label.
    if (m_ctrl)
        for (const PrivateLeague &l : m_ctrl->snapshot().leagues)
            if (l.id == league.id && l.codeLabel())
                return l.codeLabel();
    return league.codeLabel();
}

QString LigaScreen::inviteText(const QString &leagueName, const QString &codeLabel)
{
    // The configured site only: the embedded backend's loopback address means nothing to a friend.
    const QString site = PdfWebAddress::fromBuild().httpsUrl;
    // With the code label "ABC" the text ends in "e use o código ABC."; a configured site follows
    // after a space, and an empty one adds nothing.
    const QString text = QStringLiteral("Entra na minha liga \"") + leagueName + QStringLiteral("\" no Kelvra! Abra a aba Liga, toque em ") +
                         QStringLiteral("\"Entrar\"") + QStringLiteral(" e use o código ") + codeLabel + QLatin1Char('.');
    return site.isEmpty() ? text : text + QLatin1Char(' ') + site;
}

void LigaScreen::copyCode(const PrivateLeague &league)
{
    const std::optional<QString> code = inviteCode(league);
    if (!code || code->isEmpty())
        return;
    (void)system::Clipboard::setText(*code);
    AppMessage::success(this, QStringLiteral("Código copiado."));
}

QCoro::Task<> LigaScreen::shareCode(PrivateLeague league)
{
    const std::optional<QString> code = inviteCode(league);
    if (!code || code->isEmpty())
        co_return;
    QPointer<LigaScreen> self(this);
    const QString text = inviteText(league.name, *code);
    system::ShareSheet &sheet = system::ShareSheet::current();
    // Where the system has no share sheet of its own the text goes on the clipboard, and
    // the page says so as it does when sharing fails.
    if (sheet.hasSystemSheet()) {
        // shared is set after the await, so an exception leaves it false and the text falls
        // through to the clipboard below. A completed share ends here with no message.
        bool shared = false;
        try {
            co_await sheet.shareText(text, league.name);
            shared = true;
        } catch (const std::exception &) {
        }
        if (shared)
            co_return;
    }
    (void)system::Clipboard::setText(text);
    if (self)
        AppMessage::success(self, QStringLiteral("Convite copiado."));
}

} // namespace kelvra

#include "moc_liga_screen.cpp"
