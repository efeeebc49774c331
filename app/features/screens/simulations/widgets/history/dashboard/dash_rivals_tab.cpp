/*
 * Draws the student's head-to-head record against each rival from the list held by the analytics
 * controller. The controller's changed signal runs the inherited onChanged(), wanted() turns the
 * load state into a form of the tab, and buildLoaded() lays out a summary strip and one card per
 * rival. Plain functions in the dash namespace derive colours, captions, verdicts and routes from
 * a SimRival or HeadToHeadMatch, and the widgets store those results instead of the model. So a
 * card or chip keeps no reference into the controller's list once its constructor has returned. On
 * the wide layout the grid measures and places its cards with one shared routine, which keeps its
 * reported height and the real positions in step.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/router/home_routes.h"
#include "core/utils/study_day.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_lip_card.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kRvSwords = 0xE2B4; // swords
constexpr char32_t kRvUsers = 0xE1A4;  // users
constexpr char32_t kRvTrophy = 0xE373;
constexpr char32_t kRvFall = 0xE045;
constexpr int kRvAvatar = 48;
constexpr int kRvChipGap = 7;
constexpr int kRvLineGap = 9;
constexpr int kRvBarGap = 5;
constexpr int kRvMyBar = 9;
constexpr int kRvTheirBar = 7;
constexpr int kRvAfter = 14;
// The three chip measures are used unscaled in both sizeHint() and paintEvent(), while the
// spacings and bar heights above go through Responsive::space(). Scaling them in one place alone
// would make the text and the chip's width disagree.
constexpr qreal kRvChipText = 12;
constexpr qreal kRvChipSquare = 18;
constexpr qreal kRvChipPad = 5;

// Returned without a parent: the caller has to put it in a layout, which gives it one. Text is
// limited to one line unless the caller asks for more.
ui::TextBlockView *rvText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 1)
{
    return new ui::TextBlockView(text, ui::TextStyle{px, weight}, color, lines);
}

QWidget *rvSummary(const QList<SimRival> &rivals)
{
    qint64 w = 0, l = 0, t = 0;
    for (const SimRival &r : rivals) {
        w += r.wins;
        l += r.losses;
        t += r.ties;
    }
    const qint64 rate = dash::rivalsSuccessRate(rivals);
    QList<StatsMetric> m;
    m << StatsMetric{kRvUsers, QStringLiteral("Adversários"), QString::number(rivals.size()), QStringLiteral("já enfrentados"),
                     stats::Purple.color()};
    // The caption's total includes ties, so wins and losses need not add up to it; the ties appear
    // in the caption of the losses metric. With 5 wins, 3 losses and 2 ties it reads "de 10
    // confrontos".
    m << StatsMetric{kRvTrophy, QStringLiteral("Vitórias"), QString::number(w), QStringLiteral("de %1 confrontos").arg(w + l + t),
                     stats::Good.color()};
    m << StatsMetric{kRvFall, QStringLiteral("Derrotas"), QString::number(l), dash::rivalsLossCaption(t), stats::Bad.color()};
    m << StatsMetric{stats::glyph::Target, QStringLiteral("Aproveitamento"), QStringLiteral("%1%").arg(rate), QStringLiteral("nos confrontos"),
                     stats::accuracyColor(double(rate))};
    return dash::metricStrip(std::move(m));
}

// The student's wins come first and the losses second, whoever leads. The colour k reaches only
// the box; the two numbers keep their fixed green and red.
QWidget *rvRecord(const SimRival &r, const QColor &k, const Responsive &rs)
{
    auto *box = new dash::RecordBox(k);
    box->setObjectName(QStringLiteral("record"));
    auto *col = new QVBoxLayout(box);
    const int pad = int(rs.space(ui::space::GapSmall));
    col->setContentsMargins(pad + 2, pad, pad + 2, pad);
    col->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(int(rs.space(ui::space::GapTight)));
    const QFont big = ui::font(ui::TextStyle{rs.text(20), ui::FontWeight::ExtraBold});
    row->addWidget(SimCountUp::integer(r.wins, big, stats::Good.color()), 0, Qt::AlignBaseline);
    row->addWidget(rvText(QStringLiteral("×"), rs.text(16), ui::FontWeight::Bold, stats::Grey.color()), 0, Qt::AlignVCenter);
    row->addWidget(SimCountUp::integer(r.losses, big, stats::Bad.color()), 0, Qt::AlignBaseline);
    col->addLayout(row);
    auto *caption = rvText(dash::recordCaption(r.ties), rs.text(10.5), ui::FontWeight::Medium, stats::Grey.color());
    caption->setAlignment(Qt::AlignHCenter);
    col->addWidget(caption);
    return box;
}

QWidget *rvLine(const QString &name, qint64 score, qint64 seconds, bool isMe, const QColor &color, const Responsive &rs)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(kRvBarGap)));
    auto *row = new QHBoxLayout;
    row->setSpacing(int(rs.space(ui::space::GapSmall)));
    // One tone serves both the percentage and the bar. On the student's own line it follows the
    // score, so the colour argument is ignored there and the caller passes an empty QColor.
    const QColor tone = isMe ? stats::accuracyColor(double(score)) : color;
    row->addWidget(rvText(name, rs.text(13), isMe ? ui::FontWeight::Bold : ui::FontWeight::Medium,
                          isMe ? ui::color::TextPrimary.color() : stats::TextTertiary.color()),
                   1);
    // fmtMinutes() gives an empty string when there is no time, so the label stays in the row but
    // shows nothing.
    row->addWidget(rvText(dash::fmtMinutes(seconds), rs.text(11.5), ui::FontWeight::Regular, stats::Grey.color()));
    row->addWidget(rvText(QStringLiteral("%1%").arg(score), rs.text(14), ui::FontWeight::ExtraBold, tone));
    col->addLayout(row);
    // Scores are percentages from 0 to 100 and the bar takes a fraction: a score of 73 becomes
    // 0.73. The student's bar is also the thicker one, 9 against 7 before scaling.
    col->addWidget(new SimStatBar(double(score) / 100.0, tone, int(rs.space(isMe ? kRvMyBar : kRvTheirBar))));
    return w;
}

} // namespace

namespace dash {

QColor rivalColor(const SimRival &r)
{
    // Tied meetings play no part: 3 wins and 2 losses is green even with ten ties.
    if (r.wins == r.losses)
        return stats::Gold.color();
    return r.wins > r.losses ? stats::Good.color() : stats::Bad.color();
}

// Sums over all rivals before dividing, so a rival met often weighs more than one met once. Ties
// count in the denominator, which makes a tie lower the rate as much as a loss: 2 wins, 1 loss and
// 1 tie give 50.
qint64 rivalsSuccessRate(const QList<SimRival> &rivals)
{
    qint64 w = 0, n = 0;
    for (const SimRival &r : rivals) {
        w += r.wins;
        n += r.wins + r.losses + r.ties;
    }
    // The zero check must come first, since 0.0 / 0.0 is NaN and has no valid integer conversion.
    // Multiplying as a double keeps the fraction for rounding: 2 wins in 3 meetings is 66.67 and
    // becomes 67.
    return n == 0 ? 0 : qint64(stats::roundHalfAway(double(w) * 100.0 / double(n)));
}

QString rivalsLossCaption(qint64 ties)
{
    if (ties == 0)
        return QStringLiteral("diretas");
    // The second argument is only the plural ending: 1 gives "1 empate", 3 gives "3 empates".
    return QStringLiteral("%1 empate%2").arg(ties).arg(ties == 1 ? QString() : QStringLiteral("s"));
}

QString recordCaption(qint64 ties)
{
    return ties < 1 ? QStringLiteral("V × D") : QStringLiteral("%1 empate").arg(ties);
}

QString fmtMinutes(qint64 s)
{
    if (s < 1)
        return {};
    // Whole minutes, cut down and not rounded: 119 seconds reads "1min". Seconds are shown just
    // for 1 to 59, and zero or a negative time gives an empty string.
    if (s >= 60)
        return QStringLiteral("%1min").arg(s / 60);
    return QStringLiteral("%1s").arg(s);
}

// Returns a sentence only when both averages are known and differ enough to matter. verdict()
// appends it to its detail or uses it alone.
std::optional<QString> paceNote(const SimRival &r)
{
    const qint64 m = r.myAvgSeconds;
    const qint64 t = r.theirAvgSeconds;
    // An average of zero or less counts as no data; comparing it would make that side look like
    // the faster one.
    if (m <= 0 || t <= 0)
        return std::nullopt;
    const qint64 g = std::llabs(m - t);
    // Below two minutes there is no note: a gap of 119 seconds gives none and 120 gives "2min".
    // The gap is then rounded, not cut, so 160 seconds reads "3min".
    if (g < 120)
        return std::nullopt;
    const long long x = stats::roundHalfAway(double(g) / 60.0);
    if (m < t)
        return QStringLiteral("Você termina %1min mais rápido.").arg(x);
    return QStringLiteral("%1 termina %2min mais rápido.").arg(r.name).arg(x);
}

// Wins against losses alone decide the kind and the headline. The average difference d only adds a
// detail when it favours the same side as the record: leading 3 to 1 with a lower average leaves
// just the pace note, or no detail at all.
Takeaway verdict(const SimRival &r)
{
    const qint64 d = r.myAvgScore - r.theirAvgScore;
    const std::optional<QString> pace = paceNote(r);
    const qint64 w = r.wins;
    const qint64 l = r.losses;
    if (w == l)
        return {Takeaway::Kind::neutral, QStringLiteral("Confronto empatado: %1 a %2.").arg(w).arg(l), pace};
    if (w > l) {
        std::optional<QString> detail = pace;
        // The sentence ends in a space so that the pace note can follow it; trimmed() removes that
        // space when there is no note. Averages of 80 and 72 give "Sua média é 8 pontos maior."
        if (d > 0)
            detail = QString(QStringLiteral("Sua média é %1 pontos maior. ").arg(d) + pace.value_or(QString())).trimmed();
        return {Takeaway::Kind::good, QStringLiteral("Você está na frente de %1 por %2 a %3.").arg(r.name).arg(w).arg(l), detail};
    }
    std::optional<QString> detail = pace;
    // Here d is negative, so it is negated to print a positive gap.
    if (d < 0)
        detail = QString(QStringLiteral("A média de %1 é %2 pontos maior que a sua. ").arg(r.name).arg(-d) + pace.value_or(QString())).trimmed();
    // Losses are printed before wins so that the leader's number comes first: 1 win and 3 losses
    // reads "por 3 a 1".
    return {Takeaway::Kind::attention, QStringLiteral("%1 está na frente por %2 a %3.").arg(r.name).arg(l).arg(w), detail};
}

QString duelLocation(const SimRival &r)
{
    // Encoding keeps a name from breaking the query: "Ana & Bia" becomes "Ana%20%26%20Bia", so its
    // ampersand does not start a new parameter.
    auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // All five values must go through a single arg() call, which replaces the markers in one pass.
    // Chained calls would read a "%20" inside an already inserted value as another marker.
    return QStringLiteral("/simulations/config?solo=%1&type=%2&mode=%3&rival=%4&rival_name=%5")
        .arg(enc(QStringLiteral("false")), enc(QStringLiteral("olympiad")), enc(QStringLiteral("duel")), enc(r.userId), enc(r.name));
}

// A username that is absent or only blanks gives no route, and RivalCard then hands its tap target
// an empty callback.
std::optional<QString> faceLocation(const SimRival &r)
{
    const QString name = r.username.value_or(QString()).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return QStringLiteral("/profile/") + simRouteSegment(name);
}

std::optional<QString> matchLocation(const HeadToHeadMatch &m)
{
    // Without a room id there is nothing to open, and the chip's release handler does nothing.
    if (m.roomId.isEmpty())
        return std::nullopt;
    return QStringLiteral("/simulations/history/") + simRouteSegment(m.roomId);
}

// Two lines, the title and both scores, plus a third with day and month when the meeting has a
// completion time.
QString matchTooltip(const HeadToHeadMatch &m)
{
    QString out = m.title + QLatin1Char('\n') + QStringLiteral("você %1% · rival %2%").arg(m.myScore).arg(m.theirScore);
    if (m.completedAt)
        out += QLatin1Char('\n') + StudyDay::format(*m.completedAt, QStringLiteral("dd/MM"));
    return out;
}

// Used by both RivalGrid::columns() and place(), so the reported count matches the layout. A width
// of 899 gives one column, 900 gives two.
int rivalColumnsFor(int width)
{
    return width >= kRivalGridTwoFrom ? 2 : 1;
}

RecordBox::RecordBox(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color)) {}

void RecordBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal rad = stats::rs(this).space(12);
    // The pen is centred on the path, so without the half-pixel inset the outer half of the thin
    // border would be clipped at the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rad, rad);
    p.fillPath(path, stats::statsTint(m_color, 0.14));
    p.setPen(QPen(ui::withAlpha(m_color, 0.5), ui::space::Hairline));
    p.drawPath(path);
}

MatchChip::MatchChip(const HeadToHeadMatch &m, QWidget *parent)
    : QWidget(parent), m_location(matchLocation(m)), m_score(QStringLiteral("%1 × %2").arg(m.myScore).arg(m.theirScore))
{
    if (m.isWin()) {
        m_letter = QStringLiteral("V");
        m_color = stats::Good.color();
    } else if (m.isLoss()) {
        m_letter = QStringLiteral("D");
        m_color = stats::Bad.color();
    } else {
        m_letter = QStringLiteral("E");
        m_color = stats::Gold.color();
    }
    setToolTip(matchTooltip(m));
    setCursor(Qt::PointingHandCursor);
    // A fixed policy holds the chip to sizeHint(), whose width is measured for this very score
    // text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_letter + QLatin1Char(' ') + m_score);
}

// Must mirror paintEvent(): pad, letter square and pad put the score at x = 28, then come the text
// and two more pads. A score 40.3 wide needs 78.3, and rounding up to 79 keeps its last character
// from being cut. The height is 18 + 2 × 5 = 28.
QSize MatchChip::sizeHint() const
{
    const qreal w = kRvChipPad + kRvChipSquare + kRvChipPad +
                    QFontMetricsF(ui::font(ui::TextStyle{kRvChipText, ui::FontWeight::SemiBold})).horizontalAdvance(m_score) + 2 * kRvChipPad;
    return {int(std::ceil(w)), int(kRvChipSquare + 2 * kRvChipPad)};
}

bool MatchChip::event(QEvent *e)
{
    // A tap dismisses the tooltip.
    if (e->type() == QEvent::MouseButtonPress)
        QToolTip::hideText();
    // The press is still passed on, so hiding the tooltip does not replace the normal event
    // handling.
    return QWidget::event(e);
}

void MatchChip::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt delivers the release to the widget that took the press, even when the pointer has left
    // it. The rectangle check lets the user cancel by dragging off the chip.
    if (m_location && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        pushFrom(this, *m_location);
}

void MatchChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, stats::statsTint(m_color, 0.16));
    const QRectF sq(kRvChipPad, kRvChipPad, kRvChipSquare, kRvChipSquare);
    QPainterPath sqp;
    sqp.addRoundedRect(sq, 4, 4);
    p.fillPath(sqp, m_color);
    p.setFont(ui::font(ui::TextStyle{kRvChipText, ui::FontWeight::ExtraBold}));
    p.setPen(stats::Surface.color());
    p.drawText(sq, Qt::AlignCenter, m_letter);
    p.setFont(ui::font(ui::TextStyle{kRvChipText, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextPrimary.color());
    // The text starts one pad after the square, at the offset sizeHint() counts on, and has to use
    // the same semi-bold font that was measured there.
    p.drawText(QRectF(sq.right() + kRvChipPad, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_score);
}

RivalCard::RivalCard(const SimRival &r, QWidget *parent) : QWidget(parent)
{
    // All scaled sizes of the card come from this one reading, taken at construction; the class
    // has no code that applies a later scale.
    const Responsive rs = stats::rs(this);
    const QColor k = rivalColor(r);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(kRvAfter)));

    // Face: avatar and names as one tap target, the record at the far end.
    auto *faceRow = new QHBoxLayout;
    faceRow->setSpacing(int(rs.space(ui::space::Gap)));
    auto *who = new QWidget;
    auto *whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(int(rs.space(ui::space::Gap)));
    UserAvatarParams avatar;
    avatar.userId = r.userId;
    avatar.name = r.name;
    avatar.size = int(rs.space(kRvAvatar));
    // Only a non-empty JSON object is passed on. For null, another JSON type or {} the avatar
    // parameters keep their default configuration.
    if (r.avatarConfig.is_object() && !r.avatarConfig.empty())
        avatar.avatarConfig = r.avatarConfig;
    avatar.showRing = true;
    avatar.ringColor = k;
    auto *face = new UserAvatarWidget(std::move(avatar));
    // The avatar lets mouse events through, so a click on it reaches the tappable area that wraps
    // both avatar and names.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    whoRow->addWidget(face, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(rvText(r.name, rs.text(15), ui::FontWeight::ExtraBold, ui::color::TextPrimary.color()));
    names->addWidget(rvText(r.roomsTogether == 1 ? QStringLiteral("1 simulado juntos") : QStringLiteral("%1 simulados juntos").arg(r.roomsTogether),
                            rs.text(11.5), ui::FontWeight::Regular, stats::Grey.color()));
    whoRow->addLayout(names, 1);
    const std::optional<QString> profile = faceLocation(r);
    // The route is copied into the callback and the widget is held weakly, because the callback
    // needs a living widget to navigate from. Without a profile route the callback is empty.
    auto *tap = new SimTappable(who, profile ? std::function<void()>([tapTarget = QPointer<QWidget>(who), loc = *profile] {
        if (tapTarget)
            pushFrom(tapTarget, loc);
    })
                                             : std::function<void()>());
    // face() therefore returns the whole tap target, not just the avatar.
    m_face = tap;
    faceRow->addWidget(tap, 1);
    faceRow->addWidget(rvRecord(r, k, rs), 0, Qt::AlignVCenter);
    col->addLayout(faceRow);

    auto *compare = new QWidget;
    auto *cc = new QVBoxLayout(compare);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(int(rs.space(kRvLineGap)));
    cc->addWidget(rvLine(QStringLiteral("Você"), r.myAvgScore, r.myAvgSeconds, true, QColor(), rs));
    cc->addWidget(rvLine(r.name, r.theirAvgScore, r.theirAvgSeconds, false, stats::Grey.color(), rs));
    col->addWidget(compare);

    col->addWidget(takeawayView(verdict(r)));

    // With no meetings the heading is left out as well, and timeline() stays null, so callers have
    // to check it.
    if (!r.headToHead.isEmpty()) {
        auto *tl = new QWidget;
        auto *tc = new QVBoxLayout(tl);
        tc->setContentsMargins(0, 0, 0, 0);
        tc->setSpacing(int(rs.space(ui::space::GapSmall)));
        tc->addWidget(new ui::TextBlockView(QStringLiteral("CONFRONTOS"), ui::TextStyle{rs.text(11), ui::FontWeight::Bold, 0.8},
                                            stats::Grey.color(), 1));
        auto *chips = new QWidget;
        auto *flow = new ui::FlowLayout(int(rs.space(kRvChipGap)), chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const HeadToHeadMatch &m : r.headToHead)
            flow->addWidget(new MatchChip(m));
        tc->addWidget(chips);
        col->addWidget(tl);
        m_timeline = tl;
    }

    auto *duel = new OutlineButton(QStringLiteral("Desafiar para um duelo"), kRvSwords, k);
    const QString location = duelLocation(r);
    // The route is captured by value because r belongs to the caller and may be gone when the
    // button is clicked. Using the button as context ends the connection together with it.
    connect(duel, &QAbstractButton::clicked, duel, [duel, location] { pushFrom(duel, location); });
    m_duel = duel;
    col->addWidget(duel);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    const int pad = int(rs.space(ui::space::GapLarge));
    // In Qt, darker(260) divides the colour's HSV value by 2.6, so a value of 208 becomes 80.
    box->addWidget(new StatsLipCard(body, StatsLipCard::Look{stats::Surface.color(), k.darker(260), k, QMargins(pad, pad, pad, pad)}));
    setAccessibleName(r.name);
}

// The grid has no layout object. The cards become its children, so they are destroyed with it, and
// place() sets their geometry by hand.
RivalGrid::RivalGrid(QList<QWidget *> cards, QWidget *parent) : QWidget(parent), m_cards(std::move(cards))
{
    for (QWidget *c : m_cards)
        c->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Shared pass for measuring and placing: the size queries call it with apply false, resizeEvent()
// with true. Keeping both in one loop makes the height promised to the parent layout match the
// space the cards take at that width.
int RivalGrid::place(int width, bool apply) const
{
    const int cols = rivalColumnsFor(width);
    const int gap = int(stats::rs(this).space(kRivalGridGap));
    // With two columns, a width of 1000 and a gap of 16, each card gets (1000 - 16) / 2 = 492 and
    // the second starts at x = 508. Integer division may leave one spare pixel at the right.
    const int cardW = (width - (cols - 1) * gap) / cols;
    int y = 0;
    for (int i = 0; i < m_cards.size(); i += cols) {
        int rowH = 0;
        for (int j = i; j < i + cols && j < m_cards.size(); ++j) {
            const QWidget *card = m_cards.at(j);
            const int h = card->hasHeightForWidth() ? card->heightForWidth(cardW) : card->sizeHint().height();
            // The tallest card sets the row, and its minimum sizes count too, so no card is
            // squeezed below them. Heights of 300 and 340 make both cards 340 high, and the next
            // row starts 356 lower with a gap of 16.
            rowH = std::max({rowH, h, card->minimumHeight(), card->minimumSizeHint().height()});
        }
        // The method can be const and still move cards, since the list holds pointers and
        // constness does not extend to the widgets.
        if (apply)
            for (int j = i; j < i + cols && j < m_cards.size(); ++j)
                m_cards.at(j)->setGeometry((j - i) * (cardW + gap), y, cardW, rowH);
        y += rowH + gap;
    }
    // Each row adds a gap after itself, so the last one is taken off again. An empty grid must
    // return 0 here, or the result would be a negative height.
    return m_cards.isEmpty() ? 0 : y - gap;
}

int RivalGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize RivalGrid::sizeHint() const
{
    // Without a width yet, 600 stands in; it lies below the two-column limit, so the hint is
    // measured as a single column.
    const int w = width() > 0 ? width() : 600;
    return {w, place(w, false)};
}

void RivalGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The one call that moves the cards; heightForWidth() and sizeHint() merely measure.
    place(width(), true);
}

} // namespace dash

DashRivalsTab::DashRivalsTab(SimulationAnalyticsController *controller, QWidget *parent) : DashTab(parent), m_ctrl(controller)
{
    if (m_ctrl)
        connect(m_ctrl, &SimulationAnalyticsController::changed, this, &DashRivalsTab::onChanged);
    setAccessibleName(QStringLiteral("Rivais"));
    // Run once by hand, because the controller may already hold data and emit no further signal.
    // It has to happen in this constructor: while the base class is being built, virtual calls do
    // not reach the overrides below.
    onChanged();
}

// A missing controller and the idle state both count as loading, so the tab shows no error or
// empty page before a request has been made.
DashTab::Shows DashRivalsTab::wanted() const
{
    if (!m_ctrl)
        return Shows::loading;
    switch (m_ctrl->rivalsState()) {
    case AnalyticsLoadState::idle:
    case AnalyticsLoadState::loading: return Shows::loading;
    case AnalyticsLoadState::error: return Shows::error;
    case AnalyticsLoadState::loaded: break;
    }
    // An empty list after a successful load is not an error; formFor() is told whether there is
    // content to show.
    return formFor(!m_ctrl->rivals().isEmpty());
}

QWidget *DashRivalsTab::buildError()
{
    // The retry callback holds the controller weakly and does not capture the tab, so it does
    // nothing if the controller has been destroyed.
    const QPointer<SimulationAnalyticsController> ctrl = m_ctrl;
    return new HistoryErrorView(m_ctrl ? m_ctrl->rivalsError().value_or(kUnknownError) : kUnknownError, [ctrl] {
        if (ctrl)
            fireAndForget(ctrl->loadRivals(true), "rivals retry");
    });
}

QWidget *DashRivalsTab::buildEmpty()
{
    return new HistoryEmptyView(kEmptyTitle, kEmptyText);
}

void DashRivalsTab::firstLoad()
{
    // Uses the default argument of loadRivals(), whereas the retry button and forcedLoad() pass
    // true. The coroutine is detached because this method returns void and cannot await it.
    if (m_ctrl)
        fireAndForget(m_ctrl->loadRivals(), "rivals tab");
}

QCoro::Task<> DashRivalsTab::forcedLoad()
{
    // The local copy lives in the coroutine frame, and nothing after the await touches the tab.
    const QPointer<SimulationAnalyticsController> ctrl = m_ctrl;
    if (ctrl)
        co_await ctrl->loadRivals(true);
}

// Requires a controller: m_ctrl is used unchecked below, which holds because wanted() reports
// loading when it is null.
QWidget *DashRivalsTab::buildLoaded(bool desktop)
{
    // Both members describe the previous layout and must be reset first; otherwise cards() would
    // mix old entries with new ones, and grid() could still point to a grid on the narrow layout.
    m_cards.clear();
    m_grid = nullptr;
    const QList<SimRival> &rivals = m_ctrl->rivals();
    const Responsive rs = stats::rs(this);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new SimEntrance(rvSummary(rivals), 0, dash::kSlide));
    if (desktop) {
        col->addWidget(new StatsGap);
        QList<QWidget *> cells;
        for (int i = 0; i < rivals.size(); ++i) {
            auto *card = new dash::RivalCard(rivals.at(i));
            m_cards << card;
            // The grid receives the entrance wrappers while m_cards keeps the cards inside them,
            // so place() measures and moves the wrappers. The index starts at 1 because the
            // summary strip has 0.
            cells << new SimEntrance(card, i + 1, dash::kSlide);
        }
        m_grid = new dash::RivalGrid(cells);
        col->addWidget(m_grid);
    } else {
        // The narrow layout stacks the cards directly in the column and leaves grid() null.
        for (int i = 0; i < rivals.size(); ++i) {
            col->addWidget(new StatsGap);
            auto *card = new dash::RivalCard(rivals.at(i));
            m_cards << card;
            col->addWidget(new SimEntrance(card, i + 1, dash::kSlide));
        }
    }
    // The stretch takes up spare height, so a short list stays at the top instead of being spread
    // out.
    col->addStretch(1);
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    return scrolled(centred(inner, pad));
}

} // namespace kelvra

#include "moc_dash_rivals_tab.cpp"
