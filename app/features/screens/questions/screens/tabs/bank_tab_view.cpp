/*
 * Keeps a bank tab's widgets in step with its inputs and with the facts the derived tab reports.
 * New inputs, a resize or a display change end in sync(), which settles the structure first (plain
 * column or workspace) and the content second, because the layout of the questions depends on
 * whether a workspace stands. The content is either a state view, kept while its key stays the
 * same, or the questions, shown as a list or as a page view. One column holds the search bar and
 * the content throughout and moves in and out of the workspace whole.
 */
#include "features/screens/questions/screens/tabs/bank_tab_view.h"

#include "features/screens/questions/controllers/bank_session.h"
#include "core/widgets/questions/card/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_error_state.h"
#include "features/screens/questions/screens/tabs/bank_list_skeleton.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/screens/tabs/bank_tab_column.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "features/screens/questions/widgets/desktop/bank_workspace.h"
#include "features/screens/questions/widgets/question/questions_search_bar.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/async/async.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/watched_object.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

BankTabView::BankTabView(BankTabCommonInputs common, QWidget *parent) : QWidget(parent), m_common(std::move(common))
{
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
}

BankTabView::~BankTabView() = default;

BankWorkspace *BankTabView::workspace() const
{
    return m_workspace;
}

BankQuestionList *BankTabView::questionList() const
{
    return m_content == BankTabContent::questions && m_layout != BankTabLayout::page ? m_list.data() : nullptr;
}

QWidget *BankTabView::pageView() const
{
    return m_content == BankTabContent::questions && m_layout == BankTabLayout::page ? m_page.data() : nullptr;
}

void BankTabView::start()
{
    const QPointer<BankTabView> self(this);
    m_searchBar = new QuestionsSearchBar(
        m_common.searchField, [self](const QString &text) { if (self) self->searchChanged(text); },
        [self] {
            if (self && self->m_common.openFilter)
                self->m_common.openFilter();
        });
    m_column = new BankTabColumn(m_searchBar, m_common.searchBarVisible, createChips(), this);
    m_root->addWidget(m_column);
    // Set before applyCommon(), whose closing sync() returns at once while this is false.
    m_started = true;
    // The argument is a copy of the inputs already held, so nothing compares as changed; the call
    // is there to connect the display notifier and run the first sync.
    applyCommon(m_common);
}

void BankTabView::applyCommon(BankTabCommonInputs common)
{
    // Compared now because m_common is overwritten further down; the scroll handles below are
    // compared early for the same reason.
    const bool attachChanged = attachLookChanged(m_common.attach, common.attach);
    if (m_searchBar && common.searchField != m_searchBar->field())
        m_searchBar->setField(common.searchField);
    if (common.scroll != m_common.scroll && m_list) {
        // Another handle: the list is made again on it.
        m_list->detachScroll();
        // Only the pointer is dropped here. The old widget stays in the column until the sync
        // below finds no list and sets new content.
        m_list = nullptr;
        m_shownIds.clear();
    }
    m_common = std::move(common);
    // The shared fallback stands in when the inputs bring no notifier, so the sync code still has
    // settings to read.
    QuestionsDisplayNotifier *display = m_common.display ? m_common.display : &QuestionsThemeScope::fallback();
    if (display != m_display) {
        QObject::disconnect(m_displayConnection);
        m_display = display;
        m_displayConnection = connect(display, &QuestionsDisplayNotifier::changed, this, [this] {
            update();
            sync();
        });
    }
    if (attachChanged && m_page && m_layout == BankTabLayout::page) {
        // The one-at-a-time view wraps its card when it builds it: it is built again on
        // the page it shows.
        QWidget *page = createPageView(currentPage(m_page));
        m_page = page;
        m_column->setContent(page);
        page->setAccessibleName(BankTabRules::accessibleName(BankTabLayout::page));
    }
    sync();
}

void BankTabView::sync()
{
    // Building or moving widgets can call back into the tab. A sync asked for while one is running
    // is dropped, not queued.
    if (!m_started || m_syncing)
        return;
    m_syncing = true;
    syncStructure();
    syncContent();
    m_syncing = false;
}

void BankTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tab's own width decides whether the workspace is on, so any resize may build it or take
    // it down.
    sync();
}

void BankTabView::paintEvent(QPaintEvent *)
{
    // The list and the states are transparent over the bank's own page colour.
    QPainter p(this);
    // Before start() no display is set yet, so the colour then comes from the theme scope around
    // the widget.
    p.fillRect(rect(), m_display ? m_display->scaffoldBackground() : QuestionsThemeScope::of(this).scaffoldBackground());
}

