/*
 * Turns a leaderboard into three steps and a closing sentence. The constructor asks cells which
 * entry goes in which column, builds each column with podiumStep, and ends with the text from
 * takeaway, which uses gapToLeader when someone else leads. The board is taken in the order given,
 * best first, and is not sorted here. Each pedestal starts growing by itself when it is first
 * shown, and its medal moves with the rising top edge.
 */
#include "features/screens/simulations/widgets/history/room/room_blocks/room_podium.h"

#include "core/utils/counted_word.h"

#include "core/motion/app_motion.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kRoomPodiumBaseWide = 120;
constexpr int kRoomPodiumBaseNarrow = 92;
constexpr int kRoomPodiumAvatarFirst = 60;
constexpr int kRoomPodiumAvatar = 46;
constexpr int kRoomPodiumMedal = 26;
constexpr double kRoomPodiumTint = 0.22;
constexpr qreal kRoomPodiumEdge = 3;
constexpr qreal kRoomPodiumRadius = 10;
constexpr ui::Rgba kRoomSilver{0xFFC0C0C0};
constexpr ui::Rgba kRoomBronze{0xFFCD7F32};
constexpr qreal kRoomPodiumGlowOpacity = 0.45;
constexpr qreal kRoomPodiumGlowBlur = 14;

// A podium step: its avatar sits in a soft glow of the medal colour, painted behind it.
class PodiumStepView : public QWidget {
public:
    explicit PodiumStepView(QColor medal) : m_medal(std::move(medal)) {}
    void setAvatar(QWidget *avatar) { m_avatar = avatar; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without an avatar there is nothing to place the glow around, so the step paints nothing.
        if (!m_avatar)
            return;
        // The avatar is a child of the step, so its geometry is already in the step's coordinates.
        // Reading it at paint time keeps the glow behind the avatar after a relayout. Half the
        // width as corner radius turns a square avatar area into a circle.
        const QRectF circle = m_avatar->geometry();
        QPainter p(this);
        ui::paintShadow(p, circle, circle.width() / 2,
                        ui::ShadowSpec{ui::Rgba(ui::withAlpha(m_medal, kRoomPodiumGlowOpacity).rgba()), 0, 0, kRoomPodiumGlowBlur});
    }

private:
    QColor m_medal;
    QWidget *m_avatar = nullptr;
};

// Stacks one column from top to bottom: crown for the winner, avatar, name, score, pedestal.
// Position is the rank from 1, which picks the medal colour and the avatar size, while stepHeight
// arrives already scaled.
QWidget *podiumStep(const LeaderboardEntry &entry, int position, int stepHeight)
{
    const QColor medal = RoomPodium::medalColor(position);
    auto *step = new PodiumStepView(medal);
    const Responsive rs = stats::rs(step);
    auto *col = new QVBoxLayout(step);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapTight)));
    // Takes up spare height above the content, so the pedestal stays at the bottom of the step.
    col->addStretch(1);
    if (position == 1)
        col->addWidget(new ui::IconGlyphView(ui::IconGlyph{RoomPodium::kWinnerGlyph, rs.icon(22), medal}), 0, Qt::AlignHCenter);
    UserAvatarParams avatar;
    avatar.userId = entry.userId;
    avatar.name = entry.name;
    avatar.size = int(rs.space(position == 1 ? kRoomPodiumAvatarFirst : kRoomPodiumAvatar));
    // Only a JSON object with content is passed on; in other cases the parameter keeps its default
    // and the avatar is built from the user id and name.
    if (entry.avatarConfig.is_object() && !entry.avatarConfig.empty())
        avatar.avatarConfig = entry.avatarConfig;
    avatar.showRing = true;
    // The student's own entry is marked by the purple ring and name, while the glow, score and
    // pedestal keep the medal's colour.
    avatar.ringColor = entry.isMe ? stats::Purple.color() : medal;
    avatar.ringWidth = 2.5;
    auto *face = new UserAvatarWidget(std::move(avatar));
    step->setAvatar(face);
    col->addWidget(face, 0, Qt::AlignHCenter);
    auto *name = new ui::TextBlockView(RoomPodium::shortName(entry), {rs.text(13), ui::FontWeight::Bold},
                                       entry.isMe ? stats::Purple.color() : ui::color::TextPrimary.color(), 1);
    name->setAlignment(Qt::AlignHCenter);
    col->addWidget(name);
    auto *score = SimCountUp::percent(entry.scorePct, ui::font(ui::TextStyle{rs.text(16), ui::FontWeight::Bold}), medal);
    col->addWidget(score, 0, Qt::AlignHCenter);
    col->addWidget(new RoomPodiumPedestal(position, stepHeight, medal));
    step->setAccessibleName(QStringLiteral("%1º %2").arg(position).arg(entry.name));
    return step;
}

} // namespace

