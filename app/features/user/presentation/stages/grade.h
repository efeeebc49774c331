#pragma once
// The calendar stage's month: five weeks of seven cells from a Monday, 30 days, with
// the event days marked by a dot in their type's colour. While the stage is inactive
// the event days stand at 30 %; active they brighten to full, all together.

#include "core/models/calendar_event_type.h"
#include "platform/ui/animation.h"

#include <QMap>
#include <QWidget>
#include <array>
#include <optional>

namespace kelvra::stage {

// One cell: the day, and the type of its event when it has one.
struct Dia {
    int day = 0;
    std::optional<CalendarEventType> type;
};

class Grade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDays = 30;
    static constexpr int kWeeks = 5;
    static constexpr int kCellHeight = 30;
    static constexpr double kDimmed = 0.3;
    static constexpr std::chrono::milliseconds kLighting{420};

    Grade(QMap<int, CalendarEventType> events, bool active, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] Dia dia(int day) const;
    // The day's opacity as drawn now; days 31 to 35 are blanks and report 0.
    [[nodiscard]] double opacityOf(int day) const;
    // The cell of row r (0 to 4) and column k (1 to 7).
    [[nodiscard]] QRectF cellRect(int row, int column) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMap<int, CalendarEventType> m_events;
    bool m_active;
    std::array<ui::ValueAnimation, kDays> m_opacity;
};

} // namespace kelvra::stage
