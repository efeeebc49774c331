/*
 * Lays out and paints the pieces of the olympics card: medal discs, section headings with an
 * action link, goal cards, the medal tally and the medal chips. Measuring and placing are separate
 * methods that repeat the same arithmetic, so a change to a gap or size has to reach both. Discs
 * and chip pills are rendered once into static image caches and then copied; the caches are filled
 * without a lock, so painting must stay on the GUI thread. Goal cards and chips react to the
 * pointer and take keyboard focus only when they are given a handler.
 */
#include "features/user/profile/widgets/boards/olympics_board_parts.h"

#include "core/widgets/app_progress_bar.h"
#include "features/user/profile/models/profile_number_format.h"
#include "features/user/profile/widgets/boards/board_box_painter.h"
#include "features/user/profile/widgets/boards/board_link_button.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_advance.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <array>
#include <cmath>

namespace kelvra {

namespace {
// Indexed by the numeric value of MedalResult, so the order must follow the enum and a new result
// needs an entry here.
constexpr std::array<QRgb, 6> kOlpMedalColours{0xFF808080, 0xFF8C9BB5, 0xFF7FB8A4, 0xFFCD7F32, 0xFFC0C0C0, 0xFFECC855};
// Compared with medalResultRank(), not with the enum value used as index above.
constexpr int kOlpGlowFromRank = 4;
constexpr double kOlpDiscLight = 0.45;
constexpr double kOlpDiscDark = 0.35;
constexpr double kOlpDiscGlowAlpha = 0.35;
constexpr qreal kOlpDiscGlowBlur = 8;
constexpr double kOlpDiscGlyphAlpha = 0.75;
constexpr qreal kOlpDiscGlyphShare = 0.5;

constexpr char32_t kOlpAddGlyph = 0xE13D;
constexpr qreal kOlpAddGlyphSize = 14;
constexpr qreal kOlpHintSize = 13.5;

constexpr char32_t kOlpReachedGlyph = 0xE241;
constexpr char32_t kOlpGoalGlyph = 0xE180;
constexpr int kOlpGoalPad = ui::space::Px14;
constexpr int kOlpGoalTile = 42;
constexpr qreal kOlpGoalTileRadius = 13;
constexpr qreal kOlpGoalIcon = 20;
constexpr int kOlpGoalTileGap = ui::space::Gap;
constexpr qreal kOlpGoalHeadline = 15;
constexpr int kOlpGoalLineGap = ui::space::GapText;
constexpr int kOlpGoalBarGap = ui::space::GapSmall;
constexpr qreal kOlpGoalBarHeight = 6;
constexpr int kOlpGoalCountdownGap = ui::space::Px10;
constexpr double kOlpGoalFillAlpha = 0.5;
constexpr double kOlpGoalBorderReached = 0.45;
constexpr double kOlpGoalBorder = 0.25;
constexpr double kOlpGoalTileAlpha = 0.14;
constexpr qreal kOlpGoalRadius = ui::radius::Px16;

constexpr qreal kOlpCountdownNumber = 24;
constexpr qreal kOlpCountdownToday = 16;

constexpr qreal kOlpSummaryDisc = 20;
constexpr int kOlpSummaryDiscGap = ui::space::Px6;
constexpr int kOlpSummarySpacing = ui::space::Px14;
constexpr int kOlpSummaryRunSpacing = ui::space::Px6;

constexpr qreal kOlpChipDisc = 34;
constexpr int kOlpChipPadLeft = ui::space::Px6;
constexpr int kOlpChipPadRight = ui::space::Px14;
constexpr int kOlpChipPadY = ui::space::Px6;
constexpr int kOlpChipDiscGap = ui::space::Px10;
constexpr qreal kOlpChipTitle = 13.5;
constexpr double kOlpChipBorderAlpha = 0.35;
constexpr double kOlpChipFillAlpha = 0.5;

ProfileTextStyle olpSummaryStyle()
{
    ProfileTextStyle s;
    s.size = 12;
    s.weight = 500;
    s.color = ui::color::TextPrimary;
    s.lineHeight = 1.3;
    return s;
}

// Results outside the tally give an empty string. The switch names each of them and has no
// default, which lets a compiler warn when an enumerator is added.
QString olpSummaryWord(MedalResult result, int count)
{
    const bool one = count == 1;
    switch (result) {
    case MedalResult::ouro:
        return one ? QStringLiteral("ouro") : QStringLiteral("ouros");
    case MedalResult::prata:
        return one ? QStringLiteral("prata") : QStringLiteral("pratas");
    case MedalResult::bronze:
        return one ? QStringLiteral("bronze") : QStringLiteral("bronzes");
    case MedalResult::mencao:
        return one ? QStringLiteral("menção") : QStringLiteral("menções");
    case MedalResult::classificado:
    case MedalResult::participacao:
        break;
    }
    return {};
}

// Used both to paint the glow and to measure how far it reaches, so the cached disc image has room
// for exactly this shadow.
ui::ShadowSpec olpDiscGlow(const QColor &colour)
{
    return ui::ShadowSpec{ui::Rgba{ui::withAlpha(colour, kOlpDiscGlowAlpha).rgba()}, 0, 0, kOlpDiscGlowBlur};
}

// The chip's pill (fill and hairline border) at its height, kept per colour, height and
// pixel ratio and stretched across the chip's width by its middle column.
const QImage &olpChipPill(const QColor &border, int height, qreal dpr)
{
    static QHash<QString, QImage> pills;
    // The colour goes in with its alpha, so a hovered chip, whose border is stronger, gets its own
    // entry.
    const QString key = QStringLiteral("%1/%2/%3").arg(border.rgba(), 0, 16).arg(height).arg(dpr);
    auto it = pills.find(key);
    if (it == pills.end()) {
        // Two round caps of half the height plus a straight column 2 px wide between them: a pill
        // 46 px high is 48 px wide with caps of 23.
        const int width = height + 2;
        QImage pill(QSize(int(std::ceil(width * dpr)), int(std::ceil(height * dpr))), QImage::Format_ARGB32_Premultiplied);
        pill.setDevicePixelRatio(dpr);
        pill.fill(Qt::transparent);
        QPainter p(&pill);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so the half-pixel inset keeps the hairline inside the
        // image.
        const QRectF box = QRectF(0, 0, width, height).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(ui::color::PageBackground.withAlpha(kOlpChipFillAlpha).color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        // The painter must be finished before the image is stored, since copying a QImage that is
        // still being painted on forces a deep copy.
        p.end();
        it = pills.insert(key, pill);
    }
    // The reference points into the hash and can be invalidated by the next insertion. Use it
    // before asking for another pill.
    return *it;
}

// Draws text in style with the top of its line box at (x, top).
void olpDrawLine(QPainter &p, const ProfileTextStyle &style, const QRectF &box, const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    p.setFont(style.font());
    p.setPen(style.color);
    const QString shown = ui::elidedRight(style.font(), text, box.width());
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}
} // namespace

QColor medalColor(MedalResult result)
{
    return QColor::fromRgba(kOlpMedalColours[std::size_t(result)]);
}

bool medalGlows(MedalResult result)
{
    return medalResultRank(result) >= kOlpGlowFromRank;
}

// Draws the disc from scratch at any size or transform. paintMedalDisc uses it to fill its cache
// and falls back to it where a cached copy does not fit.
void drawMedalDisc(QPainter &painter, const QRectF &box, MedalResult result)
{
    const QColor colour = medalColor(result);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow goes first so that the disc covers its middle and only the halo around the edge
    // remains.
    if (medalGlows(result))
        ui::paintShadow(painter, box, box.width() / 2, olpDiscGlow(colour));
    // Centre (−0.35, −0.4) in the box's −1..1 coordinates, radius half the box's side.
    const QPointF centre(box.center().x() - 0.35 * box.width() / 2, box.center().y() - 0.4 * box.height() / 2);
    // A 34 px disc at the origin has its light spot at (11.05, 10.2) and a radius of 17. Points
    // beyond the radius keep the dark end colour, which shades the lower right rim.
    QRadialGradient gradient(centre, 0.5 * box.width());
    gradient.setColorAt(0, ui::blend(colour, Qt::white, kOlpDiscLight));
    gradient.setColorAt(0.55, colour);
    gradient.setColorAt(1, ui::blend(colour, Qt::black, kOlpDiscDark));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(box);
    const qreal glyph = kOlpDiscGlyphShare * box.width();
    ui::IconGlyph::of(medalResultIcon(result), glyph, ui::color::PageBackground.withAlpha(kOlpDiscGlyphAlpha))
        .paint(painter, QRectF(box.center().x() - glyph / 2, box.center().y() - glyph / 2, glyph, glyph));
    painter.restore();
}

void paintMedalDisc(QPainter &painter, const QRectF &box, MedalResult result)
{
    // Drawn once per result, side and pixel ratio, then copied: a board holds up to 40 of
    // them and each fresh antialiased fill costs far more than a copy.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A cached image fits only a square box that is merely moved. Under scaling or rotation it
    // would be resampled and blur, and the key holds a single side.
    if (painter.transform().type() > QTransform::TxTranslate || box.width() != box.height()) {
        drawMedalDisc(painter, box, result);
        return;
    }
    const QMarginsF reach = medalGlows(result) ? ui::shadowMargins(olpDiscGlow(medalColor(result))) : QMarginsF();
    // The largest reach, rounded up, is used on all four sides, which keeps the image square and
    // the disc in its centre. Discs without a glow get no padding.
    const int pad = int(std::ceil(std::max({reach.left(), reach.top(), reach.right(), reach.bottom()})));
    static QHash<quint64, QImage> discs;
    // Result from bit 48, side in 64ths of a pixel from bit 16, pixel ratio in 64ths below that. A
    // side of 34 at ratio 1.5 stores 2176 and 96. The fields stay apart as long as the ratio is
    // under 1024.
    const quint64 key = (quint64(result) << 48) | (quint64(qRound(box.width() * 64)) << 16) | quint64(qRound(dpr * 64));
    auto it = discs.find(key);
    if (it == discs.end()) {
        // With a pad of 8, a 34 px disc needs a side of 50, which at ratio 1.5 is an image of 75
        // by 75 pixels.
        const qreal side = box.width() + 2 * pad;
        QImage picture(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter draw(&picture);
        drawMedalDisc(draw, QRectF(pad, pad, box.width(), box.height()), result);
        draw.end();
        it = discs.insert(key, picture);
    }
    // Moved back by the padding so that the disc itself, not the edge of its glow, lands on the
    // box.
    painter.drawImage(QPointF(box.x() - pad, box.y() - pad), *it);
}

OlympicsSubHeader::OlympicsSubHeader(const QString &label, bool onlyYou, const QString &actionLabel, std::function<void()> action,
                                     const QColor &accent, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OlympicsSubHeader"));
    setAccessibleName(label);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(new BoardText(label, ProfileType::eyebrow(ui::color::TextBody)));
    if (onlyYou)
        row->addWidget(new OnlyYouBadge, 0, Qt::AlignVCenter);
    // The stretch pushes the action link to the right edge and stays in place when there is no
    // link.
    row->addStretch(1);
    if (!actionLabel.isEmpty()) {
        ProfileTextStyle style = ProfileType::caption(accent);
        style.weight = 600;
        row->addWidget(new BoardLinkButton(actionLabel, style, kOlpAddGlyph, kOlpAddGlyphSize, std::move(action)));
    }
}

// The hint comes back without a parent; the layout it is added to gives it one.
BoardText *boardHint(const QString &text)
{
    auto *hint = new BoardText(text, ProfileType::body(kOlpHintSize), 0);
    hint->setObjectName(QStringLiteral("BoardHint"));
    return hint;
}

// Zero and negative day counts are treated alike: the widget reads "HOJE" and has no caption. One
// day reads "1 dia", twelve read "12 dias".
GoalCountdown::GoalCountdown(qint64 daysLeft, QColor colour, QWidget *parent)
    : QWidget(parent), m_days(daysLeft), m_colour(std::move(colour))
{
    setObjectName(QStringLiteral("GoalCountdown"));
    setAccessibleName(m_days > 0 ? number() + QLatin1Char(' ') + caption() : number());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString GoalCountdown::number() const
{
    return m_days > 0 ? QString::number(m_days) : QStringLiteral("HOJE");
}

QString GoalCountdown::caption() const
{
    if (m_days <= 0)
        return {};
    return m_days == 1 ? QStringLiteral("dia") : QStringLiteral("dias");
}

// "HOJE" has a smaller type size than a number and no caption line, so both the width and the
// height depend on which case applies. paintEvent must pick the same sizes.
QSize GoalCountdown::sizeHint() const
{
    const ProfileTextStyle big = ProfileType::display(m_days > 0 ? kOlpCountdownNumber : kOlpCountdownToday, m_colour);
    const ProfileTextStyle small = ProfileType::caption();
    const qreal w = std::max(big.advance(number()), small.advance(caption()));
    const qreal h = big.lineHeightPixels() + (m_days > 0 ? small.lineHeightPixels() : 0);
    return {int(std::ceil(w)) + 2, int(std::ceil(h))};
}

void GoalCountdown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ProfileTextStyle big = ProfileType::display(m_days > 0 ? kOlpCountdownNumber : kOlpCountdownToday, m_colour);
    const ProfileTextStyle small = ProfileType::caption();
    const qreal total = big.lineHeightPixels() + (m_days > 0 ? small.lineHeightPixels() : 0);
    const qreal top = (height() - total) / 2;
    const QString n = number();
    // draw() takes a baseline, so the top of the block is moved down by most of the font's ascent.
    big.draw(p, QPointF((width() - big.advance(n)) / 2, top + QFontMetricsF(big.font()).ascent() * 0.92), n);
    if (m_days > 0)
        olpDrawLine(p, small, QRectF(0, top + big.lineHeightPixels(), width(), small.lineHeightPixels()), caption(), Qt::AlignHCenter);
}

// m_colour is computed from m_reached, and members are initialised in declaration order, so
// m_reached has to stay declared before m_colour.
GoalCard::GoalCard(const ProfileGoal &goal, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_reached(goal.reached()), m_colour(m_reached ? QColor(ui::color::Success) : goal.color())
{
    setObjectName(QStringLiteral("GoalCard"));
    onPressed = std::move(onTap);
    // Without a handler the card keeps the normal cursor and is not given a tab stop.
    if (onPressed) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    // Being reached outweighs the kind: a finished goal shows the same icon whether it was an
    // olympiad or a metric.
    if (m_reached)
        m_icon = {kOlpReachedGlyph};
    else if (goal.kind == ProfileGoal::Kind::olympiad)
        m_icon = {kOlpGoalGlyph};
    else
        m_icon = goalMetricIcon(goal.metric);
    // The headline must be created before the progress line. heightForWidth and resizeEvent find
    // both with findChildren, which follows child order, and resizeEvent puts the line gap after
    // the first. Raising or lowering one of them would swap that order.
    auto *headline = new BoardText(goal.headline(), ProfileType::title(kOlpGoalHeadline), 2, Qt::AlignLeft, this);
    headline->setObjectName(QStringLiteral("GoalHeadline"));
    if (goal.expired())
        headline->setColor(ui::color::TextMuted);
    auto *line = new BoardText(goal.progressLine(), ProfileType::caption(m_reached ? QColor(ui::color::Success) : QColor(ui::color::TextBody)),
                               2, Qt::AlignLeft, this);
    line->setObjectName(QStringLiteral("GoalProgressLine"));
    // The bar belongs to unreached metric goals and the countdown to unreached olympiad goals with
    // a next exam, so a card has at most one of them. The other pointer stays null and is tested
    // wherever it is used.
    if (goal.kind == ProfileGoal::Kind::metric && !m_reached)
        m_bar = new AppProgressBar(goal.fraction(), m_colour, kOlpGoalBarHeight, std::nullopt, this);
    if (goal.kind == ProfileGoal::Kind::olympiad && !m_reached && goal.nextExam)
        m_countdown = new GoalCountdown(goal.nextExam->daysLeft(), m_colour, this);
    // The texts are in child widgets, so the card gathers them into one name. The countdown's own
    // name is already set by its constructor.
    QString name = goal.headline() + QStringLiteral(". ") + goal.progressLine();
    if (m_countdown)
        name += QStringLiteral(". ") + m_countdown->accessibleName();
    setAccessibleName(name);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Must agree with resizeEvent on the text width and the column, otherwise the wrapped texts are
// given a height that does not hold them.
int GoalCard::heightForWidth(int width) const
{
    // The column: headline, 3, progress line, then 8 and the bar.
    const int countdown = m_countdown ? m_countdown->sizeHint().width() + kOlpGoalCountdownGap : 0;
    // Held at 1 or more, because a very narrow card would otherwise ask the texts for their height
    // at a negative width.
    const int textWidth = std::max(1, width - 2 * kOlpGoalPad - kOlpGoalTile - kOlpGoalTileGap - countdown);
    const auto texts = findChildren<BoardText *>(Qt::FindDirectChildrenOnly);
    int column = 0;
    for (const BoardText *t : texts)
        column += t->heightForWidth(textWidth);
    column += kOlpGoalLineGap;
    if (m_bar)
        column += kOlpGoalBarGap + int(kOlpGoalBarHeight);
    // The tallest of the text column, the icon tile and the countdown decides, so a short goal is
    // still as high as its tile.
    const int inner = std::max({column, kOlpGoalTile, m_countdown ? m_countdown->sizeHint().height() : 0});
    return inner + 2 * kOlpGoalPad;
}

QSize GoalCard::sizeHint() const
{
    return {320, heightForWidth(320)};
}

// Places the children by hand, as the card has no layout. The column is measured first, then
// centred in the height, then filled from the top.
void GoalCard::resizeEvent(QResizeEvent *)
{
    const auto texts = findChildren<BoardText *>(Qt::FindDirectChildrenOnly);
    const int countdown = m_countdown ? m_countdown->sizeHint().width() + kOlpGoalCountdownGap : 0;
    const int textLeft = kOlpGoalPad + kOlpGoalTile + kOlpGoalTileGap;
    const int textWidth = std::max(1, width() - textLeft - kOlpGoalPad - countdown);
    int column = kOlpGoalLineGap;
    for (const BoardText *t : texts)
        column += t->heightForWidth(textWidth);
    if (m_bar)
        column += kOlpGoalBarGap + int(kOlpGoalBarHeight);
    int y = (height() - column) / 2;
    // Only the headline is followed by the line gap. That gap is already in column, so the block
    // stays centred.
    for (int i = 0; i < int(texts.size()); ++i) {
        BoardText *t = texts[i];
        t->setGeometry(textLeft, y, textWidth, t->heightForWidth(textWidth));
        y += t->height() + (i == 0 ? kOlpGoalLineGap : 0);
    }
    if (m_bar)
        m_bar->setGeometry(textLeft, y + kOlpGoalBarGap, textWidth, int(kOlpGoalBarHeight));
    // The countdown keeps its natural size at the right edge and is centred on the whole card, not
    // on the text column.
    if (m_countdown) {
        const QSize s = m_countdown->sizeHint();
        m_countdown->setGeometry(width() - kOlpGoalPad - s.width(), (height() - s.height()) / 2, s.width(), s.height());
    }
}

// Paints only the background and the icon tile; texts, bar and countdown are child widgets drawn
// on top of it.
void GoalCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBoardBox(p, rect(), kOlpGoalRadius, ui::color::PageBackground.withAlpha(kOlpGoalFillAlpha).color(),
                  ui::withAlpha(m_colour, m_reached ? kOlpGoalBorderReached : kOlpGoalBorder));
    const QRectF tile(kOlpGoalPad, (height() - kOlpGoalTile) / 2.0, kOlpGoalTile, kOlpGoalTile);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_colour, kOlpGoalTileAlpha));
    p.drawRoundedRect(tile, kOlpGoalTileRadius, kOlpGoalTileRadius);
    ui::IconGlyph::of(m_icon, kOlpGoalIcon, m_colour)
        .paint(p, QRectF(tile.center().x() - kOlpGoalIcon / 2, tile.center().y() - kOlpGoalIcon / 2, kOlpGoalIcon, kOlpGoalIcon));
}

// The list fixes the display order whatever the map's order is. Results that are missing or at
// zero are skipped: 2 gold, 1 bronze and 3 participations give "2 ouros" and "1 bronze".
QList<MedalSummary::Entry> MedalSummary::entriesFor(const std::map<MedalResult, int> &counts)
{
    QList<Entry> out;
    for (const MedalResult r : {MedalResult::ouro, MedalResult::prata, MedalResult::bronze, MedalResult::mencao}) {
        const auto it = counts.find(r);
        if (it != counts.end() && it->second > 0)
            out.append({r, QString::number(it->second) + QLatin1Char(' ') + olpSummaryWord(r, it->second)});
    }
    return out;
}

MedalSummary::MedalSummary(const std::map<MedalResult, int> &counts, QWidget *parent)
    : QWidget(parent), m_entries(entriesFor(counts))
{
    setObjectName(QStringLiteral("MedalSummary"));
    QStringList texts;
    for (const Entry &e : m_entries)
        texts << e.text;
    setAccessibleName(texts.join(QStringLiteral(", ")));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Flows the entries into rows and returns the top left corner of each, in the order of m_entries.
// The height is written only when a pointer is passed, so measuring and painting share one
// calculation.
QList<QPointF> MedalSummary::positions(int width, int *height) const
{
    QList<QPointF> out;
    const qreal rowHeight = std::max(kOlpSummaryDisc, olpSummaryStyle().lineHeightPixels());
    qreal x = 0;
    qreal y = 0;
    for (const Entry &e : m_entries) {
        const qreal w = kOlpSummaryDisc + kOlpSummaryDiscGap + olpSummaryStyle().advance(e.text);
        // The test on x keeps an entry wider than the widget on its current row instead of leaving
        // an empty row above it. At width 320, entries of 120 with a spacing of 14 start at 0 and
        // 134; the third would end at 388 and wraps.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kOlpSummaryRunSpacing;
        }
        out << QPointF(x, y);
        x += w + kOlpSummarySpacing;
    }
    // No entries means zero height, not the height of one empty row.
    if (height)
        *height = m_entries.isEmpty() ? 0 : int(std::ceil(y + rowHeight));
    return out;
}

int MedalSummary::heightForWidth(int width) const
{
    int h = 0;
    (void)positions(width, &h);
    return h;
}

QSize MedalSummary::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void MedalSummary::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Worked out again for the real width, which can differ from the one last measured. The result
    // runs parallel to m_entries, so one index serves both.
    const QList<QPointF> at = positions(width(), nullptr);
    const qreal rowHeight = std::max(kOlpSummaryDisc, olpSummaryStyle().lineHeightPixels());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QPointF o = at[i];
        // The disc is centred in the row, which is higher than the disc when the text line is.
        paintMedalDisc(p, QRectF(o.x(), o.y() + (rowHeight - kOlpSummaryDisc) / 2, kOlpSummaryDisc, kOlpSummaryDisc), m_entries[i].result);
        olpDrawLine(p, olpSummaryStyle(), QRectF(o.x() + kOlpSummaryDisc + kOlpSummaryDiscGap, o.y(), width() - o.x(), rowHeight), m_entries[i].text);
    }
}

