#pragma once
// The AI tutor's gate and whether its one-time celebration is due. The gate is level 5:
// the higher of the held profile's stored level and its XP's level (read from memory,
// never fetched). The celebration is due for the signed-in user when the AI rule allows
// the tutor, the gate is open and nothing was recorded yet under
// "ai_unlock_celebrated_<id>"; the record is remembered in memory per key (the sign-out
// wipe forgets the memory; the stored record stays).

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

namespace kelvra {

class AiUnlockService {
public:
    static constexpr char kKeyPrefix[] = "ai_unlock_celebrated_";
    static constexpr int kUnlockLevel = 5;

    static AiUnlockService &instance();

    // 0 without a profile.
    [[nodiscard]] int currentLevel() const;
    [[nodiscard]] bool isUnlocked() const { return currentLevel() >= kUnlockLevel; }
    // Signed out, AI not allowed, below the gate: false; else whether nothing is recorded.
    QCoro::Task<bool> shouldCelebrate();
    // Records the celebration for the signed-in user: in memory at once, then in the
    // settings; nothing without a user.
    QCoro::Task<> markCelebrated();
    // The record of uid (memory first, then the settings, remembered).
    [[nodiscard]] bool celebrated(const QString &uid);
    void clearMemory() { m_celebrated.clear(); }

private:
    AiUnlockService() = default;
    [[nodiscard]] static std::optional<QString> key();
    // Signed out counts as celebrated.
    [[nodiscard]] bool readCelebrated();

    QHash<QString, bool> m_celebrated;
};

} // namespace kelvra
