#include "platform/text/text_flow_view.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

TextFlowView::TextFlowView(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TextFlowView::setFlow(TextFlow flow)
{
    m_flow = std::move(flow);
    setAccessibleName(m_flow.text());
    updateGeometry();
    update();
}

bool TextFlowView::hasHeightForWidth() const
{
    return true;
}

int TextFlowView::heightForWidth(int width) const
{
    return int(std::ceil(m_flow.layout(std::max(1, width))));
}

QSize TextFlowView::sizeHint() const
{
    const int width = std::max(1, int(std::ceil(m_flow.naturalWidth())));
    return QSize(width, heightForWidth(width));
}

QSize TextFlowView::minimumSizeHint() const
{
    return QSize(std::min(40, sizeHint().width()), 0);
}

void TextFlowView::paintEvent(QPaintEvent *)
{
    m_flow.layout(std::max(1, width()));
    QPainter painter(this);
    m_flow.paint(painter, QPointF(0, 0));
}

void TextFlowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_flow.layout(std::max(1, width()));
}

} // namespace kelvra

#include "moc_text_flow_view.cpp"
