#pragma once
// The round letter of an alternative: filled with the accent and a white letter when
// selected or judged; outlined on the card colour, the letter in the accent, when idle.

#include <QWidget>

namespace kelvra {

class LetterBadge : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString letter;
        bool active = false;
        QColor accent;
        QColor outline;     // idle border
        QColor background;  // idle fill
        qreal fontSize = 14;
    };

    explicit LetterBadge(Look look, QWidget *parent = nullptr);

    [[nodiscard]] const Look &look() const { return m_look; }
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kDiameter = 30;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

} // namespace kelvra
