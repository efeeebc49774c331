/*
 * Draws three custom widgets, a tappable list card, a pulsing placeholder and a selectable chip,
 * and turns input on the card and chip into callbacks. State changes start or jump an animation
 * whose ticks only call update(), and the paint handlers read its current value to blend colours,
 * widths and offsets. Taps, and on the card also keys, end in click(), which passes the stored
 * value to the function given at construction. A card shows real content only after setOlympiad,
 * which may be called again to show another olympiad.
 */
#include "features/screens/olympiads/widgets/olympiad_list_card.h"

#include "core/models/olympiad_list_rules.h"
#include "core/motion/app_motion.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kOlympiadCardChevronGlyph = 0xE06F; // chevron-right
constexpr auto kCardHover = std::chrono::milliseconds(180);
constexpr auto kSkeletonPulse = std::chrono::milliseconds(1200);
constexpr qreal kOlympiadCardRadius = 14;
constexpr double kSkeletonLow = 0.35;
constexpr double kSkeletonHigh = 0.7;
constexpr qreal kCardName = 13;
constexpr qreal kCardNameWide = 13.5;
constexpr qreal kCardArea = 11;
constexpr qreal kOlympiadChipText = 13;
constexpr int kChipPadX = 16;
constexpr int kOlympiadChipHeight = 36;

// Linear blend of each channel, alpha included: t = 0 gives a, t = 1 gives b, and a channel going
// from 0.2 to 0.6 is 0.4 at t = 0.5. t is not clamped, so callers keep it within 0 to 1.
QColor cardMix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Replaces the alpha instead of multiplying it; c is a copy, so the caller's colour stays as it
// was.
QColor cardAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}
} // namespace

OlympiadListCard::OlympiadListCard(std::function<void(const Olympiad &)> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // Lets the card take focus by Tab as well as by click, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void OlympiadListCard::setOlympiad(const Olympiad &olympiad, double scale, bool wide)
{
    m_olympiad = olympiad;
    m_scale = scale;
    m_wide = wide;
    // The font size is fixed inside the text block, so a new scale or width class needs a new
    // block: wide at scale 1.2 gives 13.5 * 1.2 = 16.2.
    m_name = ui::TextBlock(olympiad.name, ui::TextStyle{(wide ? kCardNameWide : kCardName) * scale, ui::FontWeight::SemiBold});
    m_name.setMaxLines(2);
    setObjectName(QStringLiteral("olympiad-card-") + olympiad.slug);
    setAccessibleName(olympiad.name);
    // Jumps instead of animating, so a reused card does not fade out the hover of the olympiad it
    // showed before.
    m_hover.jumpTo(underMouse() ? 1 : 0);
    update();
}

void OlympiadListCard::click()
{
    // Calling an empty std::function would throw, so a card without a callback ignores taps.
    if (m_onTap)
        m_onTap(m_olympiad);
}

void OlympiadListCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = m_hover.value();
    const QColor area = olympiadListAreaColor(m_olympiad.area);
    // The inset is half the widest border, 1.5 at full hover, so the stroke is not cut off at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(box, kOlympiadCardRadius, kOlympiadCardRadius);
    p.fillPath(shape, cardMix(ui::color::Surface.color(), ui::color::Hairline.color(), h));
    // The clip rounds the bar's left corners to the card's shape. It is lifted before the border
    // is drawn, or the outer half of that stroke would be lost.
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, 4 + h, height()), area);
    p.restore();
    p.setPen(QPen(cardMix(ui::color::Hairline.color(), cardAlpha(area, 0.35), h), 1 + 0.5 * h));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const double s = m_scale;
    const qreal badge = kBadge * s;
    const qreal left = 18 * s;
    const QRectF badgeBox(left, (height() - badge) / 2, badge, badge);
    p.setPen(QPen(cardAlpha(area, 0.3), 1));
    p.setBrush(cardAlpha(area, 0.14));
    p.drawRoundedRect(badgeBox, 10 * s, 10 * s);
    // The whole short name, smaller where wide letters would pass the badge's edges.
    const QString badgeText = olympiadBadgeText(m_olympiad.shortName);
    qreal badgePx = olympiadBadgeSize(m_olympiad.shortName) * s;
    // Leaves 3 units free on each side: at scale 1 the room is 44 - 6 = 38, so a text 50 wide has
    // its size multiplied by 0.76.
    const qreal room = badge - 6 * s;
    if (const qreal wide = QFontMetricsF(ui::font(ui::TextStyle{badgePx, ui::FontWeight::ExtraBold})).horizontalAdvance(badgeText);
        wide > room && wide > 0)
        badgePx *= room / wide;
    p.setFont(ui::font(ui::TextStyle{badgePx, ui::FontWeight::ExtraBold}));
    p.setPen(area);
    p.drawText(badgeBox, Qt::AlignCenter, badgeText);

    const qreal chevron = 18 * s;
    const qreal textLeft = badgeBox.right() + 14 * s;
    // Measured from the chevron's resting place, so hovering does not reflow the text. At width
    // 360 and scale 1 the text runs from 76 to 318.
    const qreal textRight = width() - 16 * s - chevron - 8 * s;
    const QFont areaFont = ui::font(ui::TextStyle{kCardArea * s, ui::FontWeight::Medium});
    // The height is needed before anything is placed; the floor of 1 keeps a very narrow card from
    // asking for a zero or negative width.
    const qreal nameH = m_name.layout(std::max<qreal>(1, textRight - textLeft));
    // Name, gap and area are centred as one block, and without an area the name is centred alone.
    // With height 82, name 32 and area 14 + 3, the name starts at 16.5 and the area at 51.5.
    const qreal areaH = m_olympiad.area ? QFontMetricsF(areaFont).height() + 3 * s : 0;
    qreal y = (height() - nameH - areaH) / 2;
    m_name.paint(p, QPointF(textLeft, y), ui::color::TextPrimary.color());
    y += nameH + 3 * s;
    if (m_olympiad.area) {
        p.setFont(areaFont);
        p.setPen(area);
        p.drawText(QRectF(textLeft, y, textRight - textLeft, QFontMetricsF(areaFont).height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(areaFont).elidedText(*m_olympiad.area, Qt::ElideRight, textRight - textLeft));
    }
    const QRectF chev(width() - 16 * s - chevron + 3 * h, (height() - chevron) / 2, chevron, chevron);
    ui::IconGlyph{kOlympiadCardChevronGlyph, chevron, cardMix(ui::color::TextMuted.color(), area, h)}.paint(p, chev);
}

