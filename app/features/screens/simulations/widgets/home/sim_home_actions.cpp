/*
 * Runs the hub's taps as stateless coroutines and plain calls that end in a route change, a dialog
 * or a toast. The asking widget is held in a QPointer wherever work goes on after a wait, because
 * it can be destroyed while the coroutine is suspended. Items and challenges are taken by value,
 * so they live in the coroutine frame and not in the row that was tapped. Results from the service
 * or the controller are checked before anything navigates or any cache is told.
 */
#include "features/screens/simulations/widgets/home/sim_home_actions.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

namespace kelvra {

namespace {

const QColor kDeleteRed(0xFFEF5350);

// Pushes and waits for the pushed screen to close; nothing without a router.
QCoro::Task<> pushAndWait(QWidget *context, QString location, QVariant extra = {})
{
    // A context with no router ends the task at once, so the caller resumes as if the screen had
    // already closed.
    Router *router = Router::of(context);
    if (!router)
        co_return;
    QCoro::Task<QVariant> pushed = router->push(location, extra);
    co_await pushed;
}

} // namespace

QCoro::Task<> SimHomeActions::open(QWidget *context, SimulationListItem item)
{
    const QPointer<QWidget> view(context);
    if (item.isNavigable()) {
        const QString room = item.navigableRoomId().value_or(QString());
        // Only a started room needs the request below; anything else navigable goes straight to
        // its route without suspending.
        if (!item.isStartedRoom()) {
            goFrom(view, item.targetRoute());
            co_return;
        }
        const std::optional<RoomProgress> progress = co_await SimulationService::instance().getRoomProgress(room);
        if (!view)
            co_return;
        // No progress means the right screen is unknown, so the user stays on the hub with a
        // message instead of being sent to the exam.
        if (!progress) {
            AppMessage::error(view, QStringLiteral("Não deu para abrir o simulado agora."),
                              {.title = QStringLiteral("Simulado indisponível")});
            co_return;
        }
        // Having handed in does not mean the results are out: waitingResults separates the two
        // screens, and both routes take the room id as an encoded segment.
        if (progress->iSubmitted) {
            const QString base = progress->waitingResults ? QStringLiteral("/simulations/waiting-results/")
                                                          : QStringLiteral("/simulations/results/");
            goFrom(view, base + simRouteSegment(room));
            co_return;
        }
        goFrom(view, item.targetRoute());
        co_return;
    }
    // Decided once pushed: the history screen's closing is not waited for.
    if (const std::optional<QString> history = item.historyRoute())
        pushFrom(view, *history);
}

// Suspends twice, for the dialog and for the service call, and checks the view after each. Callers
// use the returned value to decide whether the row folds away.
QCoro::Task<bool> SimHomeActions::deleteItem(QWidget *context, SimulationListItem item)
{
    const QPointer<QWidget> view(context);
    DialogAction confirm{.label = QStringLiteral("Apagar"), .icon = kTrashGlyph, .callback = DialogAction::returning(true),
                         .destructive = true};
    CustomDialogOptions options{
        .subtitle = QStringLiteral("Ele sai do seu histórico e dos seus gráficos, junto com as respostas. O XP que você ganhou "
                                   "continua com você. Não dá para desfazer."),
        .iconColor = kDeleteRed,
        .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar")}};
    // The answer is optional: the red button yields true, and an empty answer also compares
    // unequal to true below, so closing the dialog without choosing deletes nothing.
    const std::optional<bool> confirmed
        = co_await CustomDialog::show<bool>(view, kTrashGlyph, std::move(confirm), QStringLiteral("Apagar este simulado?"), std::move(options));
    if (!view || confirmed != true)
        co_return false;
    const QString id = item.id;
    const SimulationResult<void> result = co_await SimulationService::instance().deleteSimulation(id);
    if (!view)
        co_return false;
    if (!result.isSuccess()) {
        AppMessage::error(view, toSimulationErrorMessage(result.error.value_or(QStringLiteral("unknown"))));
        co_return false;
    }
    // The caches are told only after the service reports success, so a failed deletion leaves them
    // as they were. The stats work is not awaited, and the row can fold before it ends.
    SimulationListCache::instance().onSimulationFinished();
    fireAndForget(SimulationStatsCache::instance().onSimulationDeleted(item.roomId), "stats invalidation");
    AppMessage::success(view, QStringLiteral("Simulado apagado."));
    co_return true;
}

void SimHomeActions::newSimulation(QWidget *context)
{
    pushFrom(context, QString::fromLatin1(kNewSimulationLocation));
}

// Unlike newSimulation, this completes only when the pushed screen closes, so a caller can await
// it and then refresh.
QCoro::Task<> SimHomeActions::dashboard(QWidget *context)
{
    co_await pushAndWait(context, QString::fromLatin1(kDashboardLocation));
}

QCoro::Task<> SimHomeActions::startWeekly(QWidget *context, SimulationsHomeController *controller, WeeklyChallenge challenge)
{
    const QPointer<QWidget> view(context);
    if (!controller)
        co_return;
    const QString track = challenge.track;
    const SimulationResult<CreateRoomData> result = co_await controller->startWeekly(track);
    if (!view)
        co_return;
    // A success without data is handled as a failure too, since the route below is built from the
    // room id in it.
    if (!result.isSuccess() || !result.data) {
        AppMessage::error(view, toSimulationErrorMessage(result.error.value_or(QStringLiteral("unknown"))));
        co_return;
    }
    pushFrom(view, QStringLiteral("/simulations/room/") + simRouteSegment(result.data->roomId));
}

QCoro::Task<> SimHomeActions::createWithAi(QWidget *context)
{
    const QVariantMap extra{{QStringLiteral("initialMessage"), QStringLiteral("Monta um simulado pra mim")}};
    co_await pushAndWait(context, QString::fromLatin1(kAiChatLocation), extra);
}

} // namespace kelvra
