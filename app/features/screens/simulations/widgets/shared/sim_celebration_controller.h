#pragma once
// The handle through which a screen plays its result celebration. It holds at most one
// celebration view (the one attached last); without one, play() does nothing.

#include <QPointer>

namespace kelvra {

class SimulationCelebration;

class SimCelebrationController {
public:
    SimCelebrationController() = default;
    // A view outliving its controller forgets it.
    ~SimCelebrationController();
    SimCelebrationController(const SimCelebrationController &) = delete;
    SimCelebrationController &operator=(const SimCelebrationController &) = delete;

    void play();
    [[nodiscard]] SimulationCelebration *attached() const { return m_attached; }

private:
    friend class SimulationCelebration;
    void attach(SimulationCelebration *view) { m_attached = view; }
    void detach(SimulationCelebration *view)
    {
        if (m_attached == view)
            m_attached = nullptr;
    }

    QPointer<SimulationCelebration> m_attached;
};

} // namespace kelvra
