/*
 * Draws the filter icon with its count badge and wraps it in a pressable button. The icon is a
 * plain value: badgeRect works out the badge geometry from the box and the count, and paint draws
 * into that same rectangle, so the two agree. The button keeps the icon it was built with and
 * derives its accessible description from it there, so showing another count takes a new button.
 */
#include "features/screens/questions/screens/bank_filter_icon.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kFilterIconFilterGlyph = 0xE0DC;        // funnel
constexpr char32_t kFilterIconActiveFilterGlyph = 0xE460;  // list-filter
constexpr qreal kFilterIconBadgeOffset = 5;
constexpr qreal kFilterIconBadgeMinWidth = 15;
constexpr qreal kFilterIconBadgeHeight = 15;
constexpr qreal kFilterIconBadgePadH = 4;
constexpr qreal kFilterIconBadgeText = 9;
constexpr QRgb kFilterIconBadgeInk = 0xFF1A1A1A;
constexpr int kFilterIconFilterButtonSide = 40;
constexpr qreal kFilterIconPressedOpacity = 0.6;

QFont badgeFont()
{
    return ui::font(ui::TextStyle{kFilterIconBadgeText, ui::FontWeight::Bold});
}

QRectF iconRect(const QRectF &box)
{
    const QPointF c = box.center();
    return {c.x() - BankFilterIcon::kSize / 2, c.y() - BankFilterIcon::kSize / 2, BankFilterIcon::kSize,
            BankFilterIcon::kSize};
}
} // namespace

QRectF BankFilterIcon::badgeRect(const QRectF &box) const
{
    if (count <= 0)
        return {};
    const QRectF icon = iconRect(box);
    const qreal textW = QFontMetricsF(badgeFont()).horizontalAdvance(QString::number(count));
    // The pill outgrows its 15 px minimum once the text is wider than 15 - 2 * 4 = 7 px; text 12
    // px wide gives 20.
    const qreal w = std::max(kFilterIconBadgeMinWidth, textW + 2 * kFilterIconBadgePadH);
    // The badge's upper right corner sits 5 px up and right of the icon's.
    return {icon.right() + kFilterIconBadgeOffset - w, icon.top() - kFilterIconBadgeOffset, w, kFilterIconBadgeHeight};
}

void BankFilterIcon::paint(QPainter &p, const QRectF &box) const
{
    const bool on = count > 0;
    ui::IconGlyph{on ? kFilterIconActiveFilterGlyph : kFilterIconFilterGlyph, kSize, on ? active : normal}.paint(p, iconRect(box));
    if (!on)
        return;
    const QRectF badge = badgeRect(box);
    // Saved so that the badge's pen, brush, font and render hint do not leak into the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(active);
    // A radius of half the height rounds the ends fully; at the minimum width the badge is a
    // circle.
    p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    p.setFont(badgeFont());
    p.setPen(QColor(kFilterIconBadgeInk));
    p.drawText(badge, Qt::AlignCenter, QString::number(count));
    p.restore();
}

BankFilterButton::BankFilterButton(BankFilterIcon icon, QWidget *parent) : ui::Pressable(parent), m_icon(std::move(icon))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QString::fromUtf8(kTooltip));
    if (m_icon.count > 0)
        setAccessibleDescription(QString::number(m_icon.count));
    ui::Tooltip::attach(this, QString::fromUtf8(kTooltip));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize BankFilterButton::sizeHint() const
{
    return {kFilterIconFilterButtonSide, kFilterIconFilterButtonSide};
}

void BankFilterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the icon is painted, so the badge fades along with the glyph.
    if (isPressed())
        p.setOpacity(kFilterIconPressedOpacity);
    m_icon.paint(p, QRectF(rect()));
}

} // namespace kelvra

#include "moc_bank_filter_icon.cpp"
