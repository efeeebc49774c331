/*
 * Plans the local reminders of calendar events and hands them to the system's notifications. Each
 * event gets a block of consecutive ids: a hash of its id proposes the first one, and a map in the
 * settings records the one really taken, so that colliding events move to different blocks.
 * Scheduling checks permission, claims the block, clears it and then creates the reminders still
 * ahead; cancelling clears the block and gives it back. The position of a reminder in its slot
 * array is also its offset in the block.
 */
#include "features/screens/calendar/services/calendar_notification_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/supabase/account_data_resets.h"
#include "platform/async/clock.h"
#include "platform/system/local_notifications.h"

#include <QSet>

namespace kelvra {

namespace {

// Sign-out: the next user of the machine must not get the previous one's reminders.
const bool kCalendarRemindersWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::calendarReminders, "CalendarNotificationService", []() -> QCoro::Task<> {
        CalendarNotificationService::cancelAll();
        co_return;
    });

constexpr int kSlotStep = NotificationIds::calendarSlotsPerEvent;
// The highest base whose whole block still fits. If the range ended at 199 with a step of 4, it
// would be 196, covering 196 to 199.
constexpr int kLastBase = NotificationIds::calendar.last - kSlotStep + 1;

// 08:00 on the Brasília clock of the event's study day, whatever the machine's zone.
QDateTime reminderAt(const QDateTime &day)
{
    return StudyDay::wallTime(StudyDay::dateOf(day), QTime(8, 0));
}

CalendarReminderSlot daysBefore(const QDateTime &time, int days, QString title, QString body)
{
    // Subtracts blocks of 86,400 seconds, so 08:00 on the 10th minus 3 days is 08:00 on the 7th as
    // long as the zone's offset does not change in between.
    return {time.addSecs(-qint64(days) * 86'400), std::move(title), std::move(body)};
}

} // namespace

CalendarNotificationService &CalendarNotificationService::instance()
{
    static CalendarNotificationService service;
    return service;
}

// May return null, so callers test the result before using it.
system::LocalNotifications *CalendarNotificationService::local()
{
    return NotificationService::instance().notifications();
}

int CalendarNotificationService::hashBaseId(const QString &eventId)
{
    // The id of slot 0 serves as the base; the other slots are counted up from it.
    return NotificationIds::calendarReminderId(eventId, 0);
}

// Reads the settings anew on each call and keeps no cache. Missing or malformed data gives an
// empty map, and single bad entries are dropped.
QHash<QString, int> CalendarNotificationService::storedBases()
{
    QHash<QString, int> bases;
    const auto json = AppStorage::settings().getJson(QString::fromLatin1(kBasesKey));
    if (!json || !json->is_object())
        return bases;
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it->is_number_integer()) {
            const int base = int(it->get<qint64>());
            // A base must lie in the calendar range and at the start of a block. With a range from
            // 100 and a step of 4, 104 is kept and 106 dropped, since its ids would run into the
            // neighbouring block.
            if (NotificationIds::calendar.contains(base) && (base - NotificationIds::calendar.first) % kSlotStep == 0)
                bases.insert(QString::fromStdString(it.key()), base);
        }
    }
    return bases;
}

// Writes the whole map over the old one, so callers must pass every base they want to keep, not
// just the changed one.
void CalendarNotificationService::storeBases(const QHash<QString, int> &bases)
{
    Json json = Json::object();
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        json[it.key().toStdString()] = it.value();
    AppStorage::settings().setJson(QString::fromLatin1(kBasesKey), json);
}

int CalendarNotificationService::baseIdOf(const QString &eventId)
{
    // Only looks up and claims nothing: an event without a stored base gets the hashed proposal,
    // which may differ from what claimBase() later assigns.
    return storedBases().value(eventId, hashBaseId(eventId));
}

int CalendarNotificationService::claimBase(const QString &eventId)
{
    QHash<QString, int> bases = storedBases();
    // An event keeps the base it already has, which lets a later call find and replace the
    // reminders created earlier.
    if (const auto it = bases.constFind(eventId); it != bases.constEnd())
        return *it;
    QSet<int> held;
    for (const int base : std::as_const(bases))
        held.insert(base);
    int base = hashBaseId(eventId);
    // Moves on one block at a time and wraps from the last base to the first. If the hash gives
    // 104 with a step of 4 and both 104 and 108 are held, the result is 112. The limit on tries
    // ends the search after about one round when the range is full.
    for (int tries = 0; held.contains(base) && tries < NotificationIds::calendar.size() / kSlotStep; ++tries)
        base = base + kSlotStep > kLastBase ? NotificationIds::calendar.first : base + kSlotStep;
    bases.insert(eventId, base);
    storeBases(bases);
    return base;
}

void CalendarNotificationService::cancelIds(int base)
{
    if (auto *l = local()) {
        // Clears the full block, whether or not each id was scheduled, because the slots in use
        // differ between event types.
        for (int i = 0; i < kSlotStep; ++i)
            l->cancel(base + i);
    }
}

