#pragma once
// The square badge of a room: its chosen colour (or its mode's) lightly filled and
// bordered, with its chosen icon (or its mode's) in the centre at half the side.

#include "features/screens/simulations/models/simulation_mode.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class RoomStyleBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFill = 0.14;
    static constexpr double kBorder = 0.40;
    static constexpr double kCorner = 0.28; // of the side
    static constexpr double kGlyph = 0.5;   // of the side

    RoomStyleBadge(std::optional<QString> colorKey, std::optional<QString> iconKey, SimulationMode mode, int size,
                   QWidget *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] char32_t glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    char32_t m_glyph;
};

} // namespace kelvra
