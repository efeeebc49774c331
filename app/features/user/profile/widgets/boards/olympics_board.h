#pragma once
// The "Olimpíadas" card of a profile: the goals the student aims at ("MIRANDO") and the
// results already declared ("MEDALHAS") with the count of real medals. On the own
// profile it offers the editors' entry points through the actions it is given; it never
// calls the backend. An absent list hides its sub-section, also for the owner.
//
//   OLIMPÍADAS
//   Sua jornada olímpica
//   MIRANDO [Só você vê]                    + Novo objetivo
//   [goal card] …                                   (≤ 3 goals for the action)
//   MEDALHAS [Só você vê]                       + Adicionar
//   ◉ 2 ouros  ◉ 1 bronze
//   (medal chip) (medal chip) …
//   Você declara os seus resultados. …

#include "features/user/profile/models/showcase_olympics.h"
#include "features/user/profile/widgets/profile_surface.h"

#include <functional>

namespace kelvra {

struct OlympicsBoardActions {
    std::function<void()> addMedal{};
    std::function<void()> addGoal{};
    std::function<void(const OlympicMedal &)> editMedal{};
    std::function<void(const ProfileGoal &)> editGoal{};
};

class OlympicsBoard : public ProfileSurface {
    Q_OBJECT
public:
    static constexpr int kGoalLimit = 3;

    OlympicsBoard(const ShowcaseOlympics &block, bool owner, bool medalsHidden, bool goalsHidden, const QColor &accent,
                  OlympicsBoardActions actions, QWidget *parent = nullptr);

    // The owner always gets the card; a visitor only with a medal or a goal to see.
    [[nodiscard]] static bool hasContent(const ShowcaseOlympics &block, bool owner);
};

} // namespace kelvra
