#pragma once
// Adds one extra block of a block's topic, with the same intent, at the end of today's
// queue (StudyBlockController::addExtra, whose note is always "Reforço: não fixei da
// primeira vez"); the block already done stays as it was. From a 700-wide window a centred
// dialog (content at most 420 wide), below a bottom sheet. show() answers true only when a
// block was added: false after "Cancelar", a dismissal, or a refusal the student left.
//
//   ╭──────────────────────────────╮
//   │ [⏱] Preciso de mais tempo    │
//   │      Matemática › Funções    │
//   │           +25 min            │
//   │ (15min)(25min)(30min)(45min)(60min) │
//   │ ⓘ Um bloco novo desse …      │
//   │ [Cancelar] [ ⏱ Adicionar   ] │
//   ╰──────────────────────────────╯

#include "core/models/study_block.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;

namespace kelvra {

class PlanningChip;
class PlanningMainButton;
class StudyBlockController;

class NeedMoreTimeDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kStartMinutes = 25;
    static constexpr std::array<int, 5> kChoices{15, 25, 30, 45, 60};

    static QCoro::Task<bool> show(QWidget *context, QColor accent, StudyBlock block, StudyBlockController *controller);

    NeedMoreTimeDialog(QColor accent, StudyBlock block, StudyBlockController *controller, bool asDialog, QWidget *parent = nullptr);

    [[nodiscard]] int minutes() const { return m_minutes; }
    [[nodiscard]] bool adding() const { return m_adding; }
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] PlanningChip *chip(int minutes) const;
    [[nodiscard]] PlanningMainButton *addButton() const { return m_add; }
    [[nodiscard]] PlanningMainButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> confirm();

private:
    void refresh();

    QColor m_accent;
    StudyBlock m_block;
    QPointer<StudyBlockController> m_controller;
    int m_minutes = kStartMinutes;
    bool m_adding = false;
    QLabel *m_amount = nullptr;
    QList<PlanningChip *> m_chips;
    PlanningMainButton *m_add = nullptr;
    PlanningMainButton *m_cancel = nullptr;
};

} // namespace kelvra
