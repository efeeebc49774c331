/*
 * Shows a text flow as a widget whose height follows from its width. A flow may be shared and
 * holds the line breaks of one width at a time. The view therefore checks the flow's width before
 * painting and lays it out again if another width was used last.
 */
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
    setSharedFlow(std::make_shared<TextFlow>(std::move(flow)));
}

void TextFlowView::setSharedFlow(std::shared_ptr<TextFlow> flow)
{
    // A null pointer becomes an empty flow, so the other methods use m_flow without a check.
    m_flow = flow ? std::move(flow) : std::make_shared<TextFlow>();
    setAccessibleName(m_flow->text());
    updateGeometry();
    update();
}

void TextFlowView::layoutFor(int width) const
{
    const qreal w = std::max(1, width);
    // A flow not laid out since its last change has width -1, which always fails this test.
    if (std::abs(m_flow->width() - w) > 0.5)
        m_flow->layout(w);
}

bool TextFlowView::hasHeightForWidth() const
{
    return true;
}

int TextFlowView::heightForWidth(int width) const
{
    return int(std::ceil(m_flow->heightForWidth(std::max(1, width))));
}

QSize TextFlowView::sizeHint() const
{
    const int width = std::max(1, int(std::ceil(m_flow->naturalWidth())));
    return QSize(width, heightForWidth(width));
}

QSize TextFlowView::minimumSizeHint() const
{
    return QSize(std::min(40, sizeHint().width()), 0);
}

void TextFlowView::paintEvent(QPaintEvent *)
{
    layoutFor(width());
    QPainter painter(this);
    m_flow->paint(painter, QPointF(0, 0));
}

void TextFlowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutFor(width());
}

} // namespace kelvra

#include "moc_text_flow_view.cpp"
