#pragma once
// The timer page at "/timer": the clock of one TimerController with what it takes to walk
// the engine — the mode switch, the activities as chips, the linked topic's name and, while
// idle, "Vincular ao ciclo" (the study topic picker sets or clears it), start, pause,
// resume, stop and discard, today's focus total, the restore message as a toast and,
// for a captured session, a card with "Salvar" and "Descartar". While a captured session
// waits, no new run starts (the card comes first).
//
// The route's extra is read by TimerRouteArgs: "studyTopic" (a map), "activityKey" (a
// text) and "targetMinutes" (a number, whole minutes); anything else counts as absent.

#include "features/screens/timer/controllers/timer_capture_save.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "platform/ui/text_block.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace kelvra {

class CustomAppBar;
class TimerPageButton;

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
};

class TimerScreen : public QWidget {
    Q_OBJECT
public:
    explicit TimerScreen(TimerRouteArgs args = {}, TimerScreenDeps deps = {}, QWidget *parent = nullptr);
    ~TimerScreen() override;

    [[nodiscard]] TimerController &controller() const { return *m_controller; }
    [[nodiscard]] const std::optional<TimerSessionEntry> &capture() const { return m_capture; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The texts the page shows, as painted.
    [[nodiscard]] QString clockText() const { return m_clock.text(); }
    [[nodiscard]] QString statusText() const { return m_status.text(); }
    [[nodiscard]] QString todayText() const { return m_today.text(); }
    [[nodiscard]] QString topicText() const { return m_topic.text(); }
    [[nodiscard]] QString captureText() const { return m_captureLine.text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onControllerChanged();
    void rebuildActivities();
    void refreshTexts();
    void refreshButtons();
    void relayout();
    QCoro::Task<> saveCapture();
    // Opens the topic picker and links or unlinks the next run from its answer.
    QCoro::Task<> linkTopic();
    TimerPageButton *addButton(const QString &label, int look, std::function<void()> onTap);

    TimerPageServices m_services;
    TimerController *m_controller = nullptr;
    CustomAppBar *m_bar = nullptr;
    TimerPageButton *m_stopwatchTab = nullptr;
    TimerPageButton *m_pomodoroTab = nullptr;
    QList<TimerPageButton *> m_activityChips;
    TimerPageButton *m_start = nullptr;
    TimerPageButton *m_pause = nullptr;
    TimerPageButton *m_resume = nullptr;
    TimerPageButton *m_stop = nullptr;
    TimerPageButton *m_discard = nullptr;
    TimerPageButton *m_link = nullptr;
    TimerPageButton *m_save = nullptr;
    TimerPageButton *m_dropCapture = nullptr;

    std::optional<TimerSessionEntry> m_capture;
    bool m_saving = false;
    bool m_linking = false;
    bool m_restoreShown = false;

    ui::TextBlock m_topic;
    ui::TextBlock m_clock;
    ui::TextBlock m_status;
    ui::TextBlock m_today;
    ui::TextBlock m_captureTitle;
    ui::TextBlock m_captureLine;
    QPointF m_topicAt, m_clockAt, m_statusAt, m_todayAt, m_captureTitleAt, m_captureLineAt;
    QRectF m_captureCard;
    int m_column = 1;
};

} // namespace kelvra
