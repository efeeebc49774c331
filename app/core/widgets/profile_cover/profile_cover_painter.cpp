/*
 * Holds the steps the cover painters share: paint() calls sketch(), which fills an empty
 * CoverSketch through the subclass's draw(), then renders it.
 */
#include "core/widgets/profile_cover/profile_cover_painter.h"

#include <algorithm>

namespace kelvra {

bool ProfileCoverPainter::shouldRepaint(const ProfileCoverPainter &previous) const
{
    // Raw progress is compared, so 1.0 and 1.2 count as different though clampedProgress() gives 1
    // for both.
    const ProfileCoverSpec &o = previous.m_spec;
    return o.accent != m_spec.accent || o.progress != m_spec.progress || o.falloffCenter != m_spec.falloffCenter;
}

double ProfileCoverPainter::clampedProgress() const
{
    return std::clamp(m_spec.progress, 0.0, 1.0);
}

CoverSketch ProfileCoverPainter::sketch(QSizeF size) const
{
    CoverSketch out;
    draw(out, size);
    return out;
}

void ProfileCoverPainter::paint(QPainter &painter, QSizeF size) const
{
    sketch(size).render(painter, size, m_spec);
}

} // namespace kelvra
