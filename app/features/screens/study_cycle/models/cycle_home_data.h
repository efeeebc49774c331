#pragma once
// The cycle home's view model: made on each rebuild of the home from the three values its
// controllers hold (the state, the round's blocks and today's agenda), so that every card
// of one rebuild reads the same figures. It only derives: the inputs are referenced, never
// copied or changed, and must outlive it. The wheel, the subject shades, the slices and the
// next items of list groups are worked out on first read and kept for the object's life;
// every other member is computed on each read.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_round_blocks.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/models/study_cycle_today.h"
#include "platform/ui/tokens.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class CycleNowKind {
    now,   // today's current agenda item, under way
    next,  // today's current agenda item, not yet under way
    ahead, // nothing left on today's agenda: the round's next pending block
};

// What the now card shows.
struct CycleNow {
    StudyBlock block;
    CycleNowKind kind = CycleNowKind::next;
    std::optional<QString> timeRange{}; // the agenda item's range, for scheduled items only

    friend bool operator==(const CycleNow &, const CycleNow &) = default;
};

// The next open topic of a group in Lista mode.
struct CycleListNext {
    StudyCycleGroup group;
    StudyCycleSubject subject;
    StudyCycleTopic topic;
};

// One subject's share of the round's wheel.
struct CycleSubjectSlice {
    QString subjectName;
    QString groupLabel;
    ui::Rgba color;
    int done = 0;
    int total = 0;

    friend bool operator==(const CycleSubjectSlice &, const CycleSubjectSlice &) = default;
};

class CycleHomeData {
public:
    // At most this many list items, one per group.
    static constexpr int kListNextLimit = 3;

    CycleHomeData(const StudyCycleState &state, const StudyCycleRoundBlocks *roundBlocks, const StudyCycleToday *today)
        : m_state(state), m_roundBlocks(roundBlocks), m_today(today)
    {
    }

    [[nodiscard]] const StudyCycleState &state() const { return m_state; }
    [[nodiscard]] const StudyCycleRoundBlocks *roundBlocks() const { return m_roundBlocks; }
    [[nodiscard]] const StudyCycleToday *today() const { return m_today; }

    // The round's blocks in server order without the skipped ones (kept).
    [[nodiscard]] const QList<StudyBlock> &wheelBlocks() const;
    [[nodiscard]] bool hasRound() const { return !wheelBlocks().isEmpty(); }
    [[nodiscard]] int totalCount() const { return int(wheelBlocks().size()); }
    [[nodiscard]] int doneCount() const;
    [[nodiscard]] int pendingCount() const { return totalCount() - doneCount(); }
    [[nodiscard]] int timerDoneCount() const;
    [[nodiscard]] bool roundComplete() const { return hasRound() && doneCount() == totalCount(); }
    // Planned minus spent over the pending wheel blocks (a block over its plan lowers the
    // sum), the total held to 0 .. 2^30 seconds, in whole minutes.
    [[nodiscard]] int roundMinutesLeft() const;
    [[nodiscard]] std::optional<StudyBlock> nextInRound() const;
    // Today's first agenda item, else the round's next pending block; none when nothing is left.
    [[nodiscard]] std::optional<CycleNow> now() const;
    // Each subject's own shade of its group colour (kept).
    [[nodiscard]] const QHash<QString, ui::Rgba> &subjectColors() const;
    // One slice per subject id in order of first appearance; blocks without a subject
    // form one slice of their own, in their group colour (kept).
    [[nodiscard]] const QList<CycleSubjectSlice> &slices() const;
    [[nodiscard]] bool multiGroup() const;
    // The first open topic of each list group, at most kListNextLimit in all (kept).
    [[nodiscard]] const QList<CycleListNext> &listNext() const;
    [[nodiscard]] bool showToday() const;
    [[nodiscard]] int todayDoneMinutes() const;
    [[nodiscard]] QList<StudyAgendaItem> todayUpcoming() const;
    [[nodiscard]] QList<StudyAgendaItem> todayOverflow() const;
    // Set up, engine groups present, but no round yet: the round is being assembled.
    [[nodiscard]] bool readyButEmpty() const;
    [[nodiscard]] bool onlyLists() const;
    [[nodiscard]] StudyCycleSetupStep setupStep() const { return m_state.setupStep(); }
    [[nodiscard]] QList<StudyCycleGroup> groups() const { return m_state.activeGroupList(); }
    [[nodiscard]] QList<StudyCycleGroup> deadlineGroups() const { return m_state.passedDeadlineGroups(); }

    // Subject shades over blocks in order: the a-th distinct subject id (empty ids skipped)
    // gets its first block's group colour with hue ±16° × (⌊a/2⌋ + 1) (+ for even a),
    // lightness + (a mod 3 − 1) × 0.07 held to 0.38 … 0.72 and saturation held to
    // 0.45 … 0.95. The first subject is shifted too.
    [[nodiscard]] static QHash<QString, ui::Rgba> shades(const QList<StudyBlock> &blocks);

private:
    [[nodiscard]] QList<StudyAgendaItem> upcomingWhere(bool scheduled) const;

    const StudyCycleState &m_state;
    const StudyCycleRoundBlocks *m_roundBlocks;
    const StudyCycleToday *m_today;
    mutable std::optional<QList<StudyBlock>> m_wheel;
    mutable std::optional<QHash<QString, ui::Rgba>> m_subjectColors;
    mutable std::optional<QList<CycleSubjectSlice>> m_slices;
    mutable std::optional<QList<CycleListNext>> m_listNext;
};

} // namespace kelvra
