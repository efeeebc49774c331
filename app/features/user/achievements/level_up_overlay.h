#pragma once
// Application-wide overlay around the achievement toasts: when the profile service
// reports a level-up, it takes it (once), starts the level's achievement check, and after
// the current frame shows the level-up dialog on the root navigator, then the AI-unlock
// dialog when it is due. One sequence at a time: a level-up that arrives meanwhile waits
// in the service for a later notification. While a page holds the celebrations
// (CelebrationHold: a results reveal) it waits there too, and shows when the hold ends.

#include "core/utils/level_utils.h"
#include "core/widgets/single_child_host.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class LevelUpOverlay : public SingleChildHost {
    Q_OBJECT
public:
    explicit LevelUpOverlay(QWidget *child, QWidget *parent = nullptr);
    [[nodiscard]] bool isShowing() const { return m_showing; }
    // The level-up to celebrate for uid, with the held profile's current level and XP, or
    // none when that level was celebrated already; marks it celebrated, flushed to the
    // disk, so a crash after the dialog opened does not replay it.
    [[nodiscard]] static std::optional<LevelUpInfo> takeUnseen(const QString &uid, LevelUpInfo info);

Q_SIGNALS:
    // isShowing() changed: a sequence began or ended.
    void showingChanged();

private:
    void setShowing(bool showing);
    void onProfileUpdate();
    QCoro::Task<> showSequence(LevelUpInfo info);

    bool m_showing = false;
};

} // namespace kelvra
