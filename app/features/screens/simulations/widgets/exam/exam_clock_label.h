#pragma once
// The exam's remaining time in the app bar, in the monospace face so the digits stand
// still: white, orange from 300 s, red from 60 s. It repaints itself alone at each tick
// of the controller's clock.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class SimulationExamController;

class ExamClockLabel : public QWidget {
    Q_OBJECT
public:
    explicit ExamClockLabel(SimulationExamController *controller, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SimulationExamController> m_controller;
};

} // namespace kelvra
