/*
 * Runs the question bank page. It owns the two controllers, the display settings, the search
 * fields and the scroll handles, and passes them as input structs to two tab views that live as
 * long as the page. Most state changes end in refresh(), which renews the app bar if needed, hands
 * both tabs new inputs and updates the attach bar. Controller changes are mirrored into the
 * address by syncUrl(), and a replaced address comes back through setParams(). The order of
 * building and tearing down matters, because the views hold plain pointers to what the page owns.
 */
#include "features/screens/questions/screens/questions_screen.h"

#include "core/services/app_tour_service.h"
#include "core/services/pdf/controllers/questions_pdf_controller.h"
#include "core/widgets/app_message.h"
#include "features/screens/questions/controllers/bank_session.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "core/models/query_component.h"
#include "features/screens/questions/screens/questions_app_bar.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/screens/tabs/enem_tab.h"
#include "features/screens/questions/screens/tabs/olimpiadas_tab.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/attach_bottom_bar.h"
#include "features/screens/questions/widgets/desktop/bank_celebration.h"
#include "features/screens/questions/widgets/enem/enem_filter_sheet.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "platform/ui/tokens.h"

#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <unordered_set>

namespace kelvra {

namespace {

QEasingCurve bankBezier(QPointF a, QPointF b)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Qt starts such a curve at (0,0); ending it at (1,1) leaves a and b as the two control points
    // of one cubic segment.
    curve.addCubicBezierSegment(a, b, QPointF(1, 1));
    return curve;
}

const QEasingCurve &focusScrollCurve()
{
    static const QEasingCurve curve = bankBezier({0.215, 0.61}, {0.355, 1.0}); // ease-out cubic
    return curve;
}

const QEasingCurve &backgroundCurve()
{
    static const QEasingCurve curve = bankBezier({0.42, 0.0}, {0.58, 1.0}); // ease-in-out
    return curve;
}

// The tab views are kept for the whole visit; the switch only gets a holder per visible
// tab, so taking a tab out of the switch never deletes it (nor the search field it holds).
QWidget *bankTabHolder(QWidget *tab)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tab);
    // placeTabPages() hides each tab explicitly, and such a widget would stay hidden even when its
    // new parent is shown.
    tab->show();
    return holder;
}

} // namespace

// Each step builds on the ones before: the fields and handles exist before the inputs that point
// to them, the settings are loaded before the tab selection is made from them, and the views come
// last. refresh() does nothing until the tab view exists.
QuestionsScreen::QuestionsScreen(QuestionsRouteParams params, std::optional<BankTab> initialTab, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_initialTab(initialTab), m_session(std::make_unique<BankSession>())
{
    setObjectName(QStringLiteral("QuestionsScreen"));
    setAccessibleName(QStringLiteral("Banco de questões"));
    m_olympFields.scroll = std::make_unique<ui::ListScrollHandle>();
    m_enemFields.scroll = std::make_unique<ui::ListScrollHandle>();
    // Both fields start as hidden children of the page, so they have an owner until a tab view
    // takes them in.
    for (TabFields *f : {&m_olympFields, &m_enemFields}) {
        f->searchField = new QLineEdit(this);
        f->searchField->setPlaceholderText(QStringLiteral("Pesquisar questões"));
        f->searchField->hide();
    }

    // Start-up, in this order: the olympiad controller loads at once, the ENEM one waits
    // for its tab; the stored display settings arrive later and notify.
    m_olimp = std::make_unique<QuestionsController>(m_params);
    m_enem = std::make_unique<EnemController>();
    m_display = std::make_unique<QuestionsDisplayNotifier>();
    m_display->load();
    // With both ends equal, paintEvent() blends to the same colour whatever the animation's value,
    // until the first theme change.
    m_backgroundFrom = m_backgroundTo = m_display->scaffoldBackground();
    // Only a wish at this point: buildTabSelection() corrects it if the settings hide that tab.
    m_currentTab = m_initialTab.value_or(BankTab::olimpiadas);
    buildTabSelection();
    connect(m_display.get(), &QuestionsDisplayNotifier::changed, this, &QuestionsScreen::onDisplayChanged);
    if (m_params.hasSearch()) {
        const QString text = *m_params.search;
        // Only the ENEM controller has to be told the search text. The olympiad one was built from
        // the same route parameters and already has it, so its field is merely filled in.
        if (m_currentTab == BankTab::enem) {
            m_enemFields.searchField->setText(text);
            m_enemFields.searchOpen = true;
            m_enem->onSearchChanged(text);
        } else {
            m_olympFields.searchField->setText(text);
            m_olympFields.searchOpen = true;
        }
    }
    connect(m_olympFields.scroll.get(), &ui::ListScrollHandle::scrolled, this, [this] { onScroll(BankTab::olimpiadas); });
    connect(m_enemFields.scroll.get(), &ui::ListScrollHandle::scrolled, this, [this] { onScroll(BankTab::enem); });
    // A linked question can be scrolled to only when its list has loaded. The flag waits for the
    // first change that brings questions, in onOlympChanged().
    m_pendingFocusScroll = m_params.focusedQuestionId.has_value();
    connect(m_olimp.get(), &QuestionsController::changed, this, &QuestionsScreen::onOlympChanged);
    connect(m_enem.get(), &EnemController::changed, this, &QuestionsScreen::onEnemChanged);
    setupTour();

    // The page: the theme scope around the celebration around the column of app bar,
    // tab views and (in attach mode below the feature bar) the attach bar.
    m_scope = new QuestionsThemeScope(m_display.get(), this);
    m_page = new QWidget;
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabView = new ui::TabSwitchView(m_page);
    column->addWidget(m_tabView, 1);
    m_attachBar = new AttachBottomBar(m_page);
    m_attachBar->hide();
    column->addWidget(m_attachBar);
    m_celebration = new BankCelebration(m_session.get(), m_page);
    m_scope->setChild(m_celebration);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scope);

    // Both views are made even if the settings hide one of them; placeTabPages() decides which are
    // put on show.
    m_olympTab = new OlimpiadasTab(olympInputs());
    m_enemTab = new EnemTab(enemInputs());
    m_tabView->setSelection(m_selection);
    placeTabPages();
    refresh();
    // Pages the controller held in memory may have arrived before anything listened.
    if (!m_olimp->isLoading())
        QTimer::singleShot(0, this, [this] { onOlympChanged(); });
}

