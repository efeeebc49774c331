#pragma once
// The Today page's plan side:
// - TodayNextActionCard: the one next step (a timer to go back to, a simulation to
//   finish, the cycle's priority, questions to review) with one button to go on; without
//   one, an invitation to the question bank.
// - TodayPlanCard: today's agenda of the study cycle, each block with its time (none in
//   a flexible day, where the queue shows in order) and the cycle home's actions on it
//   ("Estudar", "Já fiz", "Adiar"); an empty state that leads to creating a cycle, and a
//   rest-day line.

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/today_actions.h"

#include <QWidget>

namespace kelvra {

class TodayNextActionCard : public QWidget {
    Q_OBJECT
public:
    TodayNextActionCard(const std::optional<NextAction> &action, const TodayActions &actions, QWidget *parent = nullptr);
    // "Continuar", "Estudar agora", "Revisar"…
    [[nodiscard]] static QString buttonLabel(NextAction::Kind kind);
};

class TodayPlanCard : public QWidget {
    Q_OBJECT
public:
    // liveBlocks: the block actions are offered (the agenda is the service's, not a copy).
    TodayPlanCard(const TodayPlanSnapshot &plan, bool liveBlocks, bool busy, const TodayActions &actions, QWidget *parent = nullptr);
    // "35 de 120 min hoje"
    [[nodiscard]] static QString minutesLine(const TodayPlanSnapshot &plan);
};

} // namespace kelvra
