#pragma once
// The "Hoje" tab: owns its DashboardController and TodayController, draws their snapshots
// in one column below a 1024-wide window (with phone margins below 600 of its own width)
// and in two from it (the day's work on the left, the standing and news on the right):
// the window, not the page, is what the home shell's rail narrows. It draws again when a
// snapshot changes or a width crosses. It paints from the last copy at once; a panel still
// loading without one shows a skeleton, a failed one its retry. The content lies in a
// CelebrationOverlay, raised for a first right answer of the day. Coming back to the tab
// (its flag rising after the first) and returning from a route opened here reload; when the
// Brasília study day turns (midnight on the application clock, or found on a return) the
// day's panels are read again and yesterday's question goes. The AI entries follow the
// age bracket and the guardian's controls as they change.

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/today_actions.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace kelvra {

class CelebrationOverlay;
class DashboardController;
class StudyDayTurn;
class TimerSource;
class TodayController;

class TodayScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnsFrom = 1024;
    static constexpr int kPhoneBelow = 600;
    static constexpr int kMaxWidth = 1180;
    static constexpr int kSingleMaxWidth = 720;

    // isActive: the home shell's current-tab flag at construction (also read later from
    // its "tabActive" property). timers: what the day turn waits on (Qt's when null).
    explicit TodayScreen(bool isActive = true, QWidget *parent = nullptr, TimerSource *timers = nullptr);
    ~TodayScreen() override;

    void setCurrentTab(bool current);
    [[nodiscard]] bool isCurrentTab() const { return m_current.value_or(false); }
    [[nodiscard]] DashboardController *dashboard() const;
    [[nodiscard]] TodayController *today() const;
    [[nodiscard]] const TodayActions &actions() const { return m_actions; }
    [[nodiscard]] bool isTwoColumns() const { return m_twoColumns; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] CelebrationOverlay *celebration() const { return m_overlay; }
    [[nodiscard]] int builds() const { return m_builds; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildActions();
    void turnDay();
    // The width the one-or-two-column choice reads: the window's.
    [[nodiscard]] int windowWidth() const;
    void rebuild(bool force = true);
    void scheduleRebuild();
    void maybeCelebrate();
    QWidget *buildContent(int width);
    QCoro::Task<> openRoute(QString route);
    QCoro::Task<> showStreak();

    QPointer<DashboardController> m_dash;
    QPointer<TodayController> m_plan;
    StudyDayTurn *m_dayTurn = nullptr;
    TodayActions m_actions;
    QScrollArea *m_scroll = nullptr;
    CelebrationOverlay *m_overlay = nullptr;
    std::optional<bool> m_current;
    // What the shown content was drawn from: a notification that changes none of it (a
    // revalidation that found the same data) draws nothing.
    struct Drawn {
        DashboardSnapshot dashboard;
        TodayPlanSnapshot plan;
        bool answering = false;
        std::optional<QString> qodError;
        bool liveBlocks = false;
        bool busy = false;
        bool aiAllowed = false;
        bool operator==(const Drawn &) const = default;
    };
    [[nodiscard]] Drawn drawnNow() const;
    std::optional<Drawn> m_drawn;
    bool m_twoColumns = false;
    bool m_phone = false;
    bool m_rebuildQueued = false;
    int m_builds = 0;
};

} // namespace kelvra
