#pragma once
// The dialogs offered when the user arrives on the home shell, 900 ms after each start:
// the service notices on every start, then (once per shell, on the Today tab only) the
// beta welcome, the server dialogs, the AI-unlock celebration and the update offer. The
// first step that shows something ends the run; a run started while one is in progress
// is dropped; an error ends the run without telling the user. Before each step the run
// waits until no other dialog is open over the window (a level-up's, a sheet), so two
// never lie on top of each other.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

// The steps of a run, each given the shell as its interface context. The defaults call
// the notice, welcome, dialog and update services; tests put recorders in their place.
struct EntryDialogSteps {
    using Step = std::function<QCoro::Task<bool>(QWidget *context)>;
    Step maintenanceNotice;
    Step accountWarning;
    Step accountReturned;
    Step betaWelcome;
    Step adminDialogs;
    std::function<QCoro::Task<bool>()> aiShouldCelebrate;
    std::function<QCoro::Task<>(QWidget *context)> aiUnlockDialog;
    Step desktopUpdate;
    // Completes once nothing modal is open over the context's window; empty: no wait.
    std::function<QCoro::Task<>(QWidget *context)> screenClear;

    [[nodiscard]] static EntryDialogSteps defaults();
    // The default screenClear.
    static QCoro::Task<> waitForClearScreen(QWidget *context);
    // Replaces the defaults of every chain made afterwards; nullopt restores them.
    static void setOverrideForTests(std::optional<EntryDialogSteps> steps);
};

class EntryDialogChain : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{900};

    // context is the shell: steps run over it, and the run stops once it is gone.
    // currentTab is read when the run reaches its second half.
    EntryDialogChain(QWidget *context, std::function<int()> currentTab);

    // Starts a run unless one is in progress.
    void start();
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool laterDialogsHandled() const { return m_laterHandled; }

Q_SIGNALS:
    // A run has ended, whichever way.
    void finished();

private:
    QCoro::Task<> run();
    QCoro::Task<> steps();

    QPointer<QWidget> m_context;
    std::function<int()> m_currentTab;
    EntryDialogSteps m_steps;
    bool m_running = false;
    bool m_laterHandled = false;
};

} // namespace kelvra
