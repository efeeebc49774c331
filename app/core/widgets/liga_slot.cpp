/*
 * Keeps a fixed place in a layout while the view inside it is swapped, and plays an entrance
 * around a child. Filling or emptying the slot also shows or hides its direct parent, which sends
 * that parent a new show event each time. The entrance therefore remembers that it has already
 * started.
 */
#include "core/widgets/liga_slot.h"

#include "core/motion/app_entrance.h"
#include "core/motion/app_motion.h"
#include "platform/ui/entrance_effect.h"

#include <QVBoxLayout>

namespace kelvra {

LigaSlot::LigaSlot(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    hide();
}

void LigaSlot::setContent(QWidget *content)
{
    if (m_content) {
        // The old view leaves the layout at once but is deleted from the event loop, since this
        // call may come from one of its own handlers.
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        content->show();
    }
    setVisible(content != nullptr);
    // The wrapper around the slot (its entrance, or a padding box) takes no room either.
    if (QWidget *wrapper = parentWidget(); wrapper && (qobject_cast<LigaEntrance *>(wrapper) || wrapper->property(kFollowsSlot).toBool()))
        wrapper->setVisible(content != nullptr);
    updateGeometry();
}

LigaEntrance::LigaEntrance(QWidget *child, int order, QWidget *parent) : QWidget(parent), m_child(child), m_order(order)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (child)
        l->addWidget(child);
}

void LigaEntrance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started || !m_child)
        return;
    // Set before the reduced-motion check, so an entrance skipped once is not played on a later
    // show.
    m_started = true;
    if (AppMotion::isReduced())
        return; // shown at once
    ui::EntranceSpec entrance;
    entrance.duration = std::chrono::milliseconds(AppEntrance::kDurationMs);
    // A negative order waits 0 ms, and orders past kMaxIndex share its delay.
    entrance.delay = std::chrono::milliseconds(AppEntrance::kStaggerMs * qBound(0, m_order, AppEntrance::kMaxIndex));
    entrance.curve = QEasingCurve::OutCubic;
    entrance.fadeFrom = 0;
    entrance.slideFrom = QPointF(0, AppEntrance::kRise);
    ui::EntranceEffect::play(m_child, entrance, ui::Animated::Yes);
}

} // namespace kelvra

#include "moc_liga_slot.cpp"
