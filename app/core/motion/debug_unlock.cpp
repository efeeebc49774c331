#include "core/motion/debug_unlock.h"

#include "platform/async/clock.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace kelvra {

DebugUnlock &DebugUnlock::instance()
{
    static DebugUnlock unlock;
    return unlock;
}

void DebugUnlock::registerTap()
{
    if (m_unlocked)
        return;
    const qint64 now = Clock::nowMs();
    m_count = (m_lastTapMs && now - *m_lastTapMs <= kMaxGapMs) ? m_count + 1 : 1;
    m_lastTapMs = now;
    if (m_count >= kTapsToUnlock) {
        m_count = 0;
        m_lastTapMs.reset();
        m_unlocked = true;
        Q_EMIT unlockedChanged(true);
    }
}

void DebugUnlock::resetForTests()
{
    m_unlocked = false;
    m_count = 0;
    m_lastTapMs.reset();
}

DebugUnlockTap::DebugUnlockTap(QWidget *child, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // The child fills this wrapper and may handle clicks itself (a tile): watching it sees
    // every release on its area, its own and those its children pass up, exactly once.
    child->installEventFilter(this);
}

bool DebugUnlockTap::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        DebugUnlock::instance().registerTap();
    return false;
}

} // namespace kelvra

#include "moc_debug_unlock.cpp"
