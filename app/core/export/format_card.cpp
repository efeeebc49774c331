/*
 * A card that paints itself and reports the choice through a callback. resizeEvent lays out the
 * label and description, and paintEvent stacks them from the bottom edge up using the resulting
 * heights. Entering and leaving drive one animated value between 0 and 1 that tints fill and
 * border. Mouse and keyboard both end in the same callback.
 */
#include "core/export/format_card.h"

#include "core/export/format_icon_tile.h"
#include "platform/ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kIconTile = 44;
// Alpha of the accent colour: the border at rest and hovered, then the hover fill.
constexpr qreal kRestBorder = 0.25;
constexpr qreal kHoverBorder = 0.7;
constexpr qreal kHoverFill = 0.1;
constexpr ui::TextStyle kFormatCardLabelStyle{15, ui::FontWeight::Bold};
constexpr ui::TextStyle kDescriptionStyle{12, ui::FontWeight::Regular, 0, 1.35};

} // namespace

//  ┌────────────────────────────────┐
//  │ [icon]                         │  padding 16, icon tile 44
//  │                                │
//  │ Label                          │  bold, white
//  │ Description over at most       │  grey, two lines, ellipsis
//  │ two lines…                     │
//  └────────────────────────────────┘  height 148
FormatCard::FormatCard(ExportFormat format, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_format(format), m_look(exportFormatLook(format)), m_onTap(std::move(onTap)),
      m_label(m_look.label, kFormatCardLabelStyle), m_description(m_look.description, kDescriptionStyle)
{
    m_description.setMaxLines(2);
    // The grid computes its rows from the same constant, so the card must not grow with its text.
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // Lets the card take focus by Tab or click; without focus keyPressEvent would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_look.label);
    setAccessibleDescription(m_look.description);
    ui::setAccessibleRole(this, QAccessible::Button);
}

FormatCard::~FormatCard() = default;

QSize FormatCard::sizeHint() const
{
    return {ui::space::Px48 * 6, kHeight};
}

void FormatCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const qreal inner = width() - 2 * ui::space::GapLarge;
    m_label.layout(inner);
    m_description.layout(inner);
}

void FormatCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_hover.value();
    // Inset by half a pixel so that a one-pixel outline covers whole pixels inside the widget and
    // does not straddle its edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, ui::radius::Dialog, ui::radius::Dialog);
    p.fillPath(shape, ui::blend(ui::color::PageBackground, ui::withAlpha(m_look.accent, kHoverFill), t));
    // Halfway through the hover, t = 0.5 gives a border alpha of 0.25 + 0.45 * 0.5 = 0.475.
    p.setPen(QPen(ui::withAlpha(m_look.accent, ui::lerp(kRestBorder, kHoverBorder, t)), ui::space::Hairline));
    p.drawPath(shape);

    const qreal pad = ui::space::GapLarge;
    paintFormatIconTile(p, QRectF(pad, pad, kIconTile, kIconTile), m_look.gradientStart, m_look.gradientEnd, m_look.glyph);
    // Measured from the bottom, so a one-line description brings the label down with it and leaves
    // the spare room under the icon.
    const qreal descriptionTop = height() - pad - m_description.height();
    m_description.paint(p, QPointF(pad, descriptionTop), ui::color::TextBody);
    m_label.paint(p, QPointF(pad, descriptionTop - ui::space::GapTight - m_label.height()), ui::color::TextPrimary);
}

void FormatCard::setHovered(bool hovered)
{
    // An unchanged state must not start the animation again.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // The callback repaints the card as the value moves, since paintEvent reads the value afresh
    // each time.
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Hover);
}

void FormatCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void FormatCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void FormatCard::mousePressEvent(QMouseEvent *event)
{
    // A press only arms the card. Any other button disarms it, so the release that follows is not
    // taken for a tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FormatCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that got the press even when the pointer has moved away,
    // so the position is checked: dragging off the card cancels the choice.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Last on purpose: the callback closes the dialog that holds this card, so no member is
    // touched after it.
    if (tap && m_onTap)
        m_onTap();
}

void FormatCard::keyPressEvent(QKeyEvent *event)
{
    // Key_Enter is the one on the keypad. Other keys go to the base class, which leaves them to
    // the parent widgets.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_format_card.cpp"
