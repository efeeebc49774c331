#include "features/user/profile/widgets/profile_box.h"

#include "core/widgets/preferred_height.h"

#include <QEvent>
#include <QResizeEvent>

namespace kelvra {

ProfileBox::ProfileBox(QWidget *child, QMargins padding, QWidget *parent)
    : QWidget(parent), m_child(child), m_padding(padding)
{
    if (m_child)
        m_child->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ProfileBox::heightForWidth(int width) const
{
    const int inner = std::max(0, width - m_padding.left() - m_padding.right());
    return m_padding.top() + preferredHeight(m_child, inner) + m_padding.bottom();
}

QSize ProfileBox::sizeHint() const
{
    const int w = (m_child ? m_child->sizeHint().width() : 0) + m_padding.left() + m_padding.right();
    return {w, heightForWidth(w)};
}

QSize ProfileBox::minimumSizeHint() const
{
    return {m_padding.left() + m_padding.right(), heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void ProfileBox::placeChild()
{
    if (!m_child)
        return;
    const int inner = std::max(0, width() - m_padding.left() - m_padding.right());
    m_child->setGeometry(m_padding.left(), m_padding.top(), inner, preferredHeight(m_child, inner));
}

void ProfileBox::resizeEvent(QResizeEvent *event)
{
    placeChild();
    // The minimum height is the height at the current width: a new width asks the parent
    // layout again, or the box keeps the height it had at its first, narrower width.
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

bool ProfileBox::event(QEvent *event)
{
    // A child that changes its wish is placed again and changes the box's height.
    if (event->type() == QEvent::LayoutRequest) {
        placeChild();
        updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_profile_box.cpp"