RoomPodiumPedestal::RoomPodiumPedestal(int position, int height, QColor color, QWidget *parent)
    : QWidget(parent), m_height(height), m_color(std::move(color))
{
    // The medal is a child but sits in no layout, so placeMedal has to give it both its size and
    // its position.
    m_medal = medalWidget(position, int(stats::rs(this).space(kRoomPodiumMedal)));
    m_medal->setParent(this);
    // The full height is reserved from the start. Only the painted part grows, so the animation
    // does not push the surrounding layout around.
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RoomPodiumPedestal::sizeHint() const
{
    return {40, m_height};
}

void RoomPodiumPedestal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the widget is hidden and shown, for example on a tab change.
    // The flag lets the growth run just once.
    if (m_started)
        return;
    m_started = true;
    ui::AnimationOptions options;
    options.easing = QEasingCurve::OutQuart;
    m_grown.start([this] {
        // The medal is a child widget with its own geometry, so a repaint alone would not move it.
        placeMedal();
        update();
    }, 0, m_height, AppMotion::duration(kGrow), options);
}

void RoomPodiumPedestal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMedal();
}

// Runs on every resize as well as during the growth, because the horizontal centre depends on the
// width and the vertical place on the animated height.
void RoomPodiumPedestal::placeMedal()
{
    if (!m_medal)
        return;
    const QSize s = m_medal->sizeHint();
    m_medal->resize(s);
    // The block is anchored at the bottom: in a height of 120 with 60 grown, its top is at 60 and
    // the medal goes a small gap below that.
    const int top = int(height() - m_grown.value());
    m_medal->move((width() - s.width()) / 2, std::max(0, top + int(stats::rs(this).space(ui::space::Px6))));
    // Keeps the medal hidden until the block is at least as tall as the medal.
    m_medal->setVisible(m_grown.value() >= s.height());
}

void RoomPodiumPedestal::paintEvent(QPaintEvent *)
{
    const double h = m_grown.value();
    // The animated height is 0 until the first show starts it, so there is no block to draw yet.
    if (h <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, height() - h, width(), h);
    QPainterPath path;
    // The shape is extended below the box by one corner radius and then clipped to the box, which
    // leaves the top corners rounded and the bottom ones square.
    path.addRoundedRect(box.adjusted(0, 0, 0, kRoomPodiumRadius), kRoomPodiumRadius, kRoomPodiumRadius);
    p.setClipRect(box);
    p.fillPath(path, stats::statsTint(m_color, kRoomPodiumTint));
    p.fillRect(QRectF(box.left(), box.top(), box.width(), kRoomPodiumEdge), m_color);
}

QColor RoomPodium::medalColor(int position)
{
    // Every position other than 1 and 2 gets bronze.
    return position == 1 ? stats::Gold.color() : position == 2 ? kRoomSilver.color() : kRoomBronze.color();
}

QList<std::optional<int>> RoomPodium::cells(const QList<LeaderboardEntry> &board)
{
    if (board.size() < 2)
        return {};
    // The values are indices into the board, not ranks: the runner-up at index 1 stands left, the
    // winner at 0 in the middle. A board of two gives 1, 0 and an empty cell.
    return {1, 0, board.size() > 2 ? std::optional<int>(2) : std::nullopt};
}

