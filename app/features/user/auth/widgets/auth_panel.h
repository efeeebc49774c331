#pragma once
// The dark rounded panel with a thin gold border that holds the sign-in and the
// new-password forms. It paints opaquely (its corners show the backdrop behind it), so
// the backdrop's ticks never repaint the form inside.

#include <QWidget>

namespace kelvra {

class AuthPanel : public QWidget {
    Q_OBJECT
public:
    explicit AuthPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
