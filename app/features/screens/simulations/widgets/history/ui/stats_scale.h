#pragma once
// The sizing of the statistics kit's views while they are built. Views are built before
// they have a window, so the builder of a page (a tab, the sample sheet) opens a scope
// with its window's width; views built inside it take Responsive of that width, and
// views built outside it that of their own window.

#include "core/utils/responsive.h"

namespace kelvra::stats {

class ScaleScope {
public:
    explicit ScaleScope(double windowWidth);
    ~ScaleScope();
    ScaleScope(const ScaleScope &) = delete;
    ScaleScope &operator=(const ScaleScope &) = delete;

private:
    double m_previous;
};

[[nodiscard]] Responsive rs(const QWidget *context);

} // namespace kelvra::stats
