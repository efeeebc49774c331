#include "platform/ui/horizontal_scroll_row.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

namespace kelvra::ui {

HorizontalScrollRow::HorizontalScrollRow(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);  // setWidget turned it on; the row shows what is behind it
}

void HorizontalScrollRow::addItem(QWidget *item, int gapAfter)
{
    m_layout->addWidget(item, 0, Qt::AlignVCenter);
    item->show();  // a hidden item would count for nothing in the fitted size
    if (gapAfter > 0)
        m_layout->addSpacing(gapAfter);
    fitContent();
}

QList<QWidget *> HorizontalScrollRow::items() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget *w = m_layout->itemAt(i)->widget())
            out << w;
    }
    return out;
}

bool HorizontalScrollRow::replaceItem(QWidget *item, QWidget *next)
{
    QLayoutItem *old = item ? m_layout->replaceWidget(item, next) : nullptr;
    if (!old)
        return false;
    delete old;
    delete item;
    next->show();
    fitContent();
    return true;
}

void HorizontalScrollRow::clearItems()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    fitContent();
}

void HorizontalScrollRow::setSidePadding(int padding)
{
    m_layout->setContentsMargins(padding, 0, padding, 0);
    fitContent();
}

void HorizontalScrollRow::fitContent()
{
    m_content->adjustSize();
    // A fixed height, not only a new size hint: the enclosing layouts must see the change
    // even when the row was laid out empty.
    setFixedHeight(m_content->sizeHint().height());
}

int HorizontalScrollRow::itemCount() const
{
    int n = 0;
    for (int i = 0; i < m_layout->count(); ++i)
        n += m_layout->itemAt(i)->widget() ? 1 : 0;
    return n;
}

QSize HorizontalScrollRow::sizeHint() const
{
    return {m_content->sizeHint().width(), m_content->sizeHint().height()};
}

QSize HorizontalScrollRow::minimumSizeHint() const
{
    return {0, m_content->sizeHint().height()};
}

void HorizontalScrollRow::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
    event->accept();
}

} // namespace kelvra::ui

#include "moc_horizontal_scroll_row.cpp"
