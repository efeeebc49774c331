/*
 * Measures and paints a tier's label as a rounded pill, both for the widget and for callers that
 * bring their own painter. pillSize is the one source of the dimensions: the constructor, setTier,
 * sizeHint and paintPill all go through it, so the widget's fixed size, rounded up to whole
 * pixels, holds what is painted.
 */
#include "core/widgets/achievements/emblem_tier_pill.h"

#include "platform/ui/text_advance.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace kelvra {

namespace {
constexpr qreal kPillCompactSize = 8.5;
constexpr qreal kPillSize = 9.5;
constexpr qreal kPillSpacing = 0.8;
constexpr qreal kPillPadH = 7;
constexpr qreal kPillPadV = 3;

// Measuring and painting must share this font, or the label would no longer fit its pill.
QFont pillFont(bool compact)
{
    return ui::font(ui::TextStyle{compact ? kPillCompactSize : kPillSize, ui::FontWeight::Bold, kPillSpacing});
}
} // namespace

EmblemTierPill::EmblemTierPill(EmblemTier tier, bool compact, QWidget *parent) : QWidget(parent), m_tier(tier), m_compact(compact)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text());
    const QSizeF s = pillSize(tier, compact);
    setFixedSize(qCeil(s.width()), qCeil(s.height()));
}

void EmblemTierPill::setTier(EmblemTier tier)
{
    // Set first, because text() reads it for the accessible name.
    m_tier = tier;
    setAccessibleName(text());
    const QSizeF s = pillSize(tier, m_compact);
    setFixedSize(qCeil(s.width()), qCeil(s.height()));
    update();
}

QString EmblemTierPill::text() const
{
    return tierLabel(m_tier).toUpper();
}

qreal EmblemTierPill::fontSize() const
{
    return m_compact ? kPillCompactSize : kPillSize;
}

QSize EmblemTierPill::sizeHint() const
{
    const QSizeF s = pillSize(m_tier, m_compact);
    return {qCeil(s.width()), qCeil(s.height())};
}

QSizeF EmblemTierPill::pillSize(EmblemTier tier, bool compact)
{
    const QFont font = pillFont(compact);
    // An advance of 40.2 gives a pill 54.2 wide, and a widget 55 wide. The label is measured in
    // upper case, as it is drawn.
    return {ui::textAdvance(font, tierLabel(tier).toUpper()) + 2 * kPillPadH, QFontMetricsF(font).height() + 2 * kPillPadV};
}

QSizeF EmblemTierPill::paintPill(QPainter &painter, QPointF origin, EmblemTier tier, bool compact)
{
    const QSizeF size = pillSize(tier, compact);
    const QRectF box(origin, size);
    const QColor c = tierColor(tier);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = c;
    wash.setAlphaF(0.14);
    QColor edge = c;
    edge.setAlphaF(0.32);
    painter.setBrush(wash);
    painter.setPen(QPen(edge, 1));
    // The half-pixel inset keeps the 1-wide outline inside the box; a radius of half the height
    // makes the ends round.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), size.height() / 2, size.height() / 2);
    painter.setFont(pillFont(compact));
    painter.setPen(c);
    painter.drawText(box, Qt::AlignCenter, tierLabel(tier).toUpper());
    painter.restore();
    return size;
}

void EmblemTierPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintPill(p, QPointF(0, 0), m_tier, m_compact);
}

} // namespace kelvra

#include "moc_emblem_tier_pill.cpp"
