#pragma once
// Shared pieces of the home shell's tests: fonts and assets, a student held by the guard
// without a backend, a window of a given size, the animation driver on a hand-moved
// clock, and clicks through the window system's own hit testing.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/motion/debug_unlock.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/user/streak/streak_notifier.h"
#include "features/pages/home/main_navigation_screen.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/manual_animation_clock.h"
#include "support/paint_warnings.h"
#include "support/test_paths.h"

#include <QTest>
#include <QWidget>
#include <memory>

namespace kelvra::test {

inline void loadShellAssets()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
}

inline UserProfile student(const QString &name = QStringLiteral("Ana Souza"), const QString &username = QStringLiteral("ana"))
{
    UserProfile p;
    p.userId = QStringLiteral("u-1");
    p.name = name;
    p.username = username;
    p.onboardingCompleted = true;
    return p;
}

// The guard holds a signed-in adult student; no backend is involved.
inline void holdStudent(std::optional<UserProfile> profile = student())
{
    authGuardProvider().setStateForTests(
        {.isInitialized = true, .isLoggedIn = true, .profile = std::move(profile), .ageBracket = AgeBracket::adult});
    AgeNotifier::instance().update(AgeBracket::adult);
}

// Back to the start of a run: no router, no guard, no streak, locked debug tab.
inline void resetShellWorld()
{
    resetAppRouterForTests();
    StreakNotifier::instance().setValue(std::nullopt);
    DebugUnlock::instance().resetForTests();
    AgeNotifier::instance().reset();
    MainNavigationScreen::setTabFactoryForTests({});
}

inline void unlockDebug()
{
    for (int i = 0; i < DebugUnlock::kTapsToUnlock; ++i)
        DebugUnlock::instance().registerTap();
    QVERIFY(DebugUnlock::instance().unlocked());
}

inline std::unique_ptr<QWidget> windowOf(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    return window;
}

inline void showAndWait(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not exposed");
}

// Reduced motion for one scope, for the kit, the page transitions and the shell alike.
class ScopedAppReducedMotion {
public:
    explicit ScopedAppReducedMotion(bool reduced = true) : m_previous(AppMotion::isReduced()) { AppMotion::setReduced(reduced); }
    ~ScopedAppReducedMotion() { AppMotion::setReduced(m_previous); }
    ScopedAppReducedMotion(const ScopedAppReducedMotion &) = delete;
    ScopedAppReducedMotion &operator=(const ScopedAppReducedMotion &) = delete;

private:
    bool m_previous;
};

inline void clickWidget(QWidget *w)
{
    QWidget *window = w->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
}

} // namespace kelvra::test
