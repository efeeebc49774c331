#pragma once
// Application-wide overlay: the unlock toasts above every page. It shows the queued
// achievements one at a time: the toast slides down and fades in (400 ms), stays 3 s,
// slides back up (400 ms), then the backend is told its notice was shown and the queue
// is popped, which starts the next toast. The toast never takes pointer input. When the
// overlay goes away mid-toast the running toast is neither marked nor popped.

#include "core/widgets/single_child_host.h"
#include "core/models/achievement.h"
#include "features/user/achievements/achievement_toast_card.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <chrono>

namespace kelvra {

class TimerSource;

class AchievementUnlockOverlay : public SingleChildHost {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSlide{400};
    static constexpr std::chrono::milliseconds kHold{3000};
    static constexpr qreal kSlideFrom = -80;

    explicit AchievementUnlockOverlay(QWidget *child, QWidget *parent = nullptr);
    // Timers: where the toast's timeline waits (tests drive it by hand).
    AchievementUnlockOverlay(QWidget *child, TimerSource &timers, QWidget *parent = nullptr);
    ~AchievementUnlockOverlay() override;

    [[nodiscard]] bool isShowing() const { return m_showing; }
    // The toast, once a first achievement was shown; it stays (faded out) between toasts.
    [[nodiscard]] AchievementToastCard *toast() const { return m_toast; }
    // Where the toast is drawn now: offset from its resting place and opacity.
    [[nodiscard]] qreal slideOffset() const;
    [[nodiscard]] qreal fade() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onNotifier();
    QCoro::Task<> showNext(Achievement achievement);
    void placeToast();

    TimerSource &m_timers;
    QPointer<AchievementToastCard> m_toast; // on the window's overlay layer
    ui::ValueAnimation m_ctrl{0};
    bool m_showing = false;
};

} // namespace kelvra
