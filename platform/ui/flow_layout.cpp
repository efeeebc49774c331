#include "platform/ui/flow_layout.h"

#include <algorithm>
#include <utility>

namespace kelvra::ui {

FlowLayout::FlowLayout(int gap, QWidget *parent) : FlowLayout(gap, gap, parent) {}

FlowLayout::FlowLayout(int spacing, int runSpacing, QWidget *parent) : QLayout(parent), m_gap(spacing), m_runGap(runSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

namespace {

// How narrow an item may be laid: as far as its widget says it can (a chip that elides its
// label), else its own width.
QSize narrowest(QLayoutItem *item)
{
    const QWidget *w = item->widget();
    if (w && !w->minimumSizeHint().isValid())
        return item->sizeHint();
    return item->minimumSize().boundedTo(item->sizeHint());
}

} // namespace

QSize FlowLayout::sizeHint() const
{
    QSize size;
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Narrower than the widest item only as that item allows: a flow that held out for a long
// chip's whole label made its card wider than a narrow window.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(narrowest(item));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return place(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect.marginsRemoved(contentsMargins()), true);
}

int FlowLayout::place(const QRect &rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    QList<std::pair<QLayoutItem *, QRect>> line; // the current line, placed when it ends
    const auto flush = [&] {
        const int shift = m_centredAlong && !line.isEmpty() ? (rect.right() + 1 - line.last().second.right() - 1) / 2 : 0;
        for (auto &[item, box] : line) {
            box.moveLeft(box.left() + shift);
            if (m_centredAcross)
                box.moveTop(box.top() + (lineHeight - box.height()) / 2);
            item->setGeometry(box);
        }
        line.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            if (apply)
                flush();
            x = rect.x();
            y += lineHeight + m_runGap;
            lineHeight = 0;
        }
        // An item narrowed to the line takes the height its new width needs (a text that
        // wraps onto a second line).
        const int width = std::min(hint.width(), std::max(0, rect.width()));
        const int height = width < hint.width() && item->hasHeightForWidth() ? std::max(hint.height(), item->heightForWidth(width))
                                                                              : hint.height();
        if (apply)
            line.append({item, QRect(QPoint(x, y), QSize(width, height))});
        x += hint.width() + m_gap;
        lineHeight = std::max(lineHeight, height);
    }
    if (apply)
        flush();
    return y + lineHeight - rect.y();
}

} // namespace kelvra::ui
