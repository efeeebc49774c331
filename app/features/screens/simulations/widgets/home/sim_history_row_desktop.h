#pragma once
// The desktop hub's table of finished simulations: a header of small grey capitals and
// rows sharing its fixed columns (badge, title with medal over the subtitle and note,
// date, correct answers, score dial, actions). A row with a history route opens it and
// lights while hovered; the delete button shows only while a deletable row is hovered,
// and runs onDeleted once SimHomeActions::deleteItem says the simulation is gone.

#include "features/screens/simulations/models/simulation_list_item.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class Responsive;
class SimTappable;

// Column widths (logical pixels) shared by the header and the rows.
struct SimHistoryColumns {
    static constexpr int badge = 52;
    static constexpr int date = 96;
    static constexpr int score = 84;
    static constexpr int dial = 92;
    static constexpr int actions = 64;
};

class SimHistoryHeaderDesktop : public QWidget {
    Q_OBJECT
public:
    explicit SimHistoryHeaderDesktop(const Responsive &r, QWidget *parent = nullptr);
};

class SimHistoryRowDesktop : public QWidget {
    Q_OBJECT
public:
    SimHistoryRowDesktop(const Responsive &r, SimulationListItem item, std::function<void()> onDeleted, QWidget *parent = nullptr);

    [[nodiscard]] const SimulationListItem &item() const { return m_item; }
    [[nodiscard]] SimTappable *surface() const { return m_surface; }
    // Whether the delete button takes the pointer now (hovered and deletable).
    [[nodiscard]] bool deleteOffered() const;
    [[nodiscard]] QWidget *deleteButton() const { return m_delete; }
    // The title's second line: the subtitle and the note.
    [[nodiscard]] QString subtitleLine() const;

private:
    SimulationListItem m_item;
    std::function<void()> m_onDeleted;
    SimTappable *m_surface = nullptr;
    QWidget *m_delete = nullptr;
    ui::ValueAnimation m_deleteShown{0};
};

} // namespace kelvra
