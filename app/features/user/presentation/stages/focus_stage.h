#pragma once
// The focus mode's stage: a pomodoro ring that fills while its slide is current and a
// chart of the hours the sample student studies best, whose bars rise left to right.
// Inactive it rests: an empty ring and stubs. Every activation replays the entrance,
// and a flag that flips back midway turns the motion round.

#include <QList>
#include <QWidget>

#include "platform/ui/animation.h"

namespace kelvra {

class StageFit;

namespace stage {
class Barra;
class FocusRing;
} // namespace stage

class FocusStage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRingTarget = 0.73;
    static constexpr std::chrono::milliseconds kRingEntrance{1200};
    // Bar i moves over kBarBase + i × kBarStep.
    static constexpr std::chrono::milliseconds kBarBase{560};
    static constexpr std::chrono::milliseconds kBarStep{70};

    explicit FocusStage(bool active, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] StageFit *fit() const { return m_fit; }
    [[nodiscard]] stage::FocusRing *ring() const { return m_ring; }
    [[nodiscard]] const QList<stage::Barra *> &bars() const { return m_bars; }

private:
    void play();

    bool m_active;
    StageFit *m_fit;
    stage::FocusRing *m_ring;
    QList<stage::Barra *> m_bars;
    ui::ValueAnimation m_ringProgress;
};

} // namespace kelvra
