#pragma once
// A rounded square tile holding an icon in its colour, tinted stronger when active.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class IconPlate : public QWidget {
    Q_OBJECT
public:
    IconPlate(char32_t icon, const QColor &color, qreal size, bool active = false, QWidget *parent = nullptr);

    void setActive(bool active);
    void setColor(const QColor &color);
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool isActive() const { return m_active; }
    // The tile's fill opacity as drawn now.
    [[nodiscard]] double fillOpacity() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_color;
    qreal m_size;
    bool m_active;
    ui::ValueAnimation m_activeness;
};

} // namespace kelvra
