#pragma once
// The focus timer page at "/timer". It owns one TimerController for its life; a running
// timer outlives it in the snapshot. Around the face (the clock in the chosen style with
// its progress ring) it holds the mode selector with the timer's settings (Pomodoro
// lengths, display style), the stopwatch's target, the activity chips (with "Nova
// atividade" while the list has room), the controls of the state, the study topic link
// and today's total; beside the face on wide windows, under it on narrow ones, the
// panels of the focus cockpit (weekly goal, this week, today, the ranking entry,
// records).
//
// A finished run opens the save dialog (length, activity, tags with the recent ones,
// notes, topic, or why the rules refuse it); a saved session runs the streak, ranking and
// cockpit steps and presents the celebrations. A run stopped before the history's minimum
// is dropped: from a minute on the page asks first ("Descartar sessão" too), under it it
// tells why. The dialog opens once the page is on screen, so it takes the window's form. "Sessão recuperada" shows only when the run came back after
// Kelvra ended, never when the page opens again on a run of this process. The icons of
// the app bar get a guided tour on the first open.
//
// The route's extra is read by TimerRouteArgs: "studyTopic" (a map), "activityKey" (a
// text) and "targetMinutes" (a number, whole minutes); anything else counts as absent.

#include "features/screens/timer/controllers/timer_capture_save.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/controllers/timer_save_flow.h"
#include "features/screens/timer/models/focus_cockpit.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class QScrollArea;

namespace kelvra {
class ScheduledCall;
}

namespace kelvra {

class AppBarIconButton;
class CustomAppBar;
class TimerFace;
class TimerPageButton;
class TimerScreenPanels;
namespace ui {
class TextBlockView;
class GuidedTour;
}

struct TimerRouteArgs {
    std::optional<StudyTopicRef> studyTopic;
    std::optional<QString> activityKey;
    std::optional<int> targetMinutes;

    [[nodiscard]] static TimerRouteArgs fromExtra(const QVariant &extra);
};

struct TimerScreenDeps {
    TimerSource *timers = nullptr; // Qt's timers when null
    std::optional<TimerControllerHooks> hooks;
    std::optional<TimerPageServices> services;
    std::optional<TimerSaveSteps> saveSteps;
    bool tour = true; // the first-open tour of the app bar's icons
    // The cockpit the panels show; FocusCockpitService's when null.
    std::function<std::optional<FocusCockpit>()> cockpit;
};

class TimerScreen : public QWidget {
    Q_OBJECT
public:
    // The widths from which the panels stand beside the face: one column, then two.
    static constexpr int kOneSideFrom = 900;
    static constexpr int kTwoSidesFrom = 1240;

    explicit TimerScreen(TimerRouteArgs args = {}, TimerScreenDeps deps = {}, QWidget *parent = nullptr);
    ~TimerScreen() override;

    [[nodiscard]] TimerController &controller() const { return *m_controller; }
    [[nodiscard]] const std::optional<TimerSessionEntry> &capture() const { return m_capture; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The page asks whether to throw a run's minutes away.
    [[nodiscard]] bool isConfirming() const { return m_confirming; }
    [[nodiscard]] TimerFace *face() const { return m_face; }
    [[nodiscard]] TimerScreenPanels *panels() const { return m_panels; }
    // The texts the page shows, as painted.
    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString todayText() const;
    [[nodiscard]] QString topicText() const;
    // The celebrations of the last save, one a line; empty when it earned none.
    [[nodiscard]] QString celebrationText() const;
    // How many columns the body uses at its width (1 to 3).
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onControllerChanged();
    void rebuildActivities();
    void refreshTexts();
    void refreshButtons();
    void relayout();
    void refreshPanels();
    QCoro::Task<> stopRun();
    QCoro::Task<> discardRun();
    // Asks before minutes of a run are thrown away; true to throw them away.
    QCoro::Task<bool> confirmLoss(QString why);
    void maybeReview();
    void skipPhase();
    void tellDropped(qint64 seconds, const QString &activity);
    QCoro::Task<> reviewCapture();
    QCoro::Task<> afterSaved(TimerSessionEntry entry, SessionSaveOutcome outcome);
    void presentCelebrations(const std::vector<FocusCelebration> &celebrations);
    QCoro::Task<> linkTopic();
    QCoro::Task<> editSettings();
    QCoro::Task<> editTarget();
    QCoro::Task<> editGoal();
    QCoro::Task<> addActivity();
    void checkTour();
    TimerPageButton *addButton(QWidget *row, const QString &label, int look, std::function<void()> onTap);

    TimerPageServices m_services;
    TimerSaveSteps m_saveSteps;
    std::function<std::optional<FocusCockpit>()> m_cockpit;
    TimerSource *m_timers = nullptr;
    TimerController *m_controller = nullptr;
    bool m_reentry = false; // a run of this process was going on when the page opened
    bool m_tourWanted = true;
    bool m_tourChecked = false;

    CustomAppBar *m_bar = nullptr;
    AppBarIconButton *m_rankingIcon = nullptr;
    AppBarIconButton *m_historyIcon = nullptr;
    AppBarIconButton *m_settingsIcon = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_faceColumn = nullptr;
    QWidget *m_modeRow = nullptr;
    QWidget *m_activityRow = nullptr;
    QWidget *m_controlRow = nullptr;
    TimerFace *m_face = nullptr;
    TimerScreenPanels *m_panels = nullptr;
    ui::TextBlockView *m_today = nullptr;
    ui::TextBlockView *m_topicLine = nullptr;
    ui::TextBlockView *m_celebrationLine = nullptr;
    ui::TextBlockView *m_tabWarning = nullptr;

    TimerPageButton *m_stopwatchTab = nullptr;
    TimerPageButton *m_pomodoroTab = nullptr;
    TimerPageButton *m_target = nullptr;
    QList<TimerPageButton *> m_activityChips;
    TimerPageButton *m_addActivity = nullptr;
    TimerPageButton *m_start = nullptr;
    TimerPageButton *m_pause = nullptr;
    TimerPageButton *m_resume = nullptr;
    TimerPageButton *m_stop = nullptr;
    TimerPageButton *m_skip = nullptr;
    TimerPageButton *m_discard = nullptr;
    TimerPageButton *m_link = nullptr;
    TimerPageButton *m_review = nullptr;

    std::optional<TimerSessionEntry> m_capture;
    bool m_autoReview = false; // a capture just taken opens the dialog by itself, once
    bool m_reviewing = false;
    bool m_saving = false;
    bool m_busySheet = false;
    bool m_confirming = false; // the loss of a run is being asked
    bool m_restoreShown = false;
    int m_columns = 1;
    QPointer<ui::GuidedTour> m_tour;
    QPointer<QWidget> m_celebration;
    std::unique_ptr<ScheduledCall> m_celebrationEnd;
};

} // namespace kelvra
