/*
 * Switches one event's reminder through the controller and answers with a haptic and a message for
 * the result. The coroutine takes what it needs from the event, hands the event over, and waits.
 * When it resumes it looks at the widget again before anything is played or shown, because the
 * wait may outlast the view. The confirmation of a reminder switched on depends on the event's
 * type; the other results have one fixed text each.
 */
#include "features/screens/calendar/controllers/calendar_notification_toggle.h"

#include "core/widgets/app_message.h"
#include "platform/system/haptics.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

// Three types return their own text from inside the switch; the others break out to the neutral
// text at the end. With no default label, a compiler that checks enum switches can point out a
// type added later.
CalendarToggleToast calendarReminderEnabledToast(CalendarEventType type)
{
    const QString title = QStringLiteral("Pode deixar");
    switch (type) {
    case CalendarEventType::inscricao:
        return {title, QStringLiteral("Te aviso quando abrir, 3 dias antes de fechar, na véspera e no último dia.")};
    case CalendarEventType::prova:
        return {title, QStringLiteral("Te aviso 7, 3 e 1 dia antes, e no dia da prova.")};
    case CalendarEventType::resultado:
        return {title, QStringLiteral("Te aviso no dia em que sair o resultado.")};
    case CalendarEventType::gabarito:
    case CalendarEventType::recurso:
    case CalendarEventType::outro:
        break;
    }
    // These types get no notification: the confirmation does not promise one.
    return {QStringLiteral("Evento marcado"),
            QStringLiteral("Datas desse tipo não geram aviso, mas o evento fica marcado no calendário.")};
}

QCoro::Task<> handleCalendarNotificationToggle(QWidget *context, CalendarController *controller, CalendarEvent event)
{
    // The guarded pointer turns null if the widget is destroyed during the wait, where the raw
    // pointer would dangle.
    QPointer<QWidget> where(context);
    if (!controller)
        co_return;
    // Read before the move below, since a moved-from event can no longer be relied on to tell its
    // type.
    const CalendarEventType type = event.type();
    const CalendarNotificationToggleResult result = co_await controller->toggleNotification(std::move(event));
    if (!where)
        co_return;
    switch (result) {
    case CalendarNotificationToggleResult::enabled: {
        system::Haptics::current().mediumImpact();
        const CalendarToggleToast toast = calendarReminderEnabledToast(type);
        AppMessage::info(where, toast.message, {.title = toast.title});
        break;
    }
    // Switching off gets the lighter click and switching on the stronger impact. The two results
    // below play no haptic.
    case CalendarNotificationToggleResult::disabled:
        system::Haptics::current().selectionClick();
        AppMessage::info(where, QStringLiteral("Não te aviso mais sobre esse."), {.title = QStringLiteral("Lembrete desligado")});
        break;
    case CalendarNotificationToggleResult::permissionDenied:
        AppMessage::warning(where, QStringLiteral("Libera notificação do Kelvra nos ajustes do aparelho e tenta de novo."),
                            {.title = QStringLiteral("Preciso da permissão")});
        break;
    case CalendarNotificationToggleResult::noService:
        // A desktop without a notification service: no setting would help. One such
        // notice at a time, however often the bell is pressed.
        AppMessage::dismissAll();
        AppMessage::warning(where,
                            QStringLiteral("Este computador não tem um serviço de notificações, então não dá pra te "
                                           "lembrar por aqui. O calendário continua com todas as datas."),
                            {.title = QStringLiteral("Sem notificações neste computador")});
        break;
    }
}

} // namespace kelvra
