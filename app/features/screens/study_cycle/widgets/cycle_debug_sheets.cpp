/*
 * Opens one of the cycle's sheets on its own, with a controller made just for it, and returns a
 * status text for the caller to show. openCycleDebugSheet waits for the controller's first load,
 * copies its groups, runs the chosen sheet to its end and then disposes of the controller. Sheets
 * that need a group or a subject use the first one and report its absence instead of opening.
 */
#include "features/screens/study_cycle/widgets/cycle_debug_sheets.h"

#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/commitment_sheet.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "features/screens/study_cycle/widgets/group_form_sheet.h"
#include "features/screens/study_cycle/widgets/node_form_sheet.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "platform/async/async.h"

#include <QPointer>
#include <memory>

namespace kelvra {

// The switch has no default label, so compilers that check enum switches can point out a new value
// left without a title; a value outside the enum gets an empty string.
QString cycleDebugSheetTitle(CycleDebugSheet sheet)
{
    switch (sheet) {
    case CycleDebugSheet::group:
        return QStringLiteral("Ciclo — novo grupo");
    case CycleDebugSheet::subject:
        return QStringLiteral("Ciclo — nova matéria");
    case CycleDebugSheet::windows:
        return QStringLiteral("Ciclo — horários de estudo");
    case CycleDebugSheet::commitments:
        return QStringLiteral("Ciclo — compromisso fixo");
    case CycleDebugSheet::exam:
        return QStringLiteral("Ciclo — simulado");
    }
    return {};
}

QString cycleDebugSheetSubtitle(CycleDebugSheet sheet)
{
    switch (sheet) {
    case CycleDebugSheet::group:
        return QStringLiteral("Formulário de grupo");
    case CycleDebugSheet::subject:
        return QStringLiteral("Matéria no primeiro grupo");
    case CycleDebugSheet::windows:
        return QStringLiteral("Janelas fixas ou minutos por dia");
    case CycleDebugSheet::commitments:
        return QStringLiteral("Da primeira matéria do primeiro grupo");
    case CycleDebugSheet::exam:
        return QStringLiteral("Simulado do primeiro grupo");
    }
    return {};
}

// The sheets receive a raw controller pointer, so each one is awaited here: returning earlier
// would destroy the controller under an open sheet.
QCoro::Task<QString> openCycleDebugSheet(QWidget *context, CycleDebugSheet sheet)
{
    QPointer<QWidget> host(context);
    // The controller lives as long as the sheet it was made for.
    auto controller = std::make_unique<StudyCycleController>();
    // The controller starts its first load itself; a failed one leaves the state it held.
    for (int i = 0; i < 4 && controller->loading(); ++i)
        (void)co_await waitForSignal(controller.get(), &StudyCycleController::changed, std::chrono::seconds(10));
    // The host can be destroyed during the load, and a sheet needs it as context; an empty string
    // tells that nothing was opened.
    if (!host)
        co_return QString();
    // A copy taken once, before the sheet opens, so changes made in the sheet do not alter it. It
    // may be empty, also after a failed load, hence the checks before front().
    const QList<StudyCycleGroup> groups = controller->groups();
    QString status;
    switch (sheet) {
    case CycleDebugSheet::group: {
        const std::optional<QString> id = co_await GroupFormSheet::show(host, controller.get());
        status = id ? QStringLiteral("Grupo salvo.") : QStringLiteral("Fechado sem salvar.");
        break;
    }
    case CycleDebugSheet::subject: {
        if (groups.isEmpty()) {
            status = QStringLiteral("Crie um grupo antes.");
            break;
        }
        NodeFormInput input;
        // The new subject goes under the first group and takes over its mode and colour.
        input.mode = groups.front().mode;
        input.parentId = groups.front().id;
        input.accent = parseHexColor(groups.front().colorHex).color();
        const std::optional<bool> saved = co_await NodeFormSheet::show(host, controller.get(), input);
        status = saved.value_or(false) ? QStringLiteral("Matéria salva.") : QStringLiteral("Fechado sem salvar.");
        break;
    }
    case CycleDebugSheet::windows: {
        // As with the subject form, an empty optional counts as closed without saving.
        const std::optional<bool> saved = co_await WindowEditorSheet::show(host, controller.get());
        status = saved.value_or(false) ? QStringLiteral("Horários atualizados!") : QStringLiteral("Fechado sem salvar.");
        break;
    }
    case CycleDebugSheet::commitments: {
        // The order matters: front() on an empty list is undefined, so the groups are tested
        // before the first group's subjects.
        if (groups.isEmpty() || groups.front().subjects().isEmpty()) {
            status = QStringLiteral("Crie um grupo com uma matéria antes.");
            break;
        }
        // This sheet returns no result, so the status reports just that it closed, whether or not
        // commitments changed.
        co_await CommitmentSheet::show(host, parseHexColor(groups.front().colorHex).color(), controller.get(),
                                       groups.front().subjects().front());
        status = QStringLiteral("Compromissos fechados.");
        break;
    }
    case CycleDebugSheet::exam: {
        if (groups.isEmpty()) {
            status = QStringLiteral("Crie um grupo antes.");
            break;
        }
        co_await ExamEventSheet::show(host, controller.get(), groups.front());
        status = QStringLiteral("Simulado fechado.");
        break;
    }
    }
    // The cases leave with break rather than co_return, so that those that opened no sheet also
    // reach this call before the controller is destroyed.
    controller->dispose();
    co_return status;
}

} // namespace kelvra