QuestionsScreen::~QuestionsScreen()
{
    // Nothing reacts any more; then, in order: the tab selections, the views that hold
    // the fields and handles, the fields and handles, the controllers, the settings and
    // the session, and last the tour.
    m_disposing = true;
    // The members go one after the other below, and a signal sent in between would run slots that
    // use members already deleted.
    disconnect(m_olimp.get(), nullptr, this, nullptr);
    disconnect(m_enem.get(), nullptr, this, nullptr);
    disconnect(m_display.get(), nullptr, this, nullptr);
    delete m_retiredSelection.data();
    delete m_selection.data();
    // Takes the whole page with it, including the tabs in its holders and the search fields those
    // tabs contain.
    delete m_scope;
    m_scope = nullptr;
    // The pointers are already null for tabs that went with the scope. What is left to delete is a
    // tab the settings had hidden, which was parked directly under the page.
    delete m_olympTab.data();
    delete m_enemTab.data();
    for (TabFields *f : {&m_olympFields, &m_enemFields}) {
        // Likewise null if a tab took the field down with it; otherwise the field is deleted here.
        delete f->searchField.data();
        f->scroll.reset();
    }
    m_olimp->dispose();
    m_enem->dispose();
    m_olimp.reset();
    m_enem.reset();
    m_display.reset();
    m_session.reset();
    if (m_tour)
        delete m_tour.data();
    m_background.stop();
}

// The positions in this list are the indexes of the tab selection, so they depend on the settings:
// with only ENEM switched on, ENEM is at index 0.
QList<BankTab> QuestionsScreen::visibleTabs() const
{
    QList<BankTab> tabs;
    const QuestionsDisplaySettings &s = m_display->settings();
    if (s.showOlympiads)
        tabs << BankTab::olimpiadas;
    if (s.showEnem)
        tabs << BankTab::enem;
    // The list is never empty, even with both kinds switched off, so callers may take an element
    // from it without a test.
    if (tabs.isEmpty())
        tabs << BankTab::olimpiadas;
    return tabs;
}

ui::TabSelection *QuestionsScreen::tabSelection() const
{
    return m_selection;
}

OlimpiadasTab *QuestionsScreen::olympTab() const
{
    return m_olympTab;
}

EnemTab *QuestionsScreen::enemTab() const
{
    return m_enemTab;
}

ui::GuidedTour *QuestionsScreen::tour() const
{
    return m_tour;
}

ui::ListScrollHandle *QuestionsScreen::scrollHandle(BankTab tab) const
{
    return fields(tab).scroll.get();
}

QLineEdit *QuestionsScreen::searchField(BankTab tab) const
{
    return fields(tab).searchField;
}

bool QuestionsScreen::isSearchOpen(BankTab tab) const
{
    return fields(tab).searchOpen;
}

bool QuestionsScreen::isSearchHidden(BankTab tab) const
{
    return fields(tab).searchHidden;
}

