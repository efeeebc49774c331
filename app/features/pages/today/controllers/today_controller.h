#pragma once
// The Today page's plan side: the next action (NextActionService) and today's agenda of
// the study cycle (the windows' blocks with their times, or the flexible queue in order
// without them), held as a TodayPlanSnapshot painted first from the last copy. The block
// controller it owns is the one the block actions (start, done, postpone) run through;
// its changes rebuild the plan, and the copy is written after each load.

#include "features/pages/today/models/today_snapshot.h"
#include "core/models/study_block.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>

namespace kelvra {

class StudyBlockController;

class TodayController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 6;

    explicit TodayController(QObject *parent = nullptr);
    ~TodayController() override;

    [[nodiscard]] const TodayPlanSnapshot &snapshot() const { return m_plan; }
    QCoro::Task<> load(bool force = false);
    // The live block behind a plan row; none while only the copy is shown.
    [[nodiscard]] std::optional<StudyBlock> block(const QString &blockId) const;
    [[nodiscard]] StudyBlockController *blocks() const;
    [[nodiscard]] int loadsFinished() const { return m_loadsFinished; }
    void dispose();

Q_SIGNALS:
    void changed();
    void loaded();

private:
    QCoro::Task<> paintFromCache();
    void rebuild();
    void notify();

    QPointer<StudyBlockController> m_blocks;
    TodayPlanSnapshot m_plan;
    std::optional<bool> m_hasCycle;
    std::optional<std::optional<NextAction>> m_nextAction; // the last load's answer, none before one
    bool m_loading = false;
    bool m_failed = false;
    bool m_disposed = false;
    int m_loadsFinished = 0;
};

} // namespace kelvra
