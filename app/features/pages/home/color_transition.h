#pragma once
// A colour that moves to each new target over a duration, starting from wherever it is
// drawn now, so a change reversed midway turns back without a jump.

#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <functional>

namespace kelvra {

class ColorTransition {
public:
    explicit ColorTransition(QColor initial = {}) : m_from(initial), m_to(initial) {}

    void setTarget(const QColor &target, std::chrono::milliseconds duration, QEasingCurve easing,
                   std::function<void()> onUpdate, ui::Animated animated = ui::Animated::Yes)
    {
        if (target == m_to)
            return;
        m_from = current();
        m_to = target;
        m_t.start(std::move(onUpdate), 0, 1, duration, {.easing = easing, .animated = animated});
    }
    [[nodiscard]] QColor current() const { return ui::blend(m_from, m_to, m_t.value()); }
    [[nodiscard]] QColor target() const { return m_to; }

private:
    QColor m_from;
    QColor m_to;
    ui::ValueAnimation m_t{1};
};

} // namespace kelvra
