#pragma once
// The screen on which a student answers a simulation, alone or in a live room. It loads
// the exam (the room's stored copy, else the server), owns the exam controller while it
// is open and reacts to its phases: the countdown before the start, the live progress of
// the other members, the automatic hand-in when the time is up, the hand-in by hand with
// its overlays, and the way on to the results or the waiting room. The controller keeps
// the clock, the answers and their upload, and follows the application's pause and
// resume itself; the screen stores no answer.
//
// How it shows the exam is chosen anew on every redraw from the window width and the
// display settings: below 1024 px one question at a time or a list, from 1024 px a list or
// two columns beside the collapsible side panel. The keyboard drives it while it holds the
// keys ("exam-keys"): a dialog, sheet or tour above it takes them.
//
// Every wait is followed by a check that the screen is still open; closing it cancels
// every timer. Timers run on the given source, so tests drive the screen in virtual time.

#include "core/models/question_model.h"
#include "core/widgets/celebration_hold.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/submit_result_data.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QVBoxLayout;
#include <memory>
#include <optional>

namespace kelvra {

class AppBarIconButton;
class CustomAppBar;
class ExamAnsweredBar;
class ExamBottomBar;
class ExamClockLabel;
class ExamCollapsiblePanel;
class ExamNarrowGridNotice;
class ExamNavButton;
class ExamQuestionList;
class ExamSidePanel;
class PopScope;
class ExamErrorView;
class ExamLiveProgress;
class ExamLiveProgressFeed;
class ExamLiveProgressStrip;
class ExamSubmittedOverlay;
class ExamSubmittingOverlay;
class ExamSyncIndicator;
class FullscreenCountdownOverlay;
class FullscreenOverlay;
class QuestionsDisplayNotifier;
class QuestionsThemeScope;
namespace ui {
class GuidedTour;
}

struct SimulationExamScreenParts {
    // The screen's timers and, unless the controller parts name their own, the
    // controller's. Null: the system's.
    TimerSource *timers = nullptr;
    SimulationExamParts controller;
    // Empty: the figure cache's prefetch.
    std::function<void(const QStringList &urls)> prefetch;
};

class SimulationExamScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPreStartTick{250};
    static constexpr std::chrono::milliseconds kNavigateAfter{1500};
    static constexpr std::chrono::milliseconds kNavigateRetry{4000};
    static constexpr int kWideLayout = ExamScreenRules::kWideLayout;
    static constexpr std::chrono::milliseconds kStrikeWindow{1500};
    static constexpr int kListCap = 860;

    explicit SimulationExamScreen(QString roomId, SimulationExamScreenParts parts = {}, QWidget *parent = nullptr);
    ~SimulationExamScreen() override;

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &errorCode() const { return m_errorCode; }
    [[nodiscard]] SimulationExamController *controller() const { return m_controller.get(); }
    [[nodiscard]] int secondsUntilStart() const;
    [[nodiscard]] int navigationAttempts() const { return m_navAttempts; }
    [[nodiscard]] const ExamLiveProgress *liveProgress() const { return m_liveProgress; }
    // Null for a solo exam or a room that hides the others' progress.
    [[nodiscard]] const ExamLiveProgressFeed *liveFeed() const { return m_liveFeed.get(); }
    [[nodiscard]] FullscreenCountdownOverlay *countdown() const;
    [[nodiscard]] ExamSubmittingOverlay *submittingOverlay() const;
    [[nodiscard]] ExamSubmittedOverlay *submittedOverlay() const;
    [[nodiscard]] ExamErrorView *errorView() const;
    [[nodiscard]] CustomAppBar *appBar() const;
    [[nodiscard]] QWidget *infoButton() const;
    [[nodiscard]] ExamQuestionList *body() const;
    [[nodiscard]] ui::GuidedTour *tour() const;
    // The visibility probe the body hands the controller's time tracker.
    [[nodiscard]] QHash<QString, double> probeVisibility() const;
    [[nodiscard]] QuestionsDisplayNotifier *display() const { return m_display.get(); }

    // The layout of the last redraw, and its parts.
    [[nodiscard]] const ExamLayoutChoice &layoutChoice() const { return m_layout; }
    [[nodiscard]] ExamCollapsiblePanel *collapsiblePanel() const;
    [[nodiscard]] ExamSidePanel *sidePanel() const;
    [[nodiscard]] ExamNarrowGridNotice *narrowGridNotice() const;
    [[nodiscard]] ExamBottomBar *bottomBar() const;
    // The app bar's actions shown now, left to right, by accessible name.
    [[nodiscard]] QStringList appBarActions() const;
    [[nodiscard]] ExamNavButton *previousButton() const;
    [[nodiscard]] ExamNavButton *nextButton() const;
    [[nodiscard]] bool panelExpanded() const { return m_panelExpanded; }
    void togglePanel();
    // The focus that takes the exam's keys.
    [[nodiscard]] QWidget *keyScope() const;

