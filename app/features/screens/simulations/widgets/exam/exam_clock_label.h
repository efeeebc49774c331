#pragma once
// The exam's remaining time in the narrow app bar, a chip in the monospace face so the
// digits stand still: white on dark grey, orange on orange from 300 s, red on red from 60 s. It repaints itself alone at each tick
// of the controller's clock: it fills its box with the bar's colour, so nothing under it
// is drawn again.

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class SimulationExamController;

struct ExamClockLook {
    QColor text;
    QColor chip;
    friend bool operator==(const ExamClockLook &, const ExamClockLook &) = default;
};

class ExamClockLabel : public QWidget {
    Q_OBJECT
public:
    ExamClockLabel(SimulationExamController *controller, QColor background, QWidget *parent = nullptr);
    [[nodiscard]] static ExamClockLook lookOf(qint64 remaining);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SimulationExamController> m_controller;
    QColor m_background;
};

} // namespace kelvra
