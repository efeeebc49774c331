/*
 * Paints a cover in three layers: an accent-tinted gradient, the drawing built by the resolved
 * catalogue entry, and a dark shade on top. Settings and the intro animation both lead to
 * update(); paintEvent() then runs paintLayers() straight onto the widget or, with rounded
 * corners, through an offscreen image. The gradient and the shade are cached pictures, redrawn
 * when they no longer match and dropped on hide. The drawing is built anew in each paint, as its
 * progress changes during the intro.
 */
#include "core/widgets/profile_cover/profile_cover_view.h"

#include "core/motion/app_motion.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kLightLuminance = 0.35;
constexpr double kMiddleLuminance = 0.18;
constexpr double kLightMix = 0.34;
constexpr double kMiddleMix = 0.44;
constexpr double kDarkMix = 0.58;
constexpr double kBackgroundMidStop = 0.55;
constexpr double kBackgroundMidShare = 0.48;
constexpr double kShadeStart = 0.45;
constexpr double kShadeMid = 0.8;
constexpr double kShadeMidOpacity = 0.34;
constexpr double kShadeEndOpacity = 0.82;

// Undoes the sRGB transfer curve for a channel in 0..1, since luminance is a weighted sum of
// linear light: 0.5 becomes about 0.214.
double linearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Walks the outline clockwise. Qt's arc angles grow counter-clockwise, hence the -90 sweeps: the
// first goes from 90 (top of the corner circle) to 0 (its right). A zero radius gives an empty arc
// and a square corner. Radii are not limited here, so two on one side must fit its length
// together.
QPainterPath cornerPath(QRectF r, const CoverCorners &c)
{
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.arcTo(QRectF(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRight, 2 * c.bottomRight, 2 * c.bottomRight), 0, -90);
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * c.bottomLeft, 2 * c.bottomLeft, 2 * c.bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeft), 180, -90);
    path.closeSubpath();
    return path;
}
} // namespace

