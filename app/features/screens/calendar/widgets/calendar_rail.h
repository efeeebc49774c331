#pragma once
// The common part of the calendar's filter rails: a sideways-scrolling row of rail chips
// that follows the screen's controller. On each change the rail asks its subclass for the
// chips; when labels and counts stay it only moves the selection (the chips ease), else
// it rebuilds the row. With no chips the rail hides.

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

namespace ui {
class HorizontalScrollRow;
}
class CalendarRailChip;

struct CalendarRailChipSpec {
    QString label;
    bool selected = false;
    std::optional<int> count;
    std::optional<QColor> color;
    char32_t icon = 0;
    std::function<void()> onTap;
};

class CalendarRail : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] QList<CalendarRailChip *> chips() const;

protected:
    CalendarRail(CalendarController *controller, QWidget *parent);
    // The chips for the controller's state now; empty hides the rail.
    [[nodiscard]] virtual QList<CalendarRailChipSpec> chipSpecs() const = 0;
    // Subclasses call it once built (the first read of the controller).
    void refresh();
    // A selection-click haptic, then the action.
    [[nodiscard]] static std::function<void()> withClick(std::function<void()> action);

    QPointer<CalendarController> m_controller;

private:
    ui::HorizontalScrollRow *m_row;
    QList<QPair<QString, std::optional<int>>> m_shown;
};

} // namespace kelvra
