#pragma once
// The number field of the timer's sheets (Pomodoro lengths, the weekly goal): the dark
// field of the forms with its own step cells at the right, each with a gold chevron of the
// icon font (grey at its end of the range), in place of the platform's grey arrows.

#include <QSpinBox>

namespace kelvra {

class TimerSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TimerSpinBox(int min, int max, int value, const QString &suffix, const QString &accessibleName, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The field as the sheets lay it out.
[[nodiscard]] QSpinBox *timerSpinBox(int min, int max, int value, const QString &suffix, const QString &accessibleName);

} // namespace kelvra
