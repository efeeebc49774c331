#pragma once
// The card's fill dots: six small bars, the first `filled` long and gold, the rest short
// and dark; each bar takes a little longer than the one before, so a change ripples
// from left to right. Announced as "N de 6 itens do cartão preenchidos".

#include "platform/ui/animation.h"

#include <QWidget>
#include <array>

namespace kelvra {

class AthleteStrengthDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDots = 6;

    explicit AthleteStrengthDots(int filled = 0, QWidget *parent = nullptr);

    void setFilled(int filled);
    [[nodiscard]] int filled() const { return m_filled; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_filled = 0;
    std::array<ui::ValueAnimation, kDots> m_lit; // 0 off, 1 lit
};

} // namespace kelvra
