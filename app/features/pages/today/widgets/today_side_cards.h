#pragma once
// The Today page's side panels:
// - TodayInsightsCard: "Sua semana", one line per figure of the last seven days.
// - TodayLeagueCard: "Sua liga", the state and national all-time boards: the student's
//   position and its movement, the XP to the next place, the top three and the student.
// - TodayNoticesCard: "Comunicados", the latest announcements, each opening its action.
// - TodayNoEventsCard: the calendar panel without coming dates.

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/today_actions.h"

#include <QWidget>

namespace kelvra {

// The property of a text that is cut on purpose (a preview) and not for lack of room.
inline constexpr char kTodayMayElide[] = "todayMayElide";

class TodayInsightsCard : public QWidget {
    Q_OBJECT
public:
    TodayInsightsCard(const QList<TodayInsight> &insights, QWidget *parent = nullptr);
};

class TodayLeagueCard : public QWidget {
    Q_OBJECT
public:
    TodayLeagueCard(const QList<TodayBoard> &boards, const TodayActions &actions, QWidget *parent = nullptr);
    // "12º · subiu 3", "12º", "Sem posição ainda"
    [[nodiscard]] static QString positionLine(const TodayBoard &board);
};

class TodayNoticesCard : public QWidget {
    Q_OBJECT
public:
    TodayNoticesCard(const QList<TodayNotice> &notices, const TodayActions &actions, QWidget *parent = nullptr);
};

class TodayNoEventsCard : public QWidget {
    Q_OBJECT
public:
    explicit TodayNoEventsCard(const TodayActions &actions, QWidget *parent = nullptr);
};

} // namespace kelvra
