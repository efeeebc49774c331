#pragma once
// Keeping the screen on while something long runs in front of the user (a focus
// session). KeepAwake is the seam: the desktop back end asks the system (the execution
// state on Windows, the screen saver's inhibit over D-Bus on Linux), the recording back
// end only keeps the state. Failures are swallowed; asking twice is the same as once.

#include "platform/system/seam.h"

#include <memory>

namespace kelvra::system {

class KeepAwake : public Seam<KeepAwake> {
public:
    virtual void setEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool enabled() const = 0;

    [[nodiscard]] static KeepAwake &desktop();
};

class DesktopKeepAwake : public KeepAwake {
public:
    void setEnabled(bool enabled) override;
    [[nodiscard]] bool enabled() const override { return m_state->enabled; }

private:
    // Shared with answers still on their way from the screen saver.
    struct State {
        bool enabled = false;
        unsigned int cookie = 0;       // the screen saver's handle of our inhibit, 0 = none held
        unsigned long long request = 0; // the newest change asked of it
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class RecordingKeepAwake : public KeepAwake {
public:
    void setEnabled(bool enabled) override
    {
        if (enabled != m_enabled)
            ++changes;
        m_enabled = enabled;
    }
    [[nodiscard]] bool enabled() const override { return m_enabled; }

    int changes = 0; // real changes only: repeated requests do not count

private:
    bool m_enabled = false;
};

} // namespace kelvra::system
