#pragma once
// The daily usage limit of a guardian-linked minor. This form never blocks: the tick and
// the limit come with the guardian controls.

#include <QObject>

namespace kelvra {

class UsageTracker : public QObject {
    Q_OBJECT
public:
    static UsageTracker &instance();
    [[nodiscard]] bool blocked() const { return m_blocked; }
    void sync() {}
    void reset() { setBlocked(false); }
    void setBlocked(bool blocked);

Q_SIGNALS:
    void blockedChanged(bool blocked);

private:
    bool m_blocked = false;
};

} // namespace kelvra
