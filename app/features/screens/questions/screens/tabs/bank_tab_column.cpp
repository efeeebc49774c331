/*
 * Stacks the parts of a tab in one vertical layout, where only the content stretches. The search
 * bar and the chips sit in boxes that ask a shared callback for their greatest width, so one flag
 * governs both. The notice and the content can be swapped at any time: the old widget is hidden at
 * once and deleted later.
 */
#include "features/screens/questions/screens/tabs/bank_tab_column.h"

#include "core/utils/responsive.h"
#include "features/screens/questions/screens/tabs/bank_tab_rules.h"
#include "features/screens/questions/widgets/question/animated_questions_search_bar.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <limits>

namespace kelvra {

BankTabColumn::BankTabColumn(QWidget *searchBar, bool searchBarVisible, QWidget *chips, QWidget *parent)
    : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Reads m_capped at the time of the call, so setCapped() need not touch the boxes' limits. The
    // largest int stands for no cap.
    const auto cap = [this] {
        return m_capped ? double(BankTabRules::kContentCap) : double(std::numeric_limits<int>::max());
    };
    m_searchBox = new CenteredBox(searchBar, cap);
    m_search = new AnimatedQuestionsSearchBar(searchBarVisible, m_searchBox, this);
    m_chipsBox = new CenteredBox(chips, cap, this);
    m_chipsBox->hide();
    m_column->addWidget(m_search);
    m_column->addWidget(m_chipsBox);
    m_content = new QWidget(this);
    m_column->addWidget(m_content, 1);
}

QWidget *BankTabColumn::chipsBox() const
{
    return m_chipsBox;
}

void BankTabColumn::setCapped(bool capped)
{
    if (capped == m_capped)
        return;
    m_capped = capped;
    for (CenteredBox *box : {m_searchBox, m_chipsBox}) {
        box->updateGeometry();
        // The box places its child on resize only: the same size again applies the new cap.
        QResizeEvent again(box->size(), box->size());
        // sendEvent() delivers before it returns, so the event can live on the stack.
        QCoreApplication::sendEvent(box, &again);
    }
}

void BankTabColumn::setSearchBarVisible(bool visible)
{
    m_search->setVisibleFlag(visible);
}

void BankTabColumn::setChipsShown(bool shown)
{
    m_chipsBox->setVisible(shown);
}

void BankTabColumn::setNotice(QWidget *notice)
{
    // Without this, setting the same notice again would delete the one being kept.
    if (notice == m_notice)
        return;
    if (m_notice) {
        m_notice->hide();
        // Deferred, so a notice can be replaced from one of its own signal handlers.
        m_notice->deleteLater();
    }
    m_notice = notice;
    // Search is at 0 and chips at 1, so the notice goes in at 2 and pushes the content down.
    if (notice)
        m_column->insertWidget(m_column->indexOf(m_chipsBox) + 1, notice);
}

void BankTabColumn::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {
        m_content->hide();
        m_column->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        // Appending keeps the content last, below any notice.
        m_column->addWidget(content, 1);
        content->show();
    }
}

} // namespace kelvra

#include "moc_bank_tab_column.cpp"
