/*
 * Paints two SVG assets side by side in a widget of fixed size. The first paint rasterises each
 * into a pixmap at the screen's pixel ratio, and later paints only copy those pixmaps. The size
 * hint and the paint share the same constants, so changing one moves both.
 */
#include "features/screens/simulations/widgets/join/join_brand_row.h"

#include "core/app/app_paths.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kelvra {

namespace {
constexpr qreal kBrandIcon = 44;
constexpr qreal kBrandWordHeight = 26;
constexpr qreal kBrandWordRatio = 4.2; // the wordmark's width over its height
const QString kBrandIconAsset = QStringLiteral("app_icons/icon_svg/icon.svg");
const QString kBrandWordAsset = QStringLiteral("app_icons/icon_svg/text_gold.svg");
} // namespace

JoinBrandRow::JoinBrandRow(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Kelvra"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize JoinBrandRow::sizeHint() const
{
    // The wordmark's box is 26 × 4.2 = 109.2 wide, and the cast drops the fraction of the sum.
    return {int(kBrandIcon + ui::space::Gap + kBrandWordHeight * kBrandWordRatio), int(kBrandIcon)};
}

QPixmap JoinBrandRow::picture(const QString &asset, QSizeF size) const
{
    const qreal dpr = devicePixelRatioF();
    QPixmap out((size * dpr).toSize());
    out.setDevicePixelRatio(dpr);
    // A new pixmap starts with undefined content, so it must be cleared before anything is drawn
    // on it.
    out.fill(Qt::transparent);
    QPainter p(&out);
    QSvgRenderer svg(AppPaths::asset(asset));
    // Without a usable default size the SVG fills the box. Otherwise it keeps its proportions: 100
    // × 50 in the 44 × 44 box becomes 44 × 22, drawn 11 down.
    QSizeF fitted = svg.defaultSize().isEmpty() ? size : QSizeF(svg.defaultSize()).scaled(size, Qt::KeepAspectRatio);
    svg.render(&p, QRectF(QPointF(0, (size.height() - fitted.height()) / 2), fitted));
    return out;
}

void JoinBrandRow::paintEvent(QPaintEvent *)
{
    if (m_icon.isNull())
        m_icon = picture(kBrandIconAsset, QSizeF(kBrandIcon, kBrandIcon));
    if (m_wordmark.isNull())
        m_wordmark = picture(kBrandWordAsset, QSizeF(kBrandWordHeight * kBrandWordRatio, kBrandWordHeight));
    QPainter p(this);
    p.drawPixmap(QPointF(0, 0), m_icon);
    p.drawPixmap(QPointF(kBrandIcon + ui::space::Gap, (kBrandIcon - kBrandWordHeight) / 2), m_wordmark);
}

} // namespace kelvra

#include "moc_join_brand_row.cpp"
