/*
 * Paints a small pill with an icon and a fixed sentence, sized to fit exactly that content. The
 * size hint and the painting use the same text style and spacing constants, so they have to change
 * together or the text will no longer fit the pill.
 */
#include "core/widgets/dashboard/dash_stale_badge.h"

#include "core/utils/responsive.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kWifiOff = 0xE1AF;
constexpr qreal kDashStaleBadgePadH = 10; // × s
constexpr qreal kDashStaleBadgePadV = 6;  // × s
constexpr qreal kDashStaleBadgeIcon = 12; // icon()
constexpr qreal kDashStaleBadgeGap = 6;   // × s
constexpr qreal kDashStaleBadgeText = 11;
constexpr qreal kFillOpacity = 0.12;
constexpr qreal kDashStaleBadgeBorderOpacity = 0.35;

ui::TextStyle textStyle(const Responsive &r)
{
    return {r.text(kDashStaleBadgeText), ui::FontWeight::Medium};
}
} // namespace

DashStaleBadge::DashStaleBadge(QWidget *parent) : QWidget(parent)
{
    // Fixed both ways, so a layout neither stretches the pill nor squeezes the sentence, which is
    // drawn without eliding.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The sentence is painted by hand, so assistive tools can read it only through this name.
    setAccessibleName(text());
}

QString DashStaleBadge::text()
{
    return QStringLiteral("Offline, mostrando dados salvos");
}

QSize DashStaleBadge::sizeHint() const
{
    const Responsive r(this);
    const QFontMetricsF metrics(ui::font(textStyle(r)));
    const qreal w = 2 * r.space(kDashStaleBadgePadH) + r.icon(kDashStaleBadgeIcon) + r.space(kDashStaleBadgeGap) + metrics.horizontalAdvance(text());
    const qreal h = 2 * r.space(kDashStaleBadgePadV) + std::max(metrics.height(), r.icon(kDashStaleBadgeIcon));
    // Rounds up and adds one pixel of slack: a content width of 201.3 gives 203.
    return {int(std::ceil(w)) + 1, int(std::ceil(h))};
}

/*
    ( 10s [wifi-off] 6s Offline, mostrando dados salvos 10s )   orange on a faint orange pill
*/
void DashStaleBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const qreal half = ui::space::Hairline / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(QPen(ui::color::Warning.withAlpha(kDashStaleBadgeBorderOpacity).color(), ui::space::Hairline));
    p.setBrush(ui::color::Warning.withAlpha(kFillOpacity).color());
    // A radius of half the height turns the short sides into half circles.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal icon = r.icon(kDashStaleBadgeIcon);
    qreal x = r.space(kDashStaleBadgePadH);
    const qreal cy = height() / 2.0;
    ui::IconGlyph{kWifiOff, icon, ui::color::Warning}.paint(p, QRectF(x, cy - icon / 2, icon, icon));
    x += icon + r.space(kDashStaleBadgeGap);
    const QFont font = ui::font(textStyle(r));
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(ui::color::Warning.color());
    // drawText() takes the baseline, not the top: with an ascent of 10 and a descent of 3 it lies
    // 3.5 below the middle.
    p.drawText(QPointF(x, cy + (metrics.ascent() - metrics.descent()) / 2), text());
}

} // namespace kelvra

#include "moc_dash_stale_badge.cpp"
