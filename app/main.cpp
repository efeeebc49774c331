// Entry point of the application library.

#include "app_entry.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/app/first_frame.h"
#include "core/app/left_page_memory.h"
#include "core/app/log_categories.h"
#include "core/app/plugin_registration.h"
#include "core/app/qt_translations.h"
#include "shell/home_complete_report.h"
#include "shell/startup.h"
#include "core/app/startup_failure_view.h"
#include "core/app/startup_memory.h"
#include "core/router/app_router.h"
#include "platform/async/async.h"
#include "platform/text/math_fonts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace {

// The first page, built while the splash shows, may hold the question of the day's formula:
// its faces are read and registered off the interface thread from the first frame on.
QCoro::Task<> preloadMathFaces(QString fontFolder)
{
    co_await kelvra::FirstFrame::whenShown();
    kelvra::preloadMathFonts(fontFolder);
}

QCoro::Task<> start(QPointer<QWidget> view, std::shared_ptr<kelvra::PackedFontLoad> fonts)
{
    try {
        kelvra::StartupSteps steps = kelvra::defaultStartupSteps(view);
        // The faces are read while the steps before the root run; the root lays out text.
        steps.mountRoot = [fonts, mount = std::move(steps.mountRoot)] {
            fonts->wait();
            mount();
            // From now on what a left page held goes back to the system.
            if (kelvra::appRouterExists())
                kelvra::LeftPageMemory::follow(kelvra::appRouter());
        };
        co_await kelvra::runStartup(std::move(steps));
    } catch (...) {
        qCWarning(kelvra::lcApp).noquote() << "❌ start-up failed:" << kelvra::describeError(std::current_exception());
        fonts->wait();
        if (view) {
            auto *layout = view->layout() ? view->layout() : new QVBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new kelvra::StartupFailureView(view));
        }
    }
}

} // namespace

extern "C" Q_DECL_EXPORT int kelvraAppMain(const KelvraEntry *entry)
{
    if (!entry || !entry->view)
        return 1;
    kelvra::AppPaths::setDataFolder(entry->dataFolder);
    kelvra::FirstFrame::follow(entry->window);
    kelvra::HomeCompleteReport::installIfAsked(entry->view);
    auto fonts = std::make_shared<kelvra::PackedFontLoad>(entry->dataFolder);
    (void)kelvra::installQtTranslations();
    // The native services, once and in their order, before the root is mounted.
    (void)kelvra::registerPlatformServices();
    // The sequence awaits its four parallel tasks; the host's event loop drives it.
    kelvra::fireAndForget(start(entry->view, std::move(fonts)), "start-up");
    kelvra::fireAndForget(kelvra::StartupMemory::handBackWhenSettled(), "start-up memory");
    kelvra::fireAndForget(preloadMathFaces(entry->dataFolder + QStringLiteral("/fonts")), "math faces");
    // When the loop has ended, what still runs in the background ends with it (the
    // window and its pages are still there), so that nothing stays suspended for good.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { (void)kelvra::endBackgroundTasks(); });
    return 0;
}
