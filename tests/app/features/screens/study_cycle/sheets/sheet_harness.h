#pragma once
// The planning sheet tests' world: the cycle engine's small fixture for one student over
// the in-process local backend (cycle_service_session.h), a window of a given size to
// open sheets over, the screen's StudyCycleController, date and time pickers that answer
// from a script instead of a window, the toasts shown, and helpers that press a control
// the way a pointer does and read a procedure's parameters from the request log.

#include "app/features/screens/study_cycle/cycle_service_session.h"
#include "core/services/cloudflare_service.h"
#include "core/widgets/planning/planning_pickers.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_section.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "platform/async/async.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/event_wait.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "support/toast_log.h"

#include <QRegularExpression>
#include <QTest>
#include <deque>
#include <memory>

namespace kelvra::test {

// Pickers answered from a script: each pick takes the next answer (none = cancelled)
// and records what it was asked.
class ScriptedPickers : public PickerService {
public:
    std::deque<std::optional<QDate>> dates;
    std::deque<std::optional<int>> times;
    QList<PlanningDateRequest> dateRequests;
    QList<PlanningTimeRequest> timeRequests;

    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, PlanningDateRequest request) override
    {
        dateRequests.append(request);
        std::optional<QDate> answer;
        if (!dates.empty()) {
            answer = dates.front();
            dates.pop_front();
        }
        co_return answer;
    }
    QCoro::Task<std::optional<int>> pickTime(QWidget *, PlanningTimeRequest request) override
    {
        timeRequests.append(request);
        std::optional<int> answer;
        if (!times.empty()) {
            answer = times.front();
            times.pop_front();
        }
        co_return answer;
    }
};

// Saves the window as <prefix>-<data tag>.png when pictures are wanted.
inline void snapshotWindow(QWidget *window, const QString &prefix)
{
    if (!snapshotsWanted())
        return;
    QString tag = QString::fromUtf8(QTest::currentDataTag());
    tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QCoreApplication::processEvents();
    saveSnapshot(window, prefix + QLatin1Char('-') + tag + QLatin1Char('-') + QString::number(window->width()));
}

// Opens every collapsible section that holds widget, as a student would before using it.
inline void reveal(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        auto *section = qobject_cast<PlanningSection *>(w);
        // A press on a section's own header is the student's toggle, not a way through it.
        if (section && section->header() != widget && !section->header()->isAncestorOf(widget))
            section->setExpanded(true);
    }
}

// Whether a widget of type T holds widget.
template<typename T>
bool heldBy(const QWidget *widget)
{
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (qobject_cast<const T *>(w))
            return true;
    return false;
}

inline void pressWidget(QWidget *widget)
{
    reveal(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

class SheetWorld {
public:
    bool start(bool withFixture = true, bool libraryStandIns = true)
    {
        if (!ui::loadKitFonts(buildDataPath(u"fonts")))
            return false;
        if (!m_cycle.start(withFixture, libraryStandIns))
            return false;
        CloudflareService::instance().configure({.baseUrl = m_cycle.session().backend().edgeUrl(),
                                                 .webOrigin = QStringLiteral("https://app.kelvra.test")});
        OlympiadsService::instance().resetForTests();
        StudyCycleService::instance().reset();
        m_still = std::make_unique<ui::ScopedReducedMotion>();
        m_seam = std::make_unique<system::ScopedSeam<PickerService>>(pickers);
        m_window = std::make_unique<QWidget>();
        m_controller = std::make_unique<StudyCycleController>();
        if (!waitUntil([this] { return !m_controller->loading() && m_controller->state(); }, 10000))
            return false;
        m_cycle.log().clear();
        return true;
    }

    void stop()
    {
        if (m_controller)
            m_controller->dispose();
        m_toasts.reset();
        m_window.reset();
        m_controller.reset();
        m_seam.reset();
        m_still.reset();
        StudyCycleService::instance().reset();
        m_cycle.stop();
    }

    // Shows the window at width × (844, 768 or 900) and starts task over it.
    QWidget *window(int width)
    {
        m_window->resize(width, width >= 1024 ? (width == 1024 ? 768 : 900) : (width >= 700 ? 768 : 844));
        m_window->show();
        (void)QTest::qWaitForWindowExposed(m_window.get());
        m_toasts = std::make_unique<ToastLog>(m_window.get());
        return m_window.get();
    }

    template<typename Sheet>
    Sheet *waitForSheet()
    {
        Sheet *sheet = nullptr;
        (void)waitUntil([&] { return (sheet = m_window->findChild<Sheet *>()) != nullptr && sheet->isVisible(); }, 5000);
        return sheet;
    }

    // The JSON bodies sent to a procedure since the last clear.
    [[nodiscard]] std::vector<Json> sent(const QString &procedure) { return m_cycle.log().bodies(procedure); }
        void clearLog() { m_cycle.log().clear(); }
    [[nodiscard]] QStringList toasts() const { return m_toasts ? m_toasts->shown : QStringList(); }
    // Waits until a toast is shown; false when none came.
    bool waitForToast() { return waitUntil([this] { return m_toasts && !m_toasts->shown.isEmpty(); }, 5000); }

    [[nodiscard]] StudyCycleController &controller() { return *m_controller; }
    [[nodiscard]] CycleServiceSession &cycle() { return m_cycle; }
    [[nodiscard]] QWidget *host() const { return m_window.get(); }

    ScriptedPickers pickers;

private:
    CycleServiceSession m_cycle;
    std::unique_ptr<ui::ScopedReducedMotion> m_still;
    std::unique_ptr<system::ScopedSeam<PickerService>> m_seam;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<StudyCycleController> m_controller;
    std::unique_ptr<ToastLog> m_toasts;
};

// What a show() task ended with, once it ended.
template<typename T>
struct SheetAnswer {
    std::shared_ptr<std::optional<std::optional<T>>> value = std::make_shared<std::optional<std::optional<T>>>();
    [[nodiscard]] bool done() const { return value->has_value(); }
};

template<typename T>
SheetAnswer<T> startSheet(QCoro::Task<std::optional<T>> task)
{
    SheetAnswer<T> answer;
    auto run = [](QCoro::Task<std::optional<T>> t, std::shared_ptr<std::optional<std::optional<T>>> out) -> QCoro::Task<> {
        out->emplace(co_await std::move(t));
    };
    fireAndForget(run(std::move(task), answer.value), "sheet under test");
    return answer;
}

} // namespace kelvra::test
