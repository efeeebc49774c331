/*
 * Lays out one member's row from a member, its flags and an optional kick callback, all fixed at
 * construction; apart from the kick button's busy state, a change needs a new tile. lobbyTileFlags
 * works out the flags beforehand by comparing ids. Taps on the row go through onTap to
 * onOpenProfile, which the owner sets after construction, while the kick button is a tappable of
 * its own with its own callback. Both tappables read hoverProgress when painting, to fade between
 * their idle and hovered looks.
 */
#include "features/screens/simulations/widgets/lobby/lobby_member_tile.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kTileKickSide = 32;
constexpr int kTileKickSpinner = 14;
constexpr qreal kTileKickGlyph = 15;
constexpr double kTileKickHoverFill = 0.15;
constexpr qreal kTileName = 14;
constexpr qreal kTileUsername = 12;
constexpr qreal kMemberTileBadge = 10;
constexpr qreal kTileCrown = 16;
constexpr qreal kTileRingWidth = 1.5;
constexpr int kTileDot = 10;
constexpr double kTileOwnBorder = 0.5;
constexpr qreal kTileOwnBorderWidth = 1.5;
constexpr double kTileHoverLift = 0.05;
constexpr std::chrono::milliseconds kMemberTileLook{160};
} // namespace

// The green presence dot on the avatar's lower right, ringed in the tile's surface.
class LobbyPresenceDot : public QWidget {
public:
    // Two pixels larger than the dot itself, so that the ring has room around it.
    explicit LobbyPresenceDot(QWidget *parent) : QWidget(parent) { setFixedSize(kTileDot + 2, kTileDot + 2); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Surface.color(), ui::space::Px2));
        p.setBrush(lobby::kGreen.color());
        // The one-pixel inset leaves space for the outer half of the ring's pen, which is centred
        // on the ellipse's edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

LobbyTileFlags lobbyTileFlags(const RoomMember &member, const QString &hostId, const QString &viewerId, bool viewerIsHost,
                              bool kicking)
{
    LobbyTileFlags f;
    f.own = member.userId == viewerId;
    f.memberIsHost = member.userId == hostId;
    // Neither the viewer's own row nor the host's can be removed, whoever is looking. For host "a"
    // viewing member "b" while a kick runs, kickBusy and kickable are both true; on the row of "a"
    // itself both stay false.
    const bool removable = !f.own && !f.memberIsHost;
    // Does not depend on viewerIsHost, unlike kickable, so the caller should pass kicking only for
    // the row concerned.
    f.kickBusy = kicking && removable;
    f.kickable = viewerIsHost && removable;
    return f;
}

LobbyKickButton::LobbyKickButton(QWidget *parent) : ConfigTappable(ui::duration::Hover, parent)
{
    setAccessibleName(QStringLiteral("Expulsar"));
    setFixedSize(sizeHint());
    m_spinner = new ConfigSpinner(kTileKickSpinner, lobby::kRed.color(), this);
    // The spinner is in no layout, so it is centred by hand: (32 - 14) / 2 puts it at 9, 9. That
    // holds because the button's size is fixed.
    m_spinner->move((kTileKickSide - kTileKickSpinner) / 2, (kTileKickSide - kTileKickSpinner) / 2);
    m_spinner->hide();
}

void LobbyKickButton::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setVisible(busy);
    // The click cursor stays in every state; only the taps stop.
    setTapEnabled(!busy);
    setDisabledCursor(Qt::PointingHandCursor);
    update();
}

QSize LobbyKickButton::sizeHint() const
{
    return {kTileKickSide, kTileKickSide};
}

void LobbyKickButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = hoverProgress();
    p.setPen(Qt::NoPen);
    // The fill's opacity follows the hover progress, from nothing at 0 to 0.15 at 1, so an idle
    // button shows no disc.
    p.setBrush(ui::withAlpha(lobby::kRed.color(), kTileKickHoverFill * h));
    p.drawEllipse(QRectF(rect()));
    // While busy the spinner child takes the glyph's place; the hover disc above is still drawn.
    if (m_busy)
        return;
    p.setFont(ui::iconFont(kTileKickGlyph));
    p.setPen(ui::blend(lobby::kGrey.color(), lobby::kRed.color(), h));
    p.drawText(rect(), Qt::AlignCenter, lobby::glyphText(lobby::kGlyphKick));
}

