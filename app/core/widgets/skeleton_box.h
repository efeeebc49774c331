#pragma once
// A loading placeholder block that pulses between two dark greys; still under reduced
// motion.

#include "platform/ui/animation.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class SkeletonBox : public QWidget {
    Q_OBJECT
public:
    // Without a width the box takes the width its parent gives it.
    SkeletonBox(std::optional<int> width, int height, qreal radius, QWidget *parent = nullptr);

    [[nodiscard]] QColor currentColor() const;
    [[nodiscard]] bool pulsing() const { return m_pulse.animating(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ensurePulse();

    std::optional<int> m_width;
    int m_height;
    qreal m_radius;
    ui::ValueAnimation m_pulse{0};
};

} // namespace kelvra
