/*
 * Shows the library of ready-made cycles in a dialog or a phone sheet and returns the id of the
 * group created from one, if any. A single widget moves between three pages, browse, detail and
 * install, and setPage() does the switching. Filters and search go to the library controller,
 * whose changed signal rebuilds the sidebar and the browse page from its state. Opening a card
 * loads the detail, which the install flow needs; when that finishes, done() closes the route with
 * the group id and show() hands it to the caller. Escape, barrier clicks and the dialog's close
 * button are intercepted, so they step back one page before closing.
 */
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_header.h"
#include "core/widgets/planning/planning_main_button.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/widgets/library/library_detail_view.h"
#include "features/screens/study_cycle/widgets/library/library_kit.h"
#include "platform/async/async.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/entrance_effect.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_scroll.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/virtual_list.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kBrowserGlyphLibrary = 0xE54E;
constexpr char32_t kBrowserGlyphClose = 0xE1B2;
constexpr char32_t kBrowserGlyphSearch = 0xE151;
constexpr char32_t kBrowserGlyphSort = 0xE37D;
constexpr char32_t kBrowserGlyphVerified = 0xE241;
constexpr char32_t kBrowserGlyphAll = 0xE0FF;
constexpr char32_t kBrowserGlyphPopular = 0xE191;
constexpr char32_t kBrowserGlyphRecent = 0xE087;
constexpr char32_t kBrowserGlyphBack = 0xE048;
constexpr char32_t kBrowserGlyphRemove = 0xE0BB;
constexpr char32_t kBrowserGlyphAdd = 0xE13D;
constexpr auto kBrowserFade = std::chrono::milliseconds(180);
// Stands in when a detail load fails with something other than a StudyCycleException, whose own
// message is shown instead.
const char kDetailFailed[] = "Não deu para abrir esse ciclo. Confira sua conexão.";
// The install outcome's message when the controller is already gone before the install starts.
const char kInstallGeneric[] = "Algo deu errado. Verifique sua conexão e tente de novo.";

// Fixes the thin side at one pixel and leaves the other to the layout.
QWidget *libraryHairline(bool vertical)
{
    auto *line = new QWidget;
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #2E2E2E;"));
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

// Empties a layout along with its widgets and nested layouts. The recursion is needed because
// widgets in a nested layout are children of the surrounding widget: deleting the layout alone
// would leave them on screen. A widget that has to survive must be taken out before this call, as
// rebuildBrowse() does with the list.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) { // may be the control being pressed: out of the tree now, deleted later
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        else if (QLayout *l = item->layout())
            clearLayout(l);
        delete item;
    }
}

// A row of the sidebar: icon, label and count on an accent fill when selected.
class SideItem : public ui::Pressable {
public:
    // The selection is fixed for the life of the row; rebuildSidebar() creates new rows when it
    // changes.
    SideItem(const Responsive &r, char32_t glyph, const QString &label, std::optional<int> count, bool selected) : m_selected(selected)
    {
        setObjectName(QStringLiteral("LibrarySideItem"));
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(int(r.space(10)), int(r.space(9)), int(r.space(10)), int(r.space(9)));
        row->setSpacing(int(r.space(10)));
        row->addWidget(libIcon(r, glyph, 16, selected ? QColor(ui::color::Accent) : QColor(ui::color::TextMuted)));
        row->addWidget(libLabel(r, label, 13, selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody),
                                selected ? ui::FontWeight::Bold : ui::FontWeight::Medium, 1), 1);
        // A count of 0 shows no number, just like a row without a count.
        if (count && *count > 0)
            row->addWidget(libLabel(r, QString::number(*count), 11.5, ui::color::TextMuted, ui::FontWeight::Regular, 1));
    }
    [[nodiscard]] bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A row that is neither selected nor hovered draws no background, so the surface shows
        // through. For a selected row the accent fill wins over the hover fill.
        if (!m_selected && !isHovered())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_selected ? ui::color::Accent.withAlpha(0.18).color() : QColor(255, 255, 255, 10));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px12, ui::radius::Px12);
    }

private:
    bool m_selected;
};

// The sheet's and the dialog's surface.
class BrowserSurface : public QWidget {
public:
    explicit BrowserSurface(bool wide) : m_wide(wide) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(ui::color::Surface));
        if (m_wide) {
            p.setPen(QPen(QColor(ui::color::Outline), 1));
            // Inset by half a pixel so that the one-pixel outline lies fully inside the widget and
            // on whole pixels.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px16, ui::radius::Px16);
        } else {
            p.setPen(Qt::NoPen);
            QPainterPath path;
            // Extended 30 pixels below the widget, which clips the lower rounded corners and
            // leaves the sheet a straight bottom edge.
            path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 30), ui::radius::Px24, ui::radius::Px24);
            p.drawPath(path);
        }
    }

private:
    bool m_wide;
};

} // namespace

