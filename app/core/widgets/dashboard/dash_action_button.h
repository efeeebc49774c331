#pragma once
// The pill button of the dashboards' status blocks: filled with its colour, glowing in
// it, a white label.

#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class DashActionButton : public QWidget {
    Q_OBJECT
public:
    DashActionButton(const QString &label, const QColor &color, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyScale();

    ui::TextBlock m_label;
    QColor m_color;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace kelvra