LobbyMemberTile::LobbyMemberTile(RoomMember member, LobbyTileFlags flags, std::function<void()> onKick, QWidget *parent)
    : ConfigTappable(kMemberTileLook, parent), m_member(std::move(member)), m_flags(flags)
{
    setObjectName(QStringLiteral("LobbyMemberTile"));
    setAccessibleName(m_member.displayName());
    setTapEnabled(opensProfile());
    setFocusPolicy(opensProfile() ? Qt::TabFocus : Qt::NoFocus);
    // onOpenProfile is looked up at the time of the tap because it is still unset during
    // construction. opensProfile also guarantees that the optional username holds a value before
    // it is dereferenced.
    onTap = [this] {
        if (opensProfile() && onOpenProfile)
            onOpenProfile(*m_member.username);
    };

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Gap, ui::space::GapSmall + ui::space::Px2, ui::space::Gap, ui::space::GapSmall + ui::space::Px2);
    row->setSpacing(ui::space::Gap);

    UserAvatarParams avatar;
    avatar.userId = m_member.userId;
    avatar.name = m_member.displayName();
    avatar.size = kAvatar;
    // A config that is not an object, or is an empty one, is left out, and the avatar keeps its
    // default setting for that field.
    if (m_member.avatarConfig.is_object() && !m_member.avatarConfig.empty())
        avatar.avatarConfig = m_member.avatarConfig;
    avatar.showRing = true;
    if (m_flags.memberIsHost)
        avatar.ringColor = lobby::kGold.color();
    avatar.ringWidth = kTileRingWidth;
    auto *face = new UserAvatarWidget(avatar);
    // Lets presses on the avatar and its dot reach the tile, so that they open the profile like
    // the rest of the row.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *dot = new LobbyPresenceDot(face);
    dot->move(avatar.frameSide() - kTileDot - 1, avatar.frameSide() - kTileDot - 1);
    row->addWidget(face, 0, Qt::AlignVCenter);

    auto *names = new QVBoxLayout;
    names->setSpacing(ui::space::Px2);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(ui::space::GapSmall - ui::space::Px2);
    auto *name = configLabel(m_member.displayName(), kTileName, ui::color::TextPrimary, ui::FontWeight::SemiBold);
    name->setObjectName(QStringLiteral("lobbyTileName"));
    name->setWordWrap(false);
    // The Ignored policy stops a long name from widening the row: the label takes the space left
    // over and can shrink below its text, while the fixed-size badge keeps its full width.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setMinimumWidth(0);
    nameRow->addWidget(name, 1);
    if (m_flags.own) {
        auto *you = configLabel(QStringLiteral("Você"), kMemberTileBadge, ui::color::TextPrimary, ui::FontWeight::Bold);
        you->setObjectName(QStringLiteral("lobbyYouBadge"));
        you->setWordWrap(false);
        you->setStyleSheet(QStringLiteral("QLabel#lobbyYouBadge { background: #8B45A3; border-radius: 6px; padding: 1px 6px; }"));
        you->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        nameRow->addWidget(you, 0, Qt::AlignVCenter);
    }
    names->addLayout(nameRow);
    if (const QString line = usernameLine(); !line.isEmpty()) {
        auto *user = configLabel(line, kTileUsername, lobby::kGrey);
        user->setObjectName(QStringLiteral("lobbyTileUsername"));
        user->setWordWrap(false);
        names->addWidget(user);
    }
    row->addLayout(names, 1);
    if (m_flags.memberIsHost) {
        auto *crown = lobby::glyphLabel(lobby::kGlyphCrown, kTileCrown, lobby::kGold.color());
        crown->setAccessibleName(QStringLiteral("Anfitrião"));
        row->addWidget(crown, 0, Qt::AlignVCenter);
    }
    // The callback alone decides whether the button exists; m_flags.kickable is not read here, so
    // the caller must pass an empty function for a row that may not be removed. kickButton() then
    // returns null.
    if (onKick) {
        m_kick = new LobbyKickButton;
        m_kick->onTap = std::move(onKick);
        m_kick->setBusy(m_flags.kickBusy);
        row->addWidget(m_kick, 0, Qt::AlignVCenter);
    }
}

bool LobbyMemberTile::opensProfile() const
{
    return !m_flags.own && m_member.username && !m_member.username->isEmpty();
}

QString LobbyMemberTile::usernameLine() const
{
    // The line is dropped when it would only repeat the name above. Username "bia" with the
    // display name "Bia Souza" gives "@bia"; with the display name "bia" it gives an empty string,
    // and the constructor adds no label.
    if (!m_member.username || m_member.username->isEmpty() || *m_member.username == m_member.displayName())
        return {};
    return QStringLiteral("@") + *m_member.username;
}

QSize LobbyMemberTile::sizeHint() const
{
    // The last term repeats the top and bottom margins set on the row in the constructor, so the
    // two must change together.
    return {ui::space::Px48 * 5, kAvatar + 2 * ui::space::Px3 + 2 * (ui::space::GapSmall + ui::space::Px2)};
}

void LobbyMemberTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = ui::color::Surface.color();
    p.setBrush(ui::blend(base, Qt::white, kTileHoverLift * hoverProgress()));
    const QColor edge = m_flags.own ? ui::withAlpha(lobby::kViolet.color(), kTileOwnBorder) : ui::color::Hairline.color();
    const qreal w = m_flags.own ? kTileOwnBorderWidth : ui::space::Hairline;
    p.setPen(QPen(edge, w));
    // Half the pen's width is taken off each side to keep the border within the widget: 0.75 for
    // the viewer's own 1.5 wide border. The inset follows w, so the thicker border is not clipped.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_lobby_member_tile.cpp"