// The results as rows of one to three cards.
class StudyCycleLibrary::Results : public ui::VirtualListSource {
public:
    // Holds no data of its own: row count and cards are read from the owner's controller and
    // column count on each call, so the list has to be reset whenever either changes.
    explicit Results(StudyCycleLibrary *owner) : m_owner(owner) {}
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, 6 items give 2, and no items give
    // 0.
    int rowCount() const override
    {
        const int n = int(m_owner->m_lib->items().size());
        return (n + m_owner->m_columns - 1) / m_owner->m_columns;
    }
    // Exact for the grid, where bindRow() fixes the cards at this height. In a single column a
    // card sets its own height, so there it is an estimate.
    int estimatedRowHeight(int, int) const override { return m_owner->m_columns > 1 ? kGridCellHeight : int(m_owner->m_r.space(130)); }
    // Creates an empty row; its cards come from bindRow(), which can therefore fill the same
    // widget for different rows.
    QWidget *createRow(int, QWidget *parent) override
    {
        auto *row = new QWidget(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        return row;
    }
    // Row 2 of 7 items in 3 columns covers the indexes 6, 7 and 8: one card and two blanks. Cards
    // from an earlier binding are cleared first.
    void bindRow(QWidget *widget, int row) override
    {
        clearLayout(widget->layout());
        auto *layout = static_cast<QHBoxLayout *>(widget->layout());
        const int cols = m_owner->m_columns;
        const bool grid = cols > 1;
        const QList<LibraryItem> &items = m_owner->m_lib->items();
        for (int c = 0; c < cols; ++c) {
            const int i = row * cols + c;
            if (i >= items.size()) {
                // Takes the share of a missing card, with the same stretch factor, so the cards of
                // a short last row don't widen to fill it.
                layout->addStretch(1);
                continue;
            }
            // The tap handler keeps its own copy, since the controller's list may have changed by
            // the time the card is tapped.
            const LibraryItem item = items[i];
            QPointer<StudyCycleLibrary> owner(m_owner);
            auto *card = new LibraryItemCard(m_owner->m_r, item, grid, [owner, item] {
                if (owner)
                    owner->open(item);
            });
            if (grid)
                card->setFixedHeight(kGridCellHeight);
            layout->addWidget(card, 1);
        }
    }

private:
    StudyCycleLibrary *m_owner;
};

// Subtracts the 16-unit margins on both sides of the browse page and allows 300 pixels a column.
// At scale 1 a page of 900 gives 868 / 300, so 2 columns, and 1100 gives 3. A page of 250 would
// give 0 and is raised to 1. The phone layout has one column at whatever width.
int StudyCycleLibrary::columnsFor(double pageWidth, double scale, bool wide)
{
    if (!wide)
        return 1;
    return std::clamp(int((pageWidth - 2 * 16 * scale) / 300), 1, 3);
}

// Adapts the controller to the installer the install flow expects. An outcome has an id on
// success; otherwise it has no id and, where there is one, a message for the user.
LibraryInstaller StudyCycleLibrary::installerFor(StudyCycleController *controllerObject)
{
    QPointer<StudyCycleController> controller(controllerObject);
    return [controller](QString itemId, LibraryInstallChoices choices) -> QCoro::Task<LibraryInstallOutcome> {
        if (!controller)
            co_return LibraryInstallOutcome{std::nullopt, QString::fromUtf8(kInstallGeneric)};
        const std::optional<QString> id = co_await controller->installLibraryItem(std::move(itemId), std::move(choices));
        if (id)
            co_return LibraryInstallOutcome{id, std::nullopt};
        co_return LibraryInstallOutcome{std::nullopt, controller ? controller->lastError() : std::nullopt};
    };
}

// Builds the frame for the chosen layout, then the browse page, and connects to the controller
// last, because rebuild() needs the list, the extras row and the result area to exist.
StudyCycleLibrary::StudyCycleLibrary(const Responsive &r, bool wide, LibraryInstaller installer, LibraryBackend backend,
                                     TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_r(r), m_wide(wide), m_installer(std::move(installer)),
      m_lib(new StudyCycleLibraryController(std::move(backend), timers, this))
{
    setObjectName(QStringLiteral("StudyCycleLibrary"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *surface = new BrowserSurface(wide);
    outer->addWidget(surface);
    auto *col = new QVBoxLayout(surface);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Holds the three pages in one layout. The browse page stays in it for good, while detail and
    // install pages are added when needed and deleted when left.
    m_pageHost = new QWidget;
    m_pageLayout = new QVBoxLayout(m_pageHost);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);

    if (wide) {
        auto *header = new DesktopDialogHeader(kBrowserGlyphLibrary, QColor(ui::color::Accent), QStringLiteral("Biblioteca de ciclos"),
                                               QStringLiteral("Ciclos prontos: escolha um e ajuste ao seu nível antes de começar."));
        // Sends the button's mouse release to eventFilter(), so that on a detail or install page
        // it goes back instead of closing the dialog.
        header->closeButton()->installEventFilter(this);
        header->closeButton()->setObjectName(QStringLiteral("LibraryDialogClose"));
        col->addWidget(header);
        col->addWidget(libraryHairline(false));
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        auto *side = new QWidget;
        side->setObjectName(QStringLiteral("LibrarySidebar"));
        // Exists in the wide layout alone; on a phone m_sidebar stays null and rebuildSidebar()
        // does nothing.
        m_sidebar = new QVBoxLayout(side);
        m_sidebar->setContentsMargins(int(r.space(12)), int(r.space(14)), int(r.space(12)), int(r.space(14)));
        m_sidebar->setSpacing(0);
        QScrollArea *sideScroll = cycleSheetScrollArea(side);
        sideScroll->setFixedWidth(kSidebarWidth);
        row->addWidget(sideScroll);
        row->addWidget(libraryHairline(true));
        row->addWidget(m_pageHost, 1);
        col->addLayout(row, 1);
    } else {
        col->addSpacing(10);
        auto *handle = new LibraryBox(ui::color::Outline, QColor(Qt::transparent), ui::radius::Handle);
        handle->setFixedSize(40, 4);
        col->addWidget(handle, 0, Qt::AlignHCenter);
        // Exists in the phone layout alone, and setPage() checks for it. It is hidden off the
        // browse page.
        m_phoneHeader = new QWidget;
        auto *hr = new QHBoxLayout(m_phoneHeader);
        hr->setContentsMargins(int(r.space(18)), int(r.space(10)), int(r.space(8)), int(r.space(4)));
        hr->setSpacing(int(r.space(10)));
        hr->addWidget(libIcon(r, kBrowserGlyphLibrary, 20, ui::color::Accent));
        hr->addWidget(libLabel(r, QStringLiteral("Biblioteca de ciclos"), 18, ui::color::TextPrimary, ui::FontWeight::ExtraBold, 1), 1);
        auto *close = new LibraryTextButton(r, kBrowserGlyphClose, QString(), ui::color::TextMuted, 16);
        close->setObjectName(QStringLiteral("LibrarySheetClose"));
        close->setAccessibleName(QStringLiteral("Fechar"));
        // Closes the route directly, without requestPop(): this button can be seen on the browse
        // page alone, where there is no page to go back to.
        close->onPressed = [this] {
            if (ui::ModalRoute *route = ui::ModalRoute::of(this))
                route->close();
        };
        hr->addWidget(close);
        col->addWidget(m_phoneHeader);
        col->addWidget(m_pageHost, 1);
    }

    // The browse page lives while the browser is open.
    m_browse = new QWidget;
    m_browse->setObjectName(QStringLiteral("LibraryBrowsePage"));
    auto *bc = new QVBoxLayout(m_browse);
    bc->setContentsMargins(int(r.space(16)), int(r.space(12)), int(r.space(16)), 0);
    bc->setSpacing(int(r.space(10)));
    auto *searchBox = new LibraryBox(ui::color::PageBackground, ui::color::Hairline, ui::radius::Px12);
    auto *sr = new QHBoxLayout(searchBox);
    sr->setContentsMargins(int(r.space(12)), int(r.space(4)), int(r.space(6)), int(r.space(4)));
    sr->setSpacing(int(r.space(8)));
    sr->addWidget(libIcon(r, kBrowserGlyphSearch, 17, ui::color::TextMuted));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("LibrarySearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar por prova, matéria ou tema"));
    m_search->setFont(ui::font(libText(r, 14)));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; padding: 6px 0; }"));
    // textEdited reports typing but not changes made by code. The places that clear the field
    // themselves therefore also have to hide the clear button and update the controller.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_lib->setQuery(text);
        m_clearSearch->setVisible(!text.isEmpty());
    });
    sr->addWidget(m_search, 1);
    auto *clear = new LibraryTextButton(r, kBrowserGlyphClose, QString(), ui::color::TextMuted, 14);
    clear->setObjectName(QStringLiteral("LibraryClearSearch"));
    clear->setAccessibleName(QStringLiteral("Limpar busca"));
    // clear() raises no textEdited, so the button and the query are reset by hand.
    clear->onPressed = [this] {
        m_search->clear();
        m_clearSearch->setVisible(false);
        m_lib->setQuery(QString());
    };
    clear->setVisible(false);
    m_clearSearch = clear;
    sr->addWidget(clear);
    bc->addWidget(searchBox);
    auto *extras = new QWidget;
    m_browseExtras = new QVBoxLayout(extras);
    m_browseExtras->setContentsMargins(0, 0, 0, 0);
    m_browseExtras->setSpacing(int(r.space(8)));
    bc->addWidget(extras);
    m_resultArea = new QWidget;
    m_resultLayout = new QVBoxLayout(m_resultArea);
    m_resultLayout->setContentsMargins(0, 0, 0, 0);
    bc->addWidget(m_resultArea, 1);

    // One list serves for the life of the browser. rebuildBrowse() takes it out of the result area
    // while a spinner, an error or the empty state is shown, and puts it back afterwards.
    m_list = new ui::VirtualList(m_resultArea);
    m_list->hide();
    m_list->setObjectName(QStringLiteral("LibraryResults"));
    m_list->setRowSpacing(int(r.space(10)));
    m_list->setContentMargins(QMargins(0, 0, 0, int(r.space(16))));
    // The browser owns the source and the list gets a plain pointer, which the destructor has to
    // withdraw.
    m_source = std::make_unique<Results>(this);
    m_list->setSource(m_source.get());
    auto *footer = new QWidget;
    auto *fl = new QVBoxLayout(footer);
    fl->setContentsMargins(0, int(r.space(8)), 0, 20);
    auto *ring = new ui::BusyRing(22, ui::BusyRingStyle{});
    ring->setColor(QColor(ui::color::Accent));
    fl->addWidget(ring, 0, Qt::AlignHCenter);
    // Starts hidden; rebuildBrowse() shows it while a further page of results is loading.
    footer->setVisible(false);
    m_list->setFooter(footer);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    m_pageLayout->addWidget(m_browse);

    connect(m_lib, &StudyCycleLibraryController::changed, this, [this] { rebuild(); });
    // Draws the controller's initial state before start() is called, so the page has content from
    // the beginning.
    rebuild();
    fireAndForget(m_lib->start(), "library start");
}

