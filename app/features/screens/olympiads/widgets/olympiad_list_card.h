#pragma once
// The olympiad list's pieces:
// - OlympiadListCard: one olympiad, painted whole (area bar, tinted badge with the short name,
//   name in up to two lines, the area, a chevron); hovering lightens it and takes the
//   area colour over 180 ms. Rebindable, so the list reuses cards as it scrolls.
// - OlympiadSkeletonCard: an empty card whose fill pulses while it is on screen.
// - OlympiadAreaChip: one area chip ("Todas" for none), purple when selected.

#include "core/models/olympiad.h"
#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class OlympiadListCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 82;
    static constexpr int kBadge = 44;
    OlympiadListCard(std::function<void(const Olympiad &)> onTap, QWidget *parent = nullptr);
    void setOlympiad(const Olympiad &olympiad, double scale, bool wide);
    [[nodiscard]] const Olympiad &olympiad() const { return m_olympiad; }
    [[nodiscard]] double hover() const { return m_hover.value(); }
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(const Olympiad &)> m_onTap;
    Olympiad m_olympiad;
    double m_scale = 1;
    bool m_wide = false;
    ui::TextBlock m_name;
    ui::ValueAnimation m_hover{0};
};

class OlympiadSkeletonCard : public QWidget {
    Q_OBJECT
public:
    explicit OlympiadSkeletonCard(QWidget *parent = nullptr);
    [[nodiscard]] bool pulsing() const { return m_pulse.animating(); }
    // The fill's share of the card colour now: 35 % … 70 %.
    [[nodiscard]] double opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ui::ValueAnimation m_pulse{0};
};

class OlympiadAreaChip : public QWidget {
    Q_OBJECT
public:
    OlympiadAreaChip(std::optional<QString> area, double scale, std::function<void(const std::optional<QString> &)> onTap,
                     QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const std::optional<QString> &area() const { return m_area; }
    [[nodiscard]] QString label() const;
    [[nodiscard]] QSize sizeHint() const override;
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QString> m_area;
    double m_scale;
    std::function<void(const std::optional<QString> &)> m_onTap;
    bool m_selected = false;
    ui::ValueAnimation m_fill{0};
};

} // namespace kelvra
