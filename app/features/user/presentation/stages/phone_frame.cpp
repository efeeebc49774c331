/*
 * Paints a phone around a screenshot, in layers: shadows, body, picture, notch and a sheen over
 * the whole. Sizes derive from m_width, while m_margins reserves room around the phone for its
 * shadows; phoneRect() combines both and is the base for sizeHint() and painting. The picture is
 * decoded on demand by pictureFor(), which holds one decoded size at a time.
 */
#include "features/user/presentation/stages/phone_frame.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/shadow_painter.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
// Proportions of the phone, as fractions of its width.
constexpr qreal kPhoneAspect = 0.45;
// At a width of 200 the phone is about 444 high, with a corner radius of 24, a bezel of 6.8 and a
// notch of 68 × 12.4.
constexpr qreal kPhoneRadius = 0.12;
constexpr qreal kPhoneBezel = 0.034;
constexpr qreal kPhoneNotchWidth = 0.34;
constexpr qreal kPhoneNotchHeight = 0.062;
constexpr qreal kPhoneNotchTop = 0.024; // below the bezel

constexpr ui::Rgba kPhoneBodyTop{0xFF2A2A2E};
constexpr ui::Rgba kPhoneBodyMiddle{0xFF141417};
constexpr ui::Rgba kPhoneBodyBottom{0xFF0A0A0C};
constexpr qreal kPhoneBodyMiddleStop = 0.55;
// Gradient ends in the box's own -1..1 coordinates.
constexpr qreal kPhoneBodyReach = 0.8;
constexpr qreal kPhoneSheenReachX = 0.7;

constexpr qreal kPhoneEdgeAlpha = 0.05;
constexpr qreal kPhoneEdgeSpread = 1.5;
constexpr qreal kPhoneDropAlpha = 0.70;
constexpr qreal kPhoneGlowAlpha = 0.26;
constexpr qreal kPhoneSheenTop = 0.12;
constexpr qreal kPhoneSheenBottom = 0.04;
constexpr qreal kPhoneSheenClearFrom = 0.35;
constexpr qreal kPhoneSheenClearTo = 0.7;

ui::ShadowSpec phoneEdge()
{
    return {stage_palette::Tint.withAlpha(kPhoneEdgeAlpha), 0, 0, 0, kPhoneEdgeSpread};
}

ui::ShadowSpec phoneDrop()
{
    return {stage_palette::Shade.withAlpha(kPhoneDropAlpha), 0, 22, 44};
}

ui::ShadowSpec phoneGlow(const QColor &glow)
{
    return {ui::Rgba{glow.rgba()}.withAlpha(kPhoneGlowAlpha), 0, ui::space::Px12, 26};
}

// Maps -1..1 coordinates to the box: (0, 0) is its centre, (-1, -1) the top left and (1, 1) the
// bottom right. In a box 200 wide, x = 0.8 lies 80 to the right of the centre.
QPointF inBox(const QRectF &box, qreal x, qreal y)
{
    return {box.center().x() + x * box.width() / 2, box.center().y() + y * box.height() / 2};
}
} // namespace

// Asks the reader only for the image's size here; the pixels wait until a paint. A file that
// cannot be read gives an empty size, and the paint then leaves the picture out.
PhoneFrame::PhoneFrame(const QString &imagePath, qreal width, QColor glow, qreal opacity, QWidget *parent)
    : QWidget(parent), m_imagePath(imagePath), m_imageSize(QImageReader(imagePath).size()), m_width(width), m_glow(glow),
      m_opacity(opacity)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QMarginsF reach;
    // Takes the largest reach on each side over the three shadows, rounded up. A widget's painting
    // is clipped to its own rectangle, so a new shadow must join this list as well as the one in
    // paintEvent().
    for (const ui::ShadowSpec &s : {phoneEdge(), phoneDrop(), phoneGlow(m_glow)}) {
        const QMarginsF m = ui::shadowMargins(s);
        reach = QMarginsF(std::max(reach.left(), m.left()), std::max(reach.top(), m.top()), std::max(reach.right(), m.right()),
                          std::max(reach.bottom(), m.bottom()));
    }
    m_margins = QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
                         int(std::ceil(reach.bottom())));
}

void PhoneFrame::setPhoneWidth(qreal width)
{
    if (width == m_width)
        return;
    // Assigned before the resize, because sizeHint() reads it through phoneRect().
    m_width = width;
    resize(sizeHint());
    update();
}

