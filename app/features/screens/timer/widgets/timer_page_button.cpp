/*
 * Paints a rounded button that sizes itself to its label and an optional icon. The setters store
 * state and request a repaint, and those that alter the width also call updateGeometry().
 * paintEvent() first chooses the colours from the look and the enabled, pressed or selected state,
 * then draws box, icon and label with them.
 */
#include "features/screens/timer/widgets/timer_page_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kTpbHeight = 44;
constexpr int kTpbChipHeight = 34;
constexpr qreal kTpbIcon = 16;
constexpr ui::TextStyle kTpbStyle = ui::textStyle(ui::FontRole::LabelLarge);
} // namespace

TimerPageButton::TimerPageButton(const QString &label, Look look, QWidget *parent)
    : ui::Pressable(parent), m_label(label, kTpbStyle), m_look(look), m_chipColor(ui::color::Accent.color())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The practically unlimited width keeps a long label from wrapping. sizeHint() and
    // paintEvent() read the result of this layout, so setLabel() has to repeat it after changing
    // the text.
    m_label.layout(QWIDGETSIZE_MAX);
}

void TimerPageButton::setLabel(const QString &label)
{
    if (label == m_label.text())
        return;
    m_label.setText(label);
    m_label.layout(QWIDGETSIZE_MAX);
    setAccessibleName(label);
    updateGeometry();
    update();
}

// Only the chip look paints the selection. The description tells assistive technology the same,
// since colour alone would not reach it.
void TimerPageButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selecionado") : QString());
    update();
}

// The name notwithstanding, the filled look uses this colour as its background too.
void TimerPageButton::setChipColor(QColor c)
{
    m_chipColor = c;
    update();
}

void TimerPageButton::setIcon(char32_t glyph)
{
    m_icon = glyph;
    updateGeometry();
    update();
}

QSize TimerPageButton::sizeHint() const
{
    const int h = m_look == chip ? kTpbChipHeight : kTpbHeight;
    const int pad = m_look == chip ? ui::space::GapLarge : ui::space::PaddingPanel;
    const int icon = m_icon ? int(kTpbIcon) + ui::space::GapSmall : 0;
    // The label's width is rounded up, 80.3 to 81, so that the fixed size never falls short of the
    // text.
    return {int(std::ceil(m_label.naturalWidth())) + 2 * pad + icon, h};
}

void TimerPageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that a one-pixel outline, centred on its path, stays within the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    QColor text = ui::color::TextPrimary;
    const bool off = !isEnabled();
    switch (m_look) {
    case filled:
        p.setPen(Qt::NoPen);
        p.setBrush(off ? ui::color::Hairline.color() : isPressed() ? ui::color::AccentLight.color() : m_chipColor);
        if (off)
            text = ui::color::TextMuted.color();
        break;
    case outlined:
        p.setPen(QPen(off ? ui::color::Outline.color() : ui::color::Gold.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        text = off ? ui::color::TextMuted.color() : ui::color::Gold.color();
        break;
    case chip:
        p.setPen(QPen(m_selected ? m_chipColor : ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(m_selected ? ui::withAlpha(m_chipColor, 0.25) : ui::color::Surface.color());
        text = m_selected ? ui::color::TextPrimary.color() : ui::color::TextBody.color();
        // A disabled chip mutes only its text and keeps the border and fill of its selection.
        if (off)
            text = ui::color::TextMuted.color();
        break;
    }
    p.drawRoundedRect(box, r, r);
    const qreal iconW = m_icon ? kTpbIcon + ui::space::GapSmall : 0;
    // Icon, gap and label are centred as one group.
    qreal x = (width() - m_label.naturalWidth() - iconW) / 2;
    if (m_icon) {
        ui::IconGlyph{m_icon, kTpbIcon, text}.paint(p, QRectF(x, (height() - kTpbIcon) / 2, kTpbIcon, kTpbIcon));
        x += iconW;
    }
    m_label.paint(p, QPointF(x, (height() - m_label.height()) / 2), text);
}

} // namespace kelvra

#include "moc_timer_page_button.cpp"
