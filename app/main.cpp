// Entry point of the application library.

#include "app_entry.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/app/log_categories.h"
#include "core/app/plugin_registration.h"
#include "core/app/qt_translations.h"
#include "core/app/startup.h"
#include "core/app/startup_failure_view.h"
#include "platform/async/async.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QCoro::Task<> start(QPointer<QWidget> view)
{
    try {
        co_await kelvra::runStartup(kelvra::defaultStartupSteps(view));
    } catch (...) {
        qCWarning(kelvra::lcApp).noquote() << "❌ start-up failed:" << kelvra::describeError(std::current_exception());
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
    kelvra::registerPackedFonts(entry->dataFolder);
    (void)kelvra::installQtTranslations();
    // The native services, once and in their order, before the root is mounted.
    (void)kelvra::registerPlatformServices();
    // The sequence awaits its four parallel tasks; the host's event loop drives it.
    kelvra::fireAndForget(start(entry->view), "start-up");
    return 0;
}