int QuestionsScreen::windowWidth() const
{
    // The layout follows the width of the window, not that of the page, which may be narrower.
    return window() ? window()->width() : width();
}

bool QuestionsScreen::isLarge() const
{
    // False until the page is visible, so the refresh() in the constructor builds the narrow
    // layout and showEvent() has to refresh again.
    return isVisible() && windowWidth() >= kLargeWidth;
}

QuestionsViewMode QuestionsScreen::effectiveViewMode() const
{
    // A link that carries a search shows a list, whatever mode is stored in the settings.
    return m_params.hasSearch() ? QuestionsViewMode::list : m_display->settings().mobileViewMode;
}

QList<AiQuestionAttachment> QuestionsScreen::selectedAttachments() const
{
    // Goes through the separate order list, so the questions come out in the order they were
    // picked.
    QList<AiQuestionAttachment> out;
    for (const QString &key : m_attachOrder)
        out << m_attachments.value(key);
    return out;
}

void QuestionsScreen::setParams(QuestionsRouteParams params)
{
    // An address that leads to the same parameters costs no refresh. When they differ, only the
    // page's own copy changes; the controllers are not told.
    if (params == m_params)
        return;
    m_params = std::move(params);
    refresh();
}

void QuestionsScreen::buildTabSelection()
{
    const QList<BankTab> tabs = visibleTabs();
    // indexOf gives -1 for a hidden tab, which becomes 0: a link to ENEM with only the olympiads
    // shown opens the olympiad tab.
    const int initial = std::max<int>(0, int(tabs.indexOf(m_currentTab)));
    auto *selection = new ui::TabSelection(int(tabs.size()), initial, this);
    // The selection is passed along so that onTabChanged() can tell the current one from a retired
    // one that still reports.
    connect(selection, &ui::TabSelection::changed, this, [this, selection] { onTabChanged(selection); });
    m_selection = selection;
    // The settings are read before the first selection is built, so a tab they hide is
    // never the one on screen, even for a link that asks for it.
    m_currentTab = tabs.at(initial);
    // The ENEM questions are fetched when their tab is first on screen, either here or in
    // onTabChanged().
    if (tabs.at(initial) == BankTab::enem)
        fireAndForget(m_enem->ensureLoaded(), "bank ENEM first load");
}

void QuestionsScreen::onTabChanged(ui::TabSelection *selection)
{
    // A switch starts with the new index (animated or, without motion, at once); the
    // animation's end reports the same index again and is ignored below.
    if (!alive() || m_selectingTab || selection != m_selection)
        return;
    const QList<BankTab> tabs = visibleTabs();
    // The tabs are read afresh from the settings, so an index from a selection built for another
    // number of tabs may not fit.
    if (selection->index() < 0 || selection->index() >= tabs.size())
        return;
    const BankTab tab = tabs.at(selection->index());
    if (tab == m_currentTab)
        return;
    // The focus may be in the search field of the tab being left, which would go on receiving the
    // keys.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_currentTab = tab;
    if (tab == BankTab::enem)
        fireAndForget(m_enem->ensureLoaded(), "bank ENEM first load");
    refresh();
    // Comes after m_currentTab is set, since that decides which of the two controllers the address
    // is made from.
    syncUrl();
}

bool QuestionsScreen::underSomethingElse() const
{
    Router *router = Router::of(this);
    if (router) {
        QWidget *top = router->topWidget();
        // The router's top widget may be this page or a container around it; anything else means
        // another page lies over it.
        if (top && top != this && !top->isAncestorOf(this))
            return true;
    }
    // Dialogs and sheets lie on the window's overlay layer, outside the router's stack.
    if (window() && window() != this) {
        // The cast is needed because the lookup is done from a const method; nothing on the page
        // is changed by it.
        for (QWidget *entry : ui::OverlayLayer::of(const_cast<QuestionsScreen *>(this))->entries()) {
            auto *route = qobject_cast<ui::ModalRoute *>(entry);
            // A dialog that is already closing no longer counts as covering the page.
            if (route && route->isVisible() && !route->isClosing())
                return true;
        }
    }
    return false;
}

