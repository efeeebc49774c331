#include "features/screens/study_cycle/utils/block_flows.h"

#include "core/widgets/app_message.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/models/skip_choice.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/study_cycle/utils/cycle_screen_watch.h"
#include "features/screens/study_cycle/utils/today_minutes_prompt.h"
#include "features/screens/study_cycle/widgets/need_more_time_dialog.h"
#include "features/screens/study_cycle/widgets/round_sheets.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {

constexpr char32_t kFlowUndoGlyph = 0xE2A1; // undo-2

void flowFailure(const CycleScreenWatch &watch, const QPointer<StudyBlockController> &controller,
                 const QString &fallback = QStringLiteral("Não deu certo."))
{
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(watch.screen(), error.value_or(fallback));
}

QCoro::Task<> unskipFlow(QWidget *context, QPointer<StudyBlockController> controller, QString blockId)
{
    const CycleScreenWatch watch(context);
    if (!controller || !watch.shown())
        co_return;
    const bool ok = co_await controller->unskip(blockId);
    if (!watch.shown())
        co_return;
    if (ok)
        AppMessage::info(watch.screen(), QStringLiteral("Bloco de volta na fila."));
    else
        flowFailure(watch, controller, QStringLiteral("Não deu para desfazer."));
}

// The reason sheet's choice other than postponing again, with its toast.
QCoro::Task<> runSkipChoice(CycleScreenWatch watch, QPointer<StudyBlockController> controller, SkipChoice choice,
                            StudyBlock block)
{
    bool ok = false;
    QString text;
    switch (choice) {
    case SkipChoice::split:
        ok = co_await controller->split(block.id);
        text = QStringLiteral("Dividido em dois blocos menores.");
        break;
    case SkipChoice::questions:
        ok = co_await controller->edit(block.id, BlockIntent::questoes);
        text = QStringLiteral("Agora o bloco é de questões.");
        break;
    case SkipChoice::known:
        ok = co_await controller->markTopicKnown(block.topicId);
        text = QStringLiteral("Foi para revisão. A primeira é em 2 semanas.");
        break;
    case SkipChoice::drop:
        ok = co_await controller->discard(block.id);
        text = QStringLiteral("Saiu desta rodada. Ele volta numa próxima.");
        break;
    case SkipChoice::skip: co_return;
    }
    if (!watch.shown())
        co_return;
    if (ok)
        AppMessage::info(watch.screen(), text);
    else
        flowFailure(watch, controller);
}

} // namespace

QString skipMessage(bool leftRound, std::optional<int> skipsLeft)
{
    if (leftRound)
        return QStringLiteral("Bloco fora desta rodada: era o 3º adiamento.");
    if (!skipsLeft)
        return QStringLiteral("Bloco foi pro fim da fila.");
    return QStringLiteral("Bloco foi pro fim da fila. Dá pra adiar mais ") + QString::number(*skipsLeft) + QLatin1Char(' ')
         + (*skipsLeft == 1 ? QStringLiteral("vez") : QStringLiteral("vezes")) + QLatin1Char('.');
}

QCoro::Task<> completeBlockFlow(QWidget *context, StudyBlockController *controllerObject, StudyBlock block)
{
    const CycleScreenWatch watch(context);
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return;
    const bool ok = co_await controller->complete(block.id);
    if (!watch.shown())
        co_return;
    if (!ok) {
        flowFailure(watch, controller);
        co_return;
    }
    const QString text = creditMessage(controller ? controller->lastCredit() : std::nullopt, block.plannedMinutes());
    std::optional<AppMessageAction> undo;
    if (controller && controller->canUndo(block.id)) {
        QPointer<QWidget> screen(watch.screen());
        undo = AppMessageAction::callback(
            QStringLiteral("Desfazer"),
            [screen, controller, block] { fireAndForget(undoBlockFlow(screen, controller, block), "undo block"); }, kFlowUndoGlyph);
    }
    AppMessage::success(watch.screen(), text, {}, undo);
    const std::optional<QString> reaction = co_await maybeShowCheckin(watch.screen(), block.id, controller);
    if (reaction && watch.shown())
        AppMessage::info(watch.screen(), *reaction);
    if (watch.shown())
        co_await maybeCelebrateStreak(watch.screen());
}

QCoro::Task<> undoBlockFlow(QWidget *context, StudyBlockController *controllerObject, StudyBlock block)
{
    const CycleScreenWatch watch(context);
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return;
    const bool ok = co_await controller->undo(block.id);
    if (!watch.shown())
        co_return;
    if (ok)
        AppMessage::info(watch.screen(), QStringLiteral("\"Já fiz\" desfeito, o bloco voltou pra fila."));
    else
        flowFailure(watch, controller);
}

QCoro::Task<> skipBlockFlow(QWidget *context, StudyBlockController *controllerObject, StudyBlock block)
{
    const CycleScreenWatch watch(context);
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return;
    if (block.skipCount > 0) {
        const std::optional<SkipChoice> choice = co_await SkipReasonSheet::show(watch.screen(), block);
        if (!watch.shown() || !choice || !controller)
            co_return;
        if (*choice != SkipChoice::skip) {
            co_await runSkipChoice(watch, controller, *choice, block);
            co_return;
        }
    }
    const bool ok = co_await controller->skip(block.id);
    if (!watch.shown())
        co_return;
    if (!ok || !controller) {
        flowFailure(watch, controller);
        co_return;
    }
    QPointer<QWidget> screen(watch.screen());
    const QString blockId = block.id;
    AppMessage::info(watch.screen(), skipMessage(controller->lastSkipLeftRound(), controller->skipsLeft()), {},
                     AppMessageAction::callback(QStringLiteral("Desfazer"), [screen, controller, blockId] {
                         fireAndForget(unskipFlow(screen, controller, blockId), "unskip block");
                     }, kFlowUndoGlyph));
}

QCoro::Task<> needMoreTimeFlow(QWidget *context, StudyBlockController *controllerObject, StudyBlock block)
{
    const CycleScreenWatch watch(context);
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return;
    const bool added = co_await NeedMoreTimeDialog::show(watch.screen(), block.color().color(), block, controller);
    if (added && watch.shown())
        AppMessage::info(watch.screen(), QStringLiteral("Bloco extra no fim da fila."));
}

QCoro::Task<> answerCheckinFlow(QWidget *context, StudyBlockController *controllerObject, StudyPendingCheckin checkin, QString answer)
{
    const CycleScreenWatch watch(context);
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return;
    const bool ok = co_await controller->submitCheckin(checkin.blockId, answer);
    if (!watch.shown())
        co_return;
    if (!ok) {
        flowFailure(watch, controller);
        co_return;
    }
    const std::optional<StudyCheckinResult> result = controller ? controller->lastCheckin() : std::nullopt;
    const std::optional<QString> reaction = result ? checkinReactionMessage(*result) : std::nullopt;
    AppMessage::success(watch.screen(), reaction.value_or(QStringLiteral("Anotado.")));
}

QCoro::Task<> pickTodayMinutesFlow(QWidget *context, StudyBlockController *controllerObject)
{
    const CycleScreenWatch watch(context);
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return;
    const std::optional<int> current = controller->today() ? controller->today()->todayOverride : std::nullopt;
    const std::optional<int> answer = co_await askTodayMinutes(watch.screen(), current);
    if (!watch.shown() || !answer || !controller)
        co_return;
    const std::optional<int> minutes = *answer < 0 ? std::nullopt : answer;
    const bool ok = co_await controller->setTodayMinutes(minutes);
    if (!watch.shown())
        co_return;
    if (!ok)
        flowFailure(watch, controller);
}

} // namespace kelvra
