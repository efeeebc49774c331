#pragma once
// What the settings tests share: notification services that write down what the
// controller asked of them, a signed-in student of a given age on the local backend
// (profile read, guardian status held), and the router's page for a location in a
// navigator window.

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/services/user_profile_service.h"
#include "features/user/config/controllers/config_notifications.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/event_wait.h"
#include "support/local_session.h"

#include <QScrollArea>
#include <QStringList>
#include <QTest>

namespace kelvra::test {

class RecordingConfigNotifications final : public ConfigNotifications {
public:
    QStringList log;
    bool can = true;

    QCoro::Task<> rescheduleReminders(std::optional<int> streak, std::optional<QString> dailyTime,
                                      SmartReminderSwitches s) override
    {
        log << QStringLiteral("reschedule streak=%1 time=%2 %3%4%5%6")
                   .arg(streak ? QString::number(*streak) : QStringLiteral("none"), dailyTime.value_or(QStringLiteral("none")))
                   .arg(int(s.streak))
                   .arg(int(s.studyGoal))
                   .arg(int(s.motivation))
                   .arg(int(s.weeklyRecap));
        co_return;
    }
    QCoro::Task<> cancelReminders() override
    {
        log << QStringLiteral("cancel reminders");
        co_return;
    }
    void cancelTimerNotifications() override { log << QStringLiteral("cancel timer"); }
    bool canNotify() override { return can; }
};

// Signs up a student born in January of (this year − age) with a finished onboarding,
// reads the profile into the cache and waits for the guardian status. Empty on failure.
inline QString signedInStudent(LocalSession &session, const char *name, int age, const Json &extra = Json::object())
{
    const QString uid = session.signUp(LocalSession::email(name));
    if (uid.isEmpty())
        return {};
    Json columns = extra;
    columns["username"] = name;
    columns["name"] = "Aluna Teste";
    columns["birth_month"] = 1;
    columns["birth_year"] = Clock::now().toUTC().date().year() - age;
    columns["onboarding_completed"] = true;
    if (!session.setProfileColumns(columns))
        return {};
    auto profile = runTask(UserProfileService::instance().getProfile(true));
    if (!profile.finished() || profile.failed())
        return {};
    auto status = runTask(GuardianStatusService::instance().refresh(true));
    if (!status.finished() || status.failed())
        return {};
    return uid;
}

// Links the student to a guardian with those controls and reads the status again.
inline bool linkGuardian(LocalSession &session, const QString &uid, const Json &controls, const Json &extra = Json::object())
{
    Json body = extra;
    body["user_id"] = uid;
    body["controls"] = controls;
    if (session.control(QStringLiteral("guardian_link"), body) != 204)
        return false;
    auto status = runTask(GuardianStatusService::instance().refresh(true));
    return status.finished() && !status.failed();
}

// Scrolls every scroll area around the widget so that it is in view, then clicks it.
inline void tap(QWidget *w)
{
    // A page built a moment ago may still wait for its first layout.
    (void)waitUntil([w] { return w->isVisible() && !w->size().isEmpty(); }, 2000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(w, 0, 24);
    }
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

template <class T>
T *visibleOf(QWidget *root)
{
    for (T *w : root->findChildren<T *>()) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace kelvra::test