void QuestionsScreen::syncUrl()
{
    // While questions are being picked for an attachment the address is left as it was.
    if (!alive() || m_params.attach)
        return;
    // The address then belongs to what lies on top, and a controller that finishes loading
    // underneath must not overwrite it.
    if (underSomethingElse())
        return;
    QString location;
    if (m_currentTab == BankTab::enem) {
        // A search of blanks only is trimmed to nothing and gives plain "/enem".
        const QString search = m_enem->search().trimmed();
        location = search.isEmpty() ? QStringLiteral("/enem")
                                     : QStringLiteral("/enem?search=") + encodeQueryComponent(search);
    } else {
        location = m_olimp->params().toQueryString();
    }
    // Not on a navigator yet (still being built): nothing to write to.
    Router *router = Router::of(this);
    if (!router || m_lastSyncedLocation == location)
        return;
    // Remembered before the call, so that whatever the router triggers meanwhile finds it up to
    // date. It is set only when there is a router: an address skipped during construction is still
    // written by a later call.
    m_lastSyncedLocation = location;
    router->replaceLocation(location);
}

void QuestionsScreen::onLocationReplaced(QWidget *page, const RouteState &state)
{
    // The page may sit inside the widget the router names, so a container around it is accepted
    // too. Replacements that concern other pages are ignored.
    if (alive() && page && (page == this || page->isAncestorOf(this)))
        setParams(QuestionsRouteParams::fromUri(state.uri));
}

void QuestionsScreen::onOlympChanged()
{
    if (!alive())
        return;
    syncUrl();
    pruneQuestionKeys();
    // Loading reports changes before there is anything to show, so the jump waits for a finished,
    // non-empty list. The flag is cleared first, which makes it happen once and not again for
    // later pages.
    if (m_pendingFocusScroll && !m_olimp->isLoading() && !m_olimp->questions().isEmpty()) {
        m_pendingFocusScroll = false;
        // One turn later, so that the list can take in the new questions before a row is looked up
        // in it.
        QTimer::singleShot(0, this, [this] {
            if (alive())
                scrollToFocused();
        });
    }
}

void QuestionsScreen::onEnemChanged()
{
    // Changes of the ENEM controller while the other tab is shown have no bearing on the address.
    if (alive() && m_currentTab == BankTab::enem)
        syncUrl();
}

void QuestionsScreen::scrollToFocused()
{
    const int index = m_olimp->focusedQuestionIndex();
    if (index < 0 || !m_olimp->params().focusedQuestionId)
        return;
    ui::ListScrollHandle *scroll = m_olympFields.scroll.get();
    // Without a list on the handle there is nothing to scroll, and the jump is given up, not tried
    // again.
    if (!scroll->attached())
        return;
    int row = -1;
    const auto it = m_questionKeys.find(*m_olimp->params().focusedQuestionId);
    // A key can exist without a card, so its row counts only while the card is there.
    if (it != m_questionKeys.end() && it->second->card)
        row = it->second->row;
    // The list builds only the cards near its viewport, so a linked question further
    // down has no card yet: its row comes from the list's arrangement instead.
    if (row < 0 && m_olympTab && m_olympTab->questionList())
        row = m_olympTab->questionList()->rowOfQuestion(index);
    if (row >= 0)
        scroll->animateToItem(row, kFocusScrollAlignment, kFocusScrollMs, focusScrollCurve());
}

QuestionCardKey *QuestionsScreen::keyFor(const QString &questionId)
{
    // Looking the id up creates an empty slot, filled on first use. The key lives on the heap, so
    // the pointer handed out stays good while the map grows.
    auto &slot = m_questionKeys[questionId];
    if (!slot)
        slot = std::make_unique<QuestionCardKey>();
    return slot.get();
}

void QuestionsScreen::pruneQuestionKeys()
{
    // Below the limit nothing is thrown away, even keys of questions no longer loaded.
    if (qsizetype(m_questionKeys.size()) <= kMaxQuestionKeys)
        return;
    std::unordered_set<QString> loaded;
    for (const QuestionModel &q : m_olimp->questions())
        loaded.insert(q.id);
    // Frees the keys taken out in the previous round, which have had until now to go out of use.
    m_prunedKeys.clear();
    for (auto it = m_questionKeys.begin(); it != m_questionKeys.end();) {
        if (loaded.count(it->first)) {
            ++it;
            continue;
        }
        // Moved aside, not freed, because a card still on screen may hold the plain pointer to its
        // key.
        m_prunedKeys.push_back(std::move(it->second));
        it = m_questionKeys.erase(it);
    }
}

void QuestionsScreen::onScroll(BankTab tab)
{
    TabFields &f = fields(tab);
    if (!alive() || !f.scroll->attached())
        return;
    const double offset = f.scroll->offset();
    // A list that does not fill its viewport cannot be scrolled; its extent is 0 too while
    // it is first laid out, which must not count as having reached the end.
    if (f.scroll->maxExtent() > 0 && offset >= kLoadMoreAt * f.scroll->maxExtent()) {
        if (tab == BankTab::enem)
            fireAndForget(m_enem->loadMore(), "bank ENEM next page");
        else
            fireAndForget(m_olimp->loadMore(), "bank olympiad next page");
    }
    handleScrollSearchVisibility(tab, offset);
    // Written last: the call above measures the movement against the previous offset, and would
    // see a difference of zero if this came first.
    f.lastOffset = offset;
}

