#pragma once
// What the time sheets' tests share beside the planning sheet world: the declared daily
// time answered from a script (held in memory, fetched at once, or fetched only when the
// test opens the gate), a forced reload of the screen's controller, and the writes a
// procedure received, in the order the backend served them.

#include "app/features/screens/study_cycle/sheets/sheet_harness.h"
#include "features/screens/study_cycle/controllers/cycle_declared_time.h"
#include "support/coro_test.h"
#include "support/rpc_calls.h"

#include <QObject>
#include <deque>
#include <memory>

namespace kelvra::test {

// Every toast shown in a window as "kind: message" with its kind ("ok", "erro", "aviso",
// "info"); the window shows up to eight at once so none waits behind another.
struct KindToastLog {
    explicit KindToastLog(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        presenter->setLimits(8, 8);
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            const ui::ToastCard *card = presenter->card(id);
            if (!card)
                return;
            const char *kind = "info";
            switch (card->toast().kind) {
            case ui::ToastKind::Success:
                kind = "ok";
                break;
            case ui::ToastKind::Error:
                kind = "erro";
                break;
            case ui::ToastKind::Warning:
                kind = "aviso";
                break;
            case ui::ToastKind::Info:
                break;
            }
            shown << QString::fromLatin1(kind) + QStringLiteral(": ") + card->toast().message;
        });
    }
    // Before an action whose message the test waits for (support/app_messages.h).
    void clear()
    {
        if (presenter)
            presenter->dismissAll(ui::Animated::No);
    }

    QPointer<ui::ToastPresenter> presenter;
    QStringList shown;
};

// Time pickers answered from a script where -1 keeps what the picker offered, and the
// requests as "heading@minute".
class EchoTimePickers : public PickerService {
public:
    std::deque<std::optional<int>> times;
    QStringList asked;

    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, PlanningDateRequest) override { co_return std::nullopt; }
    QCoro::Task<std::optional<int>> pickTime(QWidget *, PlanningTimeRequest request) override
    {
        asked << request.helpText + QLatin1Char('@') + QString::number(request.initialMinute);
        std::optional<int> answer;
        if (!times.empty()) {
            answer = times.front();
            times.pop_front();
        }
        if (answer && *answer == -1)
            answer = request.initialMinute;
        co_return answer;
    }
};

// A profile answer that arrives when the test says so.
class DeclaredTimeGate : public QObject {
    Q_OBJECT
public:
    void open(std::optional<QString> answer)
    {
        m_answer = std::move(answer);
        m_open = true;
        Q_EMIT opened();
    }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] const std::optional<QString> &answer() const { return m_answer; }
    int asked = 0;

Q_SIGNALS:
    void opened();

private:
    std::optional<QString> m_answer;
    bool m_open = false;
};

inline QCoro::Task<std::optional<QString>> gatedDeclaredTime(QPointer<DeclaredTimeGate> gate)
{
    if (!gate)
        co_return std::nullopt;
    ++gate->asked;
    if (!gate->isOpen())
        (void)co_await waitForSignal(gate.data(), &DeclaredTimeGate::opened);
    if (!gate)
        co_return std::nullopt;
    co_return gate->answer();
}

// Installs the script for one scope: held answers without waiting; the fetch answers
// through the gate (opened at once when answered early).
class ScopedDeclaredTime {
public:
    ScopedDeclaredTime(std::optional<QString> held, std::optional<QString> fetched, bool late)
    {
        if (!late)
            gate.open(std::move(fetched));
        else
            m_late = std::move(fetched);
        QPointer<DeclaredTimeGate> g(&gate);
        setCycleDeclaredTimeSource({[held] { return held; }, [g] { return gatedDeclaredTime(g); }});
    }
    ~ScopedDeclaredTime() { setCycleDeclaredTimeSource({}); }
    ScopedDeclaredTime(const ScopedDeclaredTime &) = delete;
    ScopedDeclaredTime &operator=(const ScopedDeclaredTime &) = delete;

    void answerLate() { gate.open(m_late); }

    DeclaredTimeGate gate;

private:
    std::optional<QString> m_late;
};

inline std::optional<QString> optionalText(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A procedure called as the signed-in student, answered without an error.
inline bool rpcSucceeded(const QString &name, const Json &params)
{
    return !callRpc(name, params).contains("__error");
}

// The controller reads the state and the windows again; false when it failed.
inline bool reloadController(StudyCycleController &controller)
{
    auto r = runTask(controller.load(true));
    return r.finished() && !r.failed();
}

// The procedures among names in the order they were served since the last clear.
inline QStringList servedAmong(CycleServiceSession &cycle, const QStringList &names)
{
    QStringList out;
    for (const QString &p : cycle.served())
        if (names.contains(p))
            out << p;
    return out;
}

} // namespace kelvra::test
