/*
 * Holds one profile in memory and announces its replacement: first to the registered listeners if
 * XP, level or streak moved, then to whoever is connected to changed().
 */
#include "core/user/user_profile_service.h"

#include <QDebug>

namespace kelvra {

UserProfileService &UserProfileService::instance()
{
    static UserProfileService service;
    return service;
}

void UserProfileService::addNumbersChangedListener(NumbersChanged listener)
{
    m_numbersChanged.push_back(std::move(listener));
}

void UserProfileService::adoptProfile(const UserProfile &profile)
{
    // The first profile adopted has nothing to compare with, so it never counts as a move; 10 XP
    // becoming 20 does.
    const bool numbersMoved = m_profile && (m_profile->xp != profile.xp || m_profile->level != profile.level
                                            || m_profile->currentStreak != profile.currentStreak);
    m_profile = profile;
    if (numbersMoved) {
        for (const auto &listener : m_numbersChanged) {
            // A throwing listener must not keep the later ones, or changed(), from running.
            try {
                listener(profile);
            } catch (...) {
                qDebug() << "⚠️ a numbers-changed listener failed; skipped";
            }
        }
    }
    Q_EMIT changed();
}

QCoro::Task<> UserProfileService::onAppResumed()
{
    // Nothing to revalidate without a signed-in user.
    co_return;
}

} // namespace kelvra
