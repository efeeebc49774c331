#pragma once
// A signed-in student as the shell shows one, without a backend: the guard's state, an
// adult age bracket, a three-day streak alive today, the packed fonts and assets.

#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/user/streak/streak_notifier.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "platform/ui/desktop_input.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "tests/support/test_paths.h"

#include <QTest>
#include <QWidget>
#include <cstdio>

namespace kelvra::bench {

inline void prepareShellWorld()
{
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    ui::installDesktopInput();
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    UserProfile p;
    p.userId = QStringLiteral("u-1");
    p.name = QStringLiteral("Ana Souza");
    p.username = QStringLiteral("ana");
    p.onboardingCompleted = true;
    authGuardProvider().setStateForTests(
        {.isInitialized = true, .isLoggedIn = true, .profile = p, .ageBracket = AgeBracket::adult});
    AgeNotifier::instance().update(AgeBracket::adult);
    StreakNotifier::instance().setValue(StreakData{.currentStreak = 3, .lastActivityDate = StreakData::dayKey(StudyDay::today()),
                                                   .fetchedAt = Clock::now()});
}

// The render tools' picture of a widget, after queued layout and the first frame.
inline bool saveShot(QWidget *widget, const QString &path)
{
    QTest::qWait(50);
    const bool ok = widget && widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace kelvra::bench
