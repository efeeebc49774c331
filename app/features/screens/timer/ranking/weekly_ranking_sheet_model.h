#pragma once
// What the open weekly focus sheet holds and decides: the tab, both boards with their
// loading flags, the student's own state (named by the state board asked without a state),
// the state on show, a memo of the boards seen per state, and the refresh with its
// throttle. Owned by the sheet; every answer lands only while the model lives, so a result
// that arrives after the sheet closed is dropped.

#include "core/services/ranking/timer_weekly_ranking_data.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <optional>

namespace kelvra {

class WeeklyRankingSheetModel : public QObject {
    Q_OBJECT
public:
    enum Tab { estadual = 0, nacional = 1 };

    explicit WeeklyRankingSheetModel(QObject *parent = nullptr);

    [[nodiscard]] Tab tab() const { return m_tab; }
    void setTab(Tab tab);

    [[nodiscard]] const std::optional<TimerWeeklyRankingData> &national() const { return m_national; }
    [[nodiscard]] bool nationalLoading() const { return m_nationalLoading; }
    [[nodiscard]] const std::optional<TimerWeeklyRankingData> &stateBoard() const { return m_state; }
    [[nodiscard]] bool stateLoading() const { return m_stateLoading; }
    [[nodiscard]] const std::optional<QString> &ownState() const { return m_ownState; }
    [[nodiscard]] const std::optional<QString> &selectedState() const { return m_selectedState; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    // Both states known and different: "Você não é deste estado".
    [[nodiscard]] bool outsideOwnState() const;
    // The current tab's board and loading flag.
    [[nodiscard]] const std::optional<TimerWeeklyRankingData> &currentBoard() const;
    [[nodiscard]] bool currentLoading() const;
    // The state tab has nothing to show: no state selected and nothing loading.
    [[nodiscard]] bool stateMissing() const { return !m_selectedState && !m_stateLoading; }

    // Both boards at once, as the sheet opens.
    QCoro::Task<> open();
    QCoro::Task<> loadNational(bool force);
    // No state: the student's own; a state seen in this sheet shows from the memo unless forced.
    QCoro::Task<> loadState(std::optional<QString> state, bool force);
    // A state from a picker: nothing when it is the one on show.
    QCoro::Task<> pickState(QString state);
    // The header's refresh. Answers the seconds left when refused by the throttle (the sheet
    // then warns), 0 otherwise; a press while one runs is ignored and answers 0.
    QCoro::Task<int> refresh();

Q_SIGNALS:
    void changed();

private:
    Tab m_tab = estadual;
    std::optional<TimerWeeklyRankingData> m_national;
    bool m_nationalLoading = true;
    std::optional<TimerWeeklyRankingData> m_state;
    bool m_stateLoading = true;
    std::optional<QString> m_ownState;
    std::optional<QString> m_selectedState;
    QHash<QString, std::optional<TimerWeeklyRankingData>> m_memo;
    bool m_refreshing = false;
};

} // namespace kelvra
