#pragma once
// The exam's details: the remaining time and the counts (ExamStatsGrid), every question to
// jump to (ExamQuestionGrid) with its legend (ExamGridLegend), and the hand-in. Narrow
// windows show it as a bottom sheet (ExamInfoSheet), wide ones as a desktop dialog
// (ExamInfoSheet::dialog); the two differ in the capitals of their title and button.
//
//   ┌ Detalhes da prova ─────────── × ┐   stats: two columns of cards, 12 px apart
//   │ [TEMPO RESTANTE] [RESPONDIDAS]   │   grid: 44 px cells (40 below 600 px), 8 apart
//   │ [EM BRANCO]      [PARA REVISAR]  │
//   │ QUESTÕES  ▢▢▢▢▢▢▢▢               │
//   │ ■ Atual ■ Respondida ■ Em branco │
//   │ ───────────────────────────────  │
//   │ [   Finalizar simulado        ]  │
//   └──────────────────────────────────┘

#include "features/screens/simulations/widgets/exam/exam_action_button.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class DesktopDialog;
class SimulationExamController;

struct ExamStatFigure {
    char32_t glyph = 0;
    QString label;
    QString value;
    QColor color;
    bool monospace = false;
    friend bool operator==(const ExamStatFigure &, const ExamStatFigure &) = default;
};

// The figures of the exam in a grid of two columns; it follows the clock by itself.
class ExamStatsGrid : public QWidget {
    Q_OBJECT
public:
    explicit ExamStatsGrid(SimulationExamController *controller, QWidget *parent = nullptr);

    // The figures for the controller's state, in order: time, answered, blank, then the
    // flagged count and the room code when there are any.
    [[nodiscard]] static QList<ExamStatFigure> figures(const SimulationExamController &controller);
    // Purple above 300 s, orange from 300 s down to 61 s, red at 60 s and below.
    [[nodiscard]] static QColor timeColor(qint64 remaining);
    [[nodiscard]] const QList<ExamStatFigure> &shown() const { return m_figures; }
    void refresh();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SimulationExamController> m_controller;
    QList<ExamStatFigure> m_figures;
};

struct ExamCellLook {
    QColor fill;
    QColor border;
    qreal borderWidth = 1;
    QColor number;
    friend bool operator==(const ExamCellLook &, const ExamCellLook &) = default;
};

// One question of the sheet's grid: its number, its look (current, answered, under the
// pointer or plain, the first that applies) and the review mark when flagged.
class ExamSheetQuestionCell : public ui::Pressable {
    Q_OBJECT
public:
    ExamSheetQuestionCell(int index, int side, QWidget *parent = nullptr);

    [[nodiscard]] static ExamCellLook lookOf(bool current, bool answered, bool hovered);
    void setState(bool answered, bool flagged, bool current);
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool isAnswered() const { return m_answered; }
    [[nodiscard]] bool isFlagged() const { return m_flagged; }
    [[nodiscard]] bool isCurrent() const { return m_current; }
    [[nodiscard]] ExamCellLook look() const { return lookOf(m_current, m_answered, isHovered()); }
    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    void ease();

    int m_index;
    int m_side;
    bool m_answered = false;
    bool m_flagged = false;
    bool m_current = false;
    ExamCellLook m_from;
    ExamCellLook m_to;
    ui::ValueAnimation m_change{1};
};

class ExamQuestionGrid : public QWidget {
    Q_OBJECT
public:
    ExamQuestionGrid(SimulationExamController *controller, std::function<void(int)> onJump, QWidget *parent = nullptr);
    void refresh();
    [[nodiscard]] const QList<ExamSheetQuestionCell *> &cells() const { return m_cells; }

private:
    QPointer<SimulationExamController> m_controller;
    QList<ExamSheetQuestionCell *> m_cells;
};

// "Atual", "Respondida", "Em branco" with their squares and "Revisar" with the review mark.
class ExamGridLegend : public QWidget {
    Q_OBJECT
public:
    explicit ExamGridLegend(QWidget *parent = nullptr);
};

// The sheet form, and the builder of the dialog form.
class ExamInfoSheet : public QWidget {
    Q_OBJECT
public:
    // onSubmit empty: no hand-in button. The sheet closes its route before it jumps or
    // hands in (onJump and onSubmit run after).
    ExamInfoSheet(SimulationExamController *controller, std::function<void(int)> onJump, std::function<void()> onSubmit,
                  QWidget *parent = nullptr);
    // The dialog form; the same actions, closing the dialog first.
    [[nodiscard]] static DesktopDialog *dialog(SimulationExamController *controller, std::function<void(int)> onJump,
                                               std::function<void()> onSubmit);

    [[nodiscard]] ExamStatsGrid *stats() const { return m_stats; }
    [[nodiscard]] ExamQuestionGrid *grid() const { return m_grid; }
    [[nodiscard]] ExamActionButton *submitButton() const { return m_submit; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ExamStatsGrid> m_stats;
    QPointer<ExamQuestionGrid> m_grid;
    QPointer<ExamActionButton> m_submit;
    QPointer<QWidget> m_close;
};

} // namespace kelvra
