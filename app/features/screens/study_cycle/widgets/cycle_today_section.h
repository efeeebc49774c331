#pragma once
// The "HOJE" block of the cycle home: today's minutes against the time available, the
// day's windows, the blocks already done today, the scheduled blocks after the current
// one and, behind a collapsible line, those reached only if time is left over. Without
// today's agenda it takes no space. setData keeps the overflow flag and each agenda
// row (by block id) with its hover; while busy only the overflow line reacts.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class TodayAgendaRow;

class CycleTodaySection : public QWidget {
    Q_OBJECT
public:
    CycleTodaySection(const Responsive &r, const CycleHomeData &data, CycleHomeActions actions, QWidget *parent = nullptr);

    void setData(const CycleHomeData &data, CycleHomeActions actions);
    [[nodiscard]] bool overflowExpanded() const { return m_expanded; }
    void toggleOverflow();
    // The overflow chevron's turn, 0 collapsed … 1 expanded (half a turn).
    [[nodiscard]] double chevronTurn() const;

    // «qua, 3 jun»
    [[nodiscard]] static QString dateText(const StudyCycleToday &today);
    // The empty line's text, or none when rows show.
    [[nodiscard]] static std::optional<QString> emptyLine(const CycleHomeData &data);
    [[nodiscard]] static QString overflowText(int count);

private:
    void rebuild();

    Responsive m_r;
    CycleHomeActions m_actions;
    std::optional<StudyCycleToday> m_today;
    std::optional<CycleNow> m_now;
    int m_doneMinutes = 0;
    QList<StudyAgendaItem> m_upcoming;
    QList<StudyAgendaItem> m_overflow;
    std::optional<QString> m_emptyLine;
    bool m_expanded = false;
    bool m_turnChevron = false; // the next rebuild follows a toggle
    QVBoxLayout *m_outer = nullptr;
    QWidget *m_content = nullptr;
    QHash<QString, QPointer<TodayAgendaRow>> m_rows; // kept across rebuilds by block id
    QPointer<QWidget> m_chevron;
};

} // namespace kelvra
