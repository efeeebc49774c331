/*
 * Builds a class ranking as one panel with a tile per leaderboard entry. RoomStandings takes the
 * entries in the order given, numbers them by index and builds the tiles once, in its constructor.
 * Each tile works out its profile route while it is being constructed and keeps it in m_location.
 * The press handler, the hover hint and the lit background all depend on that one value, so a row
 * without a route shows no hover response.
 */
#include "features/screens/simulations/widgets/history/room/room_blocks/room_standings.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Sizes here are unscaled and go through rs.space() before use; the tints and the border value are
// colour strengths and are used as they are.
constexpr int kStandingAvatar = 36;
constexpr int kStandingMedal = 26;
constexpr int kStandingBar = 6;
constexpr int kStandingPad = 10;
constexpr qreal kStandingRadius = 12;
constexpr double kStandingOwnTint = 0.16;
constexpr double kStandingOwnBorder = 0.55;
constexpr double kStandingHoverTint = 0.05;
} // namespace

std::optional<QString> RoomStandingTile::profileLocation(const LeaderboardEntry &entry)
{
    // The username test must come before the dereference below.
    if (entry.isMe || !entry.username)
        return std::nullopt;
    const QString name = entry.username->trimmed();
    // A username of spaces only trims to nothing and would otherwise produce a route with no name
    // in it.
    if (name.isEmpty())
        return std::nullopt;
    return QStringLiteral("/profile/") + simRouteSegment(name);
}

QColor RoomStandingTile::bandColor(qint64 scorePct)
{
    return stats::accuracyColor(double(scorePct));
}

// What counts is whether a time is present, not its value, so a recorded time of 0 is still shown
// as a duration and does not fall back to the count.
QString RoomStandingTile::detailText(const LeaderboardEntry &entry)
{
    if (entry.timeSpent)
        return formatDuration(*entry.timeSpent);
    return QStringLiteral("%1/%2").arg(entry.totalCorrect).arg(entry.totalQuestions);
}

double RoomStandingTile::barFraction(const LeaderboardEntry &entry)
{
    // Guards the division: an entry with no questions gets an empty bar. Otherwise 7 correct of 10
    // gives 0.7, and the casts keep integer division from turning that into 0.
    if (entry.totalQuestions < 1)
        return 0;
    return double(entry.totalCorrect) / double(entry.totalQuestions);
}

// Lays out the row from left to right: medal, avatar, name over bar, score over detail. The bar
// and the score share one band colour, so they agree.
RoomStandingTile::RoomStandingTile(const LeaderboardEntry &entry, int position, QWidget *parent)
    : ui::Pressable(parent), m_entry(entry), m_position(position), m_location(profileLocation(entry))
{
    const Responsive rs = stats::rs(this);
    const QColor band = bandColor(entry.scorePct);
    auto *row = new QHBoxLayout(this);
    const int pad = int(rs.space(kStandingPad));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    const int medalSide = int(rs.space(kStandingMedal));
    QWidget *medal = medalWidget(position, medalSide, ui::TextStyle{rs.text(13), ui::FontWeight::Bold}, stats::TextSecondary.color());
    // A minimum rather than a fixed width: narrow medals still leave the avatars lined up from row
    // to row, while wider content can grow.
    medal->setMinimumWidth(medalSide);
    row->addWidget(medal, 0, Qt::AlignVCenter);
    UserAvatarParams avatar;
    avatar.userId = entry.userId;
    avatar.name = entry.name;
    avatar.size = int(rs.space(kStandingAvatar));
    // Only a JSON object with content is passed on; null, another type or {} leaves the avatar's
    // default configuration in place.
    if (entry.avatarConfig.is_object() && !entry.avatarConfig.empty())
        avatar.avatarConfig = entry.avatarConfig;
    avatar.showRing = true;
    auto *face = new UserAvatarWidget(std::move(avatar));
    // Lets clicks on the avatar reach the tile underneath, so the whole row reacts as one target.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(face, 0, Qt::AlignVCenter);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(int(rs.space(ui::space::GapSmall) * 0.75));
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(int(rs.space(ui::space::GapTight)));
    const QString name = entry.isMe ? entry.name + QStringLiteral(" (você)") : entry.name;
    auto *nameView = new ui::TextBlockView(name, {rs.text(14), entry.isMe ? ui::FontWeight::Bold : ui::FontWeight::Medium},
                                           entry.isMe ? stats::Purple.color() : ui::color::TextPrimary.color(), 1);
    // The stretch gives the name the spare width and keeps the hint at the right end of the row.
    nameRow->addWidget(nameView, 1);
    m_hint = new ui::IconGlyphView(ui::IconGlyph{kHintGlyph, rs.icon(14), stats::TextSecondary.color()});
    // Hidden explicitly, so showing the tile does not reveal it; hoveredChanged() turns it on.
    m_hint->setVisible(false);
    nameRow->addWidget(m_hint, 0, Qt::AlignVCenter);
    middle->addLayout(nameRow);
    middle->addWidget(new SimStatBar(barFraction(entry), band, int(rs.space(kStandingBar))));
    row->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(ui::space::GapText);
    auto *score = new ui::TextBlockView(QStringLiteral("%1%").arg(entry.scorePct), {rs.text(15), ui::FontWeight::Bold}, band, 1);
    score->setAlignment(Qt::AlignRight);
    right->addWidget(score);
    auto *detail = new ui::TextBlockView(detailText(entry), {rs.text(11.5), ui::FontWeight::Regular}, stats::TextSecondary.color(), 1);
    detail->setAlignment(Qt::AlignRight);
    right->addWidget(detail);
    row->addLayout(right);

    setAttribute(Qt::WA_Hover);
    if (m_location) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // Reads the stored route, because the entry reference passed to the constructor may no
        // longer be valid when the press comes.
        onPressed = [this] {
            if (m_location)
                pushFrom(this, *m_location);
        };
    }
    setAccessibleName(QStringLiteral("%1º %2 %3%").arg(position).arg(entry.name).arg(entry.scorePct));
}

