#pragma once
// One student's result of a finished simulation ("/simulations/results/<room>"). The
// screen owns the results controller, the reveal controller and the celebration: it shows
// the loading view, the error view ("Voltar", "Tentar novamente") or the result in its
// phone or desktop arrangement (from a body width of 980). The first result reveals its
// blocks as it arrives, without waiting for the day's streak: a brisk cascade that has
// every block in place 370 ms later (all at once under reduced motion), then the
// high-score celebration once; 3,550 ms after the reveal began (at once under reduced
// motion) the streak sheet shows for a newly counted day. A result still
// waiting for other members sends the student to the waiting screen once, unless the
// room is already closed or the screen was opened from there (extra value
// kFromWaitingKey): then it reloads in place every 3 s. Every delayed step checks that
// the screen still stands.

#include "core/user/streak/streak_result.h"
#include "core/widgets/celebration_hold.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace kelvra {

class CustomAppBar;
class SimCelebrationController;
class SimulationCelebration;
class SimulationResultsController;

class SimulationResultsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 980;
    // The staged reveal's own cadence: 550 ms, then a block every 750 ms, each sliding in
    // over 420 ms. It begins with the result, never after the day's streak request.
    static constexpr SimRevealController::Cadence kRevealCadence{};
    static constexpr std::chrono::milliseconds kStreakSheetDelay{3550};
    static constexpr std::chrono::milliseconds kPendingReload{3000};
    // The route's extra map carries this key, true, when the waiting screen opens us.
    static constexpr char kFromWaitingKey[] = "fromWaitingResults";

    enum class Body { loading, error, pending, phone, desktop };

    explicit SimulationResultsScreen(QString roomId, bool fromWaitingScreen = false, QWidget *parent = nullptr);
    ~SimulationResultsScreen() override;

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] bool fromWaitingScreen() const { return m_fromWaiting; }
    [[nodiscard]] SimulationResultsController *controller() const { return m_controller; }
    [[nodiscard]] SimRevealController *reveal() const { return m_reveal; }
    [[nodiscard]] SimulationCelebration *celebration() const { return m_celebration; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] Body body() const { return m_bodyKind; }
    [[nodiscard]] QWidget *bodyView() const { return m_body; }
    [[nodiscard]] bool redirected() const { return m_redirected; }
    // The error view's message and the loading view's text, when shown.
    [[nodiscard]] QString shownMessage() const { return m_message; }

    // "Tentar novamente".
    void retry();

    [[nodiscard]] static QString errorMessage(const QString &code);

Q_SIGNALS:
    // A load has ended (whatever its outcome); its delayed steps are armed from here.
    void loadSettled();
    // The staged reveal has begun (the page shown with its first result).
    void revealStarted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> runLoad();
    void onFirstResult();
    QCoro::Task<> revealAndCelebrate();
    QCoro::Task<> showStreakLater(StreakResult streak);
    QCoro::Task<> reloadLater();
    void onChanged();
    void rebuildAppBar();
    void rebuildBody();
    void handlePending();
    [[nodiscard]] Body wantedBody() const;
    [[nodiscard]] QWidget *buildLoading();
    [[nodiscard]] QWidget *buildError(const QString &code);
    [[nodiscard]] QWidget *buildResult(bool desktop);

    QString m_roomId;
    bool m_fromWaiting;
    SimulationResultsController *m_controller;
    SimRevealController *m_reveal;
    std::unique_ptr<SimCelebrationController> m_celebrationController;
    SimulationCelebration *m_celebration = nullptr;
    CustomAppBar *m_appBar = nullptr;
    QWidget *m_bodyHost = nullptr;
    QPointer<QWidget> m_body;
    Body m_bodyKind = Body::loading;
    quint64 m_bodyRevision = 0;
    QString m_appBarTitle;
    QString m_message;
    bool m_redirected = false;
    qint64 m_revealStartedMs = 0; // on the app's clock
    // The first result came while the page was built ahead, out of sight (the exam builds it
    // during its "Respostas enviadas!" pause): the reveal starts when it is shown.
    bool m_revealWhenShown = false;
    // The level-up and other window-wide celebrations wait until the reveal is over.
    CelebrationHold::Token m_celebrationHold = CelebrationHold::instance().hold();
};

} // namespace kelvra
