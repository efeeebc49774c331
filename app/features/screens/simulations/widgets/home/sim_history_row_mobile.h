#pragma once
// One finished simulation in the phone hub's history: its room badge, the title with its
// medal over the brief subtitle, date and note, and the score dial. A tap opens its
// history; a deletable one can be swiped from the right, and the swipe's release asks
// SimHomeActions::deleteItem: true folds the row away and runs onDeleted, false slides
// it back.

#include "features/screens/simulations/models/simulation_list_item.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class Responsive;
class SimTappable;

namespace ui {
class SwipeDismissRow;
}

class SimHistoryRowMobile : public QWidget {
    Q_OBJECT
public:
    SimHistoryRowMobile(const Responsive &r, SimulationListItem item, std::function<void()> onDeleted, QWidget *parent = nullptr);

    [[nodiscard]] const SimulationListItem &item() const { return m_item; }
    // "sim-" and the item's id.
    [[nodiscard]] QString key() const { return QStringLiteral("sim-") + m_item.id; }
    // The line under the title: the brief subtitle, the date and the note.
    [[nodiscard]] QString detailLine() const;
    [[nodiscard]] SimTappable *surface() const { return m_surface; }
    // Null for an item that cannot be deleted.
    [[nodiscard]] ui::SwipeDismissRow *swipe() const { return m_swipe; }

private:
    SimulationListItem m_item;
    std::function<void()> m_onDeleted;
    SimTappable *m_surface = nullptr;
    ui::SwipeDismissRow *m_swipe = nullptr;
};

} // namespace kelvra
