#pragma once
// The full-width closing button of the celebration dialogs: 56 high, rounded, a flat or
// gradient fill, one bold line of text; a click or Enter/Space emits clicked().

#include "platform/ui/tokens.h"

#include <QBrush>
#include <QWidget>

namespace kelvra {

struct CelebrationButtonStyle {
    QBrush fill;   // a gradient is given in fractions of the button's box
    QColor textColor;
    ui::TextStyle text{16, ui::FontWeight::ExtraBold, 1};
    int height = 56;
    qreal radius = 12;
};

class CelebrationButton : public QWidget {
    Q_OBJECT
public:
    CelebrationButton(const QString &text, CelebrationButtonStyle style, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    void click();
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_text;
    CelebrationButtonStyle m_style;
    bool m_pressed = false;
};

} // namespace kelvra
