/*
 * Owns the LocalNotifications object and connects it to the application: taps become router paths,
 * while dismissals and a return to the foreground reset the badge. init builds the object over the
 * current presenter and a schedule file in the storage folder, then subscribes to its signals;
 * until then m_local is null and the methods that use it check for that. Signal handlers start
 * coroutines with fireAndForget, since a slot cannot await them. requestPermissions belongs after
 * init, because it marks the question as asked even when there is no m_local to ask through.
 */
#include "core/services/notification_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

namespace kelvra {

using system::NotificationAction;
using system::NotificationChannel;
using system::NotificationChannelGroup;
using system::NotificationImportance;

NotificationService &NotificationService::instance()
{
    static NotificationService service;
    return service;
}

QList<NotificationChannelGroup> NotificationService::channelGroups()
{
    // The first string of each pair is the key that a channel's groupKey refers to, so changing
    // one here means changing it in channels() as well.
    return {{QStringLiteral("core_group"), QStringLiteral("Geral")},
            {QStringLiteral("timer_group"), QStringLiteral("Cronômetro de foco")},
            {QStringLiteral("smart_group"), QStringLiteral("Lembretes Inteligentes")}};
}

QList<NotificationChannel> NotificationService::channels()
{
    // Each groupKey has to name a group from channelGroups(). The running timer is low importance
    // without sound or vibration, while the end of a session is a separate channel at max
    // importance with both, so one can stay quiet and the other interrupt.
    return {
        {.key = QStringLiteral("timer_ongoing"),
         .name = QStringLiteral("Cronômetro em andamento"),
         .description = QStringLiteral("Notificação persistente enquanto o timer de foco está ativo"),
         .groupKey = QStringLiteral("timer_group"),
         .importance = NotificationImportance::low,
         .playSound = false,
         .enableVibration = false,
         .color = 0xFF5D2E6D,
         .ledColor = std::nullopt,
         .showBadge = false},
        {.key = QStringLiteral("timer_completed"),
         .name = QStringLiteral("Sessão Concluída"),
         .description = QStringLiteral("Disparo agendado quando a sessão de foco termina"),
         .groupKey = QStringLiteral("timer_group"),
         .importance = NotificationImportance::max,
         .playSound = true,
         .enableVibration = true,
         .color = 0xFFF59E0B,
         .ledColor = 0xFFF59E0B,
         .showBadge = false},
        {.key = QStringLiteral("calendar_reminders"),
         .name = QStringLiteral("Lembretes de Olimpíadas"),
         .description = QStringLiteral("Avisos sobre prazos de inscrição, provas e resultados de olimpíadas"),
         .groupKey = QStringLiteral("core_group"),
         .importance = NotificationImportance::high,
         .playSound = true,
         .enableVibration = true,
         .color = 0xFF8B45A3,
         .ledColor = 0xFF8B45A3,
         .showBadge = false},
        {.key = QStringLiteral("smart_notifications"),
         .name = QStringLiteral("Lembretes Inteligentes"),
         .description = QStringLiteral("Ofensiva diária, meta de estudo e motivação para olimpíadas"),
         .groupKey = QStringLiteral("smart_group"),
         .importance = NotificationImportance::high,
         .playSound = true,
         .enableVibration = true,
         .color = 0xFFECC855,
         .ledColor = 0xFFECC855,
         .showBadge = false},
    };
}

QCoro::Task<> NotificationService::init(NavigatorKey &navigatorKey)
{
    auto &self = instance();
    self.m_navigatorKey = &navigatorKey;
    // Connects to the application once, however often init runs; a second connection would handle
    // each state change twice. Without a QGuiApplication nothing is connected, and a later call
    // can still do it.
    if (!self.m_stateConnection && qGuiApp) {
        self.m_stateConnection = connect(qGuiApp, &QGuiApplication::applicationStateChanged, &self,
                                         &NotificationService::onApplicationStateChanged);
        // The schedule's last changes are written while the application still runs.
        connect(qGuiApp, &QCoreApplication::aboutToQuit, &self, [] {
            // Looks up the current object at quit time instead of capturing a pointer, because a
            // repeated init replaces m_local.
            if (auto *local = instance().notifications())
                local->flush();
        });
    }
    auto &presenter = system::NotificationPresenter::current();
    const QString file = QDir(AppStorage::folder()).filePath(QLatin1String(kScheduleFileName));
    // Assigning destroys the object of an earlier init, and its signal connections go with it.
    // That is why the two connections below are made on each call, without the guard used for the
    // application's signals.
    self.m_local = std::make_unique<system::LocalNotifications>(presenter, file);
    self.m_local->initialize(QLatin1String(kDefaultIcon), channels(), channelGroups(), false);
    auto *local = self.m_local.get();
    connect(local, &system::LocalNotifications::actionReceived, &self, [](const NotificationAction &action) {
        // onActionReceived takes the action by value, so the coroutine keeps its own copy after
        // the signal's reference has gone.
        fireAndForget(instance().onActionReceived(action), "notification action");
    });
    connect(local, &system::LocalNotifications::dismissReceived, &self,
            [] { fireAndForget(instance().clearAppBadge(), "badge reset"); });
    // Created and displayed notifications need nothing of us.
    co_await self.clearAppBadge();
}

QString NotificationService::pathForAction(const QString &action)
{
    static const QHash<QString, QString> paths{
        {QStringLiteral("open_timer"), QStringLiteral("/timer")},
        {QStringLiteral("open_calendar"), QStringLiteral("/calendario-olimpico")},
        {QStringLiteral("open_home"), QStringLiteral("/hoje")},
        {QStringLiteral("open_study"), QStringLiteral("/study")},
        {QStringLiteral("open_study_cycle"), QStringLiteral("/ciclo-de-estudos")},
    };
    // An unlisted action yields an empty string, which onActionReceived takes as no navigation.
    // For example, "open_home" gives "/hoje", while "open_x" gives nothing.
    return paths.value(action);
}

QCoro::Task<> NotificationService::clearAppBadge()
{
    // A failed reset is logged and swallowed, so onActionReceived still goes on to open the page.
    // Before init there is no m_local and the call does nothing.
    try {
        if (m_local)
            m_local->setBadge(0);
    } catch (const std::exception &e) {
        qCWarning(lcNotify) << "⚠️ badge reset failed:" << e.what();
    }
    // Nothing is awaited in this body, so this statement is what makes it a coroutine that can
    // return a Task.
    co_return;
}

QCoro::Task<> NotificationService::onActionReceived(NotificationAction action)
{
    // A dismissal stops here, before the badge is touched; the badge reset for dismissals comes
    // from the dismissReceived connection made in init.
    if (action.kind == NotificationAction::Kind::dismiss)
        co_return;
    // Runs before the navigator check, so a tap that can open no page still resets the badge.
    co_await clearAppBadge();
    const QString path = pathForAction(action.payload.value(QStringLiteral("action")));
    // No mounted navigator (still starting, or gone): the tap opens nothing.
    if (!m_navigatorKey || !m_navigatorKey->currentWidget() || !appRouterExists())
        co_return;
    if (!path.isEmpty())
        appRouter().go(path);
}

QCoro::Task<> NotificationService::requestPermissions()
{
    auto &settings = AppStorage::settings();
    const QString key = QLatin1String(kPermissionRequestedKey);
    // An unset key counts as not asked yet.
    if (settings.getBool(key).value_or(false))
        co_return;
    // The prompt is skipped when notifications are already allowed, but the flag is stored all the
    // same, so revoking permission later does not bring the question back.
    if (m_local && !m_local->isAllowed())
        m_local->requestPermission();
    // Whatever the answer: the question is never asked again on this installation.
    settings.setBool(key, true);
}

void NotificationService::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Only becoming active resets the badge; hiding, suspending or losing focus leaves it alone.
    if (state != Qt::ApplicationActive)
        return;
    // After the next frame: the window is drawn first.
    QTimer::singleShot(0, this, [this] { fireAndForget(clearAppBadge(), "badge reset"); });
}

} // namespace kelvra

#include "moc_notification_service.cpp"