void QuestionsScreen::handleScrollSearchVisibility(BankTab tab, double offset)
{
    TabFields &f = fields(tab);
    // On a narrow window with the search closed there is no bar to hide or bring back.
    if (!(isLarge() || f.searchOpen))
        return;
    bool hidden = f.searchHidden;
    // At the top, or pulled beyond it to a negative offset, the bar is shown whatever the last
    // movement was.
    if (offset <= 0) {
        hidden = false;
    } else {
        // The distance since the last scroll event, not since the bar last changed. Steps smaller
        // than the threshold, in either direction, leave the bar as it is.
        const double delta = offset - f.lastOffset;
        if (delta >= kSearchBarDelta)
            hidden = true;
        else if (delta <= -kSearchBarDelta)
            hidden = false;
    }
    // Scroll events come in quick succession and refresh() touches both tabs, so it runs only when
    // the bar really changes.
    if (hidden != f.searchHidden) {
        f.searchHidden = hidden;
        refresh();
    }
}

void QuestionsScreen::onDisplayChanged()
{
    if (!alive())
        return;
    const QColor background = m_display->scaffoldBackground();
    if (background != m_backgroundTo) {
        // The new fade starts from the colour on screen now. If a change from white to black is
        // interrupted halfway, it goes on from grey instead of jumping. This needs the old target,
        // so it comes before m_backgroundTo is overwritten.
        m_backgroundFrom = ui::blend(m_backgroundFrom, m_backgroundTo, m_background.value());
        m_backgroundTo = background;
        ui::AnimationOptions options;
        options.easing = backgroundCurve();
        m_background.start([this] { update(); }, 0, 1, kBackgroundChange, options);
    }
    const QList<BankTab> tabs = visibleTabs();
    if (m_selection && tabs.size() == m_selection->length()) {
        refresh();
        return;
    }
    QPointer<ui::TabSelection> old = m_selection;
    buildTabSelection();
    const int position = std::max<int>(0, int(tabs.indexOf(m_currentTab)));
    // Setting the index sends the same signal as a tap. The flag makes onTabChanged() ignore it,
    // because the rest of this method does the update itself.
    m_selectingTab = true;
    m_selection->setIndex(position);
    m_selectingTab = false;
    // Still there if the settings changed twice before the timer below ran; only the latest
    // retired selection is kept.
    if (m_retiredSelection)
        delete m_retiredSelection.data();
    m_retiredSelection = old;
    m_currentTab = tabs.at(m_selection->index());
    m_tabView->setSelection(m_selection);
    placeTabPages();
    refresh();
    // The old selection may still be read by what this turn draws.
    QTimer::singleShot(0, this, [this, old] {
        // A later change may already have retired another selection and deleted this one, so only
        // the one still on record is removed.
        if (old && m_retiredSelection == old) {
            delete m_retiredSelection.data();
            m_retiredSelection = nullptr;
        }
    });
}

void QuestionsScreen::placeTabPages()
{
    const QList<BankTab> tabs = visibleTabs();
    // Moving the views between parents is worth doing only when the set of tabs has changed.
    if (tabs == m_placedTabs)
        return;
    m_placedTabs = tabs;
    // Both tabs go back under the page before the new holders are made, so neither is inside an
    // old holder when the pages are replaced. One that is not to be shown simply stays here,
    // hidden.
    for (QWidget *tab : {static_cast<QWidget *>(m_olympTab.data()), static_cast<QWidget *>(m_enemTab.data())}) {
        if (tab) {
            tab->hide();
            tab->setParent(this);
            tab->hide();
        }
    }
    QList<QWidget *> pages;
    for (BankTab tab : tabs)
        pages << bankTabHolder(tab == BankTab::enem ? static_cast<QWidget *>(m_enemTab.data()) : m_olympTab.data());
    m_tabView->setPages(pages);
}

std::optional<QuestionAttachMode> QuestionsScreen::attachState()
{
    if (!m_params.attach)
        return std::nullopt;
    QuestionAttachMode mode;
    // A copy of the picks as they are now. The tabs see a later pick only through the refresh()
    // that toggleAttach() runs.
    mode.selectedKeys = QSet<QString>(m_attachOrder.begin(), m_attachOrder.end());
    mode.limit = m_params.limit;
    const QPointer<QuestionsScreen> self(this);
    mode.onToggle = [self](const AiQuestionAttachment &a) {
        if (self)
            self->toggleAttach(a);
    };
    return mode;
}

