/*
 * Asks the backend for a practice room and takes the user to it. press holds the busy flag for the
 * length of the request, then checks in turn that the controller exists, that the view is still
 * visible and that the reply holds data. Only then does it empty the list cache, show the topics
 * and open the room.
 */
#include "features/screens/simulations/controllers/practice_now_controller.h"

#include "core/utils/tag_label.h"
#include "core/widgets/app_message.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"

#include <QWidget>

namespace kelvra {

PracticeNowController::PracticeNowController(QObject *parent) : QObject(parent) {}

void PracticeNowController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

std::optional<QString> PracticeNowController::focusMessage(const QStringList &focus)
{
    QStringList labels;
    for (const QString &tag : focus)
        labels << tagLabel(tag);
    // Two topics labelled A and B give "Treino montado em: A, B."; an empty join means there is
    // nothing to tell.
    const QString joined = labels.join(QStringLiteral(", "));
    if (joined.isEmpty())
        return std::nullopt;
    return QStringLiteral("Treino montado em: ") + joined + QLatin1Char('.');
}

QCoro::Task<> PracticeNowController::press(std::optional<QString> source, QPointer<QWidget> context)
{
    if (m_busy)
        co_return;
    setBusy(true);
    QPointer<PracticeNowController> self(this);
    const SimulationResult<CreateRoomData> result = co_await SimulationService::instance().createPracticeNow(std::move(source));
    if (!self)
        co_return;
    // The busy flag is cleared on this path too, or later presses would be ignored.
    if (!context || !context->isVisible()) {
        self->setBusy(false);
        co_return;
    }
    self->setBusy(false);
    if (!result.isSuccess() || !result.data) {
        // A failure without a code is shown as "unknown".
        AppMessage::error(context, toSimulationErrorMessage(result.error.value_or(QStringLiteral("unknown"))));
        co_return;
    }
    SimulationListCache::instance().clearMemory();
    if (const auto message = focusMessage(result.data->focus))
        AppMessage::success(context, *message);
    pushFrom(context, QStringLiteral("/simulations/room/") + result.data->roomId);
}

} // namespace kelvra

#include "moc_practice_now_controller.cpp"
