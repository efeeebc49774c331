/*
 * Shows an avatar inside a progress arc with a level pill over its lower edge. ProfileLevelRing
 * places the avatar and LevelBadge as child widgets and derives the arc from the XP, animating
 * m_fill towards it. Each tick calls onFrame(), which asks for a repaint only if the
 * LevelRingPainter made from the current value differs from the one last painted. paintEvent()
 * then draws that painter into m_ring when the image is out of date and copies m_ring to the
 * widget.
 */
#include "core/widgets/profile_level_ring.h"

#include "core/motion/app_motion.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/level_utils.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {
constexpr double kLrRingPi = std::numbers::pi;
constexpr double kLrRingTrackOpacityStart = 0.55;
constexpr ui::Rgba kLrRingTrack = ui::color::Hairline;
constexpr ui::Rgba kLrBadgeBorder = ui::color::PageBackground;
constexpr qreal kLrBadgeBorderWidth = 2;
constexpr int kLrBadgePadH = ui::space::Px10;
constexpr int kLrBadgePadV = ui::space::Px3;
constexpr ui::TextStyle kLrBadgeText{12, ui::FontWeight::Bold, 0, 1.2};

// Shared by sizeHint() and paintEvent(), so the pill is measured with the font it is drawn in.
QFont levelBadgeFont()
{
    QFont f = ui::font(kLrBadgeText);
    f.setPixelSize(int(kLrBadgeText.px));
    return f;
}
} // namespace

// Angles are in radians and, with y pointing down, grow clockwise on screen. Size 152 with stroke
// 8 gives centre (76, 76) and radius 72; at progress 0.25 the sweep is π/2, the end angle 0 and
// the knob sits at (148, 76). The radius comes from the width alone, so the size is expected to be
// square.
LevelRingPainter::Geometry LevelRingPainter::geometry(QSizeF size) const
{
    Geometry g;
    g.centre = QPointF(size.width() / 2, size.height() / 2);
    g.radius = (size.width() - strokeWidth) / 2;
    g.startAngle = -kLrRingPi / 2;
    g.seamAngle = -kLrRingPi;
    // std::clamp would let NaN through and p <= 0 would not catch it, so non-finite progress
    // counts as 0.
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (p <= 0)
        return g;
    g.sweep = 2 * kLrRingPi * p;
    const double end = g.startAngle + g.sweep;
    g.knob = g.centre + QPointF(g.radius * std::cos(end), g.radius * std::sin(end));
    return g;
}

void LevelRingPainter::paint(QPainter &painter, QSizeF size) const
{
    const Geometry g = geometry(size);
    const QRectF circle(g.centre.x() - g.radius, g.centre.y() - g.radius, 2 * g.radius, 2 * g.radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kLrRingTrack.color(), strokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(circle);
    // geometry() sets the knob exactly when the sweep is above 0, so this test also covers reading
    // *g.knob below.
    if (g.sweep > 0) {
        // The gradient runs a full turn from 9 o'clock, so the arc starts a quarter along it.
        const QConicalGradient shader = ui::canvas::sweepGradient(
            g.centre, g.seamAngle, g.seamAngle + 2 * kLrRingPi,
            {{0.0, ui::canvas::atOpacity(color, kLrRingTrackOpacityStart)}, {1.0, color}});
        painter.setPen(QPen(QBrush(shader), strokeWidth, Qt::SolidLine, Qt::RoundCap));
        // drawArc() expects sixteenths of a degree, positive counter-clockwise, while geometry()
        // gives radians clockwise.
        painter.drawArc(circle, ui::canvas::qtSixteenths(g.startAngle), ui::canvas::qtSixteenths(g.sweep));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(*g.knob, kKnobRadius, kKnobRadius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kLrBadgeBorder.color(), kKnobLine));
        painter.drawEllipse(*g.knob, kKnobRadius, kKnobRadius);
    }
    painter.restore();
}

LevelBadge::LevelBadge(qint64 level, const QColor &fill, const QColor &text, QWidget *parent)
    : QWidget(parent), m_level(level), m_fill(fill), m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // this-> is needed: the text parameter, a colour, hides the text() method.
    setAccessibleName(this->text());
    resize(sizeHint());
}

void LevelBadge::setLook(qint64 level, const QColor &fill, const QColor &text)
{
    if (level == m_level && fill == m_fill && text == m_text)
        return;
    m_level = level;
    m_fill = fill;
    m_text = text;
    setAccessibleName(this->text());
    // The width follows the level's digits, so the parent has to centre the pill again;
    // setParams() does so through placeChildren().
    resize(sizeHint());
    update();
}

QString LevelBadge::text() const
{
    return QStringLiteral("Nv. %1").arg(m_level);
}

QSize LevelBadge::sizeHint() const
{
    const QFontMetricsF metrics(levelBadgeFont());
    const double w = metrics.horizontalAdvance(text()) + 2 * (kLrBadgePadH + kLrBadgeBorderWidth);
    // 12 × 1.2 + 2 × (3 + 2) = 24.4, rounded up to 25 px.
    const double h = kLrBadgeText.px * kLrBadgeText.lineHeight + 2 * (kLrBadgePadV + kLrBadgeBorderWidth);
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void LevelBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the border, because the pen is centred on the outline and its outer half would
    // be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(kLrBadgeBorderWidth / 2, kLrBadgeBorderWidth / 2, -kLrBadgeBorderWidth / 2,
                                               -kLrBadgeBorderWidth / 2);
    p.setPen(QPen(kLrBadgeBorder.color(), kLrBadgeBorderWidth));
    p.setBrush(m_fill);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(levelBadgeFont());
    p.setPen(m_text);
    p.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

