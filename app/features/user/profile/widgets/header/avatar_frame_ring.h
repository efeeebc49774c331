#pragma once
// A user's avatar inside the frame chosen for the profile, with the level pill at the
// bottom. "nivel" is the level ring (ProfileLevelRing) and nothing else of this view;
// the eight other frames are drawn by AvatarFramePainter into an image kept per painter,
// size and pixel ratio, and the image is drawn turned about its centre. Six frames make one
// decelerating clockwise turn (2,200 ms, ease-out-cubic) after the view first shows and
// again whenever the frame changes; never under reduced motion. The spin only re-draws the
// kept image: no painter runs while it turns.
//
//   ┌──── size (+ overflow) ────┐
//   │   frame layer (turning)    │  clipped to the square
//   │     avatar (size − 26)     │  tappable with its camera badge only with onTap
//   │          [Nv. 12]          │  badge colour per frame, text dark on light colours
//   └────────────────────────────┘

#include "core/user/league/league_tier.h"
#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/widgets/header/avatar_frame_painters.h"
#include "platform/json/json.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class LevelBadge;
class ProfileLevelRing;
class UserAvatarWidget;

struct AvatarFrameRingParams {
    QString userId{};
    QString name{};
    std::optional<Json> avatarConfig{};
    qint64 xp = 0;
    qint64 level = 1;
    double size = 144;
    QColor accent{0xFF8B45A3};
    AvatarFrame frame = AvatarFrame::nivel;
    FrameTone tone = FrameTone::padrao;
    std::function<void()> onTap{};
};

// The tone's colour; "padrao" is the accent for "aro" and "orbita", gold for the others.
[[nodiscard]] QColor frameToneColor(AvatarFrame frame, FrameTone tone, const QColor &accent);
// The pill's colour: the league's metal for "liga", the tone for the toned frames, a
// fixed colour for "holo", "aurora" and "brasa".
[[nodiscard]] QColor frameBadgeColor(AvatarFrame frame, const QColor &toneColor, LeagueTier tier);
// Dark text (0xFF1A1A1A) on a colour estimated light ((L + 0.05)² > 0.15, L the relative
// luminance), white on the others.
[[nodiscard]] QColor frameBadgeTextColor(const QColor &badge);
// What the frame layer of these settings is painted with.
[[nodiscard]] AvatarFramePainter framePainterFor(const AvatarFrameRingParams &params);

class AvatarFrameRing : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSpin{2200};
    static constexpr double kAvatarInset = 26;

    explicit AvatarFrameRing(AvatarFrameRingParams params, QWidget *parent = nullptr);
    ~AvatarFrameRing() override;

    // The caller's rebuild: another frame spins in again; tone, size, level and the rest
    // only change the picture.
    void setParams(AvatarFrameRingParams params);
    [[nodiscard]] const AvatarFrameRingParams &params() const { return m_params; }

    // The frame layer's rotation now, in turns: −1 before and while it starts, 0 at rest.
    [[nodiscard]] double turns() const;
    [[nodiscard]] bool spinning() const { return m_spin.animating(); }
    // How often a painter ran into the kept image, and how often the view was painted.
    [[nodiscard]] int layerPaints() const { return m_layerPaints; }
    [[nodiscard]] int viewPaints() const { return m_viewPaints; }
    // The level ring for "nivel", else null.
    [[nodiscard]] ProfileLevelRing *levelRing() const { return m_levelRing; }
    // Null for "nivel" (the level ring has its own).
    [[nodiscard]] LevelBadge *badge() const { return m_badge; }
    [[nodiscard]] UserAvatarWidget *avatar() const;
    // The square of side `size` inside the widget (the widget leaves room for the level
    // ring's knob on every side, whatever the frame).
    [[nodiscard]] QRect square() const;
    [[nodiscard]] QSize sizeHint() const override;

    // Draws the frame layer as paint would, without the widget (benchmarks): the kept
    // image, turned by the given turns.
    void drawLayer(QPainter &painter, double turns, qreal dpr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void place();
    void play();
    const QImage &layer(qreal dpr);

    AvatarFrameRingParams m_params;
    ui::ValueAnimation m_spin{0};
    bool m_shown = false;
    ProfileLevelRing *m_levelRing = nullptr;
    UserAvatarWidget *m_avatar = nullptr;
    LevelBadge *m_badge = nullptr;
    QImage m_layer;
    std::optional<AvatarFramePainter> m_layerPainter;
    int m_layerPaints = 0;
    int m_viewPaints = 0;
};

} // namespace kelvra
