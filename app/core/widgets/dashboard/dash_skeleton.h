#pragma once
// The loading placeholder of a whole dashboard: a column of dark blocks whose fill
// pulses while the data loads (still under reduced motion).

#include "platform/ui/animation.h"

#include <QList>
#include <QWidget>

namespace kelvra {

class DashSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit DashSkeleton(bool wide, QWidget *parent = nullptr);

    // Block heights in logical pixels, not scaled: the wide layout has three blocks.
    [[nodiscard]] static QList<int> blockHeights(bool wide);
    // The blocks' fill opacity now: 0.35 at rest, up to 0.60 at the top of the pulse.
    [[nodiscard]] qreal fillOpacity() const;
    [[nodiscard]] bool pulsing() const { return m_pulse.animating(); }
    [[nodiscard]] QList<QRectF> blockRects() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void startPulse();

    bool m_wide;
    bool m_startAsked = false;
    ui::ValueAnimation m_pulse{0};
};

} // namespace kelvra