ProfileLevelRing::ProfileLevelRing(ProfileLevelRingParams params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    const int side = int(std::lround(m_params.size)) + 2 * kOverflow;
    setFixedSize(side, side);
    UserAvatarParams a;
    a.userId = m_params.userId;
    a.name = m_params.name;
    // At the default 152 the avatar is 126 px; sizes of 26 or less are held at 1.
    a.size = std::max(1, int(std::lround(m_params.size - kAvatarInset)));
    a.avatarConfig = m_params.avatarConfig;
    a.onTap = m_params.onTap;
    a.showEditBadge = bool(m_params.onTap);
    m_avatar = new UserAvatarWidget(a, this);
    m_badge = new LevelBadge(m_params.level, m_params.accent, ui::color::TextPrimary.color(), this);
    placeChildren();
    ui::AnimationOptions options;
    options.easing = QEasingCurve(QEasingCurve::OutQuart);
    m_fill.start([this] { onFrame(); }, 0, targetProgress(), AppMotion::duration(kFill), options);
}

void ProfileLevelRing::setParams(ProfileLevelRingParams params)
{
    // Read before m_params is replaced. Comparing the old and new targets, not the animated value,
    // lets a call with unchanged progress leave a running fill alone.
    const double before = targetProgress();
    const QColor accentBefore = m_params.accent;
    m_params = std::move(params);
    const int side = int(std::lround(m_params.size)) + 2 * kOverflow;
    setFixedSize(side, side);
    // Starts from the avatar's current parameters to keep the fields this widget does not set.
    UserAvatarParams a = m_avatar->params();
    a.userId = m_params.userId;
    a.name = m_params.name;
    a.size = std::max(1, int(std::lround(m_params.size - kAvatarInset)));
    a.avatarConfig = m_params.avatarConfig;
    a.onTap = m_params.onTap;
    a.showEditBadge = bool(m_params.onTap);
    m_avatar->setParams(a);
    m_badge->setLook(m_params.level, m_params.accent, ui::color::TextPrimary.color());
    placeChildren();
    if (targetProgress() != before) {
        ui::AnimationOptions options;
        options.easing = QEasingCurve(QEasingCurve::OutQuart);
        m_fill.animateTo([this] { onFrame(); }, targetProgress(), AppMotion::duration(kFill), options);
    } else if (accentBefore != m_params.accent) {
        // No animation starts when the progress is unchanged, so a new colour needs its own check
        // for a repaint.
        onFrame();
    }
}

double ProfileLevelRing::targetProgress() const
{
    return LevelUtils::progressInLevel(m_params.xp);
}

LevelRingPainter ProfileLevelRing::painter() const
{
    return LevelRingPainter{std::clamp(m_fill.value(), 0.0, 1.0), m_params.accent, kStroke};
}

void ProfileLevelRing::onFrame()
{
    if (!m_paintedOnce || painter().shouldRepaint(m_painted))
        update();
}

QSize ProfileLevelRing::sizeHint() const
{
    const int side = int(std::lround(m_params.size)) + 2 * kOverflow;
    return {side, side};
}

QRect ProfileLevelRing::square() const
{
    const int side = int(std::lround(m_params.size));
    return {kOverflow, kOverflow, side, side};
}

void ProfileLevelRing::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

void ProfileLevelRing::placeChildren()
{
    const QRect box = square();
    if (m_avatar)
        m_avatar->move(box.x() + (box.width() - m_avatar->width()) / 2, box.y() + (box.height() - m_avatar->height()) / 2);
    // QRect::bottom() is the last row inside, hence the + 1: with size 152 the square ends at 157
    // and a 25 px pill starts at 132.
    if (m_badge)
        m_badge->move(box.x() + (box.width() - m_badge->width()) / 2, box.bottom() + 1 - m_badge->height());
}

void ProfileLevelRing::paintEvent(QPaintEvent *)
{
    // The kept image covers the whole widget: the knob reaches past the square.
    const QRect box = square();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const LevelRingPainter now = painter();
    // The kept image is also stale when the widget's size or the pixel ratio has changed, neither
    // of which shouldRepaint() sees.
    if (!m_paintedOnce || now.shouldRepaint(m_painted) || m_ring.size() != pixels || m_ring.devicePixelRatio() != dpr) {
        m_ring = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_ring.setDevicePixelRatio(dpr);
        m_ring.fill(Qt::transparent);
        QPainter rp(&m_ring);
        // Moves the origin to the square, kOverflow in from the widget's corner, leaving room for
        // the knob outside it.
        rp.translate(box.topLeft());
        now.paint(rp, QSizeF(box.size()));
        m_painted = now;
        m_paintedOnce = true;
        ++m_paints;
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_ring);
}

} // namespace kelvra

#include "moc_profile_level_ring.cpp"
