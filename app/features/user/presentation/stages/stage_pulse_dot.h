#pragma once
// A solid dot with a glow of its colour that breathes: a pulse runs 0 → 1 → 0, 1,200 ms
// each way, for as long as the dot lives. Under reduced motion the pulse stands still
// where it is (at 0 for a dot made under it) and starts again when motion returns.
// The widget is larger than the dot by the glow's greatest reach.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class StagePulseDot : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHalfPeriod{1200};

    StagePulseDot(QColor color, qreal diameter, QWidget *parent = nullptr);

    // 0 to 1, as drawn now.
    [[nodiscard]] double pulse() const;
    [[nodiscard]] double glowOpacity() const { return 0.25 + 0.45 * pulse(); }
    [[nodiscard]] double glowSpread() const { return 1 + 2 * pulse(); }
    [[nodiscard]] double glowBlur() const { return 3 + 5 * pulse(); }
    [[nodiscard]] bool pulsing() const { return m_clock.animating(); }
    // How far the glow can reach beyond the dot.
    [[nodiscard]] static qreal glowReach() { return 3 + 8; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void syncMotion();

    QColor m_color;
    qreal m_diameter;
    ui::ValueAnimation m_clock; // 0..1 over one full breath, looping
    double m_phase = 0;         // where in the breath the glow stands (0..1)
    double m_phaseAtStart = 0;
};

} // namespace kelvra