StudyCycleLibrary::~StudyCycleLibrary()
{
    m_lib->dispose();
    // The members, m_source among them, are destroyed before QWidget deletes its children. Without
    // this the list would for a moment point to a source that no longer exists.
    m_list->setSource(nullptr);
}

// The constructor runs before the browser is placed in a route, so the route is looked up again
// when the widget is shown.
void StudyCycleLibrary::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchRoute();
}

// Installs the event filter once, as soon as the browser sits in a route. It is called from
// showEvent() and from show(), and the flag makes the later calls do nothing.
void StudyCycleLibrary::watchRoute()
{
    if (m_routeWatched)
        return;
    if (ui::ModalRoute *route = ui::ModalRoute::of(this)) {
        route->installEventFilter(this);
        m_routeWatched = true;
    }
}

// Two kinds of object are watched: the route, for Escape and clicks beside the content, and the
// dialog header's close button. Handled events return true, so the route or button doesn't act on
// them as well.
bool StudyCycleLibrary::eventFilter(QObject *watched, QEvent *event)
{
    auto *route = qobject_cast<ui::ModalRoute *>(watched);
    if (route && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        requestPop();
        return true;
    }
    if (route && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QWidget *content = route->content();
        // Only a left click outside the content counts as leaving; clicks inside and other mouse
        // buttons go on as usual.
        if (content && !content->geometry().contains(mouse->position().toPoint()) && mouse->button() == Qt::LeftButton) {
            requestPop();
            return true;
        }
    }
    if (!route && event->type() == QEvent::MouseButtonRelease) { // the dialog header's close button
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Letting go outside the button cancels the click, as is usual for buttons. The release is
        // consumed in both cases.
        if (static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
            requestPop();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Goes back one step at a time. From the install page the first request leads to the detail page,
// the second to the browse page, and the third closes the route.
void StudyCycleLibrary::requestPop()
{
    if (m_page != Page::browse) {
        goBack();
        return;
    }
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

// Works out the columns from the space left for the page, which in the wide layout excludes the
// sidebar and the one-pixel line beside it.
void StudyCycleLibrary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int pageWidth = m_wide ? width() - kSidebarWidth - 1 : width();
    const int cols = columnsFor(pageWidth, m_r.space(1), m_wide);
    // A different column count assigns other items to each row, so the rows are reset; as long as
    // the count stays the same, resizing leaves them alone.
    if (cols != m_columns) {
        m_columns = cols;
        m_list->rowsReset();
    }
}

// Makes one page visible and deletes the others, apart from the browse page, which is just hidden
// and so keeps its search text. Callers set m_selectedId, m_loaded and m_detailError beforehand,
// because the detail page is built from them right here.
void StudyCycleLibrary::setPage(Page page)
{
    const bool changed = page != m_page;
    m_page = page;
    if (m_phoneHeader)
        m_phoneHeader->setVisible(page == Page::browse);
    m_browse->setVisible(page == Page::browse);
    // The detail page is also deleted on the way to the install page. Coming back builds it again
    // from m_loaded, without another request.
    if (m_detailPage && page != Page::detail) {
        m_detailPage->hide();
        m_detailPage->deleteLater();
        m_detailPage = nullptr;
    }
    if (m_install && page != Page::install) {
        m_install->hide();
        m_install->deleteLater();
        m_install = nullptr;
    }
    if (page == Page::detail)
        rebuildDetail();
    // The flow can't be built without a loaded detail, and one that already exists is kept with
    // its progress.
    if (page == Page::install && !m_install && m_loaded) {
        QPointer<StudyCycleLibrary> self(this);
        // Both callbacks check a guarded pointer, as the flow may report after the browser is
        // gone.
        m_install = new LibraryInstallFlow(m_r, *m_loaded, m_installer, [self] { if (self) self->goBack(); },
                                           [self](QString id) { if (self) self->done(id); });
        m_pageLayout->addWidget(m_install);
    }
    QWidget *shown = page == Page::browse ? m_browse : (page == Page::detail ? m_detailPage : m_install);
    // Fades in on a real page change, not when the current page is merely set again.
    if (changed && shown)
        ui::EntranceEffect::play(shown, ui::EntranceSpec{.duration = kBrowserFade, .curve = QEasingCurve::OutCubic, .fadeFrom = 0});
    rebuildSidebar();
}

// The old detail and error are cleared before setPage(), so the new page opens with a spinner and
// not with the previous item's content. The request starts once the page is up.
void StudyCycleLibrary::open(const LibraryItem &item)
{
    m_selectedId = item.id;
    m_loaded.reset();
    m_detailError.reset();
    setPage(Page::detail);
    fireAndForget(loadDetailFor(item.id), "library detail");
}

// Takes the id by value, so it stays valid across the wait. Example: open A, go back, open B; when
// A's reply arrives, m_selectedId is B, and the page goes on waiting for B's.
QCoro::Task<> StudyCycleLibrary::loadDetailFor(QString id)
{
    QPointer<StudyCycleLibrary> self(this);
    std::optional<LibraryItemDetail> detail;
    std::optional<QString> failure;
    try {
        detail = co_await m_lib->loadDetail(id);
    } catch (const StudyCycleException &e) {
        failure = e.message();
    } catch (...) {
        failure = QString::fromUtf8(kDetailFailed);
    }
    // A reply for an item no longer selected is dropped.
    if (!self || self->m_selectedId != id || self->m_page != Page::detail)
        co_return;
    // Detail and error are replaced together, so nothing from an earlier attempt remains, and the
    // rebuild then swaps the spinner for the result.
    self->m_loaded = detail;
    self->m_detailError = failure;
    self->rebuildDetail();
}

// From the install page the selection and the loaded detail are kept, since the detail page needs
// them again.
void StudyCycleLibrary::goBack()
{
    if (m_page == Page::install) {
        setPage(Page::detail);
        return;
    }
    // Clearing the selection also makes loadDetailFor() drop a reply that is still on its way.
    m_selectedId.reset();
    setPage(Page::browse);
}

// Does nothing until the detail has loaded.
void StudyCycleLibrary::showInstall()
{
    if (m_loaded)
        setPage(Page::install);
}

// Closes the route with the new group's id as its result, which show() is waiting for.
void StudyCycleLibrary::done(const QString &groupId)
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(groupId);
}

// Applies a sidebar choice and returns to the results from whichever page is open. The action
// belongs to the pressed row, and a rebuild it sets off may remove that row; deleteLater() keeps
// the row, and so this reference, alive until the call is over.
void StudyCycleLibrary::goBrowse(const std::function<void()> &action)
{
    action();
    if (m_page != Page::browse) {
        m_selectedId.reset();
        setPage(Page::browse);
    }
}

// Reached from a tag on the detail page: sets the filter, then leaves the page for the results.
void StudyCycleLibrary::filterByTag(const QString &tag)
{
    m_lib->setTag(tag);
    m_selectedId.reset();
    setPage(Page::browse);
}

// Runs on each scroll step and asks for more once less than kLoadMoreWithin is left below the
// current offset.
void StudyCycleLibrary::maybeLoadMore()
{
    if (m_list->maxExtent() - m_list->offset() < kLoadMoreWithin)
        m_lib->loadMore();
}

// Leaves the detail and install pages alone, so a change in the results doesn't disturb what the
// user is reading or filling in.
void StudyCycleLibrary::rebuild()
{
    rebuildSidebar();
    rebuildBrowse();
}

// Recreates the whole column from the controller's state, since a row can't change its selection.
// Does nothing in the phone layout.
void StudyCycleLibrary::rebuildSidebar()
{
    if (!m_sidebar)
        return;
    clearLayout(m_sidebar);
    const Responsive &r = m_r;
    auto label = [&](const QString &text) {
        m_sidebar->addWidget(libLabel(r, text, 10.5, ui::color::TextMuted, ui::FontWeight::Bold, 1));
        m_sidebar->addSpacing(int(r.space(6)));
    };
    // A row's action goes through goBrowse(), so a tap while a detail is open also leads back to
    // the results.
    auto add = [&](char32_t glyph, const QString &text, std::optional<int> count, bool selected, std::function<void()> action) {
        auto *item = new SideItem(r, glyph, text, count, selected);
        item->onPressed = [this, action] { goBrowse(action); };
        m_sidebar->addWidget(item);
        m_sidebar->addSpacing(2);
    };
    StudyCycleLibraryController *lib = m_lib;
    label(QStringLiteral("CATEGORIAS"));
    add(kBrowserGlyphAll, QStringLiteral("Todos"), lib->totalCount(), !lib->category(), [lib] { lib->setCategory(std::nullopt); });
    // A category missing from the counts reads as 0, and the row then shows no number. Tapping the
    // selected category here sets it again; the row for all categories removes it.
    for (LibraryCategory c : kLibraryCategoryOrder)
        add(libraryCategoryIcon(c), libraryCategoryLabel(c), lib->counts().value(c, 0), lib->category() == c, [lib, c] { lib->setCategory(c); });
    m_sidebar->addSpacing(int(r.space(18)));
    label(QStringLiteral("ORDEM"));
    add(kBrowserGlyphPopular, librarySortLabel(LibrarySort::popular), std::nullopt, lib->sort() == LibrarySort::popular,
        [lib] { lib->setSort(LibrarySort::popular); });
    add(kBrowserGlyphRecent, librarySortLabel(LibrarySort::recent), std::nullopt, lib->sort() == LibrarySort::recent,
        [lib] { lib->setSort(LibrarySort::recent); });
    m_sidebar->addSpacing(int(r.space(18)));
    label(QStringLiteral("FILTRO"));
    add(kBrowserGlyphVerified, QStringLiteral("Só verificados"), std::nullopt, lib->verifiedOnly(),
        [lib] { lib->setVerifiedOnly(!lib->verifiedOnly()); });
    m_sidebar->addStretch(1);
}

// The phone's counterpart to the sidebar, made anew on each rebuild of the browse page.
QWidget *StudyCycleLibrary::phoneFilters()
{
    const Responsive &r = m_r;
    StudyCycleLibraryController *lib = m_lib;
    auto *row = new ui::HorizontalScrollRow;
    row->setObjectName(QStringLiteral("LibraryPhoneFilters"));
    row->setFixedHeight(44);
    // Names the current order, and a tap switches to the other one. It is drawn unselected because
    // some order is in force at all times.
    row->addItem(new LibraryFilterChip(r, librarySortLabel(lib->sort()), kBrowserGlyphSort, false, std::nullopt, [lib] {
        lib->setSort(lib->sort() == LibrarySort::popular ? LibrarySort::recent : LibrarySort::popular);
    }), 8);
    row->addItem(new LibraryFilterChip(r, QStringLiteral("Verificados"), kBrowserGlyphVerified, lib->verifiedOnly(), std::nullopt,
                                       [lib] { lib->setVerifiedOnly(!lib->verifiedOnly()); }), 8);
    row->addItem(new LibraryFilterChip(r, QStringLiteral("Todos"), std::nullopt, !lib->category(), std::nullopt,
                                       [lib] { lib->setCategory(std::nullopt); }), 8);
    // Unlike in the sidebar, tapping the selected category here removes the filter.
    for (LibraryCategory c : kLibraryCategoryOrder)
        row->addItem(new LibraryFilterChip(r, libraryCategoryLabel(c), libraryCategoryIcon(c), lib->category() == c, lib->counts().value(c, 0),
                                           [lib, c] { lib->setCategory(lib->category() == c ? std::nullopt : std::optional(c)); }),
                     8);
    return row;
}

// Rebuilds the extras above the results and picks what fills the result area. With no items the
// order of the checks matters: loading comes before an error, and an error before the empty state.
// As long as there are items, the list stays visible, even during a reload or after a failed one.
void StudyCycleLibrary::rebuildBrowse()
{
    const Responsive &r = m_r;
    StudyCycleLibraryController *lib = m_lib;
    clearLayout(m_browseExtras);
    if (!m_wide)
        m_browseExtras->addWidget(phoneFilters());
    if (lib->tag()) {
        auto *tagRow = new QHBoxLayout;
        tagRow->setSpacing(4);
        tagRow->addWidget(new LibraryTagChip(r, *lib->tag(), true));
        auto *close = new LibraryTextButton(r, kBrowserGlyphClose, QString(), ui::color::TextMuted, 12);
        close->setObjectName(QStringLiteral("LibraryClearTag"));
        close->setAccessibleName(QStringLiteral("Tirar a tag"));
        close->onPressed = [lib] { lib->setTag(std::nullopt); };
        tagRow->addWidget(close);
        tagRow->addStretch(1);
        m_browseExtras->addLayout(tagRow);
    }
    // While a reload runs over results already shown, a thin bar marks it; the large spinner is
    // for an empty area.
    if (lib->loading() && !lib->items().isEmpty()) {
        auto *bar = new LibraryBox(ui::color::Accent, QColor(Qt::transparent), 1);
        bar->setObjectName(QStringLiteral("LibraryLoadingBar"));
        bar->setFixedHeight(2);
        m_browseExtras->addWidget(bar);
    }
    // The result area: spinner, error, empty state or the list (kept, only taken out).
    m_list->hide();
    // The list has to leave the layout before clearLayout(), which would otherwise detach it and
    // schedule it for deletion.
    m_resultLayout->removeWidget(m_list);
    clearLayout(m_resultLayout);
    if (lib->loading() && lib->items().isEmpty()) {
        auto *ring = new ui::BusyRing(28, ui::BusyRingStyle{});
        ring->setObjectName(QStringLiteral("LibrarySpinner"));
        ring->setColor(QColor(ui::color::Accent));
        m_resultLayout->addStretch(1);
        m_resultLayout->addWidget(ring, 0, Qt::AlignHCenter);
        m_resultLayout->addStretch(1);
    } else if (lib->error() && lib->items().isEmpty()) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("LibraryError"));
        auto *bl = new QVBoxLayout(box);
        auto *text = libLabel(r, *lib->error(), 13, ui::color::TextBody);
        text->setAlignment(Qt::AlignHCenter);
        bl->addStretch(1);
        bl->addWidget(text);
        bl->addSpacing(10);
        auto *retry = new LibraryTextButton(r, std::nullopt, QStringLiteral("Tentar de novo"), ui::color::Accent);
        retry->setObjectName(QStringLiteral("LibraryRetry"));
        retry->onPressed = [lib] { lib->refresh(); };
        bl->addWidget(retry, 0, Qt::AlignHCenter);
        bl->addStretch(1);
        m_resultLayout->addWidget(box);
    } else if (lib->items().isEmpty()) {
        // The verified switch is checked next to hasFilters(), and the handler below likewise
        // resets it next to clearFilters(). Either one is enough to offer the button that clears
        // the filters.
        const bool filtered = lib->hasFilters() || lib->verifiedOnly();
        QPointer<StudyCycleLibrary> self(this);
        m_resultLayout->addWidget(libraryEmptyState(r, filtered, [self] {
            if (!self)
                return;
            // Clearing the field by code raises no textEdited, so its clear button has to be
            // hidden here too.
            self->m_search->clear();
            self->m_clearSearch->setVisible(false);
            self->m_lib->setVerifiedOnly(false);
            self->m_lib->clearFilters();
        }));
    } else {
        m_resultLayout->addWidget(m_list);
        m_list->show();
    }
    if (m_list->footer())
        m_list->footer()->setVisible(lib->loadingMore());
    // Items may have been added, removed or reordered since the last change, so the list has to
    // ask the source again.
    m_list->rowsReset();
}