    // The keyboard: whether the key was taken, the question it acts on, the strike chord.
    bool onKey(const QKeyEvent &event);
    [[nodiscard]] const SimulationQuestion *keyTarget() const;
    [[nodiscard]] bool strikeArmed() const { return m_strikeArmed; }
    void navigateNext();
    void navigatePrev();
    void scrollToQuestion(int index);
    void handleBack();
    void showInfoSheet();

    // The hand-in by hand, from the info sheet or the side panel.
    void handleSubmitRequest();
    void navigateAfterSubmit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool isOpen() const { return !m_closed; }
    void loadExam();
    QCoro::Task<> doLoadExam();
    QCoro::Task<> refreshFromServer();
    void createController(SimulationExamSetup setup);
    void go(const QString &location);
    void onUpdate();
    void handleTimeUp();
    QCoro::Task<> doHandleTimeUp();
    void warnIfClosed();
    QCoro::Task<> doSubmitRequest();
    void showSubmitFailure();
    void schedulePostSubmitNavigation();
    void startPreStartTicker();
    void preStartTick();
    void startLiveProgress();
    void checkSubmitTour();
    void onSubmitTourDone();
    void close();

    void showLoading();
    void showError();
    void dropLoadingView();
    void buildExamView();
    void buildAppBar();
    void applyLayout();
    void redraw();
    void placeOverlays();
    void takeKeys();
    void disarmStrike();
    QCoro::Task<> doHandleBack();
    QCoro::Task<> doShowInfoSheet();
    void jumpFromSheet(int index);

    QString m_roomId;
    SimulationExamScreenParts m_parts;
    TimerSource &m_timers;
    // From the hand-in's reply until this screen closes, the level-up waits (the results'
    // reveal takes the hold over).
    CelebrationHold::Token m_celebrationHold;

    bool m_loading = true;
    std::optional<QString> m_errorCode;
    std::unique_ptr<SimulationExamController> m_controller;
    std::optional<QDateTime> m_startedAt;
    std::unique_ptr<QuestionsDisplayNotifier> m_display;
    QHash<QString, QuestionModel> m_models;
    bool m_tourChecked = false;
    bool m_timeUpHandled = false;
    bool m_closedWarned = false;
    bool m_closed = false;
    std::optional<SubmitResultData> m_submitResult;
    bool m_navScheduled = false;
    int m_navAttempts = 0;
    std::unique_ptr<ScheduledCall> m_navOnce;
    std::unique_ptr<ScheduledCall> m_navRepeat;
    std::unique_ptr<ScheduledCall> m_preStart;
    std::unique_ptr<ExamLiveProgressFeed> m_liveFeed; // while the room shows the others' progress
    ExamLiveProgress *m_liveProgress;
    QPointer<ui::GuidedTour> m_tour;

    QPointer<FullscreenOverlay> m_loadingView;
    QPointer<ExamErrorView> m_errorView;
    QPointer<QuestionsThemeScope> m_examView;
    QPointer<CustomAppBar> m_appBar;
    QPointer<AppBarIconButton> m_info;
    QPointer<ExamSyncIndicator> m_sync;
    QPointer<ExamAnsweredBar> m_answered;
    QPointer<ExamLiveProgressStrip> m_strip;
    QPointer<ExamQuestionList> m_body;
    QPointer<QWidget> m_bodyRow;
    QPointer<ExamBottomBar> m_bottomBar;
    QPointer<ExamNarrowGridNotice> m_notice;
    QPointer<ExamCollapsiblePanel> m_panel;
    QPointer<QVBoxLayout> m_column;
    QPointer<ExamNavButton> m_prevButton;
    QPointer<ExamNavButton> m_nextButton;
    QPointer<QWidget> m_sheet;
    PopScope *m_popScope = nullptr;
    ExamLayoutChoice m_layout;
    bool m_layoutApplied = false;
    QString m_barFor; // the layout and theme the app bar was built for
    bool m_panelExpanded = true;
    bool m_strikeArmed = false;
    std::unique_ptr<ScheduledCall> m_strikeTimer;
    QPointer<FullscreenCountdownOverlay> m_countdown;
    QPointer<ExamSubmittingOverlay> m_submitting;
    QPointer<ExamSubmittedOverlay> m_submitted;
};

} // namespace kelvra