void BankTabView::syncStructure()
{
    const bool workspace = BankTabRules::workspaceOn(m_common.desktop, width());
    if (workspace && !m_workspace) {
        const QuestionsDisplaySettings &s = m_display->settings();
        // Computed ahead of the workspace so that syncContent(), later in this same pass, picks
        // one column or two correctly even if the workspace has not asked for its list yet.
        m_workspaceColumns =
            BankWorkspaceLayout::compute(width(), s.desktopFilterRailOpen, s.desktopSingleColumn).columns;
        // The column only changes place: the workspace gets this same widget back from
        // workspaceList(), with its search bar and content intact.
        m_root->removeWidget(m_column);
        m_column->hide();
        const QPointer<BankTabView> self(this);
        m_workspace = new BankWorkspace(
            m_display, [self](int columns, QWidget *) -> QWidget * { return self ? self->workspaceList(columns) : nullptr; },
            createRail(), this);
        m_root->addWidget(m_workspace);
        m_workspace->show();
    } else if (!workspace && m_workspace) {
        // The column leaves the workspace before the workspace goes.
        BankWorkspace *old = m_workspace;
        m_workspace = nullptr;
        // Without the new parent the column would be deleted along with the old workspace, its
        // parent until now.
        m_column->setParent(this);
        m_root->removeWidget(old);
        m_root->addWidget(m_column);
        m_column->show();
        // Hidden at once, because deleteLater() waits for the event loop and the old workspace
        // would stay visible beside the column until then.
        old->hide();
        old->deleteLater();
    }
    if (m_workspace) {
        syncRail();
        m_workspace->setActiveFilterCount(activeFilterCount());
    }
    m_column->setCapped(m_common.desktop && !m_workspace);
    m_column->setSearchBarVisible(m_common.searchBarVisible);
    syncChips();
    m_column->setChipsShown(!filterEmpty() && !m_workspace);
    // A notice already on show is left as it is; createNotice() runs only when one is wanted and
    // the column has none.
    if (!wantsNotice())
        m_column->setNotice(nullptr);
    else if (!m_column->notice())
        m_column->setNotice(createNotice());
}

// The workspace calls this with the column count it chose. During a sync the count is only noted,
// for the pass under way to read. On its own the call lays out the content at once, with m_syncing
// held so that nothing nested starts a second pass, and leaves the structure alone because the
// workspace itself is asking.
QWidget *BankTabView::workspaceList(int columns)
{
    m_workspaceColumns = columns;
    if (!m_syncing) {
        m_syncing = true;
        syncContent();
        m_syncing = false;
    }
    return m_column;
}

void BankTabView::syncContent()
{
    const ListFacts f = facts();
    const BankTabContent kind = BankTabRules::content(f.loading, f.error.has_value(), int(f.questionIds.size()));
    if (kind == BankTabContent::questions) {
        showQuestions(f);
        return;
    }
    // The key holds the state's number and what its view depends on. An error "offline" gives
    // "1|offline": failing again with the same text keeps the view, while another text builds a
    // new one.
    QString key = QString::number(int(kind));
    if (kind == BankTabContent::error)
        key += QLatin1Char('|') + f.error.value_or(QString());
    else if (kind == BankTabContent::empty)
        key += QLatin1Char('|') + emptyStateKey();
    if (m_hasContent && m_content == kind && key == m_stateKey)
        return;
    QWidget *view = nullptr;
    const QPointer<BankTabView> self(this);
    switch (kind) {
    case BankTabContent::skeleton:
        view = new BankListSkeleton;
        break;
    case BankTabContent::error:
        view = new BankErrorState(f.error.value_or(QString()), [self] {
            if (self)
                self->runRefresh();
        });
        break;
    default:
        view = createEmptyState();
        break;
    }
    if (m_list)
        m_list->detachScroll();
    m_list = nullptr;
    m_page = nullptr;
    m_shownIds.clear();
    m_column->setContent(view);
    m_content = kind;
    m_stateKey = key;
    m_hasContent = true;
}

