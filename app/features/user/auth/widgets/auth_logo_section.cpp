/*
 * Paints the app's icon, wordmark and tagline in one of two forms: stacked and centred when Large,
 * otherwise the icon on the left with wordmark and tagline beside it. The SVG assets are first
 * rendered to pixmaps at the screen's pixel density and then placed by paintEvent. sizeHint and
 * paintEvent work from the same constants and font size, so a change to one needs the same change
 * in the other.
 */
#include "features/user/auth/widgets/auth_logo_section.h"

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kLargeIcon = 180;
constexpr qreal kLargeWordmark = 52;
constexpr qreal kLargeTaglinePx = 18;
constexpr qreal kCompactIcon = 65;
constexpr qreal kCompactWordmark = 26;
constexpr qreal kCompactTaglinePx = 12.5;
constexpr qreal kWordmarkAspect = 440.0 / 120.0;
constexpr qreal kStackGap = ui::space::Px16;
constexpr qreal kTaglineHeight = 28;
} // namespace

AuthLogoSection::AuthLogoSection(Form form, QWidget *parent) : QWidget(parent), m_form(form)
{
    setAccessibleName(QStringLiteral("Kelvra"));
    setAccessibleDescription(tagline());
}

QString AuthLogoSection::tagline() const
{
    return QStringLiteral("Prepare-se para as Olimpíadas");
}

// Changes only how the picture is painted; sizeHint does not use the scale, so the layout around
// the widget stays put.
void AuthLogoSection::setScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    update();
}

qreal AuthLogoSection::wordmarkHeight() const
{
    return m_form == Form::Large ? kLargeWordmark : Responsive(this).text(kCompactWordmark);
}

QSize AuthLogoSection::sizeHint() const
{
    if (m_form == Form::Large)
        return QSize(int(kLargeIcon * 2), int(kLargeIcon + kStackGap + kLargeWordmark + kStackGap + kTaglineHeight));
    const qreal wordW = wordmarkHeight() * kWordmarkAspect;
    QFont font{QString::fromLatin1(kAppFontFamily)};
    font.setPixelSize(qRound(kCompactTaglinePx));
    const qreal taglineW = QFontMetricsF(font).horizontalAdvance(tagline());
    // The text column counts as at least 180 wide, so with a gap of 16 the hint is never below 65
    // + 16 + 180 = 261.
    return QSize(int(std::ceil(kCompactIcon + kStackGap + std::max({wordW, taglineW, 180.0}))), int(kCompactIcon));
}

QPixmap AuthLogoSection::picture(const QString &asset, QSizeF size) const
{
    const qreal dpr = devicePixelRatioF();
    // A 65 px icon at a ratio of 2 gets 130 × 130 real pixels. The ratio is set before the painter
    // opens, so the drawing below still works in logical sizes.
    QPixmap pm((size * dpr).toSize());
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QSvgRenderer svg(AppPaths::asset(asset));
    svg.render(&p, QRectF(QPointF(0, 0), size));
    return pm;
}

void AuthLogoSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal iconSize = m_form == Form::Large ? kLargeIcon : kCompactIcon;
    const QSizeF wordSize(wordmarkHeight() * kWordmarkAspect, wordmarkHeight());
    if (m_icon.isNull())
        m_icon = picture(QStringLiteral("app_icons/icon_svg/icon.svg"), QSizeF(iconSize, iconSize));
    if (m_wordmark.isNull() || m_wordmark.deviceIndependentSize() != wordSize)
        m_wordmark = picture(QStringLiteral("app_icons/icon_svg/text_gold.svg"), wordSize);

    // Scales about the widget's centre, which stays where it is.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(m_scale, m_scale);
    p.translate(-width() / 2.0, -height() / 2.0);
    QFont font{QString::fromLatin1(kAppFontFamily)};
    p.setPen(ui::color::TextBody.color());
    if (m_form == Form::Large) {
        // In a widget 400 high with gaps of 16 the block is 292 high, so it starts at 54 and the
        // tagline ends at 346, again 54 from the bottom.
        const qreal top = (height() - sizeHint().height()) / 2.0;
        p.drawPixmap(QPointF((width() - iconSize) / 2, top), m_icon);
        p.drawPixmap(QPointF((width() - wordSize.width()) / 2, top + iconSize + kStackGap), m_wordmark);
        font.setPixelSize(int(kLargeTaglinePx));
        p.setFont(font);
        p.drawText(QRectF(0, top + iconSize + 2 * kStackGap + wordSize.height(), width(), kTaglineHeight), Qt::AlignCenter, tagline());
        return;
    }
    font.setPixelSize(qRound(kCompactTaglinePx));
    p.setFont(font);
    const QFontMetricsF fm(font);
    const qreal columnW = std::max(wordSize.width(), fm.horizontalAdvance(tagline()));
    const qreal left = (width() - (iconSize + kStackGap + columnW)) / 2;
    const qreal top = (height() - iconSize) / 2;
    p.drawPixmap(QPointF(left, top), m_icon);
    // The text column is centred on the icon: a wordmark 26 high and a text line of 16 make 42, so
    // the column starts 11.5 below the icon's top.
    const qreal columnH = wordSize.height() + fm.height();
    const qreal colTop = top + (iconSize - columnH) / 2;
    p.drawPixmap(QPointF(left + iconSize + kStackGap, colTop), m_wordmark);
    p.drawText(QRectF(left + iconSize + kStackGap, colTop + wordSize.height(), columnW, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, tagline());
}

} // namespace kelvra

#include "moc_auth_logo_section.cpp"
