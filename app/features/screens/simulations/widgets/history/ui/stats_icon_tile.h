#pragma once
// A glyph of the icon font centred on a square (or round) tile tinted with its colour:
// the icon of panel headers, takeaways and the history's state pages.

#include <QColor>
#include <QWidget>

namespace kelvra {

class StatsIconTile : public QWidget {
    Q_OBJECT
public:
    StatsIconTile(char32_t icon, QColor color, int side, bool round = false, double tint = 0.14, QWidget *parent = nullptr);

    [[nodiscard]] char32_t icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_color;
    bool m_round;
    double m_tint;
};

} // namespace kelvra
