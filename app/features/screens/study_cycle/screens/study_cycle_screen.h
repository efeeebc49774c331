#pragma once
// The cycle home at "/ciclo-de-estudos". The screen owns the cycle and block controllers
// from its start to its close, watches them for the entry prompts (a pending mastery
// check-in, one forced re-fetch of a dirty round, the welcome back once per screen), all
// run after the frame being drawn, and refreshes the round when the application becomes
// active again. It builds the app bar with its menus and answers every action of the
// home's cards through one CycleHomeActions table, made anew on each rebuild. The body is
// a spinner (only before any state), the load-failed view or one of the two layouts,
// chosen by the body's own width (980): the layout keeps its cards across notifications
// and is made anew only when that choice changes.

#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QMenu;

namespace kelvra {

class CycleListenableAppBar;
class StudyBlockController;
class StudyCycleController;
class StudyCycleDesktopScreen;
class StudyCycleMobileScreen;

class StudyCycleScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopBodyFrom = 980;

    enum class MenuItem { windows, newCycle, library, howItWorks, preferences, archived, refresh };
    [[nodiscard]] static QList<MenuItem> phoneMenuItems();
    [[nodiscard]] static QList<MenuItem> desktopMenuItems();
    [[nodiscard]] static QString menuLabel(MenuItem item);

    explicit StudyCycleScreen(QWidget *parent = nullptr);
    ~StudyCycleScreen() override;

    [[nodiscard]] StudyCycleController *cycleController() const;
    [[nodiscard]] StudyBlockController *blockController() const;
    [[nodiscard]] CycleListenableAppBar *appBar() const { return m_appBar; }
    // What the body shows now: the spinner, the load-failed view or a layout.
    [[nodiscard]] QWidget *bodyContent() const { return m_content; }
    [[nodiscard]] StudyCycleMobileScreen *mobileLayout() const;
    [[nodiscard]] StudyCycleDesktopScreen *desktopLayout() const;

    // The table handed to the cards, with the busy flag of this moment.
    [[nodiscard]] CycleHomeActions actions();
    // A menu of the app bar, as its button opens it.
    [[nodiscard]] QMenu *makeMenu(bool desktop, QWidget *parent);
    void runMenuItem(MenuItem item);

    // ---- the flows (each checks after every wait that the screen is still shown) ----
    QCoro::Task<> refreshAll();
    QCoro::Task<> createGroup();
    QCoro::Task<> openLibrary();
    QCoro::Task<> afterCreate(std::optional<QString> groupId, bool openGroup);
    QCoro::Task<> promptTargetDateIfNeeded(QString groupId);
    QCoro::Task<> openWindows(bool silent = false);
    QCoro::Task<> openDistribution();
    QCoro::Task<> resolveDeadline(StudyCycleGroup group);
    QCoro::Task<> studyListItem(CycleListNext item);
    QCoro::Task<> markListItemDone(CycleListNext item);
    QCoro::Task<> openGroup(StudyCycleGroup group);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void maybeShowCheckin();
    void maybeRecalculate();
    void maybeWelcomeBack();
    void rebuildBody();
    void setContent(QWidget *content);
    [[nodiscard]] bool shown() const { return isVisible(); }
    QCoro::Task<> showCheckinAfterFrame(StudyBlock block);
    QCoro::Task<> welcomeBackAfterFrame();

    QPointer<StudyCycleController> m_cycle;
    QPointer<StudyBlockController> m_blocks;
    CycleListenableAppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_content;
    bool m_contentDesktop = false;
    bool m_built = false;
    bool m_welcomeAsked = false;
    bool m_recalcRequested = false;
    // The values the shown view model reads, held while it is on screen.
    StudyCycleStatePtr m_shownState;
    StudyCycleRoundBlocksPtr m_shownRound;
    StudyCycleTodayPtr m_shownToday;
};

} // namespace kelvra