bool RoomStandingTile::showsHint() const
{
    // isHidden() reports the hint's own flag, so the answer holds even while the tile or its
    // window is not on screen, where isVisible() would be false.
    return m_hint && !m_hint->isHidden();
}

void RoomStandingTile::hoveredChanged()
{
    if (m_hint)
        m_hint->setVisible(m_location && isHovered());
    // The background depends on the hover state too, so the tile needs repainting even when the
    // hint does not change.
    update();
}

void RoomStandingTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline, which is centred on the path, from being cut off at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal rad = stats::rs(this).space(kStandingRadius);
    QPainterPath path;
    path.addRoundedRect(box, rad, rad);
    // The student's own row returns early with its purple look, so hovering never changes it.
    if (m_entry.isMe) {
        p.fillPath(path, stats::statsTint(stats::Purple, kStandingOwnTint));
        p.setPen(QPen(ui::withAlpha(stats::Purple, kStandingOwnBorder), ui::space::Hairline));
        p.drawPath(path);
        return;
    }
    const bool lit = isHovered() && m_location;
    p.fillPath(path, lit ? stats::statsTint(ui::color::TextPrimary, kStandingHoverTint) : stats::Surface.color());
    p.setPen(QPen(lit ? stats::BorderLit.color() : stats::BorderQuiet.color(), ui::space::Hairline));
    p.drawPath(path);
}

RoomStandings::RoomStandings(const QList<LeaderboardEntry> &board, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // With an empty board no panel or header is built, and the explicit hide() keeps the widget
    // hidden when its parent is shown.
    if (board.isEmpty()) {
        hide();
        return;
    }
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapSmall)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Classificação"), QStringLiteral("Nota primeiro, tempo desempata"), kHeaderGlyph,
                                        stats::Gold.color()));
    col->addSpacing(int(rs.space(ui::space::GapTight)));
    // Nothing is sorted here, so the caller must pass the board already ranked. Index 0 becomes
    // position 1, and tied entries still get consecutive numbers.
    for (int i = 0; i < board.size(); ++i)
        col->addWidget(new SimEntrance(new RoomStandingTile(board.at(i), i + 1), i));
    box->addWidget(new StatsPanel(body));
    setAccessibleName(QStringLiteral("Classificação"));
}

QList<RoomStandingTile *> RoomStandings::tiles() const
{
    // The search is recursive, which it has to be because the tiles sit inside wrappers within the
    // panel. An empty board gives an empty list.
    return findChildren<RoomStandingTile *>();
}

} // namespace kelvra

#include "moc_room_standings.cpp"
