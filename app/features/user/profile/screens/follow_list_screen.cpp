/*
 * Shows one profile's followers or followed students as a column of rows, and lets the viewer
 * follow, unfollow or remove a follower from a row. The constructor stacks three pages (spinner,
 * empty notice, list) and starts load(); load(), toggleFollow() and removeFollower() change the
 * screen's state and then call rebuild(), which picks the page and makes the rows anew. A tile
 * therefore never changes its action: it reports taps through two callbacks, and the screen
 * replaces it. The list, the busy map and the loading flag are the shared state. Each request may
 * outlast the screen, so a QPointer is tested after the await before members are touched.
 */
#include "features/user/profile/screens/follow_list_screen.h"

#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/utils/responsive.h"
#include "core/widgets/custom_app_bar.h"
#include "core/router/home_routes.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/async.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kFollowersEmptyGlyph = 0xE1A4; // users
constexpr char32_t kFollowingEmptyGlyph = 0xE151; // search
constexpr int kFollowEmptyIcon = 56;
constexpr int kFollowAvatar = 44;
constexpr int kFollowPillHeight = 30;
constexpr int kFollowPillPad = 14;
constexpr int kFollowSpinner = 20;
constexpr int kFollowRowPadV = 10;
constexpr int kFollowRowPadH = 16;
const QColor kFollowAccent{0xFF8B45A3};

// Plain text keeps a name such as "<b>ana" literal, where a QLabel left to itself would guess at
// rich text. The label has no parent until a layout adopts it.
QLabel *followLabel(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// "Remover", "Seguir" or "Seguindo": a fully rounded pill.
class FollowPill : public ui::Pressable {
public:
    // The width is measured once from the text, plus 14 px on both sides: a text 40 px wide gives
    // a pill of 40 + 28 = 68 px. paintEvent() has to draw with the same 12 px semi-bold font, or
    // the text no longer fits its box.
    FollowPill(QString text, bool filled) : m_text(std::move(text)), m_filled(filled)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(m_text);
        const QFont f = ui::font(ui::TextStyle{12, ui::FontWeight::SemiBold});
        setFixedSize(int(QFontMetricsF(f).horizontalAdvance(m_text)) + 2 * kFollowPillPad, kFollowPillHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel off each side puts the 1 px outline inside the widget instead of cutting it
        // at the edge. At 30 px high the rectangle is 29 px, and the radius of 14.5 makes the ends
        // full half circles.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_filled ? kFollowAccent : QColor(ui::color::Outline), 1));
        p.setBrush(m_filled ? QBrush(kFollowAccent) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setFont(ui::font(ui::TextStyle{12, ui::FontWeight::SemiBold}));
        p.setPen(m_filled ? QColor(Qt::white) : QColor(ui::color::TextBody));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_filled;
};

// A single glyph drawn as large as its fixed square, for the notice that replaces an empty list.
class FollowEmptyIcon : public QWidget {
public:
    explicit FollowEmptyIcon(char32_t glyph) : m_glyph(glyph) { setFixedSize(kFollowEmptyIcon, kFollowEmptyIcon); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ui::IconGlyph{m_glyph, qreal(kFollowEmptyIcon), ui::color::TextMuted}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_glyph;
};
} // namespace

// Builds the row for one fixed action. Nothing here updates it later, so a change of follow or
// busy state needs a new tile, which FollowListScreen::rebuild() makes.
FollowUserTile::FollowUserTile(const FollowUserModel &user, Action action, QWidget *parent)
    : QWidget(parent), m_user(user), m_action(action)
{
    setObjectName(QStringLiteral("FollowUserTile"));
    // Without a name the row is announced by its user name, so "ana" is read as "@ana".
    setAccessibleName(user.name.isEmpty() ? QStringLiteral("@") + user.username : user.name);
    setCursor(Qt::PointingHandCursor);
    const Responsive r(this);
    auto *row = new QHBoxLayout(this);
    const int padH = int(r.space(kFollowRowPadH));
    const int padV = int(r.space(kFollowRowPadV));
    row->setContentsMargins(padH, padV, padH, padV);
    row->setSpacing(int(r.space(ui::space::Gap)));
    UserAvatarParams avatar;
    avatar.userId = user.userId;
    avatar.name = user.name;
    avatar.size = int(r.space(kFollowAvatar));
    avatar.showRing = true;
    avatar.ringWidth = 2;
    row->addWidget(new UserAvatarWidget(avatar));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    UserNameParams name;
    name.name = user.name;
    name.nameStyle = user.nameStyle;
    name.textStyle = ui::TextStyle{14, ui::FontWeight::SemiBold};
    texts->addWidget(new UserNameWidget(name));
    texts->addWidget(followLabel(QStringLiteral("@") + user.username, ui::TextStyle{12}, ui::color::TextMuted));
    // The texts take all the spare width, which holds the level and the button at the right edge.
    row->addLayout(texts, 1);
    row->addWidget(followLabel(QStringLiteral("Nv. %1").arg(user.level), ui::TextStyle{12, ui::FontWeight::SemiBold},
                               ui::color::Gold));
    // For none, m_button stays null and the row ends with the level. The spinner of busy takes the
    // pill's place, so there is no pill to press while a request runs.
    switch (action) {
    case Action::none:
        break;
    case Action::busy:
        m_button = new ui::BusyRing(kFollowSpinner, ui::BusyRingStyle{.color = kFollowAccent});
        break;
    case Action::remove:
        m_button = new FollowPill(QStringLiteral("Remover"), false);
        break;
    case Action::following:
        m_button = new FollowPill(QStringLiteral("Seguindo"), false);
        break;
    case Action::follow:
        m_button = new FollowPill(QStringLiteral("Seguir"), true);
        break;
    }
    // The cast gives null when there is no button, so that case needs no test of its own. onAction
    // is looked up at the press and not copied here, because the screen assigns it only after the
    // constructor has returned.
    if (auto *pill = dynamic_cast<ui::Pressable *>(m_button))
        pill->onPressed = [this] {
            if (onAction)
                onAction();
        };
    if (m_button)
        row->addWidget(m_button);
}

// Opens the profile on a left release inside the row. Qt sends the release to the widget that took
// the press, so the rectangle test is what lets a user drag off the row to cancel.
void FollowUserTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen)
        onOpen();
}

// Lays a 3% white tint behind the row while the pointer is over it, and paints nothing otherwise.
void FollowUserTile::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    QPainter p(this);
    p.fillRect(rect(), ui::withAlpha(Qt::white, 0.03));
}

