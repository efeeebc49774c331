#pragma once
// The Today kit's card of coming olympiad dates: headed "Vem aí" with the link
// "Calendário", then one pressable row per event (a 4 × 34 bar, orange when urgent, the
// title over the olympiad label and the when-label). The card draws what it is given;
// the caller decides how many events to pass.

#include "core/models/today_event.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

class TodayEventsCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kUrgent = 0xFFFF9600;
    static constexpr int kBarWidth = 4;
    static constexpr int kBarHeight = 34;

    TodayEventsCard(QList<TodayEvent> events, std::function<void(const TodayEvent &)> onEvent,
                    std::function<void()> onCalendar, QWidget *parent = nullptr);
    [[nodiscard]] const QList<TodayEvent> &events() const { return m_events; }

    // "OBMEP · termina amanhã", or the when-label alone without an olympiad label.
    [[nodiscard]] static QString subtitleOf(const TodayEvent &event);

private:
    QList<TodayEvent> m_events;
};

} // namespace kelvra
