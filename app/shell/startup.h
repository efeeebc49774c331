#pragma once
// The start-up sequence of the application library, as a list of steps so that the
// order and the failure rules can be checked with recording steps.

#include "core/app/backend_config.h"

#include <QCoroTask>
#include <functional>

class QWidget;

namespace kelvra {

struct StartupSteps {
    std::function<void()> ensureToolkit;
    std::function<void()> registerLicenses;
    std::function<void()> applySystemColours;
    std::function<BackendConfig()> decodeConfig;
    // The four tasks awaited together; each is started in this order.
    std::function<QCoro::Task<>()> dateFormatting;
    std::function<QCoro::Task<>()> notifications;
    std::function<QCoro::Task<>(BackendConfig)> backendClient;
    std::function<QCoro::Task<>()> boxStore;
    std::function<void()> audioBackEnd;
    std::function<QCoro::Task<>()> audioWarmUp;  // not awaited
    std::function<void()> routerOptions;
    std::function<void()> mountRoot;
};

// The steps of a real start, mounting the root into view.
[[nodiscard]] StartupSteps defaultStartupSteps(QWidget *view);

// Runs the steps; a failure before the root is mounted propagates (nothing is mounted).
QCoro::Task<> runStartup(StartupSteps steps);

} // namespace kelvra
