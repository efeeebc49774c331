#include "features/pages/home/widgets/rail_tile.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kRailTileIconSize = 20;
constexpr int kRailTileIconGap = 14;
constexpr int kRailTilePadH = 10;
constexpr int kRailTilePadV = 11;
constexpr int kRailTileBarWidth = 3;
constexpr qreal kRadius = ui::radius::Px10;
constexpr double kSelectedWash = 0.08;
constexpr double kHoverWash = 0.04;
constexpr double kAiHoverWash = 0.10;
constexpr qreal kRailTileLabelPx = 14.5;
constexpr auto kChange = ui::duration::Ms140;
} // namespace

RailTileLook RailTile::destinationLook()
{
    return {.idle = ui::color::TextBody, .idleWeight = ui::FontWeight::Medium,
            .hoverFill = ui::color::TextPrimary.withAlpha(kHoverWash)};
}

RailTileLook RailTile::aiLook()
{
    return {.idle = QColor(0xFFB57FD4), .idleWeight = ui::FontWeight::SemiBold,
            .hoverFill = ui::color::Accent.withAlpha(kAiHoverWash)};
}

RailTile::RailTile(char32_t icon, QString label, RailTileLook look, QWidget *parent)
    : TapTarget(parent), m_icon(icon), m_look(look)
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label);
    m_label = ui::TextBlock(label, ui::TextStyle{kRailTileLabelPx, m_look.idleWeight});
    m_label.setMaxLines(1);
    m_selectedLabel = ui::TextBlock(label, ui::TextStyle{kRailTileLabelPx, ui::FontWeight::Bold});
    m_selectedLabel.setMaxLines(1);
    setFixedHeight(kHeight);
    applyState(ui::Animated::No);
}

QSize RailTile::sizeHint() const
{
    return {200, kHeight};
}

void RailTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    applyState(ui::Animated::Yes);
}

QColor RailTile::foreground() const
{
    return m_selected ? QColor(ui::color::Gold) : m_look.idle;
}

void RailTile::applyState(ui::Animated animated)
{
    const auto repaint = [this] { update(); };
    QColor background = m_look.hoverFill;
    background.setAlpha(0);
    if (m_selected)
        background = ui::color::Gold.withAlpha(kSelectedWash);
    else if (hovered())
        background = m_look.hoverFill;
    m_background.setTarget(background, kChange, QEasingCurve::OutCubic, repaint, animated);
    m_bar.setTarget(m_selected ? QColor(ui::color::Gold) : QColor(ui::color::Gold.withAlpha(0)), kChange,
                    QEasingCurve::OutCubic, repaint, animated);
    update();
}

/*
    ╭▌───────────────────────────────╮
    │▌ 10 [glyph 20] 14 label      10│   11 px above and below; 3 px bar on the left edge
    ╰▌───────────────────────────────╯
*/
void RailTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.setPen(Qt::NoPen);
    p.fillPath(shape, m_background.current());
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, kRailTileBarWidth, box.height()), m_bar.current());
    p.restore();

    const QColor fg = foreground();
    const qreal left = kRailTileBarWidth + kRailTilePadH;
    const QRectF icon(left, (box.height() - kRailTileIconSize) / 2, kRailTileIconSize, kRailTileIconSize);
    ui::IconGlyph{m_icon, kRailTileIconSize, fg}.paint(p, icon);
    ui::TextBlock &label = m_selected ? m_selectedLabel : m_label;
    const qreal textLeft = icon.right() + kRailTileIconGap;
    label.layout(std::max<qreal>(0, box.width() - textLeft - kRailTilePadH));
    label.paint(p, QPointF(textLeft, (box.height() - label.height()) / 2), fg);
}

} // namespace kelvra

#include "moc_rail_tile.cpp"
