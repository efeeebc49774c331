#pragma once
// Keeping the screen on while something long runs in front of the user (a focus
// session). KeepAwake is the seam: the desktop back end asks the system (the execution
// state on Windows, the screen saver's inhibit over D-Bus on Linux), the recording back
// end only keeps the state. Failures are swallowed; asking twice is the same as once.

#include "platform/system/seam.h"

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
    [[nodiscard]] bool enabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
    unsigned int m_cookie = 0; // the screen saver's handle of our inhibit, 0 = none held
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
