#pragma once
// The column beside the questions in the wide exam layout: the remaining time, the
// progress, every question to jump to with the legends and the keyboard's shortcuts, and
// the hand-in. The screen rebuilds it on every notification of the controller (refresh());
// the timer follows the clock by itself.
//
//   ┌ TEMPO RESTANTE ───┐
//   │ 00:42:17          │  white, orange from 300 s, red (and tinted) from 60 s
//   ├ PROGRESSO   3/10 ─┤
//   │ ▓▓▓░░░░░░░        │
//   │ ● 3 Respondidas  ● 7 Pendentes
//   ├ QUESTÕES ─────────┤
//   │ ▢▢▢▢▢ (scrolls)   │
//   │ legend, ATALHOS   │
//   ├───────────────────┤
//   │ [Finalizar simulado]
//   └───────────────────┘

#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class ExamActionButton;
class SimulationExamController;

// A cell of the side panel's grid: no current question here, only answered and the pointer.
class ExamSideQuestionCell : public ui::Pressable {
    Q_OBJECT
public:
    ExamSideQuestionCell(int index, QWidget *parent = nullptr);
    [[nodiscard]] static ExamCellLook lookOf(bool answered, bool hovered);
    void setState(bool answered, bool flagged);
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool isAnswered() const { return m_answered; }
    [[nodiscard]] bool isFlagged() const { return m_flagged; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    void ease();

    int m_index;
    bool m_answered = false;
    bool m_flagged = false;
    ExamCellLook m_from;
    ExamCellLook m_to;
    ui::ValueAnimation m_change{1};
};

class ExamSidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;

    ExamSidePanel(SimulationExamController *controller, std::function<void()> onSubmit, std::function<void(int)> onJump,
                  QWidget *parent = nullptr);

    // The time's colour: white above 300 s, orange from 300 s down to 61 s, red at 60 s.
    [[nodiscard]] static QColor timeColor(qint64 remaining);
    // "1 Respondida", "0 Respondidas", "1 Pendente", "2 Pendentes".
    [[nodiscard]] static QString answeredLabel(int count);
    [[nodiscard]] static QString pendingLabel(int count);

    void refresh();
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QColor shownTimeColor() const;
    [[nodiscard]] bool timeTinted() const;
    [[nodiscard]] QString progressText() const;
    [[nodiscard]] double progressShare() const { return m_share; }
    [[nodiscard]] QStringList counts() const;
    [[nodiscard]] QLabel *allAnsweredNote() const { return m_note; }
    [[nodiscard]] ExamActionButton *submitButton() const { return m_submit; }
    [[nodiscard]] const QList<ExamSideQuestionCell *> &cells() const { return m_cells; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class TimerSection;
    class ProgressSection;

    QPointer<SimulationExamController> m_controller;
    std::function<void()> m_onSubmit;
    TimerSection *m_timer;
    ProgressSection *m_progress;
    QList<ExamSideQuestionCell *> m_cells;
    QLabel *m_note;
    ExamActionButton *m_submit;
    double m_share = 0;
};

} // namespace kelvra