QRectF PhoneFrame::phoneRect() const
{
    return {qreal(m_margins.left()), qreal(m_margins.top()), m_width, m_width / kPhoneAspect};
}

QSize PhoneFrame::sizeHint() const
{
    const QRectF phone = phoneRect();
    return {int(std::ceil(phone.width())) + m_margins.left() + m_margins.right(),
            int(std::ceil(phone.height())) + m_margins.top() + m_margins.bottom()};
}

const QImage &PhoneFrame::pictureFor(QSize pixels) const
{
    // A screenshot is several times the phone's screen: it is decoded at the size it is
    // drawn, not kept whole.
    if (m_picture.size() != pixels && !pixels.isEmpty()) {
        QImageReader reader(m_imagePath);
        reader.setScaledSize(pixels);
        m_picture = reader.read();
    }
    return m_picture;
}

void PhoneFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_opacity);
    const QRectF phone = phoneRect();
    const qreal w = phone.width();
    const qreal radius = kPhoneRadius * w;
    // Shadows come before the clip below, which would cut off whatever lies outside the phone. The
    // edge is last, on top of the other two.
    for (const ui::ShadowSpec &s : {phoneDrop(), phoneGlow(m_glow), phoneEdge()})
        ui::paintShadow(p, phone, radius, s);

    QPainterPath outline;
    outline.addRoundedRect(phone, radius, radius);
    // From here on, painting stays within the rounded body, so the full rectangles filled below
    // get its corners.
    p.setClipPath(outline);

    // The gradient ends short of the corners; beyond its ends Qt continues the end colours.
    QLinearGradient body(inBox(phone, -kPhoneBodyReach, -kPhoneBodyReach), inBox(phone, kPhoneBodyReach, kPhoneBodyReach));
    body.setColorAt(0, kPhoneBodyTop);
    body.setColorAt(kPhoneBodyMiddleStop, kPhoneBodyMiddle);
    body.setColorAt(1, kPhoneBodyBottom);
    p.fillRect(phone, body);

    const qreal bezel = kPhoneBezel * w;
    const QRectF screen = phone.adjusted(bezel, bezel, -bezel, -bezel);
    if (!m_imageSize.isEmpty()) {
        // Cover the screen, aligned to the top centre.
        const qreal s = std::max(screen.width() / m_imageSize.width(), screen.height() / m_imageSize.height());
        const QSizeF drawn(m_imageSize.width() * s, m_imageSize.height() * s);
        const QRectF target(screen.center().x() - drawn.width() / 2, screen.top(), drawn.width(), drawn.height());
        // Decoded in device pixels, so the picture stays sharp on high-density displays.
        const QImage &picture = pictureFor((drawn * p.device()->devicePixelRatioF()).toSize());
        QPainterPath screenPath;
        // Taking the bezel off the radius keeps the screen's corners concentric with the body's.
        screenPath.addRoundedRect(screen, radius - bezel, radius - bezel);
        p.save();
        // Narrows the clip to the screen; the restore brings back the body's clip, which the sheen
        // needs to reach the bezel.
        p.setClipPath(screenPath, Qt::IntersectClip);
        p.drawImage(target, picture);
        p.restore();
    }

    const QSizeF notch(kPhoneNotchWidth * w, kPhoneNotchHeight * w);
    // The notch is placed from the phone's top: at a width of 200, 6.8 of bezel plus 4.8 puts it
    // 11.6 down.
    const QRectF notchRect(phone.center().x() - notch.width() / 2, phone.top() + bezel + kPhoneNotchTop * w, notch.width(),
                           notch.height());
    p.setPen(Qt::NoPen);
    p.setBrush(stage_palette::Shade.color());
    p.drawRoundedRect(notchRect, notch.height() / 2, notch.height() / 2);

    // Painted last so the light falls over picture and notch alike. It is fully transparent from
    // 0.35 to 0.7, leaving the middle of the picture untouched.
    QLinearGradient sheen(inBox(phone, -kPhoneSheenReachX, -1), inBox(phone, kPhoneSheenReachX, 1));
    sheen.setColorAt(0, stage_palette::Tint.withAlpha(kPhoneSheenTop));
    sheen.setColorAt(kPhoneSheenClearFrom, stage_palette::Tint.withAlpha(0));
    sheen.setColorAt(kPhoneSheenClearTo, stage_palette::Tint.withAlpha(0));
    sheen.setColorAt(1, stage_palette::Tint.withAlpha(kPhoneSheenBottom));
    p.fillRect(phone, sheen);
}

} // namespace kelvra

#include "moc_phone_frame.cpp"
