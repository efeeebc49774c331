#pragma once
// A small spinning progress ring in one colour, turning while it is shown.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class ConfigSpinner : public QWidget {
    Q_OBJECT
public:
    ConfigSpinner(int side, QColor color, QWidget *parent = nullptr);
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    ui::ValueAnimation m_turn{0};
};

} // namespace kelvra
