/*
 * Holds at most one child widget, which setState replaces when the footer's state or texts change.
 * Blank has no child, just a fixed height. After a swap the view places the new child, then
 * announces its new size through updateGeometry and sizeChanged, so the list can give it another
 * height; resizeEvent then places the child again.
 */
#include "features/screens/questions/screens/tabs/bank_list_footer_view.h"

#include "features/screens/questions/screens/tabs/bank_load_more_error.h"
#include "features/screens/questions/screens/tabs/bank_state_style.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/shared/questions_spinner.h"

#include <QLabel>

namespace kelvra {

BankListFooterView::BankListFooterView(QWidget *parent) : QuestionsThemedView(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BankListFooterView::setState(BankListFooter state, const QString &message, std::function<void()> retry,
                                  const QString &endText)
{
    // retry is not compared, so a call that differs only in retry keeps the earlier one. Blank has
    // no content and therefore always goes on and emits sizeChanged.
    if (m_content && state == m_state && message == m_message && endText == m_endText)
        return;
    m_state = state;
    m_message = message;
    m_endText = endText;
    if (m_content) {
        // Deletion waits for the event loop, which keeps a pill alive if its own press led here;
        // hiding it now stops it overlapping its replacement.
        m_content->hide();
        m_content->deleteLater();
    }
    // The pointer would stay set until the deferred deletion, and blank would be measured as if it
    // still had content.
    m_content = nullptr;
    switch (state) {
    case BankListFooter::loadingMore:
        m_content = new QuestionsSpinner(this);
        break;
    case BankListFooter::loadMoreError:
        m_content = new BankLoadMoreError(message, std::move(retry), this);
        break;
    case BankListFooter::blank:
        break;
    case BankListFooter::end: {
        auto *label = new QLabel(endText, this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        m_content = label;
        // Styles the new label before place and the size announcement, as its type size affects
        // its height.
        themeChanged();
        break;
    }
    }
    if (m_content) {
        place();
        // A child created under an already visible parent stays hidden until shown.
        m_content->show();
    }
    updateGeometry();
    Q_EMIT sizeChanged();
}

QString BankListFooterView::text() const
{
    if (auto *label = qobject_cast<QLabel *>(m_content.data()))
        return label->text();
    if (auto *pill = qobject_cast<BankLoadMoreError *>(m_content.data()))
        return pill->text();
    return {};
}

void BankListFooterView::themeChanged()
{
    // The cast gives null for blank, the spinner and the pill, so only the end marker is styled
    // here.
    if (auto *label = qobject_cast<QLabel *>(m_content.data()))
        styleBankStateText(label, notifier().textTertiary(), kEndTextSize);
    update();
}

int BankListFooterView::heightForWidth(int width) const
{
    if (!m_content)
        return kBlankHeight;
    const int inner = std::max(0, width - 2 * kPadding);
    // At width 390 the content is measured at 358, then 32 is added back for the padding.
    const int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    return h + 2 * kPadding;
}

QSize BankListFooterView::sizeHint() const
{
    const int w = width() > 0 ? width() : 390;
    return {w, heightForWidth(w)};
}

void BankListFooterView::place()
{
    if (!m_content)
        return;
    const int inner = std::max(0, width() - 2 * kPadding);
    const int h = height() - 2 * kPadding;
    // The spinner and the pill keep their own width, centred; the marker spans the row.
    const int w = qobject_cast<QLabel *>(m_content.data()) ? inner : std::min(inner, m_content->sizeHint().width());
    // The height is clamped because the row may still be lower than its two paddings when place
    // runs.
    m_content->setGeometry((width() - w) / 2, kPadding, w, std::max(0, h));
}

void BankListFooterView::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    place();
}

} // namespace kelvra

#include "moc_bank_list_footer_view.cpp"
