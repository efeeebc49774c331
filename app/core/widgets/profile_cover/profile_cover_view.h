#pragma once
// A profile cover at a given height over the full width: the accent-tinted background, the
// cover's drawing, and a shade at the bottom for the text laid over it, clipped to the box and
// then to the corner radii. The drawing plays a 1,100 ms intro once per view (complete at
// once under reduced motion), again when the cover key changes, never for other changes.
// Its two full-size pictures go while it is hidden (a tab not shown) and are drawn again.

#include "core/widgets/profile_cover/profile_covers.h"
#include "platform/ui/animation.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace kelvra {

struct CoverCorners {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
    friend bool operator==(const CoverCorners &, const CoverCorners &) = default;
};

class ProfileCoverView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> coverKey;
        QColor accent;
        double height = 112;
        double falloffCenter = 0;
        std::optional<CoverCorners> borderRadius;
    };

    static constexpr std::chrono::milliseconds kIntro{1100};

    explicit ProfileCoverView(Settings settings, QWidget *parent = nullptr);

    // New settings from the place that shows the cover: a different key replays the intro
    // (unless motion is reduced); accent, height, falloff centre and corners repaint only.
    void setSettings(Settings settings);
    [[nodiscard]] const Settings &settings() const { return m_settings; }
    [[nodiscard]] const ProfileCover &cover() const { return *m_cover; }

    [[nodiscard]] double introValue() const { return m_intro.value(); }
    [[nodiscard]] bool introRunning() const { return m_intro.animating(); }
    // Plays the intro again from the start (the developer panel's replay); complete under reduced motion.
    void replayIntro();
    [[nodiscard]] int paintCount() const { return m_paints; }
    // The background and shade drawn for the current size, kept while the cover is shown.
    [[nodiscard]] bool holdsPictures() const { return !m_background.isNull() || !m_shade.isNull(); }

    // The share of the accent in the background: 0.34 for light accents (L > 0.35), 0.44 for
    // middle ones (L > 0.18), 0.58 for dark ones; L the sRGB relative luminance.
    [[nodiscard]] static double misturaForLuminance(double luminance);
    [[nodiscard]] static double relativeLuminance(const QColor &colour);
    [[nodiscard]] static double mistura(const QColor &accent) { return misturaForLuminance(relativeLuminance(accent)); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followCorners();
    void startIntro();
    void paintLayers(QPainter &painter, QSizeF size, qreal dpr);
    const QImage &background(QSize pixels, qreal dpr);
    const QImage &shade(QSize pixels, qreal dpr);

    Settings m_settings;
    const ProfileCover *m_cover;
    ui::ValueAnimation m_intro{0};
    QImage m_background;
    QRgb m_backgroundAccent = 0;
    QImage m_shade;
    int m_paints = 0;
};

} // namespace kelvra
