#pragma once
// How the current round is divided among the subjects, and why: a card with the week's
// pool, the warnings that apply (locks above the pool, a round longer than a week, too
// many subjects for the pool, with the offer of 25-minute blocks), one row per subject
// (share bar, weight, difficulty, topics, blocks, lock button) and one sentence that
// explains the largest share. The rows line up under a header from 560 px of the width
// they get; below that each row takes three lines.
//
// The panel keeps nothing of its own: it draws the state and the round's blocks it is
// given (setData replaces them, so a screen keeps one panel across reloads), reads the
// controller's busy flag for its lock buttons and writes only through the controller.
// The lock button opens the weekly-lock sheet and saves its answer; a locked subject is
// unlocked at once. Every outcome is a toast on the panel, only while it is still shown.
//
//   ╭ ◔ Distribuição                           10h/semana ╮
//   │ ⚠ warnings…                                          │
//   │ MATÉRIA      PESO DIFIC. CONT. HORAS      BLOCOS  🔒 │
//   │ Matemática    [8]  [7]   12   ███████ 3h20    4   🔓 │
//   │ ⓘ Matemática recebe 3h20 por ter peso 8, …            │
//   ╰──────────────────────────────────────────────────────╯

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace kelvra {

class CycleButton;
class StudyCycleController;

// One row of the panel: a subject with its group.
struct DistributionRow {
    StudyCycleGroup group;
    StudyCycleSubject subject;
};

enum class DistributionWarningKind { locks, roundLength, floors };

struct DistributionWarningText {
    DistributionWarningKind kind = DistributionWarningKind::locks;
    QString text;
    // Set on the floors warning when the 25-minute blocks are offered.
    std::optional<QString> actionLabel{};
    friend bool operator==(const DistributionWarningText &, const DistributionWarningText &) = default;
};

// What the panel draws, derived from its inputs on every build.
struct DistributionModel {
    QList<DistributionRow> rows;       // sorted by weekly target, largest first (ties in server order)
    int maxTargetSeconds = 0;          // of the first row
    qint64 roundTotalSeconds = 0;      // over every row
    bool showGroup = false;            // the group label under each name
    bool blocksLoaded = false;         // the round's blocks were given
    QHash<QString, int> blocksBySubject;

    // The round's blocks of the subject when they were given, else its plan_round_blocks.
    [[nodiscard]] int blocksFigure(const StudyCycleSubject &subject) const;
    // The row's share bar: its target over the largest one, 0..1.
    [[nodiscard]] double shareOf(const StudyCycleSubject &subject) const;

    [[nodiscard]] static DistributionModel build(const StudyCycleState &state, const std::optional<QString> &groupId,
                                                 const QList<StudyBlock> &roundBlocks);
};

class DistributionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideRowsFrom = 560;
    static constexpr int kShortBlockMinutes = 25;
    static constexpr double kRoundLengthSlack = 1.15;

    DistributionPanel(StudyCycleController *controller, std::shared_ptr<const StudyCycleState> state, std::optional<QString> groupId,
                      QList<StudyBlock> roundBlocks, QWidget *parent = nullptr);
    ~DistributionPanel() override;

    // Replaces what the panel draws (after the controller reloaded).
    void setData(std::shared_ptr<const StudyCycleState> state, QList<StudyBlock> roundBlocks);

    // The cycle's minutes text: "0min" below one minute, "45min", "1h", "2h05".
    [[nodiscard]] static QString hm(qint64 minutes);
    // The warnings that apply, in order.
    [[nodiscard]] static QList<DistributionWarningText> warnings(const StudyCycleState &state, bool groupSet,
                                                                 qint64 roundTotalSeconds);
    [[nodiscard]] static QString floorsWarningText(const StudyCycleState &state, bool *offersShortBlocks = nullptr);
    // The sentence under the rows about row's share.
    [[nodiscard]] static QString explainerText(const DistributionRow &row, qint64 roundTotalSeconds);
    // The tooltip of a target-0 badge; empty when the row's target is above 0 minutes.
    [[nodiscard]] static QString badgeTooltip(const StudyCycleSubject &subject);
    [[nodiscard]] static QString rodizioSentence();

    [[nodiscard]] const DistributionModel &model() const { return m_model; }
    // Whether the rows use the wide layout (known once the panel has a width).
    [[nodiscard]] bool wide() const { return m_wide.value_or(false); }
    [[nodiscard]] bool hasRows() const { return !m_model.rows.isEmpty(); }
    // The lock button of a subject's row; null for a Rodízio subject or without rows.
    [[nodiscard]] CycleButton *lockButton(const QString &subjectId) const;

    // The lock button's work: the weekly-lock sheet and its save, or the unlock.
    QCoro::Task<> toggleLock(StudyCycleSubject subject);
    // The floors warning's action: 25-minute blocks, nothing else changed.
    QCoro::Task<> useShortBlocks();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void applyBusy();
    [[nodiscard]] bool wideFor(int width) const;

    QPointer<StudyCycleController> m_controller;
    std::shared_ptr<const StudyCycleState> m_state;
    std::optional<QString> m_groupId;
    QList<StudyBlock> m_roundBlocks;
    DistributionModel m_model;
    std::optional<bool> m_wide;     // none until the panel has a width
    QWidget *m_card = nullptr;
    QHash<QString, CycleButton *> m_lockButtons;
};

} // namespace kelvra
