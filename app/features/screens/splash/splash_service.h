#pragma once
// Decides the first real location of a run: waits for the session guard (bounded),
// loads the maintenance status and warms what the first screens need.

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>

namespace kelvra {

class AuthGuardProvider;

class SplashService {
public:
    struct Deps {
        AuthGuardProvider *guard = nullptr;
        std::chrono::milliseconds guardTimeout{10000};
        std::function<QCoro::Task<>()> maintenanceOnSplash;
        std::function<bool()> fullyDown;
        std::function<bool()> suspended;
        std::function<bool()> isGuardianUser;
        std::function<QCoro::Task<>()> streakOnSplash;            // errors ignored
        std::function<QCoro::Task<>()> hydrateAchievementNotices; // not awaited, errors ignored
        [[nodiscard]] static Deps defaults();
    };

    explicit SplashService(Deps deps = Deps::defaults()) : m_deps(std::move(deps)) {}
    QCoro::Task<QString> initialize();

private:
    Deps m_deps;
};

} // namespace kelvra
