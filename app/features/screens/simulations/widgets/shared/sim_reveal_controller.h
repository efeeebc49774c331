#pragma once
// Staged reveal of a result's four blocks: start() shows nothing, waits 550 ms, then shows
// steps 0 to 3 one after the other, 750 ms apart. revealAll() shows all at once (used
// under reduced motion). After dispose() nothing changes and nothing is told any more.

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

    explicit SimRevealController(QObject *parent = nullptr);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] bool disposed() const { return m_disposed; }

    // Runs the sequence once; completes after the last step, or at once when already
    // started or disposed, or as soon as a wait ends after dispose().
    QCoro::Task<> start();
    void revealAll();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void setStep(int step);

    int m_step = 0;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace kelvra