QString RoomPodium::shortName(const LeaderboardEntry &entry)
{
    if (entry.isMe)
        return QStringLiteral("Você");
    const qsizetype space = entry.name.indexOf(QLatin1Char(' '));
    return space < 0 ? entry.name : entry.name.left(space);
}

std::optional<QString> RoomPodium::gapToLeader(const QList<LeaderboardEntry> &board)
{
    if (board.isEmpty())
        return std::nullopt;
    const auto me = std::find_if(board.begin(), board.end(), [](const LeaderboardEntry &e) { return e.isMe; });
    if (me == board.end())
        return std::nullopt;
    // With a leader at 90 and the student at 72 the gap is 18. A tie gives 0 and no sentence,
    // which also covers a student who is the leader.
    const qint64 gap = board.first().scorePct - me->scorePct;
    if (gap <= 0)
        return std::nullopt;
    return QStringLiteral("Você ficou %1 atrás.").arg(counted(gap, QStringLiteral("ponto"), QStringLiteral("pontos")));
}

RoomPodiumTakeaway RoomPodium::takeaway(const QList<LeaderboardEntry> &board)
{
    RoomPodiumTakeaway t;
    if (board.isEmpty())
        return t;
    // Winning means being the first entry. A student tied on score but listed second gets the
    // neutral text naming the leader, without a gap as detail.
    const LeaderboardEntry &first = board.first();
    if (first.isMe) {
        t.good = true;
        t.text = QStringLiteral("Você ficou em primeiro com %1%.").arg(first.scorePct);
        // The student is not a rival, so a board of two has one opponent and takes the singular
        // word.
        const qsizetype rivals = board.size() - 1;
        t.detail = QStringLiteral("Contra %1 %2.").arg(rivals).arg(board.size() == 2 ? QStringLiteral("adversário")
                                                                                     : QStringLiteral("adversários"));
        return t;
    }
    t.text = QStringLiteral("%1 liderou com %2%.").arg(first.name).arg(first.scorePct);
    t.detail = gapToLeader(board);
    return t;
}

RoomPodium::RoomPodium(const QList<LeaderboardEntry> &board, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    const QList<std::optional<int>> shown = cells(board);
    // Fewer than two entries make no podium. The explicit hide keeps the block hidden when its
    // parent is shown later.
    if (shown.isEmpty()) {
        hide();
        return;
    }
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::GapLarge)));
    col->addWidget(new StatsPanelHeader(QStringLiteral("Pódio"), QStringLiteral("%1 participantes").arg(board.size()), kHeaderGlyph,
                                        stats::Gold.color()));
    auto *row = new QHBoxLayout;
    row->setSpacing(int(rs.space(ui::space::GapSmall)));
    const int base = int(rs.space(rs.isPhone() ? kRoomPodiumBaseNarrow : kRoomPodiumBaseWide));
    // Ranks by column, in the same order as cells and kFactors, so the three have to change
    // together.
    const int positions[3] = {2, 1, 3};
    for (int c = 0; c < 3; ++c) {
        if (!shown.at(c)) {
            // An empty widget with the same stretch keeps the third column's width, so the winner
            // stays in the middle.
            row->addWidget(new QWidget, 1);
            continue;
        }
        const int position = positions[c];
        // The factor is chosen by column, not by rank: a base of 120 gives 74, 120 and 50 from
        // left to right after truncation.
        QWidget *step = podiumStep(board.at(*shown.at(c)), position, int(base * kFactors[c]));
        row->addWidget(new SimEntrance(step, position == 1 ? 0 : position, 24), 1, Qt::AlignBottom);
    }
    col->addLayout(row);
    const RoomPodiumTakeaway t = takeaway(board);
    col->addWidget(t.good ? StatsTakeaway::good(t.text, t.detail) : StatsTakeaway::neutral(t.text, t.detail));
    box->addWidget(new StatsPanel(body, std::nullopt, stats::Gold.color()));
    setAccessibleName(QStringLiteral("Pódio"));
}

} // namespace kelvra

#include "moc_room_podium.cpp"
