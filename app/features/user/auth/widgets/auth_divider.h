#pragma once
// The "OU" between the Google button and the e-mail form: two thin lines fading towards
// the outside with a small rounded label between them.

#include <QWidget>

namespace kelvra {

class AuthDivider : public QWidget {
    Q_OBJECT
public:
    explicit AuthDivider(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
