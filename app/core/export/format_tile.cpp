/*
 * One row of the bottom sheet: icon, label over description, and a chevron. Its height depends on
 * its width because the texts wrap. heightForWidth() measures the texts and leaves them laid out,
 * resizeEvent repeats it for the final width, and paintEvent draws from that state, so painting
 * relies on a resize having come first. A left click that starts and ends on the row runs the
 * callback.
 */
#include "core/export/format_tile.h"

#include "core/export/export_glyphs.h"
#include "core/export/format_icon_tile.h"
#include "core/utils/responsive.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
// These sizes and the two text sizes are base values scaled through Responsive; the three between
// them are alphas of the accent colour and are used as they are.
constexpr qreal kFormatTileIconTile = 44;
constexpr qreal kChevron = 18;
constexpr qreal kFillStrong = 0.14;
constexpr qreal kFillFaint = 0.04;
constexpr qreal kBorder = 0.3;
constexpr qreal kLabelPx = 15;
constexpr qreal kDescriptionPx = 12;

} // namespace

//  ┌──────────────────────────────────────────────┐
//  │ [icon]  Label                              > │
//  │         Description                          │
//  └──────────────────────────────────────────────┘
FormatTile::FormatTile(ExportFormat format, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_format(format), m_look(exportFormatLook(format)), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_look.label);
    setAccessibleDescription(m_look.description);
    ui::setAccessibleRole(this, QAccessible::Button);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

FormatTile::Metrics FormatTile::metrics() const
{
    const Responsive rs(this);
    return {rs.space(ui::space::PaddingCard), rs.icon(kFormatTileIconTile), rs.icon(kChevron), rs.space(ui::space::Gap)};
}

qreal FormatTile::textWidth(int width) const
{
    const Metrics m = metrics();
    // Two gaps come off, one after the icon and one before the chevron. If the pad is 16, the icon
    // 44, the chevron 18 and the gap 12, a 336 wide row leaves 336 - 32 - 44 - 18 - 24 = 218. The
    // floor of 1 covers rows too narrow for any text.
    return std::max<qreal>(1, width - 2 * m.pad - m.icon - m.chevron - 2 * m.gap);
}

// Sets text and style on each call, not once in the constructor, because the font sizes depend on
// the current scale.
int FormatTile::heightForWidth(int width) const
{
    const Responsive rs(this);
    m_label.setText(m_look.label);
    m_label.setStyle({rs.text(kLabelPx), ui::FontWeight::Bold});
    m_description.setText(m_look.description);
    m_description.setStyle({rs.text(kDescriptionPx), ui::FontWeight::Regular, 0, 1.35});
    const qreal w = textWidth(width);
    const qreal text = m_label.layout(w) + ui::space::GapText + m_description.layout(w);
    const Metrics m = metrics();
    // The icon sets the least height. With text 50.4 high, an icon of 44 and a pad of 16, the row
    // needs 82.4 and gets 83.
    return int(std::ceil(std::max(text, m.icon) + 2 * m.pad));
}

QSize FormatTile::sizeHint() const
{
    const int w = ui::space::Px48 * 7;
    return {w, heightForWidth(w)};
}

// Calls heightForWidth() for its side effect and drops the result: the texts must be laid out for
// the final width, whatever width was asked about last.
void FormatTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    (void)heightForWidth(width());
}

void FormatTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Metrics m = metrics();
    // The half-pixel inset keeps a one-pixel outline on whole pixels within the row.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, ui::radius::Dialog, ui::radius::Dialog);
    // Horizontal, so the tint fades from 0.14 alpha at the icon to 0.04 at the chevron.
    QLinearGradient fill(frame.topLeft(), frame.topRight());
    fill.setColorAt(0, ui::withAlpha(m_look.accent, kFillStrong));
    fill.setColorAt(1, ui::withAlpha(m_look.accent, kFillFaint));
    p.fillPath(shape, fill);
    p.setPen(QPen(ui::withAlpha(m_look.accent, kBorder), ui::space::Hairline));
    p.drawPath(shape);

    const QRectF icon(m.pad, (height() - m.icon) / 2, m.icon, m.icon);
    paintFormatIconTile(p, icon, m_look.gradientStart, m_look.gradientEnd, m_look.glyph);
    const qreal textLeft = icon.right() + m.gap;
    // Must use the same spacing as heightForWidth(), or the texts would no longer fill the height
    // measured for them.
    const qreal block = m_label.height() + ui::space::GapText + m_description.height();
    const qreal top = (height() - block) / 2;
    m_label.paint(p, QPointF(textLeft, top), ui::color::TextPrimary);
    m_description.paint(p, QPointF(textLeft, top + m_label.height() + ui::space::GapText), ui::color::TextBody);
    ui::IconGlyph{glyph::ChevronRight, m.chevron, m_look.accent}.paint(
        p, QRectF(width() - m.pad - m.chevron, (height() - m.chevron) / 2, m.chevron, m.chevron));
}

void FormatTile::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FormatTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Needs a left press on this row and a left release inside it, so sliding off before letting
    // go chooses nothing.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Comes after the flag is reset and the event accepted, because the callback closes the sheet
    // this row belongs to.
    if (tap && m_onTap)
        m_onTap();
}

} // namespace kelvra

#include "moc_format_tile.cpp"