// The viewer's id is read once here, and rebuild() uses it to leave the viewer's own row without a
// button. The stack and m_rows must exist before rebuild() runs, and load() comes last because it
// calls rebuild() itself before its first await.
FollowListScreen::FollowListScreen(QString username, QString mode, QWidget *parent)
    : QWidget(parent), m_username(std::move(username)), m_mode(std::move(mode)), m_viewerId(SupabaseBackend::currentUserId())
{
    setObjectName(QStringLiteral("FollowListScreen"));
    setAttribute(Qt::WA_Hover);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CustomAppBarOptions bar;
    bar.title = title();
    bar.bottomBorder = true;
    bar.featureIcon = kFeatureGlyph;
    column->addWidget(new CustomAppBar(bar));
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    auto *spinnerBox = new QWidget;
    auto *centre = new QVBoxLayout(spinnerBox);
    centre->addWidget(new ui::BusyRing(32, ui::BusyRingStyle{.color = kFollowAccent}), 0, Qt::AlignCenter);
    m_spinner = spinnerBox;
    m_spinner->setObjectName(QStringLiteral("FollowListLoading"));
    m_stack->addWidget(m_spinner);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("FollowListEmpty"));
    const QString emptyText = followersMode() ? QStringLiteral("Nenhum seguidor ainda.") : QStringLiteral("Não está seguindo ninguém ainda.");
    m_empty->setAccessibleName(emptyText);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new FollowEmptyIcon(followersMode() ? kFollowersEmptyGlyph : kFollowingEmptyGlyph), 0, Qt::AlignHCenter);
    auto *emptyLabel = followLabel(emptyText, ui::TextStyle{16}, ui::color::TextBody);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyLabel);
    emptyColumn->addStretch(1);
    m_stack->addWidget(m_empty);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("FollowList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The rows box follows the viewport's width, so the rows span the screen and only vertical
    // scrolling is left.
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rowsBox = new QWidget;
    m_rows = new QVBoxLayout(rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_list->setWidget(rowsBox);
    m_stack->addWidget(m_list);
    // The handler is kept by the pull-to-refresh helper, so it holds a QPointer and does nothing
    // once the screen is gone.
    ui::PullToRefresh::attach(m_list, [self = QPointer<FollowListScreen>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->load();
    });
    column->addWidget(body, 1);
    rebuild();
    fireAndForget(load(), "follow list");
}

QString FollowListScreen::title() const
{
    return (followersMode() ? QStringLiteral("Seguidores de @") : QStringLiteral("Seguindo de @")) + m_username;
}

// True when either the held profile or the sign-in metadata names this list's owner, compared
// without case: a list for "Ana" matches a held "ana". A held profile with another name does not
// settle it; the metadata is still asked. With no signed-in user or no text under "username" the
// answer is false, and the rows then offer the follow pill.
bool FollowListScreen::isOwnList() const
{
    // The sign-in metadata may lag behind a username change: the profile held in memory
    // is the fresher name of the two.
    const QString mine = m_username.toLower();
    if (const auto &held = UserProfileService::instance().cachedProfile(); held && !held->username.isEmpty())
        if (held->username.toLower() == mine)
            return true;
    const auto user = SupabaseBackend::currentUser();
    if (!user || !user->userMetadata.is_object())
        return false;
    const auto it = user->userMetadata.find("username");
    if (it == user->userMetadata.end() || !it->is_string())
        return false;
    return QString::fromStdString(it->get<std::string>()).toLower() == mine;
}

// Returns -1 when the user is not listed. The position holds only until the next await, since
// load() may replace the list meanwhile.
int FollowListScreen::indexOf(const QString &userId) const
{
    for (int i = 0; i < m_users.size(); ++i)
        if (m_users.at(i).userId == userId)
            return i;
    return -1;
}

// The layout also holds dividers and a closing stretch. Two users give tile, divider, tile,
// stretch; the cast drops the divider, and the stretch has no widget, so two tiles come back.
QList<FollowUserTile *> FollowListScreen::tiles() const
{
    QList<FollowUserTile *> out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto *t = qobject_cast<FollowUserTile *>(m_rows->itemAt(i)->widget()))
            out << t;
    return out;
}

