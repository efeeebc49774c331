/*
 * Draws a button by hand with an optional icon before its label. sizeHint and paintEvent count the
 * icon and its gap the same way, so a button at its hinted width has room for both plus the side
 * padding. Label changes go through setLabel, which keeps the accessible name, the size and the
 * picture in step.
 */
#include "core/services/pdf/widgets/pdf_count_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kButtonLabelPx = 14;
constexpr qreal kCountButtonIcon = 18;
constexpr qreal kCountButtonHeight = 44;
constexpr qreal kPressedOpacity = 0.8;
constexpr qreal kCountButtonDisabledOpacity = 0.45;
} // namespace

PdfCountButton::PdfCountButton(Look look, QString label, char32_t icon, QWidget *parent)
    : ui::Pressable(parent), m_look(look), m_icon(icon)
{
    m_label.setStyle({kButtonLabelPx, ui::FontWeight::SemiBold});
    setLabel(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PdfCountButton::setLabel(const QString &label)
{
    m_label.setText(label);
    setAccessibleName(label);
    // A new text can need another width, so the parent layout is told as well as the painter.
    updateGeometry();
    update();
}

QSize PdfCountButton::sizeHint() const
{
    // A width this large keeps the label from wrapping, so its natural width is that of the
    // unbroken text.
    m_label.layout(1e6);
    const qreal icon = m_icon ? kCountButtonIcon + ui::space::GapSmall : 0;
    return {int(std::ceil(m_label.naturalWidth() + icon + 2 * ui::space::PaddingPanel)), int(kCountButtonHeight)};
}

//  ┌────────────────────────┐
//  │   [icon]  Label        │  filled: purple, rounded; text: label only
//  └────────────────────────┘
void PdfCountButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Being disabled wins over being pressed. The opacity is set before anything is drawn, so it
    // fades background, icon and label alike.
    if (!isEnabled())
        p.setOpacity(kCountButtonDisabledOpacity);
    else if (isPressed())
        p.setOpacity(kPressedOpacity);
    const QRectF r(rect());
    QColor text = ui::color::TextBody;
    if (m_look == Look::Filled) {
        QPainterPath shape;
        shape.addRoundedRect(r, ui::radius::Control, ui::radius::Control);
        p.fillPath(shape, QColor(ui::color::Accent));
        text = ui::color::TextPrimary;
    }
    // Replaces the very wide layout that sizeHint leaves behind with one for the real width.
    m_label.layout(r.width());
    const qreal icon = m_icon ? kCountButtonIcon + ui::space::GapSmall : 0;
    const qreal content = m_label.naturalWidth() + icon;
    // Icon and label are centred as one group: without an icon, a label 80 wide in a button 200
    // wide starts at 60.
    qreal x = (r.width() - content) / 2;
    // Whether an icon is drawn depends on the glyph and not on the look; a zero glyph also takes
    // no space.
    if (m_icon) {
        ui::IconGlyph{m_icon, kCountButtonIcon, text}.paint(p, QRectF(x, (r.height() - kCountButtonIcon) / 2, kCountButtonIcon, kCountButtonIcon));
        x += icon;
    }
    m_label.paint(p, QPointF(x, (r.height() - m_label.height()) / 2), text);
}

} // namespace kelvra

#include "moc_pdf_count_button.cpp"