void QuestionsScreen::toggleAttach(const AiQuestionAttachment &attachment)
{
    // The key is made from source and id together, as an id alone would not say which source the
    // question came from.
    const QString key = QuestionAttachMode::keyOf(attachment.source, attachment.id);
    // Removal is tested before the limit, so a picked question can be dropped even when the list
    // is full. With a limit of 3 and three picked, a fourth is ignored without a refresh. The map
    // and the order list must change together, since one gives the content and the other the count
    // and order.
    if (m_attachments.contains(key)) {
        m_attachments.remove(key);
        m_attachOrder.removeAll(key);
    } else if (m_attachOrder.size() < m_params.limit) {
        m_attachments.insert(key, attachment);
        m_attachOrder << key;
    } else {
        return;
    }
    refresh();
}

void QuestionsScreen::confirmAttach()
{
    if (m_attachOrder.isEmpty())
        return;
    // The picks travel back as the result of popping the page.
    if (Router *router = Router::of(this))
        router->pop(QVariant::fromValue(selectedAttachments()));
}

void QuestionsScreen::toggleSearch(BankTab tab)
{
    TabFields &f = fields(tab);
    // Closing the search also drops it: the field is emptied and the controller gets an empty
    // text, otherwise the list would stay narrowed by words no longer in view. Opening leaves the
    // results alone.
    if (f.searchOpen) {
        f.searchOpen = false;
        f.searchHidden = false;
        refresh();
        if (f.searchField) {
            f.searchField->clearFocus();
            f.searchField->clear();
        }
        if (tab == BankTab::enem)
            m_enem->onSearchChanged(QString());
        else
            m_olimp->onSearchChanged(QString());
        return;
    }
    f.searchOpen = true;
    f.searchHidden = false;
    // Runs before the focus is set, so that the tab has already been told to show the bar with the
    // field.
    refresh();
    if (f.searchField)
        f.searchField->setFocus(Qt::OtherFocusReason);
}

void QuestionsScreen::fillCommonInputs(BankTabCommonInputs &in, BankTab tab)
{
    const TabFields &f = fields(tab);
    in.display = m_display.get();
    in.desktop = isLarge();
    in.viewMode = effectiveViewMode();
    in.searchField = f.searchField;
    in.scroll = f.scroll.get();
    // A wide window shows the bar without it being opened, a narrow one only after the toggle; in
    // both cases scrolling down can put it away.
    in.searchBarVisible = (isLarge() || f.searchOpen) && !f.searchHidden;
    const QPointer<QuestionsScreen> self(this);
    in.openFilter = [self, tab] {
        if (!self)
            return;
        if (tab == BankTab::enem)
            self->openEnemFilter();
        else
            self->openOlympFilter();
    };
    in.attach = attachState();
    in.session = m_session.get();
}

OlympiadTabInputs QuestionsScreen::olympInputs()
{
    OlympiadTabInputs in;
    fillCommonInputs(in, BankTab::olimpiadas);
    const QPointer<QuestionsScreen> self(this);
    QuestionsController *ctrl = m_olimp.get();
    in.refresh = [self, ctrl]() -> QCoro::Task<> {
        if (self)
            co_await ctrl->refresh();
    };
    in.controller = ctrl;
    // Gives null once the page is gone, as the keys went with it.
    in.keyFor = [self](const QString &id) -> QuestionCardKey * { return self ? self->keyFor(id) : nullptr; };
    return in;
}

EnemTabInputs QuestionsScreen::enemInputs()
{
    EnemTabInputs in;
    fillCommonInputs(in, BankTab::enem);
    const QPointer<QuestionsScreen> self(this);
    EnemController *ctrl = m_enem.get();
    in.refresh = [self, ctrl]() -> QCoro::Task<> {
        if (self)
            co_await ctrl->refresh();
    };
    in.controller = ctrl;
    return in;
}

void QuestionsScreen::refresh()
{
    // The tab view is made late in the constructor, and the bar and inputs cannot be set up before
    // it.
    if (!alive() || !m_tabView)
        return;
    rebuildAppBar();
    if (m_olympTab)
        m_olympTab->setInputs(olympInputs());
    if (m_enemTab)
        m_enemTab->setInputs(enemInputs());
    // Attach mode is confirmed from the feature bar from 1024 px and from this bar below.
    const bool bar = m_params.attach && windowWidth() < kFeatureBarWidth;
    if (bar) {
        const QPointer<QuestionsScreen> self(this);
        const int count = int(m_attachOrder.size());
        // With nothing picked the bar gets an empty function, so there is no action to run.
        m_attachBar->setState(count, m_params.limit, count >= 1 ? std::function<void()>([self] {
            if (self)
                self->confirmAttach();
        })
                                                                : std::function<void()>());
    }
    m_attachBar->setVisible(bar);
    update();
}