// Puts the spinner up, fetches the whole list and replaces the old one in a single step. m_busy is
// left as it is, so a row whose request is still running comes back as busy.
QCoro::Task<> FollowListScreen::load()
{
    QPointer<FollowListScreen> self(this);
    m_loading = true;
    rebuild();
    // Copies in the coroutine's own frame stay valid through the await even if the screen is
    // destroyed meanwhile.
    const QString username = m_username;
    const QString type = followersMode() ? QStringLiteral("followers") : QStringLiteral("following");
    QList<FollowUserModel> users = co_await ProfilePageService::instance().getFollowList(username, type);
    if (!self)
        co_return;
    m_users = std::move(users);
    m_loading = false;
    rebuild();
}

// Follows or unfollows by the flag the row has now. An unlisted or already busy user is ignored,
// so a second tap cannot send a second request for the same row. The flag in the list changes only
// after the service reports success; on failure the old pill returns.
QCoro::Task<> FollowListScreen::toggleFollow(QString userId)
{
    const int at = indexOf(userId);
    if (at < 0 || isBusy(userId))
        co_return;
    QPointer<FollowListScreen> self(this);
    const bool following = m_users.at(at).isFollowing;
    m_busy[userId] = true;
    rebuild();
    bool done = false;
    if (following)
        done = co_await ProfilePageService::instance().unfollowUser(userId);
    else
        done = co_await ProfilePageService::instance().followUser(userId);
    if (!self)
        co_return;
    if (done) {
        // The list may have been reloaded during the await, so the position from before it is not
        // reused: an old index 3 could now be another student or past the end.
        const int now = indexOf(userId);
        if (now >= 0)
            m_users[now] = m_users.at(now).copyWith(!m_users.at(now).isFollowing);
    }
    // isBusy() reads a stored false and a missing key alike, so the row is free again either way.
    m_busy[userId] = false;
    rebuild();
}