// Builds the detail page from two values: with neither set it shows a spinner, with just an error
// the message, and with a detail the view and its button. The back button is there in all three
// cases, so a slow or failed load can be left.
void StudyCycleLibrary::rebuildDetail()
{
    const Responsive &r = m_r;
    // The old page is deleted later, not at once, because the call may come from one of its own
    // buttons.
    if (m_detailPage) {
        m_pageLayout->removeWidget(m_detailPage);
        m_detailPage->hide();
        m_detailPage->deleteLater();
    }
    m_detailPage = new QWidget;
    m_detailPage->setObjectName(QStringLiteral("LibraryDetailPage"));
    auto *col = new QVBoxLayout(m_detailPage);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(int(r.space(8)), int(r.space(8)), int(r.space(12)), int(r.space(4)));
    auto *back = new LibraryTextButton(r, kBrowserGlyphBack, QStringLiteral("Biblioteca"), ui::color::TextBody);
    back->setObjectName(QStringLiteral("LibraryDetailBack"));
    back->onPressed = [this] { goBack(); };
    top->addWidget(back);
    top->addStretch(1);
    // Offered only once the detail has arrived and says that this user may manage the item.
    if (m_loaded && m_loaded->canManage) {
        auto *remove = new LibraryTextButton(r, kBrowserGlyphRemove, QStringLiteral("Tirar do ar"), ui::color::Danger);
        remove->setObjectName(QStringLiteral("LibraryRemove"));
        // Copied into the handler, so the removal refers to the item shown here even if m_loaded
        // changes.
        const LibraryItemDetail detail = *m_loaded;
        remove->onPressed = [this, detail] { fireAndForget(this->remove(detail), "library remove"); };
        top->addWidget(remove);
    }
    col->addLayout(top);
    if (!m_loaded && !m_detailError) {
        auto *ring = new ui::BusyRing(28, ui::BusyRingStyle{});
        ring->setColor(QColor(ui::color::Accent));
        col->addStretch(1);
        col->addWidget(ring, 0, Qt::AlignHCenter);
        col->addStretch(1);
    } else if (!m_loaded) {
        auto *text = libLabel(r, *m_detailError, 13, ui::color::TextBody);
        text->setObjectName(QStringLiteral("LibraryDetailError"));
        text->setAlignment(Qt::AlignHCenter);
        col->addStretch(1);
        col->addWidget(text);
        col->addStretch(1);
    } else {
        QPointer<StudyCycleLibrary> self(this);
        QWidget *view = libraryDetailView(r, *m_loaded, [self](QString tag) {
            if (self)
                self->filterByTag(tag);
        });
        view->setMaximumWidth(760);
        col->addWidget(cycleSheetScrollArea(libraryPageHolder(r, view)), 1);
        col->addWidget(libraryHairline(false));
        auto *bottom = new QHBoxLayout;
        bottom->setContentsMargins(int(r.space(16)), int(r.space(12)), int(r.space(16)), int(r.space(12)));
        bottom->setSpacing(12);
        auto *use = new PlanningMainButton(QStringLiteral("Usar este ciclo"), kBrowserGlyphAdd);
        use->setObjectName(QStringLiteral("LibraryUse"));
        use->setAccent(QColor(ui::color::Accent));
        use->onPressed = [this] { showInstall(); };
        // The wide layout has room for a hint about the next step, and its wording depends on
        // whether the item is in list mode. The phone shows the button without it.
        if (m_wide) {
            bottom->addWidget(libLabel(r,
                                       m_loaded->item.mode == StudyGroupMode::lista
                                           ? QStringLiteral("Antes de criar, você marca o que já fez.")
                                           : QStringLiteral("Antes de criar, você diz quanta dificuldade tem em cada matéria."),
                                       12, ui::color::TextMuted), 1);
            bottom->addWidget(use);
        } else {
            bottom->addStretch(1);
            bottom->addWidget(use, 1);
        }
        col->addLayout(bottom);
    }
    m_pageLayout->addWidget(m_detailPage);
}

