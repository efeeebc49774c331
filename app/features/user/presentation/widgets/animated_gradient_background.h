#pragma once
// A full-page dark gradient that slowly drifts between its colours behind one child,
// looping over the given duration; with reduced motion it stands still.

#include "core/widgets/single_child_host.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QList>
#include <chrono>

namespace kelvra {

class AnimatedGradientBackground : public SingleChildHost {
    Q_OBJECT
public:
    AnimatedGradientBackground(QWidget *child, std::chrono::milliseconds loop, QList<QColor> colors,
                               QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::chrono::milliseconds m_loop;
    QList<QColor> m_colors;
    ui::ValueAnimation m_phase{0};
};

} // namespace kelvra
