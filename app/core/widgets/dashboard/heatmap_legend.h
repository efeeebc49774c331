#pragma once
// The heat map's key: «menos», the five colour steps, «mais», and at the right end the
// scale top or the hovered day with its value.

#include <QDate>
#include <QWidget>
#include <optional>

namespace kelvra {

class HeatmapLegend : public QWidget {
    Q_OBJECT
public:
    explicit HeatmapLegend(QWidget *parent = nullptr);

    void setState(qint64 top, std::optional<QDate> hovered, qint64 hoveredValue);
    // The text at the right end, as drawn.
    [[nodiscard]] QString label() const;
    [[nodiscard]] bool labelHighlighted() const { return m_hovered.has_value(); }
    // The five swatch values: 0, then 0.2, 0.4 and 0.7 of the top, and the top.
    [[nodiscard]] static QList<qint64> swatchValues(qint64 top);
    [[nodiscard]] int legendHeight() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_top = 0;
    std::optional<QDate> m_hovered;
    qint64 m_value = 0;
};

} // namespace kelvra
