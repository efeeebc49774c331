/*
 * Shows an avatar in its profile frame, in one of two set-ups that build switches between: the
 * level ring as the sole child, or an avatar and a level pill as children above a frame this
 * widget paints itself. setParams stores the settings, has build create, update or delete the
 * children, and restarts the spin for a changed frame. Painting goes through drawLayer, which
 * turns the image that layer keeps and renews only when its look, size or pixel ratio changes.
 */
#include "features/user/profile/widgets/header/avatar_frame_ring.h"

#include "core/motion/app_motion.h"
#include "core/user/league/league_skin.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/level_utils.h"
#include "core/widgets/profile_level_ring.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::Rgba kFrDefaultTone = ui::color::Gold;
constexpr QRgb kFrHoloBadge = 0xFFFF5FA2;
constexpr ui::Rgba kFrAuroraBadge = ui::color::Info;
constexpr ui::Rgba kFrEmberBadge = ui::color::Warning;
constexpr ui::Rgba kFrDarkBadgeText = ui::color::PageBackground;
constexpr double kFrLightFrom = 0.15;
constexpr double kFrLuminanceOffset = 0.05;

// Undoes the sRGB curve of a channel in 0..1, since luminance is a weighted sum of linear light;
// 0.5 becomes about 0.214.
double frameLinearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

ProfileLevelRingParams levelRingParams(const AvatarFrameRingParams &p)
{
    // Filled by position, so the order must follow ProfileLevelRingParams; xp and level share a
    // type here and a swap could compile unnoticed.
    return ProfileLevelRingParams{p.userId, p.name, p.avatarConfig, p.xp, p.level, p.size, p.accent, p.onTap};
}

UserAvatarParams frameAvatarParams(const AvatarFrameRingParams &p)
{
    UserAvatarParams a;
    a.userId = p.userId;
    a.name = p.name;
    // A size of 144 gives an avatar of 118; the floor of 1 covers sizes at or below the inset.
    a.size = std::max(1, int(std::lround(p.size - AvatarFrameRing::kAvatarInset)));
    a.avatarConfig = p.avatarConfig;
    a.onTap = p.onTap;
    a.showEditBadge = bool(p.onTap);
    return a;
}
} // namespace

QColor frameToneColor(AvatarFrame frame, FrameTone tone, const QColor &accent)
{
    if (const auto colour = frameToneInfo(tone).color)
        return QColor::fromRgba(*colour);
    return (frame == AvatarFrame::aro || frame == AvatarFrame::orbita) ? accent : kFrDefaultTone.color();
}

QColor frameBadgeColor(AvatarFrame frame, const QColor &toneColor, LeagueTier tier)
{
    switch (frame) {
    case AvatarFrame::liga: return LeagueSkin::of(tier).primary;
    case AvatarFrame::holo: return QColor::fromRgba(kFrHoloBadge);
    case AvatarFrame::aurora: return kFrAuroraBadge.color();
    case AvatarFrame::brasa: return kFrEmberBadge.color();
    case AvatarFrame::nivel:
    case AvatarFrame::aro:
    case AvatarFrame::cometa:
    case AvatarFrame::laurel:
    case AvatarFrame::orbita: return toneColor;
    }
    return toneColor;
}

QColor frameBadgeTextColor(const QColor &badge)
{
    const double l = 0.2126 * frameLinearChannel(badge.redF()) + 0.7152 * frameLinearChannel(badge.greenF()) +
                     0.0722 * frameLinearChannel(badge.blueF());
    const double lifted = l + kFrLuminanceOffset;
    // The test turns at a luminance of about 0.337: pure green (0.7152) gives 0.586 and dark text,
    // pure red (0.2126) gives 0.069 and light text.
    return lifted * lifted > kFrLightFrom ? kFrDarkBadgeText.color() : ui::color::TextPrimary.color();
}

AvatarFramePainter framePainterFor(const AvatarFrameRingParams &p)
{
    AvatarFramePainter painter;
    painter.frame = p.frame;
    if (avatarFrameInfo(p.frame).takesTone)
        painter.color = frameToneColor(p.frame, p.tone, p.accent);
    if (p.frame == AvatarFrame::liga) {
        // Clamped while still 64 bits wide, as a huge level would not survive the conversion to
        // int.
        painter.tier = tierForLevel(int(std::clamp<qint64>(p.level, 0, 1'000'000)));
        const double progress = LevelUtils::progressInLevel(p.xp);
        // clamp alone would let a NaN through, so a progress that is not finite counts as 0.
        painter.progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    }
    return painter;
}

AvatarFrameRing::AvatarFrameRing(AvatarFrameRingParams params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    build();
}

AvatarFrameRing::~AvatarFrameRing() = default;

UserAvatarWidget *AvatarFrameRing::avatar() const
{
    return m_levelRing ? m_levelRing->avatar() : m_avatar;
}

QRect AvatarFrameRing::square() const
{
    const int side = int(std::lround(m_params.size));
    return {ProfileLevelRing::kOverflow, ProfileLevelRing::kOverflow, side, side};
}

QSize AvatarFrameRing::sizeHint() const
{
    const int side = int(std::lround(m_params.size)) + 2 * ProfileLevelRing::kOverflow;
    return {side, side};
}

