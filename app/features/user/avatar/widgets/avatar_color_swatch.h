#pragma once
// One colour of a colour group: a round swatch, ringed in accent with a glow and a check
// mark while selected; the highlight change animates.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarColorSwatch : public QWidget {
    Q_OBJECT
public:
    AvatarColorSwatch(QString value, int size, QWidget *parent = nullptr);

    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QColor checkColor() const { return m_check; }
    void setSelected(bool selected, ui::Animated animated = ui::Animated::Yes);

    std::function<void(const QString &value)> onTap;

    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_value;
    int m_size;
    QColor m_color;
    QColor m_check;
    bool m_selected = false;
    ui::ValueAnimation m_highlight{0};
};

} // namespace kelvra
