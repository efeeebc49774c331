#pragma once
// The focus stage's ring: a faint track and, above zero, a gold arc from the top,
// clockwise, for the progress. A painter asks to repaint only when its progress
// differs from the one it replaces.

#include <QSizeF>

class QPainter;

namespace kelvra::stage {

class RingPainter {
public:
    static constexpr qreal kStroke = 9;

    explicit RingPainter(double progress = 0) : m_progress(progress) {}

    [[nodiscard]] double progress() const { return m_progress; }
    // The circle the track and arc are stroked on, for a square of shortest side s.
    [[nodiscard]] static qreal radiusFor(const QSizeF &size);
    // The arc's sweep in degrees, clockwise from the top; 0 draws only the track.
    [[nodiscard]] double sweepDegrees() const;

    void paint(QPainter &painter, const QSizeF &size) const;
    [[nodiscard]] bool shouldRepaint(const RingPainter &previous) const { return previous.m_progress != m_progress; }

private:
    double m_progress;
};

} // namespace kelvra::stage
