#pragma once
// What the Today page draws, as plain values that a cached copy can hold: the snapshot
// header, the question of the day, the week's insight lines, the league boards, the
// coming olympiad dates and the recent announcements (DashboardSnapshot), and the day's
// study plan with the next action (TodayPlanSnapshot). Each panel carries its own state,
// so a panel that failed shows its retry while the others stay. toJson/fromJson are the
// cached form; a copy read back is marked as such.

#include "core/models/today_event.h"
#include "features/pages/today/services/next_action_service.h"
#include "core/models/question_model.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class TodayPanelState { loading, ready, failed };

struct TodayHeader {
    QString name; // the first name, "" before a profile
    int streak = 0;
    bool streakCountedToday = false;
    int level = 1;
    qint64 xp = 0;
    std::optional<qint64> xpToday;
    friend bool operator==(const TodayHeader &, const TodayHeader &) = default;
};

struct TodayQodAnswer {
    QString alternativeId;
    bool correct = false;
    QString correctAlternativeId;
    int xpEarned = 0;
    QString solution; // the worked answer the server sends once answered; may be empty
    friend bool operator==(const TodayQodAnswer &, const TodayQodAnswer &) = default;
};

struct TodayQuestion {
    QString day; // the Brasília day it belongs to, "yyyy-MM-dd"
    std::optional<QuestionModel> question; // none: the bank has nothing to offer
    std::optional<TodayQodAnswer> answer;
    friend bool operator==(const TodayQuestion &, const TodayQuestion &) = default;
};

struct TodayInsight {
    char32_t icon = 0;
    QRgb accent = 0;
    QString value;
    QString label;
    friend bool operator==(const TodayInsight &, const TodayInsight &) = default;
};

struct TodayBoardRow {
    int position = 0;
    QString name;
    QString xpLabel;
    bool isMe = false;
    friend bool operator==(const TodayBoardRow &, const TodayBoardRow &) = default;
};

struct TodayBoard {
    QString scope;  // "nacional" or "estadual"
    std::optional<QString> state; // the state board's state
    QString title;  // "Brasil", or the state's name
    std::optional<int> position;
    std::optional<int> delta; // up is positive
    std::optional<qint64> xpToNext;
    std::optional<qint64> viewerXp; // the student's XP these figures were counted with
    QList<TodayBoardRow> rows; // the top three and, below them, the student
    friend bool operator==(const TodayBoard &, const TodayBoard &) = default;
};

struct TodayNotice {
    QString id;
    QString title;
    QString preview;
    QString dateLabel;
    std::optional<QString> route;
    std::optional<QString> link;
    friend bool operator==(const TodayNotice &, const TodayNotice &) = default;
};

struct DashboardSnapshot {
    TodayHeader header;
    std::optional<TodayQuestion> qod;
    TodayPanelState qodState = TodayPanelState::loading;
    QList<TodayInsight> insights;
    TodayPanelState insightsState = TodayPanelState::loading;
    QList<TodayBoard> boards;
    TodayPanelState leagueState = TodayPanelState::loading;
    QList<TodayEvent> events;
    TodayPanelState eventsState = TodayPanelState::loading;
    QList<TodayNotice> notices;
    TodayPanelState noticesState = TodayPanelState::loading;
    bool fromCache = false; // painted from the last copy; fresh data is on its way
    bool offline = false;   // the backend could not be reached on the last load

    [[nodiscard]] Json toJson() const;
    // A copy read back: every panel that had data is ready, the rest loading.
    [[nodiscard]] static DashboardSnapshot fromJson(const Json &json);
    friend bool operator==(const DashboardSnapshot &, const DashboardSnapshot &) = default;
};

struct TodayPlanItem {
    QString blockId;
    QString title;
    QString subtitle;
    QString timeLabel; // "" in a flexible day: the queue has no times
    QString color;
    int minutes = 0;
    bool isNow = false;
    friend bool operator==(const TodayPlanItem &, const TodayPlanItem &) = default;
};

struct TodayPlanSnapshot {
    std::optional<NextAction> nextAction;
    bool hasCycle = false;
    bool flexible = false;
    bool restDay = false;
    int doneMinutes = 0;
    int availableMinutes = 0;
    QList<TodayPlanItem> items;
    TodayPanelState planState = TodayPanelState::loading;
    bool fromCache = false;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static TodayPlanSnapshot fromJson(const Json &json);
    friend bool operator==(const TodayPlanSnapshot &, const TodayPlanSnapshot &) = default;
};

} // namespace kelvra