void OlympiadListCard::enterEvent(QEnterEvent *)
{
    m_hover.animateTo([this] { update(); }, 1, kCardHover);
}

void OlympiadListCard::leaveEvent(QEvent *)
{
    m_hover.animateTo([this] { update(); }, 0, kCardHover);
}

// Releasing outside the card, after dragging away, cancels the tap.
void OlympiadListCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void OlympiadListCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        click();
    else
        QWidget::keyPressEvent(event);
}

OlympiadSkeletonCard::OlympiadSkeletonCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("olympiad-skeleton"));
}

// Starts one loop from 0 to 2 over 2400 ms, a rise and a fall of 1200 ms each, unless motion is
// reduced or the loop already runs.
void OlympiadSkeletonCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!AppMotion::isReduced() && !m_pulse.animating())
        m_pulse.start([this] { update(); }, 0, 2, 2 * kSkeletonPulse, {.easing = QEasingCurve::Linear, .loop = true});
}

void OlympiadSkeletonCard::hideEvent(QHideEvent *event)
{
    // Without this the loop would keep asking for repaints of a hidden widget.
    m_pulse.stop();
    QWidget::hideEvent(event);
}

double OlympiadSkeletonCard::opacity() const
{
    const double v = m_pulse.value();
    // Folds 0 to 2 into up and down, so 0.5 and 1.5 both give 0.5 and an opacity of 0.525. Both
    // ends give 0.35, so the loop restarts without a jump.
    const double c = v <= 1 ? v : 2 - v;
    return kSkeletonLow + (kSkeletonHigh - kSkeletonLow) * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(c);
}

void OlympiadSkeletonCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Hairline.color(), 1));
    p.setBrush(ui::color::Surface.withAlpha(opacity()).color());
    p.drawRoundedRect(box, kOlympiadCardRadius, kOlympiadCardRadius);
}

OlympiadAreaChip::OlympiadAreaChip(std::optional<QString> area, double scale,
                                   std::function<void(const std::optional<QString> &)> onTap, QWidget *parent)
    : QWidget(parent), m_area(std::move(area)), m_scale(scale), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("olympiad-chip"));
    setAccessibleName(label());
    setCursor(Qt::PointingHandCursor);
    // Area and scale do not change after construction, so the size is settled once here.
    setFixedSize(sizeHint());
}

QString OlympiadAreaChip::label() const
{
    return m_area.value_or(QStringLiteral("Todas"));
}

QSize OlympiadAreaChip::sizeHint() const
{
    // Measures in the selected state's weight, so the label still fits when selection makes it
    // bolder. At scale 1 a text 41.3 wide gives ceil(73.3) = 74.
    const QFontMetricsF fm(ui::font(ui::TextStyle{kOlympiadChipText * m_scale, ui::FontWeight::SemiBold}));
    return {int(std::ceil(fm.horizontalAdvance(label()) + 2 * kChipPadX * m_scale)), int(std::lround(kOlympiadChipHeight * m_scale))};
}

void OlympiadAreaChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // m_selected has already flipped here while the fill follows over time; an unchanged value
    // returned earlier and starts no animation.
    m_fill.animateTo([this] { update(); }, selected ? 1 : 0, kCardHover);
}

// Only reports the area, empty for the chip without one; the selection changes through setSelected
// alone.
void OlympiadAreaChip::click()
{
    if (m_onTap)
        m_onTap(m_area);
}

void OlympiadAreaChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void OlympiadAreaChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double f = m_fill.value();
    const qreal border = 1 + 0.5 * f;
    // Insetting by half the current border keeps the stroke's outer edge on the widget's edge as
    // it grows from 1 to 1.5.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(cardMix(ui::color::Outline.color(), ui::color::AccentLight.color(), f), border));
    p.setBrush(cardMix(ui::color::Surface.color(), ui::color::Accent.color(), f));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // The weight follows m_selected and switches at once, while the colours blend with f.
    p.setFont(ui::font(ui::TextStyle{kOlympiadChipText * m_scale, m_selected ? ui::FontWeight::SemiBold : ui::FontWeight::Medium}));
    p.setPen(cardMix(ui::color::TextBody.color(), ui::color::TextPrimary.color(), f));
    p.drawText(rect(), Qt::AlignCenter, label());
}

} // namespace kelvra

#include "moc_olympiad_list_card.cpp"
