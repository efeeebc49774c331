/*
 * Paints the Today page's card and icon chip. The panel lays out one optional child inside its
 * padding and keeps unset colours empty until paintEvent(), which falls back to the theme's; the
 * chip derives its corner, glyph and tints from one size and one accent.
 */
#include "core/widgets/today_panel.h"

#include "core/theme/app_theme.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kTodayChipCorner = 0.3;
constexpr qreal kTodayChipGlyph = 0.48;
} // namespace

TodayPanel::TodayPanel(QWidget *child, QMargins padding, std::optional<QColor> fill, std::optional<QColor> border,
                       std::optional<QColor> accent, QWidget *parent)
    : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_accent(std::move(accent))
{
    auto *layout = new QVBoxLayout(this);
    // The child moves right by the strip's width and so keeps its distance from it: a left padding
    // of 16 becomes 20.
    if (m_accent)
        padding.setLeft(padding.left() + kStrip);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

void TodayPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the line's width, so that the border, centred on this path, isn't cut off at the
    // widget's edge.
    const qreal half = ui::space::Hairline / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath shape;
    shape.addRoundedRect(box, ui::radius::Px16, ui::radius::Px16);
    p.fillPath(shape, m_fill.value_or(ui::color::Surface.color()));
    if (m_accent) {
        p.save();
        // The strip is a plain rectangle, and the clip gives it the card's rounded corners. The
        // clip is lifted before the border is drawn, as it would trim the line's outer half.
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, kStrip, height()), *m_accent);
        p.restore();
    }
    p.setPen(QPen(m_border.value_or(ui::color::Hairline.color()), ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

TodayIconChip::TodayIconChip(char32_t icon, const QColor &accent, int size, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_accent(accent), m_size(size)
{
    setFixedSize(size, size);
}

void TodayIconChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // At size 40 the corner is 12 and the glyph 19.2.
    const qreal corner = kTodayChipCorner * m_size;
    p.setPen(QPen(AppTheme::toolEdge(m_accent), ui::space::Hairline));
    p.setBrush(AppTheme::toolWash(m_accent));
    p.drawRoundedRect(box, corner, corner);
    ui::IconGlyph{m_icon, kTodayChipGlyph * m_size, m_accent}.paint(p, QRectF(rect()));
}

} // namespace kelvra

#include "moc_today_panel.cpp"
