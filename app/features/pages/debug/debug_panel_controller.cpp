/*
 * Carries out the debug panel's actions through the app's shared services and answers Portuguese
 * status texts for the panel to show. The functions are static and keep no state between calls, so
 * what they report is read at the moment of the call. Those that wait are coroutines: their
 * closing text is produced only after the awaited work has finished, and an exception from that
 * work reaches the caller in its place. Settings, tour flags and the copied dump all go through
 * the one store behind AppStorage::settings().
 */
#include "features/pages/debug/debug_panel_controller.h"

#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "platform/router/router.h"
#include "core/services/cache_service.h"
#include "core/services/smart_notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_service.h"
#include "features/pages/debug/fake_cycle_dashboard.h"
#include "features/pages/debug/mock_export_data.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/timer/history/export/export_preview_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/system/clipboard.h"

#include <algorithm>
#include <exception>

namespace kelvra {

namespace {
// Counted in QString's UTF-16 units, without the dots added after a cut.
constexpr qsizetype kShownValueLength = 80;

// A string is shown bare, without JSON quotes or escapes; other kinds keep their JSON text, so the
// string 5 and the number 5 look alike.
QString settingText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : toJsonText(value);
}

// Asks whether the provider exists before touching it, so an absent provider and an absent profile
// both come back as no value.
std::optional<UserProfile> guardProfile()
{
    if (!authGuardProviderExists())
        return std::nullopt;
    return authGuardProvider().profile();
}
} // namespace

QList<QPair<QString, QString>> DebugPanelController::infoRows()
{
    const QString none = QStringLiteral("—");
    // User and profile come from different sources, so either may be missing while the other is
    // there; each row falls back on its own.
    const auto user = SupabaseBackend::currentUser();
    const auto profile = guardProfile();
    const bool initialized = authGuardProviderExists() && authGuardProvider().isInitialized();
    const bool recovery = authGuardProviderExists() && authGuardProvider().isPasswordRecovery();
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The flag rows have no dash: false under Onboarding can mean either unfinished or no profile
    // at all.
    return {{QStringLiteral("User ID"), user ? user->id : none},
            {QStringLiteral("Email"), user && !user->email.isEmpty() ? user->email : none},
            {QStringLiteral("Nome"), profile ? profile->name : none},
            {QStringLiteral("Username"), profile ? profile->username : none},
            {QStringLiteral("Onboarding"), flag(profile && profile->onboardingCompleted)},
            {QStringLiteral("Level"), profile ? QString::number(profile->level) : none},
            {QStringLiteral("XP"), profile ? QString::number(profile->xp) : none},
            {QStringLiteral("Auth Initialized"), flag(initialized)},
            {QStringLiteral("Recovery Pending"), flag(recovery)}};
}

// Success means only that go() returned without throwing; a standard exception becomes the status
// text, with navigated false so the caller keeps the typed route.
DebugPanelController::RouteOutcome DebugPanelController::navigateTo(const QString &text)
{
    const QString path = text.trimmed();
    if (path.isEmpty())
        return {QStringLiteral("Digite uma rota válida."), false};
    try {
        appRouter().go(path);
    } catch (const std::exception &e) {
        return {QStringLiteral("Erro ao navegar: ") + QString::fromUtf8(e.what()), false};
    }
    return {QStringLiteral("Navegando para: ") + path, true};
}

QString DebugPanelController::resetTour()
{
    SettingsStore &settings = AppStorage::settings();
    // Both keys change together: pending is set and the completed mark is removed, so the store
    // never holds the two at once after a reset.
    settings.setBool(QStringLiteral("tour_pending"), true);
    settings.remove(QStringLiteral("tour_completed"));
    return QStringLiteral("Tour resetado. Feche e abra o app para ver o tour.");
}

QCoro::Task<QString> DebugPanelController::clearAllCaches()
{
    // A local object is fine across the suspension, because it lives in the coroutine's frame
    // until the coroutine ends.
    CacheService cache;
    co_await cache.clearAll();
    // The caches are cleared one after another; if one throws, those after it stay uncleared and
    // no status is returned.
    UserProfileService::instance().clearCache();
    co_await StreakService::instance().clearCache();
    ProfilePageService::instance().clearCache();
    SimulationListCache::instance().clearMemory();
    co_await SimulationStatsCache::instance().clear();
    co_return QStringLiteral("Todos os caches limpos.");
}

QString DebugPanelController::clearSettings()
{
    SettingsStore &settings = AppStorage::settings();
    // Counted before the clear, since afterwards there would be no keys left to report.
    const qsizetype count = settings.keys().size();
    settings.clear();
    return storeName() + QStringLiteral(" limpo (") + QString::number(count) + QStringLiteral(" chaves removidas).");
}

QList<QPair<QString, QString>> DebugPanelController::settingsEntries()
{
    const SettingsStore &settings = AppStorage::settings();
    QStringList keys = settings.keys();
    // QString's plain order compares code units, so capitals sort ahead of small letters.
    std::sort(keys.begin(), keys.end());
    QList<QPair<QString, QString>> entries;
    // A key that yields no value still gets its row, with a JSON null in place of the value. The
    // const view keeps the loop from detaching the list.
    for (const QString &key : std::as_const(keys))
        entries.append({key, settingText(settings.getJson(key).value_or(Json()))});
    return entries;
}

