/*
 * Sizes and paints a compact button with a label, an icon or both. The constructor scales the
 * font, icon, padding and height once, and the size hints, font fitting and painting all work from
 * those stored values. An empty action leaves the button disabled, which drives both the cursor
 * and the opacity. When the width falls short, drawnFont may first shrink the label, then
 * paintEvent cuts whatever still does not fit.
 */
#include "features/screens/study_cycle/widgets/home/cycle_button.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tooltip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kCycleButtonDisabledOpacity = 0.5;
constexpr qreal kCycleButtonSmallestText = 8;
constexpr qreal kCycleTextButtonHeight = 32;
constexpr qreal kCycleTextButtonPadding = 8;
constexpr qreal kCycleIconButtonSide = 32;
} // namespace

// The font, icon size, padding and height are read from m_style, not from the moved-from
// parameter, so m_style must stay declared before them in the class.
CycleButton::CycleButton(const Responsive &r, QString label, char32_t icon, CycleButtonStyle style, std::function<void()> onTap,
                         QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon), m_style(std::move(style)),
      m_font(cyclehome::font(r, m_style.textPx, m_style.weight)), m_iconSize(r.icon(m_style.iconPx)),
      m_padH(int(std::round(r.space(m_style.paddingH)))), m_height(int(std::round(r.space(m_style.height))))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    onPressed = std::move(onTap);
    // Enabled state is derived from the action only here; assigning onPressed later does not
    // enable the button by itself.
    setEnabled(bool(onPressed));
    setCursor(onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

CycleButton *CycleButton::text(const Responsive &r, const QString &label, QColor color, std::function<void()> onTap)
{
    CycleButtonStyle style{color};
    style.height = kCycleTextButtonHeight;
    style.paddingH = kCycleTextButtonPadding;
    return new CycleButton(r, label, 0, style, std::move(onTap));
}

CycleButton *CycleButton::icon(const Responsive &r, char32_t icon, QColor color, const QString &tooltip,
                               std::function<void()> onTap)
{
    CycleButtonStyle style{color};
    style.height = kCycleIconButtonSide;
    style.paddingH = 0;
    style.iconPx = 18;
    auto *button = new CycleButton(r, QString(), icon, style, std::move(onTap));
    // The constructor used the empty label as the accessible name, so the tooltip has to replace
    // it afterwards.
    button->setAccessibleName(tooltip);
    // Uses the already scaled height as the width, which keeps the button square at any scale.
    button->setFixedWidth(button->m_height);
    ui::Tooltip::attach(button, tooltip);
    return button;
}

qreal CycleButton::drawnOpacity() const
{
    return isEnabled() ? 1.0 : kCycleButtonDisabledOpacity;
}

void CycleButton::changeEvent(QEvent *event)
{
    ui::Pressable::changeEvent(event);
    // Enabling a button that has no action still leaves the arrow cursor.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() && onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize CycleButton::sizeHint() const
{
    // Measures with the full-size font, not the shrunken one, so the preferred width never depends
    // on the current width.
    const QFontMetricsF fm(m_font);
    qreal w = m_padH * 2;
    if (m_icon)
        w += m_iconSize;
    if (!m_label.isEmpty())
        w += fm.horizontalAdvance(m_label) + (m_icon ? ui::space::GapSmall : 0);
    return QSize(int(std::ceil(w)), m_height);
}

QSize CycleButton::minimumSizeHint() const
{
    // Leaves the label out, so a layout may squeeze the button below its text width; the label
    // then shrinks or is elided.
    return QSize(int(m_padH * 2 + (m_icon ? m_iconSize : 0)), m_height);
}

qreal CycleButton::drawnTextPx() const
{
    // pixelSize() is -1 for a font set in points, in which case the point size is returned.
    return drawnFont().pixelSize() > 0 ? drawnFont().pixelSize() : drawnFont().pointSizeF();
}

QFont CycleButton::drawnFont() const
{
    if (!m_style.shrinkToFit || m_label.isEmpty())
        return m_font;
    const qreal room = std::max<qreal>(1, width() - m_padH * 2 - (m_icon ? m_iconSize + ui::space::GapSmall : 0));
    const bool pixels = m_font.pixelSize() > 0;
    QFont f = m_font;
    qreal size = pixels ? m_font.pixelSize() : m_font.pointSizeF();
    // Steps down by 0.5 until the label fits or the size reaches 8. Pixel sizes are rounded: from
    // 13, the step to 12.5 still gives 13 and the next gives 12.
    while (size > kCycleButtonSmallestText && QFontMetricsF(f).horizontalAdvance(m_label) > room) {
        size -= 0.5;
        if (pixels)
            f.setPixelSize(int(std::round(size)));
        else
            f.setPointSizeF(size);
    }
    return f;
}

void CycleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(drawnOpacity());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_style.fill || m_style.border || isPressed() || isHovered()) {
        QColor fill = m_style.fill.value_or(QColor(Qt::transparent));
        // Pressed wins over hovered. A factor of 90 darkens the fill and 112 brightens it; without
        // a fill, a faint white wash is used instead.
        if (isEnabled() && (isPressed() || isHovered()))
            fill = m_style.fill ? fill.lighter(isPressed() ? 90 : 112) : QColor(255, 255, 255, isPressed() ? 24 : 12);
        p.setBrush(fill);
        p.setPen(m_style.border ? QPen(*m_style.border, ui::space::Hairline) : Qt::NoPen);
        p.drawRoundedRect(box, cyclehome::ButtonRadius, cyclehome::ButtonRadius);
    }
    const QFont f = drawnFont();
    const QFontMetricsF fm(f);
    const qreal iconPart = m_icon ? m_iconSize + (m_label.isEmpty() ? 0 : ui::space::GapSmall) : 0;
    const qreal room = std::max<qreal>(0, width() - m_padH * 2 - iconPart);
    // Also catches a shrink-to-fit label that is still too wide at the smallest size.
    const QString shown = fm.elidedText(m_label, Qt::ElideRight, room);
    const qreal content = iconPart + (shown.isEmpty() ? 0 : fm.horizontalAdvance(shown));
    // Centres icon and label as one block: content 60 wide in a width of 100 starts at 20.
    qreal x = (width() - content) / 2.0;
    if (m_icon) {
        ui::IconGlyph{m_icon, m_iconSize, m_style.foreground}.paint(p, QRectF(x, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize));
        x += iconPart;
    }
    if (!shown.isEmpty()) {
        p.setFont(f);
        p.setPen(m_style.foreground);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
}

} // namespace kelvra

#include "moc_cycle_button.cpp"