// Asks first, then removes the item and goes back to the results. The detail is taken by value
// because the page it came from may be rebuilt during the waits, and the browser is checked again
// after each of them.
QCoro::Task<> StudyCycleLibrary::remove(LibraryItemDetail detail)
{
    QPointer<StudyCycleLibrary> self(this);
    DialogAction yes{QStringLiteral("Tirar do ar"), kBrowserGlyphRemove, DialogAction::returning(true), true};
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Ninguém mais encontra este ciclo. Quem já usou continua com o ciclo dele.");
    options.iconColor = QColor(ui::color::Danger);
    options.secondaryAction = DialogAction{QStringLiteral("Cancelar"), 0, DialogAction::returning(false)};
    const std::optional<bool> answer = co_await CustomDialog::show<bool>(this, kBrowserGlyphRemove, std::move(yes),
                                                                         QStringLiteral("Tirar da biblioteca?"), std::move(options));
    // Dismissing the dialog leaves the answer empty, and cancelling gives false; neither equals
    // true, so both end here.
    if (!self || answer != true)
        co_return;
    try {
        co_await self->m_lib->removeItem(detail.item.id);
    } catch (const StudyCycleException &e) {
        if (self)
            AppMessage::error(self, e.message());
        co_return;
    } catch (...) {
        co_return;
    }
    if (!self)
        co_return;
    // Reached only if removeItem() returned without throwing, so after a failure the item stays in
    // the list and its page stays open.
    self->m_lib->dropItem(detail.item.id);
    self->goBack();
    AppMessage::success(self, QStringLiteral("Ciclo tirado da biblioteca."));
}