void QuestionsScreen::rebuildAppBar()
{
    const bool large = isLarge();
    // The current tab alone is not enough: the settings may have just hidden ENEM.
    const bool enemContext = m_currentTab == BankTab::enem && m_display->settings().showEnem;
    const BankTab context = enemContext ? BankTab::enem : BankTab::olimpiadas;
    const int filterCount =
        enemContext ? m_enem->filter().activeCount() : m_olimp->params().filter.activeCount();
    const QList<BankTab> tabs = visibleTabs();
    // The search toggle follows its tab's search bar in place, cross-fading; anything
    // else the bar shows builds a new one.
    QString signature = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(large)
                            .arg(m_params.attach)
                            .arg(m_attachOrder.size())
                            .arg(filterCount)
                            .arg(int(context))
                            .arg(quintptr(m_selection.data()))
                            .arg(tabs.size())
                            .arg(int(m_display->settings().themeMode));
    // The bar keeps what it was built with, so whatever should renew it has to be part of the
    // signature. Picking a third question turns the third part from 2 to 3 and brings a new bar.
    // The selection's address is included because the bar holds a pointer to it, and the theme
    // because some of its colours are fixed when it is built.
    if (m_bar && signature == m_barSignature) {
        if (BankSearchToggle *search = m_bar->searchButton())
            search->setOpen(fields(context).searchOpen);
        return;
    }
    m_barSignature = signature;

    const QPointer<QuestionsScreen> self(this);
    BankAppBarInputs in;
    in.display = m_display.get();
    in.large = large;
    in.attachMode = m_params.attach;
    in.attachCount = int(m_attachOrder.size());
    in.attachLimit = m_params.limit;
    in.filterCount = filterCount;
    in.searchOpen = fields(context).searchOpen;
    in.tabs = m_selection;
    in.visibleTabs = tabs;
    // The tab is captured when the bar is built; it is also part of the signature, so a switch of
    // tab brings a bar with fresh callbacks.
    in.openFilter = [self, enemContext] {
        if (!self)
            return;
        if (enemContext)
            self->openEnemFilter();
        else
            self->openOlympFilter();
    };
    in.openSettings = [self] {
        if (self)
            self->openSettings();
    };
    in.exportPdf = [self] {
        if (self)
            self->exportPdf();
    };
    in.toggleSearch = [self, context] {
        if (self)
            self->toggleSearch(context);
    };
    in.confirmAttach = [self] {
        if (self)
            self->confirmAttach();
    };
    auto *bar = new QuestionsAppBar(std::move(in), m_page);
    auto *column = static_cast<QVBoxLayout *>(m_page->layout());
    if (m_bar) {
        // Replaced from inside a tap on one of its buttons: it goes after the event.
        delete column->replaceWidget(m_bar, bar);
        m_bar->hide();
        m_bar->deleteLater();
    } else {
        // The first bar goes above the tab view and the attach bar, which the constructor has
        // already put in the column.
        column->insertWidget(0, bar);
    }
    m_bar = bar;
    m_bar->show();
}

void QuestionsScreen::setupTour()
{
    m_tourRegistered = true;
}

void QuestionsScreen::checkTour()
{
    if (!alive() || m_tourChecked || m_params.attach)
        return;
    // Set before the stored answer is asked for, so one page checks once. Attach mode returns
    // earlier and leaves the flag unset.
    m_tourChecked = true;
    if (!AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kQuestionsIcons)))
        return;
    const QPointer<QuestionsScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        // A turn has passed since the check, so the page may have been closed or hidden in the
        // meantime.
        if (!self || !self->alive() || !self->isVisible())
            return;
        // The wide bar has no filter button to point at, so the tour is recorded as seen without
        // being shown.
        if (self->isLarge()) {
            self->onTourDone();
            return;
        }
        // The steps look their target up each time instead of holding a widget, because
        // rebuildAppBar() may replace the bar while the tour is open.
        const auto filter = [self]() -> QWidget * { return self && self->m_bar ? self->m_bar->filterButton() : nullptr; };
        const auto menu = [self]() -> QWidget * { return self && self->m_bar ? self->m_bar->menuButton() : nullptr; };
        QList<ui::GuidedTourStep> steps{
            {filter, QString::fromUtf8(bank_tour::kFilterTitle), QString::fromUtf8(bank_tour::kFilterText)},
            {menu, QString::fromUtf8(bank_tour::kMenuTitle), QString::fromUtf8(bank_tour::kMenuText)}};
        // "Anterior" never on the filter step, "Próximo" never on the menu step and
        // "Entendi" only there.
        const auto buttons = [](int step) {
            return step == 0 ? ui::GuidedTourButtons{.previous = false, .next = true, .done = false}
                             : ui::GuidedTourButtons{.previous = true, .next = false, .done = true};
        };
        self->m_tour = ui::GuidedTour::start(self, steps, buttons);
        if (!self->m_tour)
            return;
        connect(self->m_tour, &ui::GuidedTour::dismissed, self, [self] {
            if (self)
                self->onTourDone();
        });
        // Step 1 is the menu, the last of the two. Finishing it counts as seen, just like
        // dismissing the tour earlier.
        connect(self->m_tour, &ui::GuidedTour::stepCompleted, self, [self](int step) {
            if (self && step == 1)
                self->onTourDone();
        });
    });
}

