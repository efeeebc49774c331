/*
 * Draws a round colour swatch and hands its value to onTap when clicked. A tap does not select it:
 * the owner calls setSelected, which flips the state at once and animates a highlight between 0
 * and 1. Painting uses that highlight as the opacity of the glow, the ring and the check mark.
 */
#include "features/user/avatar/widgets/avatar_color_swatch.h"

#include "features/user/avatar/avatar_option_tables.h"
#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr double kSwatchGlowOpacity = 0.45;
constexpr qreal kSwatchGlowWidth = 6;
} // namespace

// The initialisers depend on the field order in the class: m_color reads m_value and m_check reads
// m_color. Moving those fields would read one before it is set. The parameter has been moved from,
// so only m_value may be used.
AvatarColorSwatch::AvatarColorSwatch(QString value, int size, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_size(size), m_color(avatar_editor::swatchColor(m_value)),
      m_check(avatar_editor::contrastColor(m_color))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("#") + m_value);
}

void AvatarColorSwatch::setSelected(bool selected, ui::Animated animated)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_highlight.animateTo([this] { update(); }, selected ? 1 : 0, avatar_editor::look::kHighlight,
                          {.animated = animated});
    ui::setAccessibleChecked(this, selected);
}

//   ( colour )   selected: a glow outside, a 3 px accent ring inside the edge, the check mark
void AvatarColorSwatch::paintEvent(QPaintEvent *)
{
    namespace look = avatar_editor::look;
    const double t = m_highlight.value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (t > 0) {
        p.setPen(QPen(ui::withAlpha(ui::color::Accent, kSwatchGlowOpacity * t), kSwatchGlowWidth));
        p.setBrush(Qt::NoBrush);
        // The glow has to come before the disc, which covers the stroke's inner part and leaves
        // just a rim outside the colour.
        p.drawEllipse(box.adjusted(kSwatchGlowWidth / 2, kSwatchGlowWidth / 2, -kSwatchGlowWidth / 2, -kSwatchGlowWidth / 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(box.adjusted(ui::space::Px2, ui::space::Px2, -ui::space::Px2, -ui::space::Px2));
    // The plain outline belongs to the resting state; from the first step of the highlight the
    // accent ring takes its place.
    if (t <= 0) {
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(ui::space::Px2, ui::space::Px2, -ui::space::Px2, -ui::space::Px2));
        return;
    }
    const qreal ring = look::kSwatchBorder;
    p.setPen(QPen(ui::withAlpha(ui::color::Accent, t), ring));
    p.setBrush(Qt::NoBrush);
    // The extra half ring width puts the stroke's outer edge on the disc's edge, so the ring lies
    // wholly over the colour.
    p.drawEllipse(box.adjusted(ui::space::Px2 + ring / 2, ui::space::Px2 + ring / 2, -ui::space::Px2 - ring / 2,
                               -ui::space::Px2 - ring / 2));
    // A 36 swatch gets a check mark of 16.2, a 44 one 19.8.
    const qreal check = m_size * look::kCheckScale;
    ui::IconGlyph{look::kCheckGlyph, check, ui::withAlpha(m_check, m_check.alphaF() * t)}.paint(
        p, QRectF((width() - check) / 2, (height() - check) / 2, check, check));
}

void AvatarColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must land inside the widget, so dragging off cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap(m_value);
}

} // namespace kelvra

#include "moc_avatar_color_swatch.cpp"