// Opens the browser and waits until its route closes. The result is the id of the created group,
// or nullopt if the user leaves without one or there is no widget to open from.
QCoro::Task<std::optional<QString>> StudyCycleLibrary::show(QWidget *contextWidget, StudyCycleController *controller)
{
    QPointer<QWidget> context(contextWidget);
    if (!context)
        co_return std::nullopt;
    QWidget *window = context->window();
    const bool wide = DesktopDialog::applies(context);
    const Responsive r(context);
    auto *browser = new StudyCycleLibrary(r, wide, installerFor(controller));
    ui::ModalRoute *route = nullptr;
    if (wide) {
        ui::DialogOptions options;
        options.barrierColor = QColor::fromRgba(0xB3000000);
        options.dismissible = false; // the browser asks its own guard first
        options.barrierLabel = QStringLiteral("Biblioteca de ciclos");
        options.insets = QMargins(32, 24, 32, 24);
        options.maxWidth = kDialogMaxWidth;
        browser->setFixedHeight(int(window->height() * 0.9));
        // The 64 are the left and right insets of 32 set above. In a window 900 wide the minimum
        // is 836, or kDialogMaxWidth if that is smaller.
        browser->setMinimumWidth(std::min(kDialogMaxWidth, window->width() - 64));
        route = ui::DialogRoute::show(context, browser, options);
    } else {
        ui::SheetOptions options;
        options.dismissible = false;
        options.draggable = false;
        options.barrierLabel = QStringLiteral("Biblioteca de ciclos");
        browser->setFixedHeight(int(window->height() * 0.96));
        route = ui::SheetRoute::show(context, browser, options);
    }
    // The browser now sits in its route, so the filter can be installed without waiting for a show
    // event.
    browser->watchRoute();
    const QVariant result = co_await route->result();
    // Closing without a value gives a QVariant that isn't a string. The browser isn't used after
    // the wait, as it may have gone with the route.
    if (result.typeId() == QMetaType::QString)
        co_return result.toString();
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_study_cycle_library.cpp"