ProfileCoverView::ProfileCoverView(Settings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings)), m_cover(&ProfileCovers::resolve(m_settings.coverKey))
{
    setFixedHeight(int(std::lround(m_settings.height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followCorners();
    // The intro plays once per view: complete at once when motion is reduced.
    if (AppMotion::isReduced())
        m_intro.jumpTo(1);
    else
        startIntro();
}

// With square corners every paint covers the whole rectangle (the background is opaque), so
// nothing needs to be erased first; rounded corners leave their outside to what lies beneath.
void ProfileCoverView::followCorners()
{
    setAttribute(Qt::WA_NoSystemBackground, m_settings.borderRadius.value_or(CoverCorners{}) == CoverCorners{});
}

void ProfileCoverView::startIntro()
{
    // Linear easing keeps progress proportional to time, about 0.5 after 550 ms. The full kIntro
    // is passed whatever the motion setting, so callers test AppMotion::isReduced() first.
    ui::AnimationOptions options;
    options.easing = QEasingCurve(QEasingCurve::Linear);
    m_intro.start([this] { update(); }, 0, 1, kIntro, options);
}

void ProfileCoverView::replayIntro()
{
    if (AppMotion::isReduced()) {
        m_intro.jumpTo(1);
        update();
        return;
    }
    startIntro();
}

void ProfileCoverView::setSettings(Settings settings)
{
    // Compared before the move replaces m_settings. The keys themselves are compared, not the
    // resolved covers: going from no key to "malha" replays the intro on the same drawing.
    const bool newKey = settings.coverKey != m_settings.coverKey;
    m_settings = std::move(settings);
    m_cover = &ProfileCovers::resolve(m_settings.coverKey);
    setFixedHeight(int(std::lround(m_settings.height)));
    followCorners();
    if (newKey && !AppMotion::isReduced())
        startIntro();
    update();
}

QSize ProfileCoverView::sizeHint() const
{
    return {int(std::lround(m_settings.height * 3)), int(std::lround(m_settings.height))};
}

double ProfileCoverView::relativeLuminance(const QColor &colour)
{
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF()) +
           0.0722 * linearChannel(colour.blueF());
}

// The comparisons are strict, so exactly 0.35 counts as middle. Pure green (L 0.7152) gets 0.34,
// pure red (0.2126) 0.44 and pure blue (0.0722) 0.58: the darker the accent, the more of it is
// mixed in.
double ProfileCoverView::misturaForLuminance(double luminance)
{
    if (luminance > kLightLuminance)
        return kLightMix;
    if (luminance > kMiddleLuminance)
        return kMiddleMix;
    return kDarkMix;
}

const QImage &ProfileCoverView::background(QSize pixels, qreal dpr)
{
    const QRgb accent = m_settings.accent.rgba();
    if (m_background.size() == pixels && m_backgroundAccent == accent && m_background.devicePixelRatio() == dpr)
        return m_background;
    m_background = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_background.setDevicePixelRatio(dpr);
    const QSizeF size(pixels.width() / dpr, pixels.height() / dpr);
    const double m = mistura(m_settings.accent);
    const QColor base = ui::color::Surface.color();
    QLinearGradient g(QPointF(0, 0), QPointF(size.width(), size.height()));
    g.setColorAt(0, ui::canvas::mix(base, m_settings.accent, m));
    g.setColorAt(kBackgroundMidStop, ui::canvas::mix(base, m_settings.accent, m * kBackgroundMidShare));
    g.setColorAt(1, ui::color::PageBackground.color());
    QPainter p(&m_background);
    p.fillRect(QRectF(QPointF(0, 0), size), g);
    m_backgroundAccent = accent;
    return m_background;
}

// The cache check has no colour in it, as the shade does not depend on the accent. At 112 px high
// it stays at opacity 0 down to 50.4 px, reaches 0.34 at 89.6 px and 0.82 at the bottom.
const QImage &ProfileCoverView::shade(QSize pixels, qreal dpr)
{
    if (m_shade.size() == pixels && m_shade.devicePixelRatio() == dpr)
        return m_shade;
    m_shade = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_shade.setDevicePixelRatio(dpr);
    m_shade.fill(Qt::transparent);
    const QSizeF size(pixels.width() / dpr, pixels.height() / dpr);
    const QColor dark = ui::color::PageBackground.color();
    QLinearGradient g(QPointF(0, 0), QPointF(0, size.height()));
    g.setColorAt(0, ui::canvas::atOpacity(dark, 0));
    g.setColorAt(kShadeStart, ui::canvas::atOpacity(dark, 0));
    g.setColorAt(kShadeMid, ui::canvas::atOpacity(dark, kShadeMidOpacity));
    g.setColorAt(1, ui::canvas::atOpacity(dark, kShadeEndOpacity));
    QPainter p(&m_shade);
    p.fillRect(QRectF(QPointF(0, 0), size), g);
    return m_shade;
}

void ProfileCoverView::paintLayers(QPainter &painter, QSizeF size, qreal dpr)
{
    // Rounded up so the pictures reach the far edges at fractional ratios: 101 px at 1.25 is
    // 126.25, giving 127.
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    painter.drawImage(QPointF(0, 0), background(pixels, dpr));
    const ProfileCoverSpec spec{m_settings.accent, m_intro.value(), m_settings.falloffCenter};
    m_cover->builder(spec)->paint(painter, size);
    painter.drawImage(QPointF(0, 0), shade(pixels, dpr));
}

void ProfileCoverView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // About 1.2 MB each at a desktop width: a hidden tab keeps neither.
    m_background = QImage();
    // A null image is 0 × 0, so the size checks in background() and shade() fail at the next paint
    // and both are redrawn.
    m_shade = QImage();
}

void ProfileCoverView::paintEvent(QPaintEvent *)
{
    ++m_paints;
    const QSizeF size = this->size();
    const qreal dpr = devicePixelRatioF();
    QPainter painter(this);
    painter.setClipRect(rect());
    const CoverCorners corners = m_settings.borderRadius.value_or(CoverCorners{});
    // Absent radii and four zero radii are the same case and take the direct path.
    if (corners == CoverCorners{}) {
        paintLayers(painter, size, dpr);
        return;
    }
    // Rounded corners with anti-aliasing: the layers go on an offscreen image drawn through
    // the rounded outline.
    QImage layer(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setClipRect(QRectF(QPointF(0, 0), size));
        paintLayers(p, size, dpr);
        // DestinationIn keeps the layer only where the mask is opaque, and in proportion along the
        // smoothed edge. A whole mask image is drawn rather than the path, as filling the path
        // would leave the pixels outside it untouched.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipping(false);
        QImage mask(layer.size(), QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(dpr);
        mask.fill(Qt::transparent);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.fillPath(cornerPath(QRectF(QPointF(0, 0), size), corners), Qt::black);
        }
        p.drawImage(QPointF(0, 0), mask);
    }
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace kelvra

#include "moc_profile_cover_view.cpp"
