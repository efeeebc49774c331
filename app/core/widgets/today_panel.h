#pragma once
// The Today page's card (rounded, dark fill, hairline border, an optional 4 px accent strip
// down its whole left edge) and its tinted icon chip (a rounded square, 0.3 × size corners,
// the accent's wash and edge, the glyph at 0.48 × size).

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace kelvra {

class TodayPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStrip = 4;
    TodayPanel(QWidget *child, QMargins padding, std::optional<QColor> fill = std::nullopt,
               std::optional<QColor> border = std::nullopt, std::optional<QColor> accent = std::nullopt,
               QWidget *parent = nullptr);
    [[nodiscard]] const std::optional<QColor> &accent() const { return m_accent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_fill, m_border, m_accent;
};

class TodayIconChip : public QWidget {
    Q_OBJECT
public:
    TodayIconChip(char32_t icon, const QColor &accent, int size, QWidget *parent = nullptr);
    [[nodiscard]] char32_t icon() const { return m_icon; }
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_accent;
    int m_size;
};

} // namespace kelvra