QString DebugPanelController::shownValue(const QString &value)
{
    // With 80 units the value is returned as it is; with 81 the first 80 are kept and the dots
    // make 83.
    return value.size() > kShownValueLength ? value.left(kShownValueLength) + QStringLiteral("...") : value;
}

QString DebugPanelController::settingsCopyText(const QList<QPair<QString, QString>> &entries)
{
    QStringList lines;
    for (const auto &[key, value] : entries)
        lines << key + QStringLiteral(" = ") + value;
    // Joining leaves no newline at the end and gives an empty text for no entries.
    return lines.join(QLatin1Char('\n'));
}

QString DebugPanelController::copySettings()
{
    // Reads the store again and copies full values, not the shortened ones from shownValue().
    system::Clipboard::setText(settingsCopyText(settingsEntries()));
    return QStringLiteral("Copiado para clipboard.");
}

QCoro::Task<QString> DebugPanelController::seedCycleDashboard(CycleDebugProfile profile)
{
    // Checked before anything is generated, so without a user id no range is seeded.
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return QStringLiteral("Sem sessão ativa — entre numa conta primeiro.");
    for (DashboardRange range : kDashboardRanges) {
        StudyCycleDashboard dashboard = buildFakeCycleDashboard(profile, range);
        // Each range is stored before the next one is built, so a failure midway leaves the
        // earlier ranges seeded.
        co_await StudyCycleDashboardService::instance().debugSeed(range, std::move(dashboard));
    }
    // The label comes from the profile's spec, while the 10 minutes are fixed text and do not
    // follow a change in the cache's lifetime.
    co_return QStringLiteral("Painel do Ciclo inflado (") + cycleDebugProfileSpec(profile).label
        + QStringLiteral("). Vale por 10 min, depois o painel volta a buscar do servidor.");
}

QCoro::Task<QString> DebugPanelController::clearCycleCache()
{
    co_await StudyCycleService::instance().clearLocalCaches();
    co_return QStringLiteral("Cache do Ciclo limpo. A próxima leitura vem do servidor.");
}

QCoro::Task<QString> DebugPanelController::refreshAuthGuard()
{
    co_await authGuardProvider().refresh();
    co_return QStringLiteral("AuthGuardProvider atualizado.");
}

QCoro::Task<QString> DebugPanelController::refreshProfile()
{
    (void)co_await UserProfileService::instance().refresh();
    co_return QStringLiteral("Perfil recarregado do servidor.");
}

QCoro::Task<QString> DebugPanelController::activateStreak()
{
    (void)co_await StreakService::instance().activateStreak();
    co_return QStringLiteral("Streak ativado.");
}

// Decided at compile time: with KELVRA_RELEASE_BUILD defined the answer is false for the whole
// build.
bool DebugPanelController::offersTokenCopy()
{
#ifdef KELVRA_RELEASE_BUILD
    return false;
#else
    return true;
#endif
}

QString DebugPanelController::copyBearerToken()
{
    // The build check is repeated here, so the copy is refused even if a caller skips
    // offersTokenCopy(); the empty text means nothing to show.
    if (!offersTokenCopy())
        return {};
    const auto *auth = SupabaseBackend::client().auth();
    // The auth object may be null, so that case is folded into having no session, and one test
    // below covers both along with an empty token.
    const auto session = auth ? auth->currentSession() : std::nullopt;
    if (!session || session->accessToken.isEmpty())
        return QStringLiteral("Nenhuma sessão ativa — sem token.");
    system::Clipboard::setText(session->accessToken);
    // The status names only the clipboard and leaves the token out of the text.
    return QStringLiteral("Copiado para clipboard.");
}

QCoro::Task<QString> DebugPanelController::fireStreakReminder()
{
    const auto profile = guardProfile();
    // Without a profile the reminder is fired with a streak of 0 instead of being skipped.
    co_await SmartNotificationService::instance().fireNowStreak(profile ? profile->currentStreak : 0);
    co_return QStringLiteral("Notificação de ofensiva disparada.");
}

QCoro::Task<QString> DebugPanelController::fireStudyGoalReminder()
{
    co_await SmartNotificationService::instance().fireNowStudyGoal();
    co_return QStringLiteral("Notificação de meta de estudo disparada.");
}

QCoro::Task<QString> DebugPanelController::fireMotivationReminder()
{
    co_await SmartNotificationService::instance().fireNowMotivation();
    co_return QStringLiteral("Notificação de motivação disparada.");
}

QCoro::Task<QString> DebugPanelController::fireWeeklyRecapReminder()
{
    co_await SmartNotificationService::instance().fireNowWeeklyRecap();
    co_return QStringLiteral("Notificação de recap semanal disparada.");
}

QCoro::Task<QString> DebugPanelController::cancelSmartReminders()
{
    co_await SmartNotificationService::instance().cancelAll();
    co_return QStringLiteral("Todas as smart notifications canceladas.");
}

void DebugPanelController::openExportMockPreview(QWidget *context, ExportPeriod period)
{
    // Sample data is built around the current local time; a period that has none gives no value,
    // and the call ends without opening a page.
    std::optional<ExportData> data = buildMockExportData(period, Clock::now().toLocalTime());
    if (!data)
        return;
    // The data is moved into the page, and the task is left to run by itself, so this returns
    // while the preview is still open.
    fireAndForget(ExportPreviewScreen::push(context, std::move(*data)), "mock export preview");
}

} // namespace kelvra
