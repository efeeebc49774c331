/*
 * Takes the application from a bare host widget to a mounted root. defaultStartupSteps() binds the
 * real services to the steps, and runStartup() fixes their order: synchronous preparation, four
 * tasks awaited together, then audio, the router option and the mount. MyApp's constructor
 * immediately starts service calls such as retrying uploads, so mounting comes after the backend
 * and store tasks.
 */
#include "shell/startup.h"

#include "shell/login_callback_links.h"

#include "shell/my_app.h"
#include "core/db/hive_db.h"
#include "core/motion/app_motion.h"
#include "core/platform/instagram_story_share.h"
#include "core/services/cache_service.h"
#include "core/router/app_router.h"
#include "core/services/fcm_service.h"
#include "core/services/notification_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/theme/app_theme.h"
#include "core/utils/audio_helper.h"
#include "core/utils/licenses.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/router/router.h"
#include "platform/ui/desktop_input.h"

#include <QApplication>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>
#include <stdexcept>

namespace kelvra {

namespace {
constexpr std::chrono::seconds kStaleStoryFilesAfter{10};
} // namespace

StartupSteps defaultStartupSteps(QWidget *view)
{
    // Start-up can suspend before mounting, and the window may be destroyed meanwhile. The guarded
    // pointer then reads null and mountRoot throws instead of touching a deleted widget.
    QPointer<QWidget> target = view;
    StartupSteps s;
    s.ensureToolkit = [] {
        if (!qApp)
            throw std::runtime_error("the interface toolkit is not running");
        AppMotion::readSystemSetting();
        ui::installDesktopInput();
    };
    s.registerLicenses = [] { registerThirdPartyLicenses(); };
    s.applySystemColours = [] { SystemUI::applyDark(); };
    s.decodeConfig = [] { return decodeBackendConfig(); };
    s.dateFormatting = []() -> QCoro::Task<> {
        // Qt carries the date symbols of every locale; choosing the default is all there is.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        co_return;
    };
    s.notifications = []() -> QCoro::Task<> {
        // The key is passed before the root exists; the default buildPage attaches the navigator
        // to it later. The two services run in sequence, so an exception from the first skips the
        // second.
        co_await NotificationService::init(navigatorKey());
        co_await FcmService::init();
    };
    s.backendClient = [](BackendConfig config) { return SupabaseBackend::initialize(std::move(config)); };
    s.boxStore = []() -> QCoro::Task<> {
        // The cache warm-up waits for the store's initialisation to finish, and is skipped if that
        // throws.
        co_await HiveDB::instance().init();
        co_await CacheService::warmUp();
    };
    s.audioBackEnd = [] { AudioHelper::initBackEnd(); };
    s.audioWarmUp = [] { return AudioHelper::warmUp(); };
    // Pushed pages also update the reported location.
    s.routerOptions = [] { Router::setLocationFollowsPushes(true); };
    s.mountRoot = [target] {
        if (!target)
            throw std::runtime_error("the window went away during start-up");
        // A widget holds one layout at a time, so an existing one is reused.
        auto *layout = target->layout() ? target->layout() : new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new MyApp(RootHooks::defaults(), target));
        // Mail links (confirmation, recovery) from the command line and later starts.
        LoginCallbackLinks::install();
        // Comes after install(), so the inbox already has its listener when the relay's links are
        // collected.
        LoginCallbackLinks::attachHostRelay();
    };
    return s;
}

// The steps are taken by value, so the step functions stay alive in the coroutine frame across the
// suspension.
QCoro::Task<> runStartup(StartupSteps steps)
{
    steps.ensureToolkit();
    steps.registerLicenses();
    steps.applySystemColours();
    // An exception up to this point propagates before any of the four tasks has started.
    BackendConfig config = steps.decodeConfig();

    std::vector<QCoro::Task<>> tasks;
    tasks.push_back(steps.dateFormatting());
    tasks.push_back(steps.notifications());
    tasks.push_back(steps.backendClient(std::move(config)));
    tasks.push_back(steps.boxStore());
    co_await whenAllSettled(std::move(tasks));

    steps.audioBackEnd();
    fireAndForget(steps.audioWarmUp(), "AudioHelper.warmUp");
    // Old story pictures are looked for once the first screens are up: listing the temporary
    // folder (thousands of entries on some machines) would share the processor with them.
    fireAndForget([]() -> QCoro::Task<> {
        // The lambda must stay without captures: its closure object is destroyed right after the
        // call, while this coroutine is still waiting.
        co_await delayFor(kStaleStoryFilesAfter);
        co_await InstagramStoryShare::removeStaleTempFiles();
    }(), "stale story files");
    steps.routerOptions();
    steps.mountRoot();
}

} // namespace kelvra