// The chip shows only the short name with the year; the full name of the olympiad is in the
// tooltip.
MedalChip::MedalChip(const OlympicMedal &medal, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_result(medal.result),
      m_title(medal.olympiad.shortName + QLatin1Char(' ') + QString::number(medal.year)), m_label(medalResultLabel(medal.result))
{
    setObjectName(QStringLiteral("MedalChip"));
    onPressed = std::move(onTap);
    if (onPressed) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    setAccessibleName(m_title + QStringLiteral(", ") + m_label);
    ui::Tooltip::attach(this, medal.olympiad.name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The width follows the longer of the two texts, rounded up so that neither is elided for a
// fraction of a pixel. The height does not depend on the texts.
QSize MedalChip::sizeHint() const
{
    const qreal text = std::max(ProfileType::title(kOlpChipTitle).advance(m_title), ProfileType::caption().advance(m_label));
    return {int(std::ceil(kOlpChipPadLeft + kOlpChipDisc + kOlpChipDiscGap + text + kOlpChipPadRight)), int(kOlpChipDisc) + 2 * kOlpChipPadY};
}

void MedalChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = medalColor(m_result);
    // The border grows stronger on hover only when a tap does something, so a visitor's chips do
    // not look clickable.
    const QColor border = ui::withAlpha(colour, isHovered() && onPressed ? 0.6 : kOlpChipBorderAlpha);
    const qreal dpr = devicePixelRatioF();
    const QImage &pill = olpChipPill(border, height(), dpr);
    // Left cap, the middle column stretched, right cap (source rectangles in the image's pixels).
    const qreal cap = height() / 2.0;
    // Source rectangles are in image pixels and targets in widget units. At height 46 and ratio 2
    // the image is 96 by 92: each cap takes 46 pixels, and the 4 left in the middle are stretched
    // across the rest of the chip.
    const qreal capPixels = cap * dpr;
    const qreal sourceHeight = pill.height();
    p.drawImage(QRectF(0, 0, cap, height()), pill, QRectF(0, 0, capPixels, sourceHeight));
    p.drawImage(QRectF(cap, 0, width() - 2 * cap, height()), pill, QRectF(capPixels, 0, pill.width() - 2 * capPixels, sourceHeight));
    p.drawImage(QRectF(width() - cap, 0, cap, height()), pill, QRectF(pill.width() - capPixels, 0, capPixels, sourceHeight));
    paintMedalDisc(p, QRectF(kOlpChipPadLeft, kOlpChipPadY, kOlpChipDisc, kOlpChipDisc), m_result);
    const qreal x = kOlpChipPadLeft + kOlpChipDisc + kOlpChipDiscGap;
    const ProfileTextStyle title = ProfileType::title(kOlpChipTitle);
    const ProfileTextStyle caption = ProfileType::caption(colour);
    // Title and result label are centred together as one block, and the label is drawn in the
    // medal's colour.
    const qreal top = (height() - title.lineHeightPixels() - caption.lineHeightPixels()) / 2;
    olpDrawLine(p, title, QRectF(x, top, width() - x - kOlpChipPadRight, title.lineHeightPixels()), m_title);
    olpDrawLine(p, caption, QRectF(x, top + title.lineHeightPixels(), width() - x - kOlpChipPadRight, caption.lineHeightPixels()), m_label);
}

} // namespace kelvra

#include "moc_olympics_board_parts.cpp"
