#include "features/screens/questions/screens/tabs/bank_grid_row.h"

#include "core/widgets/questions/card/bank_card_slot.h"
#include "core/services/questions/questions_display_notifier.h"

#include <QPainter>

namespace kelvra {

BankGridRow::BankGridRow(QWidget *parent)
    : QuestionsThemedView(parent), m_left(new BankCardSlot(this)), m_right(new BankCardSlot(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (BankCardSlot *cell : {m_left, m_right}) {
        connect(cell, &BankCardSlot::sizeChanged, this, [this] {
            place();
            // The cells repaint themselves as they move or change; only the divider between
            // them is the row's own (a whole-row repaint would paint both cards again).
            update(dividerStrip());
            updateGeometry();
            Q_EMIT sizeChanged();
        });
    }
}

void BankGridRow::setPlacement(int cap, int sideMargin)
{
    if (cap == m_cap && sideMargin == m_margin)
        return;
    m_cap = cap;
    m_margin = sideMargin;
    updateGeometry();
    place();
}

bool BankGridRow::showsDivider() const
{
    return notifier().isSimple() && m_left->isBound() && m_right->isBound();
}

QRect BankGridRow::rowRect(int width) const
{
    int inner = std::max(0, width - 2 * m_margin);
    if (m_cap > 0)
        inner = std::min(inner, m_cap);
    return {(width - inner) / 2, 0, inner, 0};
}

int BankGridRow::heightForWidth(int width) const
{
    const int half = (rowRect(width).width() - kDividerWidth) / 2;
    return std::max(m_left->isBound() ? m_left->heightForWidth(half) : 0, m_right->isBound() ? m_right->heightForWidth(half) : 0);
}

QSize BankGridRow::sizeHint() const
{
    const int w = width() > 0 ? width() : 1024;
    return {w, heightForWidth(w)};
}

void BankGridRow::place()
{
    const QRect r = rowRect(width());
    // Two equal cells with the divider's pixel between them, so the cards never cover it.
    const int half = (r.width() - kDividerWidth) / 2;
    const int rightWidth = r.width() - kDividerWidth - half;
    // Top-aligned: each cell as high as its own card.
    m_left->setGeometry(r.x(), 0, half, m_left->heightForWidth(half));
    // An empty right cell (an odd last card, a released row) holds nothing and is 0 high: it
    // stays shown, as hiding and showing it again at every recycle costs a walk of its tree.
    m_right->setGeometry(r.x() + half + kDividerWidth, 0, rightWidth, m_right->heightForWidth(rightWidth));
}

void BankGridRow::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    place();
}

QRect BankGridRow::dividerStrip() const
{
    const QRect r = rowRect(width());
    return {r.x() + (r.width() - kDividerWidth) / 2, 0, kDividerWidth, height()};
}

void BankGridRow::paintEvent(QPaintEvent *)
{
    if (!showsDivider() || height() <= 2 * kDividerInset)
        return;
    QPainter p(this);
    p.fillRect(dividerStrip().adjusted(0, kDividerInset, 0, -kDividerInset), notifier().borderSubtle());
}

} // namespace kelvra

#include "moc_bank_grid_row.cpp"
