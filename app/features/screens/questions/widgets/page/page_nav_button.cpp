/*
 * Draws and runs a pill button whose state follows from one thing: whether it was given a
 * callback. reacts() decides at construction whether the widget is enabled, takes focus and shows
 * the hand cursor, and paintEvent asks it again for colours and opacity. sizeHint and paintEvent
 * measure with the same font and constants, so the label fits the box.
 */
#include "features/screens/questions/widgets/page/page_nav_button.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kNavLabel = 13;
constexpr qreal kNavIcon = 16;
constexpr int kNavHeight = 36;
constexpr qreal kNavTint = 0.14;
constexpr qreal kNavPressedTint = 0.24;
constexpr char32_t kNavPrevGlyph = 0xE06E;  // chevron-left
constexpr char32_t kNavNextGlyph = 0xE06F;  // chevron-right

QFont navFont()
{
    return ui::font(ui::TextStyle{kNavLabel, ui::FontWeight::SemiBold});
}
} // namespace

PageNavButton::PageNavButton(Side side, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_side(side), m_onTap(std::move(onTap))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label());
    setEnabled(reacts());
    setCursor(reacts() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(reacts() ? Qt::StrongFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // After the tap's own event: the owner rebuilds the bar that holds this button.
    onPressed = [this] {
        if (m_onTap)
            QTimer::singleShot(0, this, m_onTap);
    };
}

QString PageNavButton::label() const
{
    return m_side == Side::previous ? QStringLiteral("Anterior") : QStringLiteral("Próxima");
}

QSize PageNavButton::sizeHint() const
{
    // Padding on both sides, icon, gap and label, rounded up so the label keeps its full width. A
    // sum of 58.2 becomes 59 and then gives way to the minimum of 64.
    const qreal w = ui::space::Px12 * 2 + kNavIcon + ui::space::Px4 + QFontMetricsF(navFont()).horizontalAdvance(label());
    return {std::max(kMinWidth, int(std::ceil(w))), kNavHeight};
}

void PageNavButton::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = reacts() ? QColor(ui::color::Accent) : n.textTertiary();
    // Holds for everything painted below: pill, chevron and label.
    if (!reacts())
        p.setOpacity(kDisabledOpacity);
    const QRectF box(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(ink, isPressed() ? kNavPressedTint : kNavTint));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QFont f = navFont();
    const QString text = label();
    const qreal tw = QFontMetricsF(f).horizontalAdvance(text);
    const qreal total = kNavIcon + ui::space::Px4 + tw;
    // Icon and label are centred as one group, with x as its left edge. For previous the icon
    // stands at x and the text moves past it; for next the text starts at x and the icon follows
    // it.
    qreal x = (width() - total) / 2;
    const QRectF iconBox(m_side == Side::previous ? x : x + tw + ui::space::Px4, (height() - kNavIcon) / 2, kNavIcon,
                         kNavIcon);
    ui::IconGlyph{m_side == Side::previous ? kNavPrevGlyph : kNavNextGlyph, kNavIcon, ink}.paint(p, iconBox);
    if (m_side == Side::previous)
        x += kNavIcon + ui::space::Px4;
    p.setFont(f);
    p.setPen(reacts() ? ink : n.textSecondary());
    p.drawText(QRectF(x, 0, tw + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace kelvra

#include "moc_page_nav_button.cpp"
