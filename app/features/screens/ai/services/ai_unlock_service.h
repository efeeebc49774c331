#pragma once
// Whether the celebration of the AI tutor becoming available is due for the signed-in
// user: the AI rule allows the tutor, the profile's XP gives level 5 or more, and the
// celebration was not yet recorded for this user (settings "ai_unlock_celebrated_<id>",
// remembered in memory; the sign-out wipe forgets the memory).

#include <QCoroTask>
#include <QHash>
#include <QString>

namespace kelvra {

class AiUnlockService {
public:
    static constexpr char kKeyPrefix[] = "ai_unlock_celebrated_";
    static constexpr int kUnlockLevel = 5;

    static AiUnlockService &instance();
    QCoro::Task<bool> shouldCelebrate();
    // Records the celebration for the signed-in user (nothing without one).
    void markCelebrated();
    [[nodiscard]] bool celebrated(const QString &uid);
    void clearMemory() { m_celebrated.clear(); }

private:
    QHash<QString, bool> m_celebrated;
};

} // namespace kelvra
