#pragma once
// The daily usage limit of a guardian-linked minor. This form follows the limit the
// guardian status carries and the seconds the backend counted today; the running tick
// comes with the guardian controls.

#include <QObject>
#include <optional>

namespace kelvra {

class UsageTracker : public QObject {
    Q_OBJECT
public:
    static UsageTracker &instance();
    [[nodiscard]] bool blocked() const { return m_blocked; }
    // Re-reads the guardian status: a linked minor with a limit is blocked once today's
    // counted seconds reach it.
    void sync();
    void reset();
    void setBlocked(bool blocked);

Q_SIGNALS:
    void blockedChanged(bool blocked);

private:
    std::optional<int> m_limitMinutes;
    qint64 m_usedSeconds = 0;
    bool m_blocked = false;
};

} // namespace kelvra
