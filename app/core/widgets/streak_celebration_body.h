#pragma once
// The streak celebration's content, shared by the sheet and the dialog: the flame or the
// trophy over a turning sunburst, the counter, the label, the week strip, the badges, the
// message and the button, entering one after another; confetti for a day just counted.
// It scrolls when the window is short; the sheet shows a scrollbar, the dialog none.

#include "core/widgets/streak_celebration.h"
#include "platform/ui/animation.h"

#include <QMargins>
#include <QWidget>
#include <array>

class QScrollArea;

namespace kelvra {

class CelebrationButton;
class CenteredText;
class StreakCounter;
class StreakDayCircle;
class StreakFlameIcon;

namespace ui {
class ConfettiEmitter;
}

class StreakCelebrationBody : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCounterDuration{900};
    static constexpr std::chrono::milliseconds kCounterDelay{480};
    static constexpr std::chrono::milliseconds kRaysTurn{14000};
    static constexpr double kExactAbove = 0.94;

    StreakCelebrationBody(StreakCelebration celebration, QMargins padding, QWidget *header, bool scrollbar,
                          QWidget *parent = nullptr);

    [[nodiscard]] const StreakCelebration &celebration() const { return m_celebration; }
    // The number the counter shows now.
    [[nodiscard]] int shownCount() const;
    [[nodiscard]] double counterValue() const { return m_counterCtrl.value(); }
    [[nodiscard]] bool raysTurning() const { return m_raysCtrl.animating(); }
    [[nodiscard]] double raysTurn() const { return m_raysCtrl.value(); }
    [[nodiscard]] ui::ConfettiEmitter *confetti() const { return m_confetti; }
    [[nodiscard]] CelebrationButton *button() const { return m_button; }
    // The badge texts in row order ("+15 XP", "+5 Bônus").
    [[nodiscard]] QStringList badgeTexts() const;
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // New done days for the strip; each circle that changes blends to its new look.
    void setWeek(const std::array<bool, 7> &week);
    // How far a day's circle is into its done look, 0 to 1.
    [[nodiscard]] double dayDoneLevel(int index) const;

    // The counter's integer at a controller value (the tween's, exact past 0.94).
    [[nodiscard]] static int countAt(int begin, int end, double controllerValue);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startLiveAnimations();

    StreakCelebration m_celebration;
    QMargins m_padding;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    StreakFlameIcon *m_flame = nullptr;
    StreakCounter *m_counter = nullptr;
    QWidget *m_badges = nullptr;
    CelebrationButton *m_button = nullptr;
    ui::ConfettiEmitter *m_confetti = nullptr;
    std::array<StreakDayCircle *, 7> m_days{};
    ui::ValueAnimation m_counterCtrl{0};
    ui::ValueAnimation m_raysCtrl{0};
    bool m_started = false;
    bool m_confettiThrown = false;
};

} // namespace kelvra
