/*
 * Draws a card-like panel around one child widget and builds the row that heads such a panel. One
 * animated amount from 0 to 1 drives the panel's look: the pointer events set a flag, the
 * animation moves the amount and asks for repaints, and painting derives the border, glow and
 * shadow strengths from it. A highlighted panel starts at 1 and hovering leaves its target there.
 * The header is only a layout, with no painting of its own.
 */
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_icon_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr double kPanelBorderQuiet = 0.28;
constexpr double kPanelBorderLit = 0.6;
constexpr double kPanelGlowQuiet = 0.08;
constexpr double kPanelGlowLit = 0.16;
constexpr int kPanelPad = 18;
constexpr qreal kStatsPanelRadius = 16;
constexpr int kPanelHeaderTile = 34;
} // namespace

StatsPanel::StatsPanel(QWidget *child, std::optional<QMargins> insets, std::optional<QColor> accent, bool highlight,
                       QWidget *parent)
    : QWidget(parent), m_accent(std::move(accent)), m_highlight(highlight), m_lit(highlight ? 1 : 0)
{
    setAttribute(Qt::WA_Hover);
    auto *box = new QVBoxLayout(this);
    // The scaled padding is only the fallback; insets from the caller are used as given, without
    // scaling.
    const int pad = int(stats::rs(this).space(kPanelPad));
    box->setContentsMargins(insets.value_or(QMargins(pad, pad, pad, pad)));
    if (child)
        box->addWidget(child);
}

QColor StatsPanel::borderColor() const
{
    const double t = m_lit.value();
    if (!m_accent)
        return ui::blend(stats::BorderQuiet, stats::BorderLit, t);
    // Halfway through the fade the accent's alpha is 0.28 + 0.32 × 0.5 = 0.44.
    return ui::withAlpha(*m_accent, kPanelBorderQuiet + (kPanelBorderLit - kPanelBorderQuiet) * t);
}

QColor StatsPanel::glowColor() const
{
    return stats::statsTint(m_accent.value_or(stats::Purple), kPanelGlowQuiet + (kPanelGlowLit - kPanelGlowQuiet) * m_lit.value());
}

void StatsPanel::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    // The flag must change before the animation starts, because isLit() reads it to choose the
    // target.
    m_hovered = hovered;
    m_lit.animateTo([this] { update(); }, isLit() ? 1 : 0, kLook);
}

void StatsPanel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void StatsPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void StatsPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the widget and centres a thin line on the
    // pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal rad = stats::rs(this).space(kStatsPanelRadius);
    // The shadow goes first so that the panel covers its inner part, and it is skipped when it
    // would be fully transparent.
    if (m_lit.value() > 0) {
        ui::ShadowSpec shadow = ui::elevation::Card;
        shadow.color = ui::color::Shadow.withAlpha(0.3 * m_lit.value());
        ui::paintShadow(p, box, rad, shadow);
    }
    // The gradient is centred on the top-left corner and reaches the plain surface colour at a
    // distance of the longer side: 299 for a widget of 300 × 120.
    QRadialGradient glow(box.topLeft(), std::max(box.width(), box.height()));
    glow.setColorAt(0, glowColor());
    glow.setColorAt(1, stats::Surface.color());
    QPainterPath shape;
    shape.addRoundedRect(box, rad, rad);
    p.fillPath(shape, glow);
    p.setPen(QPen(borderColor(), ui::space::Hairline));
    p.drawPath(shape);
}

StatsPanelHeader::StatsPanelHeader(const QString &title, std::optional<QString> subtitle, char32_t icon, QColor color,
                                   QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    const Responsive rs = stats::rs(parent ? parent : this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    row->addWidget(new StatsIconTile(icon, color, int(rs.space(kPanelHeaderTile))), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    auto *titleView = new ui::TextBlockView(title, {rs.text(15), ui::FontWeight::Bold}, ui::color::TextPrimary, 1);
    texts->addWidget(titleView);
    if (subtitle)
        texts->addWidget(new ui::TextBlockView(*subtitle, {rs.text(12), ui::FontWeight::Regular}, stats::TextSecondary, 1));
    // The stretch gives the texts the spare width, which pushes the trailing view to the far end.
    row->addLayout(texts, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    setAccessibleName(title);
}

} // namespace kelvra

#include "moc_stats_panel.cpp"
