/*
 * Keeps one card widget matched to a question, a look string and a shared answer cell. bind()
 * decides between keeping the card, adapting it in place and building it anew, while the cell's
 * changed signal leads straight to rebuild(). A new card or a layout request leads to
 * updateGeometry() and sizeChanged(), so the row can be measured again. Placing and measuring
 * share viewRect(), so the height is computed for the width the card really gets.
 */
#include "core/widgets/questions/card/bank_card_slot.h"

#include "core/models/answer_state_store.h"

#include <QEvent>

namespace kelvra {

BankCardSlot::BankCardSlot(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

BankCardSlot::~BankCardSlot()
{
    // The cell is shared and can outlive the slot, so the link is cut before the members go.
    QObject::disconnect(m_cellConnection);
}

void BankCardSlot::setPlacement(int cap, int sideMargin)
{
    if (cap == m_cap && sideMargin == m_margin)
        return;
    m_cap = cap;
    m_margin = sideMargin;
    updateGeometry();
    place();
}

void BankCardSlot::bind(const QString &question, const QString &look, std::shared_ptr<AnswerCellSignal> cell, Build build,
                        const Adapt &adapt)
{
    const bool sameCard = question == m_question && cell == m_cell && m_view;
    // Taken even when the card stays, so a later change of the cell builds with the newest
    // callbacks.
    m_build = std::move(build);
    // adapt runs only when the look differs, and it is given the old look, so m_look is updated
    // after it.
    if (sameCard && (look == m_look || (adapt && adapt(m_view, m_look)))) {
        m_look = look;
        return;
    }
    QObject::disconnect(m_cellConnection);
    m_question = question;
    m_look = look;
    m_cell = std::move(cell);
    if (m_cell)
        m_cellConnection = connect(m_cell.get(), &AnswerCellSignal::changed, this, &BankCardSlot::rebuild);
    rebuild();
}

void BankCardSlot::retag(const QString &look, Build build)
{
    m_look = look;
    m_build = std::move(build);
}

void BankCardSlot::unbind()
{
    QObject::disconnect(m_cellConnection);
    m_question.clear();
    m_look.clear();
    m_cell.reset();
    m_build = {};
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = nullptr;
}

void BankCardSlot::rebuild()
{
    // A card is often rebuilt from inside its own tap (a confirm sets the loading state at
    // once), so the old one goes only after the event.
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = m_build ? m_build(this) : nullptr;
    if (m_view) {
        // Placed before it is shown, so it does not first appear at a default size; a child added
        // to a visible parent stays hidden until show().
        m_view->setParent(this);
        place();
        m_view->show();
    }
    updateGeometry();
    Q_EMIT sizeChanged();
}

QRect BankCardSlot::viewRect(int width) const
{
    // For a width of 800, margins of 16 and a cap of 600, inner is min(768, 600) = 600 and the
    // card starts at x = 100. Margins wider than the slot give 0, not a negative width.
    int inner = std::max(0, width - 2 * m_margin);
    if (m_cap > 0)
        inner = std::min(inner, m_cap);
    return {(width - inner) / 2, 0, inner, 0};
}

int BankCardSlot::heightForWidth(int width) const
{
    if (!m_view)
        return 0;
    const int inner = viewRect(width).width();
    // A card without height-for-width, or one that answers a negative height, falls back to its
    // size hint.
    const int h = m_view->hasHeightForWidth() ? m_view->heightForWidth(inner) : -1;
    return h >= 0 ? h : m_view->sizeHint().height();
}

QSize BankCardSlot::sizeHint() const
{
    const int w = width() > 0 ? width() : 390;
    return {w, heightForWidth(w)};
}

void BankCardSlot::place()
{
    if (!m_view)
        return;
    QRect r = viewRect(width());
    r.setHeight(height());
    m_view->setGeometry(r);
}

void BankCardSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool BankCardSlot::event(QEvent *event)
{
    // The card asks for another size (an image arrived, a panel opened): the row is
    // measured again.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
        Q_EMIT sizeChanged();
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_bank_card_slot.cpp"