// Fills the slots by event type and leaves the others empty. A slot's index becomes part of its
// notification id, so reordering the slots changes which id carries which reminder.
CalendarReminderSlots CalendarNotificationService::buildSlots(const CalendarEvent &event)
{
    const QString name = event.olympiad() ? event.olympiad()->shortName : event.title();
    const QDateTime s = reminderAt(event.startDate());
    const QDateTime e = reminderAt(event.endDate());
    auto t = [&name](const char *prefix, const char *suffix) -> QString {
        return QString::fromUtf8(prefix) + name + QString::fromUtf8(suffix);
    };
    CalendarReminderSlots slots;
    switch (event.type()) {
    case CalendarEventType::inscricao:
        slots[0] = CalendarReminderSlot{s, t("📋 ", " — Inscrições abertas"),
                                        QStringLiteral("O prazo de inscrição começou. Garanta sua participação.")};
        // Registration reminders count back from the end date, while the opening one uses the
        // start. An end on the 20th gives reminders on the 17th, 19th and 20th.
        slots[1] = daysBefore(e, 3, t("⚠️ ", " — Inscrições em 3 dias!"),
                              QStringLiteral("Faltam apenas 3 dias para o prazo de inscrição encerrar."));
        slots[2] = daysBefore(e, 1, t("🔔 ", " — Último dia amanhã!"),
                              QStringLiteral("Amanhã é o último dia para se inscrever. Garanta sua vaga!"));
        slots[3] = CalendarReminderSlot{e, t("🚨 ", " — Inscrições encerram hoje!"),
                                        QStringLiteral("Hoje é o último dia de inscrição. Não deixe para depois!")};
        break;
    case CalendarEventType::prova:
        slots[0] = daysBefore(s, 7, t("📚 ", " — Prova em 7 dias"),
                              QStringLiteral("A prova está chegando! Você tem 7 dias para se preparar."));
        slots[1] = daysBefore(s, 3, t("⚠️ ", " — Prova em 3 dias!"),
                              QStringLiteral("Só faltam 3 dias para a prova. Revise o conteúdo!"));
        slots[2] = daysBefore(s, 1, t("🔔 ", " — Prova amanhã!"),
                              QStringLiteral("A prova é amanhã. Descanse bem e boa sorte!"));
        slots[3] = CalendarReminderSlot{s, t("📝 ", " — Prova hoje!"),
                                        QStringLiteral("Hoje é dia de prova. Você está preparado — boa sorte!")};
        break;
    case CalendarEventType::resultado:
        // Results use only the last slot, the position the other types give to the day itself.
        slots[3] = CalendarReminderSlot{s, t("🏆 ", " — Resultado disponível hoje!"),
                                        QStringLiteral("O resultado foi publicado. Confira sua classificação!")};
        break;
    // These types get no reminders; scheduling one still claims a block and clears it, but creates
    // nothing.
    case CalendarEventType::gabarito:
    case CalendarEventType::recurso:
    case CalendarEventType::outro:
        break;
    }
    return slots;
}

QCoro::Task<> CalendarNotificationService::scheduleEventNotifications(CalendarEvent event)
{
    // Permission is granted only when the notification backend exists, which is why the pointer
    // fetched below is used without a null test.
    if (!co_await areNotificationsAllowed())
        co_return;
    auto *l = local();
    const int base = claimBase(event.id());
    // Old reminders go first. If the event has moved, a slot that is now past or empty would not
    // be created again, and its earlier reminder would otherwise stay scheduled.
    cancelIds(base);
    const QDateTime now = Clock::now();
    const CalendarReminderSlots slots = buildSlots(event);
    for (int position = 0; position < kSlotStep; ++position) {
        const auto &slot = slots[std::size_t(position)];
        // Skips empty slots and times not strictly in the future. For an exam on the 10th
        // scheduled at noon on the 8th, the reminders 7 and 3 days before are dropped, and those
        // of the 9th and 10th remain.
        if (!slot || !(slot->time > now))
            continue;
        system::NotificationContent content;
        content.id = base + position;
        content.channelKey = QString::fromLatin1(kChannel);
        content.title = slot->title;
        content.body = slot->body;
        content.payload = {{QStringLiteral("action"), QStringLiteral("open_calendar")},
                           {QStringLiteral("event_id"), event.id()}};
        content.category = QStringLiteral("reminder");
        content.wakeUpScreen = false;
        auto schedule = system::NotificationSchedule::at(slot->time);
        schedule.allowWhileIdle = true;
        schedule.preciseAlarm = true;
        // A refusal or an exception is logged for that one reminder, and the loop goes on with the
        // rest.
        try {
            if (!l->create(content, schedule))
                qCWarning(lcNotify) << "⚠️ calendar reminder not scheduled:" << content.id;
        } catch (const std::exception &e) {
            qCWarning(lcNotify) << "⚠️ calendar reminder failed:" << content.id << e.what();
        }
    }
}

QCoro::Task<> CalendarNotificationService::cancelEventNotifications(CalendarEvent event)
{
    QHash<QString, int> bases = storedBases();
    cancelIds(bases.value(event.id(), hashBaseId(event.id())));
    // Gives the block back for other events; the settings are written only if the event really
    // held one.
    if (bases.remove(event.id()) > 0)
        storeBases(bases);
    co_return;
}

QCoro::Task<bool> CalendarNotificationService::areNotificationsAllowed()
{
    auto *l = local();
    co_return l && l->isAllowed();
}

bool CalendarNotificationService::hasNotificationService()
{
    auto *l = local();
    return l && l->hasService();
}

QCoro::Task<bool> CalendarNotificationService::requestPermission()
{
    auto *l = local();
    if (!l)
        co_return false;
    if (l->isAllowed())
        co_return true;
    l->requestPermission();
    // The permission is read again after the request, so the result is the state at that moment.
    co_return l->isAllowed();
}

void CalendarNotificationService::cancelAll()
{
    auto *l = local();
    if (!l)
        return;
    // Goes by what the system has scheduled rather than by the stored map, so reminders without a
    // map entry are cancelled too. The range test spares notifications of other features, and the
    // stored bases stay as they are.
    for (const int id : l->scheduledIds()) {
        if (NotificationIds::calendar.contains(id))
            l->cancel(id);
    }
}

} // namespace kelvra
