/*
 * Keeps one child filling the host: setChild swaps and places it, and resizeEvent places it again.
 */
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
    // Read before setParent, which hides the widget itself; only an explicit hide made by the
    // caller should keep the child hidden.
    const bool hiddenOnPurpose = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
    child->setParent(this);
    child->setGeometry(childGeometry());
    if (!hiddenOnPurpose)
        child->show();
    m_child = child;
}

void SingleChildHost::resizeEvent(QResizeEvent *)
{
    if (m_child)
        m_child->setGeometry(childGeometry());
}

} // namespace kelvra

#include "moc_single_child_host.cpp"