// Page view and list exclude each other: entering one clears the pointer to the other. Entering
// page mode also clears m_list, so going back always builds a new list, even though questions were
// on screen all along.
void BankTabView::showQuestions(const ListFacts &f)
{
    const BankTabLayout layout = BankTabRules::layout(m_common.desktop, m_workspace != nullptr, m_workspaceColumns,
                                                      m_display->settings().desktopSingleColumn, m_common.viewMode);
    const bool wasQuestions = m_hasContent && m_content == BankTabContent::questions;
    m_content = BankTabContent::questions;
    m_hasContent = true;
    if (layout == BankTabLayout::page) {
        // A page view already on screen is kept, so an ordinary sync does not lose the page being
        // read.
        if (!m_page || !wasQuestions || m_layout != BankTabLayout::page) {
            if (m_list)
                m_list->detachScroll();
            m_list = nullptr;
            m_shownIds.clear();
            QWidget *page = createPageView(std::nullopt);
            m_page = page;
            m_column->setContent(page);
            page->setAccessibleName(BankTabRules::accessibleName(layout));
        }
        m_layout = layout;
        return;
    }
    m_page = nullptr;
    m_layout = layout;  // cards read it when they are bound
    const BankQuestionList::Arrangement arrangement{layout, cardCap(layout)};
    const int count = int(f.questionIds.size());
    if (!m_list || !wasQuestions) {
        // The list releases its cards as it goes, which may be while the tab itself is being
        // destroyed (children go last): the tab is then no longer asked, the slot lets go alone.
        const ui::WatchedObject tab(this);
        BankQuestionList::Cards cards;
        cards.bind = [tab](BankCardSlot *slot, int index, int row) {
            if (auto *t = tab.as<BankTabView>())
                t->bindCard(slot, index, row);
        };
        cards.release = [tab](BankCardSlot *slot) {
            if (auto *t = tab.as<BankTabView>())
                t->releaseCard(slot);
            else
                slot->unbind();
        };
        auto *list = new BankQuestionList(arrangement, std::move(cards), m_common.scroll, m_common.refresh);
        m_list = list;
        m_shownIds.clear();
        m_column->setContent(list);
    } else if (m_list->arrangement() != arrangement) {
        m_list->setArrangement(arrangement);
    }
    m_list->setAccessibleName(BankTabRules::accessibleName(layout));
    // The list stands on the bank's plain page colour: scrolling moves the drawn pixels.
    if (const QColor page = m_display->scaffoldBackground(); m_list->list()->backgroundColor() != page)
        m_list->list()->setBackgroundColor(page);
    const BankListFooter footer = BankTabRules::footer(f.loadingMore, f.loadMoreError.has_value(), f.hasMore, count);
    const QPointer<BankTabView> self(this);
    m_list->setFooter(footer, f.loadMoreError.value_or(QString()), [self] {
        if (self)
            self->retryLoadMore();
    }, endText());
    if (f.questionIds != m_shownIds) {
        const qsizetype shown = m_shownIds.size();
        // Appended means the old ids are an unchanged prefix. With 7, 8 shown, 7, 8, 9 is an
        // append; 8, 7, 9 and a shorter 7 are not. A new list starts with no ids and so never
        // counts as one.
        const bool appended = shown > 0 && f.questionIds.size() > shown && f.questionIds.mid(0, shown) == m_shownIds;
        m_shownIds = f.questionIds;
        m_list->setQuestionCount(count, appended);
    } else {
        // The same ids can still need another look, for instance after a change of the attach
        // state, so the live cards are bound again.
        m_list->rebindLive();
    }
}

void BankTabView::releaseCard(BankCardSlot *slot)
{
    slot->unbind();
}

void BankTabView::clearSearchFieldThen(const std::function<void()> &clearAll)
{
    // The field is emptied before clearAll runs. Either part may be missing, and the other still
    // takes effect.
    if (m_common.searchField)
        m_common.searchField->clear();
    if (clearAll)
        clearAll();
}

void BankTabView::runRefresh()
{
    // Nothing here waits for the refresh; its outcome shows in the facts read by a later sync.
    if (m_common.refresh)
        fireAndForget(m_common.refresh(), "bank tab refresh");
}

// Only the selected keys and the limit count as a change of look. Two absent modes are equal, and
// a difference in any other member does not make applyCommon() build the page view again.
bool BankTabView::attachLookChanged(const std::optional<QuestionAttachMode> &a, const std::optional<QuestionAttachMode> &b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && (a->selectedKeys != b->selectedKeys || a->limit != b->limit);
}

PageAttachWrap BankTabView::pageAttach() const
{
    if (!m_common.attach)
        return {};
    // The wrap carries its own copy of the mode, frozen when the page view is built. That is why
    // applyCommon() has to build the view again after a selection changes.
    const QuestionAttachMode attach = *m_common.attach;
    return [attach](QWidget *card, const AiQuestionAttachment &attachment) -> QWidget * {
        return new QuestionAttachSelectable(attachment, attach, card);
    };
}

std::function<void(bool correct)> BankTabView::pageAnswerRecorder() const
{
    // The session is watched, not owned: an answer completed after it has gone is simply not
    // recorded.
    const QPointer<BankSession> session = m_common.session;
    return [session](bool correct) {
        if (session)
            session->record(BankSessionEntry{correct});
    };
}

} // namespace kelvra

#include "moc_bank_tab_view.cpp"
