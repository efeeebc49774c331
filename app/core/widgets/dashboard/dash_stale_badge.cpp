#include "core/widgets/dashboard/dash_stale_badge.h"

#include "core/utils/responsive.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kWifiOff = 0xE1AF;
constexpr qreal kPadH = 10; // × s
constexpr qreal kPadV = 6;  // × s
constexpr qreal kIcon = 12; // icon()
constexpr qreal kGap = 6;   // × s
constexpr qreal kText = 11;
constexpr qreal kFillOpacity = 0.12;
constexpr qreal kBorderOpacity = 0.35;

ui::TextStyle textStyle(const Responsive &r)
{
    return {r.text(kText), ui::FontWeight::Medium};
}
} // namespace

DashStaleBadge::DashStaleBadge(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    const qreal w = 2 * r.space(kPadH) + r.icon(kIcon) + r.space(kGap) + metrics.horizontalAdvance(text());
    const qreal h = 2 * r.space(kPadV) + std::max(metrics.height(), r.icon(kIcon));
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
    p.setPen(QPen(ui::color::Warning.withAlpha(kBorderOpacity).color(), ui::space::Hairline));
    p.setBrush(ui::color::Warning.withAlpha(kFillOpacity).color());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal icon = r.icon(kIcon);
    qreal x = r.space(kPadH);
    const qreal cy = height() / 2.0;
    ui::IconGlyph{kWifiOff, icon, ui::color::Warning}.paint(p, QRectF(x, cy - icon / 2, icon, icon));
    x += icon + r.space(kGap);
    const QFont font = ui::font(textStyle(r));
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(ui::color::Warning.color());
    p.drawText(QPointF(x, cy + (metrics.ascent() - metrics.descent()) / 2), text());
}

} // namespace kelvra
