#pragma once
// A 3 px line under the app bar: the share of the exam's questions answered, in green
// on a dark track; empty for an exam without questions. The screen calls refresh()
// whenever its controller notifies.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class SimulationExamController;

class ExamAnsweredBar : public QWidget {
    Q_OBJECT
public:
    explicit ExamAnsweredBar(SimulationExamController *controller, QWidget *parent = nullptr);

    void refresh();
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SimulationExamController> m_controller;
    double m_value = 0;
};

} // namespace kelvra
