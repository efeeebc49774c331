#pragma once
// The cards of one column of the cycle home, in the order and with the gaps a layout
// asks for. The column keeps the cards that hold state of their own (the round strip and
// hero with the wheel's intro and focus, the today section's overflow, the groups'
// rings, the first-use tip, the setup hero while its step holds) and hands them each new
// view model; the stateless cards are made anew. A card that is replaced is hidden at
// once and deleted later, so a card whose own press started the update is never
// destroyed under its handler.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QMap>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

enum class CycleHomeCard { alerts, setupHero, firstUseTip, roundStrip, nowCard, checkins, today, aiNudge, listItems, roundHero, groups, howItWorks };

// One card of a column, with the gaps (before scaling) before and after it.
struct CycleHomeSlot {
    CycleHomeCard card;
    int gapBefore = 0;
    int gapAfter = 0;
    friend bool operator==(const CycleHomeSlot &, const CycleHomeSlot &) = default;
};

// Setup mode: not only Lista groups, and either not ready or ready with an empty wheel.
[[nodiscard]] bool cycleHomeInSetup(const CycleHomeData &data);

// What each column shows for a view model, in order (conditions already applied).
[[nodiscard]] QList<CycleHomeSlot> phoneSlots(const CycleHomeData &data);
[[nodiscard]] QList<CycleHomeSlot> desktopSetupSlots(const CycleHomeData &data);
[[nodiscard]] QList<CycleHomeSlot> desktopLeftSlots(const CycleHomeData &data);
[[nodiscard]] QList<CycleHomeSlot> desktopRightSlots(const CycleHomeData &data);

class CycleHomeColumn : public QWidget {
    Q_OBJECT
public:
    explicit CycleHomeColumn(bool roomy, QWidget *parent = nullptr);

    void present(const QList<CycleHomeSlot> &slots, const CycleHomeData &data, const CycleHomeActions &actions);

    [[nodiscard]] QWidget *card(CycleHomeCard card) const { return m_cards.value(card).data(); }
    // The cards in the order shown.
    [[nodiscard]] QList<CycleHomeCard> order() const { return m_order; }

private:
    QWidget *cardFor(CycleHomeCard card, const CycleHomeData &data, const CycleHomeActions &actions);
    void drop(CycleHomeCard card);
    [[nodiscard]] bool takesRoom(CycleHomeCard card) const;

    bool m_roomy;
    QVBoxLayout *m_layout = nullptr;
    QMap<CycleHomeCard, QPointer<QWidget>> m_cards;
    QMap<CycleHomeCard, QString> m_keys; // what a kept stateless card was made from
    QList<CycleHomeCard> m_order;
};

} // namespace kelvra
