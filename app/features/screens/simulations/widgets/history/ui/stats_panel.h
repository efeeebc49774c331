#pragma once
// The panel of the statistics kit: a card on the history surface whose border and
// top-left glow take its accent (purple without one), lit by `highlight` or by the
// pointer over it (a stronger border and tint, and a shadow; 180 ms). And its header
// row: a tinted icon tile, a title with an optional subtitle, an optional trailing view.

#include "platform/ui/animation.h"

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace kelvra {

class StatsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLook{180};

    StatsPanel(QWidget *child, std::optional<QMargins> insets = std::nullopt, std::optional<QColor> accent = std::nullopt,
               bool highlight = false, QWidget *parent = nullptr);

    [[nodiscard]] bool isLit() const { return m_highlight || m_hovered; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    // 0 quiet … 1 lit, as drawn.
    [[nodiscard]] double litAmount() const { return m_lit.value(); }
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor glowColor() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);

    std::optional<QColor> m_accent;
    bool m_highlight;
    bool m_hovered = false;
    ui::ValueAnimation m_lit;
};

class StatsPanelHeader : public QWidget {
    Q_OBJECT
public:
    StatsPanelHeader(const QString &title, std::optional<QString> subtitle, char32_t icon, QColor color,
                     QWidget *trailing = nullptr, QWidget *parent = nullptr);
};

} // namespace kelvra
