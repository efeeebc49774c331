#pragma once
// Whether another instance of the application runs a timer, for the timer screen's
// warning. On the desktop it never does: a second start of Kelvra hands its arguments to
// the running one and ends (host/single_instance.h), so otherTabActive() stays false and
// otherTabActiveChanged() is never sent. The hook stays so the screen reads one source.

#include <QObject>

namespace kelvra {

class TimerTabLock : public QObject {
    Q_OBJECT
public:
    static TimerTabLock &instance();

    [[nodiscard]] bool otherTabActive() const { return m_otherTabActive; }

Q_SIGNALS:
    void otherTabActiveChanged(bool active);

private:
    TimerTabLock() = default;

    bool m_otherTabActive = false;
};

} // namespace kelvra
