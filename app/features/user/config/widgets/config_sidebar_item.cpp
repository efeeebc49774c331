/*
 * Paints one selectable sidebar row whose look follows two animated levels, one for selection and
 * one for hover. setSelected() and hoveredChanged() only give an animation a new target, each
 * animation asks for repaints, and paintEvent() reads the levels as they stand. A press doesn't
 * select the row here: its owner has to call setSelected().
 */
#include "features/user/config/widgets/config_sidebar_item.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kSidebarIconPx = 18;
constexpr int kSidebarLabelPx = 14;
constexpr int kSidebarBar = 3;
constexpr double kSidebarSelectedWash = 0.08;
constexpr double kSidebarHoverWash = 0.04;
} // namespace

ConfigSidebarItem::ConfigSidebarItem(char32_t icon, QString label, bool danger, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_label(std::move(label)), m_danger(danger)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_label);
    setFixedHeight(kHeight);
}

QSize ConfigSidebarItem::sizeHint() const
{
    return {200, kHeight};
}

void ConfigSidebarItem::setSelected(bool selected)
{
    // A repeated call with the same state stops here, so a fade already under way isn't started
    // again.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // isSelected() already gives the new state while the picture is still fading towards it.
    m_selection.animateTo([this] { update(); }, selected ? 1 : 0, ui::duration::Hover);
}

void ConfigSidebarItem::hoveredChanged()
{
    m_hover.animateTo([this] { update(); }, isHovered() ? 1 : 0, ui::duration::Hover);
}

void ConfigSidebarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_selection.value();
    const QRectF box = QRectF(rect()).adjusted(ui::space::Px8, ui::space::Px2, -ui::space::Px8, -ui::space::Px2);
    QPainterPath shape;
    shape.addRoundedRect(box, ui::radius::Control, ui::radius::Control);
    // Selection pushes the hover wash out: at full hover and s = 0.25 the level is 0.75, an alpha
    // of 0.04 × 0.75 = 0.03, and a fully selected row shows none.
    const double hover = m_hover.value() * (1 - s);
    if (hover > 0)
        p.fillPath(shape, ui::withAlpha(ui::color::TextPrimary, kSidebarHoverWash * hover));
    if (s > 0) {
        p.fillPath(shape, ui::withAlpha(ui::color::Accent, kSidebarSelectedWash * s));
        p.save();
        // The clip rounds the bar's left corners with the shape; restore() lifts it before the
        // icon and label are drawn.
        p.setClipPath(shape);
        p.fillRect(QRectF(box.left(), box.top(), kSidebarBar, box.height()), ui::withAlpha(ui::color::Accent, s));
        p.restore();
    }
    const QColor ink = m_danger ? ui::color::Danger.color() : ui::blend(ui::color::TextBody, ui::color::Accent, s);
    const QRectF iconBox(box.left() + ui::space::Px16, box.top(), kSidebarIconPx, box.height());
    ui::IconGlyph{m_icon, kSidebarIconPx, ink}.paint(p, iconBox);
    // A weight can't be blended as the ink is, so it switches halfway through the fade. The font
    // must be set before the label is elided, since the elision measures with the painter's font.
    p.setFont(ui::font(ui::TextStyle{.px = kSidebarLabelPx, .weight = s > 0.5 ? ui::FontWeight::SemiBold : ui::FontWeight::Medium}));
    p.setPen(ink);
    const QRectF text = QRectF(iconBox.right() + ui::space::Gap, box.top(), box.right() - iconBox.right() - ui::space::Gap, box.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(text.width())));
}

} // namespace kelvra

#include "moc_config_sidebar_item.cpp"
