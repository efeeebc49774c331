#pragma once
// The dialog that celebrates a level-up: the "levelUp" effect, then a card with the new
// level, the bar filling from the old level to the new one, the XP total, a message by
// level and, when the level crossed into 5, the note that the AI tutor is open.

#include "core/utils/level_utils.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace kelvra {

class LevelUpDialog {
public:
    static constexpr int kAiUnlockLevel = 5;

    // Completes when the dialog has closed (at once without a context).
    static QCoro::Task<> show(QWidget *context, LevelUpInfo info);

    [[nodiscard]] static QString title(const LevelUpInfo &info);
    [[nodiscard]] static QString message(const LevelUpInfo &info);
    // "999 XP total", "1.5K XP total".
    [[nodiscard]] static QString xpText(qint64 xp);
    [[nodiscard]] static bool showsAiBanner(const LevelUpInfo &info);
};

} // namespace kelvra
