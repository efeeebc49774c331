#pragma once
// The text styles of the profile screens, all in Poppins. `display` is for big numbers
// (XP, levels, streaks) and gives each figure the room of equal-width digits, so what
// follows a counting figure does not shift sideways as its digits change.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <optional>

class QPainter;

namespace kelvra {

struct ProfileTextStyle {
    qreal size = 14;            // logical pixels
    int weight = 400;           // CSS weight
    QColor color;
    qreal letterSpacing = 0;    // logical pixels
    qreal lineHeight = 1;       // multiple of size
    bool tabularFigures = false;

    [[nodiscard]] QFont font() const;
    [[nodiscard]] qreal lineHeightPixels() const { return size * lineHeight; }
    // The width of text drawn in this style; with tabular figures a figure takes as much
    // room as if every digit were as wide as the widest one.
    [[nodiscard]] qreal advance(const QString &text) const;
    // Draws text with the left end of its baseline at origin.
    void draw(QPainter &painter, const QPointF &origin, const QString &text) const;
};

class ProfileType {
public:
    [[nodiscard]] static ProfileTextStyle title(qreal size);
    [[nodiscard]] static ProfileTextStyle body(qreal size);
    [[nodiscard]] static ProfileTextStyle caption(std::optional<QColor> color = std::nullopt);
    [[nodiscard]] static ProfileTextStyle eyebrow(const QColor &color);
    [[nodiscard]] static ProfileTextStyle display(qreal size, std::optional<QColor> color = std::nullopt);
};

} // namespace kelvra
