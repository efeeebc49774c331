#include "features/user/achievements/level_up_overlay.h"

#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/celebration_hold.h"
#include "core/widgets/level_up_dialog.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"

#include <QPointer>
#include <algorithm>
#include <QTimer>

namespace kelvra {

namespace {
QWidget *rootNavigatorContext()
{
    return navigatorKeyExists() ? navigatorKey().currentWidget() : nullptr;
}

QString seenLevelKey(const QString &uid)
{
    return QStringLiteral("level_up_seen_") + uid;
}

// The level-up as the held profile tells it now: a dialog that opens after the numbers
// moved on shows the level and XP the header shows beside it, never the older figure.
LevelUpInfo withCurrentNumbers(LevelUpInfo info)
{
    if (const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile()) {
        if (profile->xp >= info.newXp) {
            info.newXp = profile->xp;
            info.newLevel = std::max(info.newLevel, LevelUtils::levelFromXp(profile->xp));
        }
    }
    return info;
}
} // namespace

std::optional<LevelUpInfo> LevelUpOverlay::takeUnseen(const QString &uid, LevelUpInfo info)
{
    info = withCurrentNumbers(info);
    if (uid.isEmpty())
        return info;
    SettingsStore &settings = AppStorage::settings();
    const QString key = seenLevelKey(uid);
    // A level celebrated once is not celebrated again, not even after a crash: the mark is
    // on the disk before the dialog opens.
    if (info.newLevel <= settings.getInt(key).value_or(0))
        return std::nullopt;
    settings.setInt(key, info.newLevel);
    settings.flush();
    return info;
}

LevelUpOverlay::LevelUpOverlay(QWidget *child, QWidget *parent) : SingleChildHost(parent)
{
    setObjectName(QStringLiteral("LevelUpOverlay"));
    setChild(child);
    connect(&UserProfileService::instance(), &UserProfileService::changed, this, &LevelUpOverlay::onProfileUpdate);
    // A level-up that came during a results reveal shows once the reveal is over.
    connect(&CelebrationHold::instance(), &CelebrationHold::released, this, &LevelUpOverlay::onProfileUpdate);
}

void LevelUpOverlay::onProfileUpdate()
{
    // While a page's reveal holds the celebrations the level-up stays pending in the service.
    if (m_showing || CelebrationHold::instance().held())
        return;
    const auto up = UserProfileService::instance().consumeLevelUp();
    if (!up)
        return;
    fireAndForget(AchievementService::instance().triggerLevelCheck(up->newLevel), "AchievementService.triggerLevelCheck");
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    const std::optional<LevelUpInfo> info = takeUnseen(profile ? profile->userId : QString(), *up);
    if (!info)
        return;
    setShowing(true);
    // After the current frame, once the page this notification leads to is in place; the
    // numbers are read again then, so the dialog shows the level the student has now.
    QTimer::singleShot(0, this, [this, info = *info] { fireAndForget(showSequence(withCurrentNumbers(info)), "level-up dialogs"); });
}

QCoro::Task<> LevelUpOverlay::showSequence(LevelUpInfo info)
{
    const QPointer<LevelUpOverlay> self(this);
    QWidget *context = rootNavigatorContext();
    if (!context) {
        setShowing(false);
        co_return;
    }
    try {
        co_await LevelUpDialog::show(context, info);
        if (!self)
            co_return;
        const bool due = co_await AiUnlockService::instance().shouldCelebrate();
        if (!self)
            co_return;
        if (due) {
            if (QWidget *again = rootNavigatorContext())
                co_await AiUnlockDialog::show(again);
        }
    } catch (...) {
        if (self)
            self->setShowing(false);
        throw;
    }
    if (self)
        self->setShowing(false);
}

void LevelUpOverlay::setShowing(bool showing)
{
    if (m_showing == showing)
        return;
    m_showing = showing;
    Q_EMIT showingChanged();
}

} // namespace kelvra

#include "moc_level_up_overlay.cpp"
