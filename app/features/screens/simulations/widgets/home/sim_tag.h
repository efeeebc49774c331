#pragma once
// A pill-shaped status tag in one colour: filled with it at 12 %, edged with it at 30 %,
// holding a pulsing dot (when asked; it wins over an icon) or an icon, then the label,
// which gives way first when space runs out.

#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class Responsive;
class SimLineText;
class SimPulseDot;

class SimTag : public QWidget {
    Q_OBJECT
public:
    SimTag(const Responsive &r, QString label, QColor color, std::optional<ui::IconRef> icon = std::nullopt, bool pulse = false,
           QWidget *parent = nullptr);

    [[nodiscard]] QString label() const;
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] SimPulseDot *pulseDot() const { return m_dot; }
    [[nodiscard]] bool showsIcon() const { return m_showsIcon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    SimLineText *m_text = nullptr;
    SimPulseDot *m_dot = nullptr;
    bool m_showsIcon = false;
};

} // namespace kelvra