// Takes the same busy path as toggleFollow(), but on success the row leaves the list. Removing the
// last row makes rebuild() show the empty notice.
QCoro::Task<> FollowListScreen::removeFollower(QString userId)
{
    if (indexOf(userId) < 0 || isBusy(userId))
        co_return;
    QPointer<FollowListScreen> self(this);
    m_busy[userId] = true;
    rebuild();
    const bool done = co_await ProfilePageService::instance().removeFollower(userId);
    if (!self)
        co_return;
    if (done) {
        const int now = indexOf(userId);
        if (now >= 0)
            m_users.removeAt(now);
        // Done on every success, even if the row had already left the list, so that the profile
        // owning this list is not served from its earlier state.
        ProfilePageService::instance().invalidateProfile(m_username);
    }
    m_busy.remove(userId);
    rebuild();
}

// Brings the page in line with the state. Loading is tested before emptiness, otherwise the first
// load would show the empty notice. The two early returns leave old rows in the hidden list page;
// they are cleared the next time there are users to show.
void FollowListScreen::rebuild()
{
    if (m_loading) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    if (m_users.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // takeAt() hands over the layout item but not its widget, so both are disposed of here. The
    // widget goes by deleteLater() because a pill's press can lead through toggleFollow() to this
    // loop before its handler has returned; deleting the tile at once would destroy the running
    // handler.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool own = isOwnList();
    QPointer<FollowListScreen> self(this);
    bool first = true;
    for (const FollowUserModel &u : std::as_const(m_users)) {
        if (!first) {
            auto *divider = new QWidget;
            divider->setFixedHeight(ui::space::Hairline);
            divider->setAutoFillBackground(true);
            QPalette palette = divider->palette();
            palette.setColor(QPalette::Window, ui::color::Hairline.color());
            divider->setPalette(palette);
            m_rows->addWidget(divider);
        }
        first = false;
        using Action = FollowUserTile::Action;
        // The order decides: the viewer's own row gets nothing, a running request wins over both
        // kinds of pill, and "Remover" appears only on the viewer's own followers list. A follower
        // of someone else gets the pill for isFollowing.
        Action action = Action::none;
        if (u.userId != m_viewerId) {
            if (isBusy(u.userId))
                action = Action::busy;
            else if (own && followersMode())
                action = Action::remove;
            else
                action = u.isFollowing ? Action::following : Action::follow;
        }
        auto *tile = new FollowUserTile(u, action);
        // The callbacks keep copies of the id and the user name, because u refers into m_users,
        // which may be replaced while the tile lives.
        const QString id = u.userId;
        const QString username = u.username;
        tile->onOpen = [self, username] {
            if (self)
                pushFrom(self, QStringLiteral("/profile/") + username);
        };
        // The action is captured as drawn, so the press does what its label said even if the state
        // has moved on.
        tile->onAction = [self, id, action] {
            if (!self)
                return;
            if (action == Action::remove)
                fireAndForget(self->removeFollower(id), "follow list remove");
            else
                fireAndForget(self->toggleFollow(id), "follow list toggle");
        };
        m_rows->addWidget(tile);
    }
    // The stretch keeps a short list at the top instead of spreading its rows over the height.
    m_rows->addStretch(1);
    m_stack->setCurrentWidget(m_list);
}

} // namespace kelvra

#include "moc_follow_list_screen.cpp"
