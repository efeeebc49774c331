#pragma once
// The timer page's panels around the face, from the focus cockpit: the weekly goal card,
// this week (the week hero with its goal control), today's sessions, the weekly ranking
// entry and the records. Each panel is a slot the page places; its card is built again
// when the cockpit changes, and the week follows the running timer's unsaved minutes.

#include "features/screens/timer/models/focus_cockpit.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

// «4º de 12 na semana», with the gap to the rival ahead when there is one.
[[nodiscard]] QString timerRaceLine(const FocusRace &race, int extraSeconds);

class TimerScreenPanels : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> editGoal;
        std::function<void()> openRanking;
    };
    enum Slot { goal, week, today, ranking, records, slotCount };

    TimerScreenPanels(Actions actions, QWidget *parent);

    [[nodiscard]] QWidget *slot(Slot s) const { return m_slots[s]; }
    // The cockpit (none before the first load) and the running timer's unsaved focus seconds.
    void show(const std::optional<FocusCockpit> &cockpit, int extraSeconds);
    [[nodiscard]] QString raceText() const { return m_raceText; }

Q_SIGNALS:
    // A card was built again: the page lays out its slots.
    void rebuilt();

private:
    void put(Slot s, QWidget *card);

    Actions m_actions;
    QWidget *m_slots[slotCount] = {};
    std::optional<FocusCockpit> m_shown;
    int m_shownExtraMinutes = -1;
    QString m_raceText;
};

} // namespace kelvra
