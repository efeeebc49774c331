#pragma once
// A run-only switch that reveals the Debug tab after five quick taps on the app version.

#include <QObject>
#include <QWidget>
#include <optional>

namespace kelvra {

class DebugUnlock : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxGapMs = 600;
    static constexpr int kTapsToUnlock = 5;

    static DebugUnlock &instance();
    [[nodiscard]] bool unlocked() const { return m_unlocked; }
    void registerTap();
    // Back to the locked start state (tests only: a run never locks again).
    void resetForTests();

Q_SIGNALS:
    void unlockedChanged(bool unlocked);

private:
    bool m_unlocked = false;
    int m_count = 0;
    std::optional<qint64> m_lastTapMs;
};

// Wraps one child; a tap anywhere on it counts towards the unlock.
class DebugUnlockTap : public QWidget {
    Q_OBJECT
public:
    explicit DebugUnlockTap(QWidget *child, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kelvra
