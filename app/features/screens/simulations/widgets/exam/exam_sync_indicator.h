#pragma once
// Whether the exam's answers are on the server: a glyph, and beside it a short word
// unless compact, in the colour of the controller's sync state. The long sentence is the
// tooltip and the accessible name, announced on every change; a change cross-fades the
// old look into the new one.

#include "features/screens/simulations/controllers/simulation_exam_phase.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class SimulationExamController;

struct ExamSyncLook {
    QString shortText;
    QString longText;
    QColor color;
    char32_t glyph = 0;

    [[nodiscard]] static ExamSyncLook of(ExamSyncState state);
};

class ExamSyncIndicator : public QWidget {
    Q_OBJECT
public:
    ExamSyncIndicator(SimulationExamController *controller, bool compact, QWidget *parent = nullptr);

    void setCompact(bool compact);
    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] ExamSyncState state() const { return m_state; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showState(ExamSyncState state, bool animated);
    void paintLook(QPainter &p, const ExamSyncLook &look, double opacity) const;

    QPointer<SimulationExamController> m_controller;
    bool m_compact;
    ExamSyncState m_state = ExamSyncState::saved;
    ExamSyncState m_previous = ExamSyncState::saved;
    ui::ValueAnimation m_fade{1};
};

} // namespace kelvra
