#pragma once
// The signed-in user's profile, cached and observed. This form holds the listener list
// and the resume hook; loading and caching come with the user core.

#include "core/user/user_profile.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

class UserProfileService : public QObject {
    Q_OBJECT
public:
    using NumbersChanged = std::function<void(const UserProfile &)>;

    static UserProfileService &instance();
    [[nodiscard]] const std::optional<UserProfile> &profile() const { return m_profile; }

    // Called with the new profile after a fetch that changed XP, level or streak.
    void addNumbersChangedListener(NumbersChanged listener);
    // Replaces the held profile; runs the numbers-changed listeners when those numbers moved.
    void adoptProfile(const UserProfile &profile);
    QCoro::Task<> onAppResumed();

Q_SIGNALS:
    void changed();

private:
    std::optional<UserProfile> m_profile;
    std::vector<NumbersChanged> m_numbersChanged;
};

} // namespace kelvra
