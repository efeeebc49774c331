#pragma once
// The avatar inside a ring that fills with the XP gained in the current level, with a
// "Nv. N" pill at the bottom. The ring grows from empty to the level's progress over
// 900 ms (ease-out-quart; at once under reduced motion) and is painted by LevelRingPainter
// into a kept image, which is painted again only when the progress or the colour changes
// (the avatar and the badge on top repaint the view, not the ring).
//
//   ┌───────── size ─────────┐
//   │   ╭── track (8) ──╮    │  track 0xFF2E2E2E, arc from 12 o'clock clockwise,
//   │  │  (avatar size−26) ●  │  sweep gradient with its seam at 9 o'clock, knob at the end
//   │   ╰──── [Nv. 12] ─╯    │  badge on the bottom edge
//   └────────────────────────┘

#include "platform/json/json.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class UserAvatarWidget;

// Paints the level ring on a square canvas. A value: the widget makes one per frame.
struct LevelRingPainter {
    double progress = 0; // 0..1
    QColor color;
    double strokeWidth = 8;

    static constexpr double kKnobRadius = 7.2;
    static constexpr double kKnobLine = 2;

    struct Geometry {
        QPointF centre;
        double radius = 0;
        double startAngle = 0;           // radians, clockwise from +x
        double sweep = 0;                // radians, clockwise; 0: no arc
        std::optional<QPointF> knob;     // none when no arc is drawn
        double seamAngle = 0;            // where the gradient starts and ends
    };
    [[nodiscard]] Geometry geometry(QSizeF size) const;
    void paint(QPainter &painter, QSizeF size) const;
    [[nodiscard]] bool shouldRepaint(const LevelRingPainter &previous) const
    {
        return previous.progress != progress || previous.color != color;
    }
};

// The pill that reads "Nv. " and the level: a 2-px dark border, 10 × 3 inner margins, bold
// 12-px text. The ring gives it its accent and white text; the frames choose both.
class LevelBadge : public QWidget {
    Q_OBJECT
public:
    LevelBadge(qint64 level, const QColor &fill, const QColor &text, QWidget *parent = nullptr);
    void setLook(qint64 level, const QColor &fill, const QColor &text);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QColor fillColor() const { return m_fill; }
    [[nodiscard]] QColor textColor() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_level;
    QColor m_fill;
    QColor m_text;
};

struct ProfileLevelRingParams {
    QString userId{};
    QString name{};
    std::optional<Json> avatarConfig{};
    qint64 xp = 0;
    qint64 level = 1;
    double size = 152;
    QColor accent{0xFF8B45A3};
    std::function<void()> onTap{}; // none: the avatar is not tappable and shows no edit badge
};

class ProfileLevelRing : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFill{900};
    static constexpr double kStroke = 8;
    // The avatar is smaller than the square by twice the stroke and 10 more.
    static constexpr double kAvatarInset = 26;
    // The knob reaches 3.2 px past the square at its edge (and 1 px of its line): the widget
    // is this much larger on every side, and callers place it by its square.
    static constexpr int kOverflow = 5;

    explicit ProfileLevelRing(ProfileLevelRingParams params, QWidget *parent = nullptr);
    // The caller's rebuild: the ring eases from where it is to the new progress.
    void setParams(ProfileLevelRingParams params);
    [[nodiscard]] const ProfileLevelRingParams &params() const { return m_params; }

    [[nodiscard]] LevelRingPainter painter() const;
    [[nodiscard]] double targetProgress() const;
    [[nodiscard]] bool filling() const { return m_fill.animating(); }
    // How often the painter ran into the kept image.
    [[nodiscard]] int ringPaints() const { return m_paints; }
    [[nodiscard]] UserAvatarWidget *avatar() const { return m_avatar; }
    [[nodiscard]] LevelBadge *badge() const { return m_badge; }

    // The square of side `size` inside the widget.
    [[nodiscard]] QRect square() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChildren();
    void onFrame();

    ProfileLevelRingParams m_params;
    ui::ValueAnimation m_fill{0};
    LevelRingPainter m_painted; // what the kept image holds
    bool m_paintedOnce = false;
    QImage m_ring;
    int m_paints = 0;
    UserAvatarWidget *m_avatar = nullptr;
    LevelBadge *m_badge = nullptr;
};

} // namespace kelvra
