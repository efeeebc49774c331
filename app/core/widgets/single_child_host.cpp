#include "core/widgets/single_child_host.h"

namespace kelvra {

SingleChildHost::SingleChildHost(QWidget *parent) : QWidget(parent)
{
    setChild(nullptr);
}

void SingleChildHost::setChild(QWidget *child)
{
    if (m_child && m_child != child)
        m_child->deleteLater();
    if (!child)
        child = new QWidget; // the empty box
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
    m_child = child;
}

void SingleChildHost::resizeEvent(QResizeEvent *)
{
    if (m_child)
        m_child->setGeometry(rect());
}

} // namespace kelvra