void QuestionsScreen::onTourDone()
{
    AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kQuestionsIcons));
}

void QuestionsScreen::openOlympFilter()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    fireAndForget(runOlympFilter(), "bank olympiad filter");
}

QCoro::Task<> QuestionsScreen::runOlympFilter()
{
    const QPointer<QuestionsScreen> self(this);
    QuestionFilterState filter = m_olimp->params().filter;
    QList<OlympiadOption> olympiads = m_olimp->olympiads();
    QList<SubjectOption> subjects = m_olimp->subjects();
    QCoro::Task<std::optional<QuestionFilterState>> shown =
        showFilterDialog(this, filter, m_display.get(), olympiads, subjects);
    // The page can be destroyed while the dialog is open. From here on members are reached through
    // the guarded pointer, and nothing may touch them before it is tested. A dialog that returns
    // no filter leaves the current one in force.
    const std::optional<QuestionFilterState> chosen = co_await std::move(shown);
    // Applied only while the page is still shown.
    if (self && chosen && self->alive())
        self->m_olimp->updateFilter(*chosen);
}

void QuestionsScreen::openEnemFilter()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    fireAndForget(runEnemFilter(), "bank ENEM filter");
}

QCoro::Task<> QuestionsScreen::runEnemFilter()
{
    const QPointer<QuestionsScreen> self(this);
    QList<qint64> years = m_enem->availableYears();
    EnemFilterState filter = m_enem->filter();
    QCoro::Task<std::optional<EnemFilterState>> shown = showEnemFilterSheet(this, years, filter, m_display.get());
    const std::optional<EnemFilterState> chosen = co_await std::move(shown);
    // The same rule as for the olympiad filter: the page is tested first, and no choice means no
    // change.
    if (self && chosen && self->alive())
        self->m_enem->updateFilter(*chosen);
}

void QuestionsScreen::openSettings()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // No result is awaited. The sheet works on the notifier itself, and its changes reach the page
    // through onDisplayChanged().
    showQuestionsSettings(this, m_display.get());
}

void QuestionsScreen::exportPdf()
{
    // The same test as in rebuildAppBar(), so the export takes its questions from the tab the
    // bar's controls act on. It covers what the controller holds at this moment.
    const bool enemContext = m_currentTab == BankTab::enem && m_display->settings().showEnem;
    if (enemContext)
        fireAndForget(QuestionsPdfController::fromEnemList(this, m_enem->questions()), "bank ENEM PDF");
    else
        fireAndForget(QuestionsPdfController::fromOlympiadList(this, m_olimp->questions()), "bank olympiad PDF");
}

void QuestionsScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::blend(m_backgroundFrom, m_backgroundTo, m_background.value()));
}

void QuestionsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Widened past the phone's layout, the page no longer shows the icons the tour points
    // at: it ends as seen, as it would not have started at this width.
    if (m_tour && isLarge())
        m_tour->dismiss();
    // The new width may cross one of the layout's limits. The signature keeps this cheap for the
    // bar during a drag.
    refresh();
}

void QuestionsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The router can be found only once the page stands in its tree, so the connection is made
    // here, not in the constructor. The flag keeps later shows from connecting a second time.
    if (Router *router = Router::of(this); router && !m_routerWatched) {
        m_routerWatched = true;
        connect(router, &Router::locationReplaced, this, &QuestionsScreen::onLocationReplaced);
    }
    // isLarge() can be true only from now on, so a layout built while the page was hidden may be
    // the wrong one.
    refresh();
    if (!m_tourChecked)
        QTimer::singleShot(0, this, [this] { checkTour(); });
}

} // namespace kelvra

#include "moc_questions_screen.cpp"
