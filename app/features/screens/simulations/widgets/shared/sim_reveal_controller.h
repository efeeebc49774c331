#pragma once
// Staged reveal of a result's four blocks: start() hides every block, waits the cadence's
// first wait, then shows steps 0 to 3 one after the other, a step wait apart; each block
// slides in over the cadence's appearance. The default cadence waits 550 ms, then 750 ms
// between steps. revealAll() shows all at once (used under reduced motion). After
// dispose() nothing changes and nothing is told any more.

#include "core/motion/sim_motion.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>

namespace kelvra {

class SimRevealController : public QObject {
    Q_OBJECT
public:
    static constexpr int kNothing = -1;
    static constexpr int kLastStep = 3;
    static constexpr std::chrono::milliseconds kFirstWait{550};
    static constexpr std::chrono::milliseconds kStepWait{750};
    static constexpr std::chrono::milliseconds kAppear = sim_motion::kAppear;

    struct Cadence {
        std::chrono::milliseconds firstWait = kFirstWait; // zero: step 0 in the same turn as the start
        std::chrono::milliseconds stepWait = kStepWait;
        std::chrono::milliseconds appear = kAppear;       // each block's slide and fade
    };

    explicit SimRevealController(QObject *parent = nullptr);
    explicit SimRevealController(Cadence cadence, QObject *parent = nullptr);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] bool disposed() const { return m_disposed; }
    [[nodiscard]] const Cadence &cadence() const { return m_cadence; }
    // From the start to the last block in place.
    [[nodiscard]] std::chrono::milliseconds length() const
    {
        return m_cadence.firstWait + kLastStep * m_cadence.stepWait + m_cadence.appear;
    }

    // Runs the sequence once; completes after the last step, or at once when already
    // started or disposed, or as soon as a wait ends after dispose().
    QCoro::Task<> start();
    void revealAll();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void setStep(int step);

    Cadence m_cadence;
    int m_step = 0;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace kelvra
