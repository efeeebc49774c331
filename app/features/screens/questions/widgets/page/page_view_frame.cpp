/*
 * Runs the one-at-a-time page: an index into a list that the subclass describes through its
 * overrides. start and goTo lead to rebuild, which replaces the progress bar, follows the page's
 * answer and shows a new card when one is needed. It ends in rebuildQuestion, which an answer
 * change calls directly and which replaces the bottom bar. The constructor only lays out the empty
 * frame, since the subclass's overrides can't be reached from there; the subclass calls start once
 * it is set up itself.
 */
#include "features/screens/questions/widgets/page/page_view_frame.h"

#include "core/models/answer_state_store.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/page/page_bottom_bar.h"
#include "features/screens/questions/widgets/page/page_progress_bar.h"
#include "features/screens/questions/widgets/page/page_question_area.h"
#include "features/screens/questions/widgets/shared/questions_spinner.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
// Views are replaced from inside their own buttons' taps: they go after the event.
void retire(QWidget *view)
{
    // Null passes, as the first build has nothing to replace. Hiding and unlinking take effect
    // now, so the replacement is laid out without the old view while its deletion waits.
    if (!view)
        return;
    view->hide();
    if (QWidget *parent = view->parentWidget())
        if (QLayout *layout = parent->layout())
            layout->removeWidget(view);
    view->deleteLater();
}

// The page behind the views, in the bank's card colour.
class PageFrameBackdrop : public QuestionsThemedView {
public:
    using QuestionsThemedView::QuestionsThemedView;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), notifier().cardBackground());
    }
};
} // namespace

PageViewFrame::PageViewFrame(QuestionsDisplayNotifier *notifier, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scope = new QuestionsThemeScope(notifier, this);
    outer->addWidget(m_scope);
    m_content = new PageFrameBackdrop;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<PageViewFrame> self(this);
    m_area = new PageQuestionArea(
        [self]() -> QCoro::Task<> {
            if (self)
                co_await self->refreshAction();
        },
        m_content);
    column->addWidget(m_area, 1);
    m_spinner = new QuestionsSpinner(m_content);
    column->addWidget(m_spinner, 1);
    m_scope->setChild(m_content);
}

int PageViewFrame::safePage() const
{
    // A list that shrinks below the current page gives its last entry: page 7 of a list cut to 5
    // gives 4. m_currentPage itself stays 7, so the page comes back if the list grows again.
    const int n = count();
    return n == 0 ? 0 : std::clamp(m_currentPage, 0, n - 1);
}

bool PageViewFrame::showsSpinner() const
{
    // isHidden tells what showEmpty set, whether or not the window itself is on screen.
    return !m_spinner->isHidden();
}

void PageViewFrame::start(int initialIndex)
{
    const int n = count();
    m_currentPage = n == 0 ? 0 : std::clamp(initialIndex, 0, n - 1);
    rebuild();
}

void PageViewFrame::showEmpty(bool empty)
{
    m_spinner->setVisible(empty);
    m_area->setVisible(!empty);
    if (m_progress)
        m_progress->setVisible(!empty);
    if (m_bar)
        m_bar->setVisible(!empty);
}

void PageViewFrame::rebuild()
{
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    const int n = count();
    retire(m_progress);
    m_progress = nullptr;
    if (n == 0) {
        retire(m_bar);
        m_bar = nullptr;
        showEmpty(true);
        return;
    }
    const int page = safePage();
    m_progress = new PageProgressBar(page, n, m_content);
    column->insertWidget(0, m_progress);
    showEmpty(false);
    watch(page);
    // A page whose content equals what is shown but whose key differs still gets a fresh card, so
    // the area's key stays that of the page.
    if (needsCard(page) || keyOf(page) != m_area->key())
        m_area->show(buildCard(page), keyOf(page));
    // A buildCard that records what it shows makes the needsCard test in there false, so the card
    // is not built twice.
    rebuildQuestion();
}

void PageViewFrame::rebuildQuestion()
{
    const int n = count();
    if (n == 0)
        return;
    const int page = safePage();
    if (needsCard(page))
        m_area->show(buildCard(page), keyOf(page));
    const QPointer<PageViewFrame> self(this);
    std::function<void()> previous;
    std::function<void()> next;
    // An empty callback gives the bar a disabled button: no previous on page 0, no next on the
    // last page, neither with a single question.
    if (page >= 1)
        previous = [self, page] {
            if (self)
                self->goTo(page - 1);
        };
    if (page < n - 1)
        next = [self, page] {
            if (self)
                self->goTo(page + 1);
        };
    auto *bar = new PageBottomBar(buildBarTop(page), page, n, previous, next, m_content);
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    retire(m_bar);
    m_bar = bar;
    column->addWidget(m_bar);
    m_bar->show();
}

void PageViewFrame::goTo(int target)
{
    // Checked against the list as it is now, since a button's callback runs after the tap's event
    // and the list may have shrunk.
    if (target < 0 || target >= count())
        return;
    m_stopwatch.restart();
    // Before rebuild, so the picture the area takes of the old view shows its top too.
    m_area->scrollToTop();
    m_currentPage = target;
    rebuild();
    moved(target);
}

PageViewFrame::~PageViewFrame()
{
    // The cell is shared and may outlive the frame. QObject would cut the connection only in its
    // own destructor, after the members used by rebuildQuestion are gone.
    disconnect(m_cellConnection);
}

void PageViewFrame::followAnswer(const QString &key, const std::function<std::shared_ptr<AnswerCellSignal>()> &cellFor)
{
    // rebuild comes here each time through watch, so a question already followed keeps its
    // connection.
    if (key == m_watched && m_cell)
        return;
    disconnect(m_cellConnection);
    m_watched = key;
    m_cell = cellFor();
    m_cellConnection = connect(m_cell.get(), &AnswerCellSignal::changed, this, [this] { rebuildQuestion(); });
}

} // namespace kelvra

#include "moc_page_view_frame.cpp"
