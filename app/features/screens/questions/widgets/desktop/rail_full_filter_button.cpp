/*
 * Draws an outlined button with icon and label centred as one block, in the theme's accent colour.
 * Enter and leave events keep a hover flag, and paintEvent() reads it together with the pressed
 * state to choose the fill. Colours are fetched at each paint, so a theme change needs no more
 * than a repaint.
 */
#include "features/screens/questions/widgets/desktop/rail_full_filter_button.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kFullFilterLabelPx = 12.5;
constexpr qreal kFullFilterIcon = 15;
constexpr qreal kFullFilterPadV = ui::space::Px10;
constexpr qreal kFullFilterGap = ui::space::Px8;
constexpr qreal kFullFilterBorderAlpha = 0.35;
constexpr qreal kFullFilterHoverAlpha = 0.10;
constexpr char32_t kFullFilterGlyph = 0xE0DC;  // funnel

QFont fullFilterFont()
{
    return ui::font(ui::TextStyle{kFullFilterLabelPx, ui::FontWeight::SemiBold});
}
} // namespace

RailFullFilterButton::RailFullFilterButton(QuestionsDisplayNotifier *display, std::function<void()> open, QWidget *parent)
    : ui::Pressable(parent), m_display(display ? display : &QuestionsThemeScope::fallback())
{
    // Handed over as it is, with no check of any filter state: unlike the clear button, this one
    // stays enabled.
    onPressed = std::move(open);
    // Takes the width the column offers, while the height stays at that of sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QString::fromUtf8(kLabel));
    connect(m_display, &QuestionsDisplayNotifier::changed, this, [this] { update(); });
}

QSize RailFullFilterButton::sizeHint() const
{
    const QFontMetricsF fm(fullFilterFont());
    // Icon, gap, label and 12 on each side: a label 100 wide gives 15 + 8 + 100 + 24 = 147. In a
    // wider rail the extra width ends up around the centred block.
    return {int(std::ceil(kFullFilterIcon + kFullFilterGap + fm.horizontalAdvance(QString::fromUtf8(kLabel)) + 2 * ui::space::Px12)),
            int(std::ceil(kFullFilterPadV * 2 + std::max(fm.height(), kFullFilterIcon)))};
}

void RailFullFilterButton::enterEvent(QEnterEvent *event)
{
    // The base class handles the event first; the flag is this class's own, kept for the fill.
    ui::Pressable::enterEvent(event);
    m_hovered = true;
    update();
}

void RailFullFilterButton::leaveEvent(QEvent *event)
{
    ui::Pressable::leaveEvent(event);
    m_hovered = false;
    update();
}

void RailFullFilterButton::paintEvent(QPaintEvent *)
{
    const QColor accent = m_display->primaryAccent();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A press shows the same fill even when the pointer is not over the button.
    p.setBrush(m_hovered || isPressed() ? ui::withAlpha(accent, kFullFilterHoverAlpha) : QColor(Qt::transparent));
    p.setPen(QPen(ui::withAlpha(accent, kFullFilterBorderAlpha), ui::space::Hairline));
    p.drawRoundedRect(box, ui::radius::Px10, ui::radius::Px10);
    const QFontMetricsF fm(fullFilterFont());
    const QString label = QString::fromUtf8(kLabel);
    const qreal contentW = kFullFilterIcon + kFullFilterGap + fm.horizontalAdvance(label);
    // With a width of 260 and a label 100 wide, the block is 123 wide and starts at 68.5; the
    // label follows at 91.5.
    const qreal x = (width() - contentW) / 2;
    ui::IconGlyph{kFullFilterGlyph, kFullFilterIcon, accent}.paint(p, QRectF(x, (height() - kFullFilterIcon) / 2, kFullFilterIcon, kFullFilterIcon));
    p.setFont(fullFilterFont());
    p.setPen(accent);
    // The rectangle runs past the right edge on purpose of width alone: with left alignment its
    // start places the text, and its full width leaves the label room.
    p.drawText(QRectF(x + kFullFilterIcon + kFullFilterGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

} // namespace kelvra

#include "moc_rail_full_filter_button.cpp"
