/*
 * Holds one replaceable view at a set place in a column: filling or emptying it shows or hides the
 * slot and a marked wrapper, and the entrance wrapper passes its child's height for a width up to
 * the layout.
 */
#include "features/pages/liga/widgets/liga_slot.h"

#include <QVBoxLayout>

namespace kelvra {

LigaSlot::LigaSlot(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    hide();
}

void LigaSlot::setContent(QWidget *content)
{
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deletion waits for the event loop, since the swap may run inside the old view's own
        // handler; hiding it first keeps it off the screen until then.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        layout()->addWidget(content);
    setVisible(content != nullptr);
    // The wrapper around the slot (its entrance, or a padding box) takes no room either.
    if (QWidget *wrapper = parentWidget(); wrapper && (qobject_cast<LigaEntrance *>(wrapper) || wrapper->property(kFollowsSlot).toBool()))
        wrapper->setVisible(content != nullptr);
    updateGeometry();
}

LigaEntrance::LigaEntrance(QWidget *child, int order, QWidget *parent) : AppEntrance(child, order, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool LigaEntrance::hasHeightForWidth() const
{
    return true;
}

int LigaEntrance::heightForWidth(int width) const
{
    QWidget *c = child();
    // A hidden child, such as an emptied slot, counts as height 0.
    if (!c || c->isHidden())
        return 0;
    return c->hasHeightForWidth() ? c->heightForWidth(width) : c->sizeHint().height();
}

QSize LigaEntrance::minimumSizeHint() const
{
    return {0, 0};
}

} // namespace kelvra

#include "moc_liga_slot.cpp"
