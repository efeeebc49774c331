/*
 * Wraps a RenderMatchedHeightRow in a widget, choosing flex factors when none are given and
 * passing later changes on to that layout.
 */
#include "core/widgets/matched_height_row.h"

#include "core/widgets/render_matched_height_row.h"

namespace kelvra {

namespace {
const QVector<int> kTwoSections{3, 2};
} // namespace

MatchedHeightRow::MatchedHeightRow(const QVector<QWidget *> &children, QVector<int> flex, int gap, QWidget *parent)
    : QWidget(parent)
{
    m_layout = new RenderMatchedHeightRow(this);
    m_layout->setGap(gap);
    // Two children default to 3 and 2, and any other number of children to 1 each.
    if (flex.isEmpty())
        flex = children.size() == kTwoSections.size() ? kTwoSections : QVector<int>(children.size(), 1);
    m_layout->setFlex(flex);
    for (QWidget *child : children)
        m_layout->addWidget(child);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the parent layout that this row's height depends on the width it gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MatchedHeightRow::setFlex(const QVector<int> &flex)
{
    m_layout->setFlex(flex);
}

} // namespace kelvra

#include "moc_matched_height_row.cpp"