// Children that fit the frame are updated, the others deleted. avatar and place tell the set-ups
// apart by null pointers, so each delete needs its reset.
void AvatarFrameRing::build()
{
    setFixedSize(sizeHint());
    if (m_params.frame == AvatarFrame::nivel) {
        delete m_avatar;
        m_avatar = nullptr;
        delete m_badge;
        m_badge = nullptr;
        if (m_levelRing)
            m_levelRing->setParams(levelRingParams(m_params));
        else
            m_levelRing = new ProfileLevelRing(levelRingParams(m_params), this);
        // A child created once its parent is on screen stays hidden until it is shown.
        m_levelRing->show();
        // The level ring draws itself, so the kept image is freed; without a kept painter, layer
        // paints afresh when another frame returns.
        m_layer = QImage();
        m_layerPainter.reset();
    } else {
        delete m_levelRing;
        m_levelRing = nullptr;
        const QColor badge = frameBadgeColor(m_params.frame, frameToneColor(m_params.frame, m_params.tone, m_params.accent),
                                             tierForLevel(int(std::clamp<qint64>(m_params.level, 0, 1'000'000))));
        if (m_avatar)
            m_avatar->setParams(frameAvatarParams(m_params));
        else
            m_avatar = new UserAvatarWidget(frameAvatarParams(m_params), this);
        if (m_badge)
            m_badge->setLook(m_params.level, badge, frameBadgeTextColor(badge));
        else
            m_badge = new LevelBadge(m_params.level, badge, frameBadgeTextColor(badge), this);
        m_avatar->show();
        m_badge->show();
        m_badge->raise();
    }
    setAccessibleName(QStringLiteral("Moldura ") + QString::fromUtf8(avatarFrameInfo(m_params.frame).label));
    // The children can change size while this widget keeps its own, and then no resize event would
    // place them.
    place();
}

void AvatarFrameRing::place()
{
    if (m_levelRing)
        m_levelRing->move(0, 0);
    const QRect box = square();
    if (m_avatar)
        m_avatar->move(box.x() + (box.width() - m_avatar->width()) / 2, box.y() + (box.height() - m_avatar->height()) / 2);
    if (m_badge)
        m_badge->move(box.x() + (box.width() - m_badge->width()) / 2, box.bottom() + 1 - m_badge->height());
}

void AvatarFrameRing::setParams(AvatarFrameRingParams params)
{
    // Has to be compared before the move overwrites the old settings. Until the first show, the
    // spin is left to showEvent.
    const bool newFrame = params.frame != m_params.frame;
    m_params = std::move(params);
    build();
    if (newFrame && m_shown)
        play();
    update();
}

double AvatarFrameRing::turns() const
{
    return m_spin.value() - 1;
}

void AvatarFrameRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    // Stays set, so hiding the widget and showing it again does not replay the spin.
    m_shown = true;
    // After the first frame has been drawn, as the view appears.
    QTimer::singleShot(0, this, [this] { play(); });
}

void AvatarFrameRing::play()
{
    if (avatarFrameInfo(m_params.frame).spinsIn && !AppMotion::isReduced()) {
        ui::AnimationOptions options;
        options.easing = QEasingCurve(QEasingCurve::OutCubic);
        m_spin.start([this] { update(); }, 0, 1, kSpin, options);
    } else {
        m_spin.jumpTo(1);
        update();
    }
}

void AvatarFrameRing::resizeEvent(QResizeEvent *)
{
    place();
}

const QImage &AvatarFrameRing::layer(qreal dpr)
{
    const AvatarFramePainter painter = framePainterFor(m_params);
    // Rounded up to keep a partial pixel: 101 at a ratio of 1.25 is 126.25 and takes 127.
    const QSize pixels(int(std::ceil(m_params.size * dpr)), int(std::ceil(m_params.size * dpr)));
    // Pixel size alone is not enough: 144 at ratio 1 and 72 at ratio 2 both give 144 pixels but
    // are painted differently.
    if (m_layerPainter && !painter.shouldRepaint(*m_layerPainter) && m_layer.size() == pixels &&
        m_layer.devicePixelRatio() == dpr)
        return m_layer;
    m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(dpr);
    m_layer.fill(Qt::transparent);
    QPainter p(&m_layer);
    painter.paint(p, m_params.size, dpr);
    m_layerPainter = painter;
    ++m_layerPaints;
    return m_layer;
}

void AvatarFrameRing::drawLayer(QPainter &painter, double turns, qreal dpr)
{
    const QImage &image = layer(dpr);
    // QRectF gives the true centre, where QRect::center would round to a whole pixel and shift the
    // turning image.
    const QRectF box(square());
    painter.save();
    // Set before the rotation, so the clip stays upright and cuts the image's corners as they
    // swing out.
    painter.setClipRect(box);
    // Whole turns draw as rest: no resampling of the image.
    const double degrees = std::fmod(turns, 1.0) * 360.0;
    // fmod keeps the sign: -0.25 turns give -90 degrees, while -1, the value before a spin, gives
    // 0 and draws upright.
    if (std::abs(degrees) > 1e-6) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(box.center());
        painter.rotate(degrees);
        painter.translate(-box.center());
    }
    painter.drawImage(box.topLeft(), image);
    painter.restore();
}

void AvatarFrameRing::paintEvent(QPaintEvent *)
{
    if (m_params.frame == AvatarFrame::nivel)
        return;
    ++m_viewPaints;
    QPainter p(this);
    drawLayer(p, turns(), devicePixelRatioF());
}

} // namespace kelvra

#include "moc_avatar_frame_ring.cpp"
