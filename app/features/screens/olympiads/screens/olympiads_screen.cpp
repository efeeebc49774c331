/*
 * Shows the searchable list of olympiads: a header with the search field, a row of area chips and
 * a body that switches between skeletons, an error, the list and an empty note. Search text, chip
 * taps and reloads go to the controller, and its two signals lead back to onFilterChanged, which
 * hands the filtered items to the row source, resets the list and picks the body. A resize runs
 * relayout, which works out the column or grid mode, the scale and the side insets, and ends in
 * the same onFilterChanged. The row source is owned by the screen and must outlive the list that
 * reads it.
 */
#include "features/screens/olympiads/screens/olympiads_screen.h"

#include "core/utils/responsive.h"
#include "core/router/home_routes.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/controllers/olympiad_list_controller.h"
#include "core/models/olympiad_list_rules.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "features/screens/olympiads/widgets/olympiad_list_card.h"
#include "features/screens/olympiads/widgets/olympiad_controls.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kListBackGlyph = 0xE048;    // arrow-left
constexpr char32_t kListRefreshGlyph = 0xE145; // refresh-cw
constexpr char32_t kListSearchGlyph = 0xE151;  // search
constexpr char32_t kListClearGlyph = 0xE1B2;   // x
constexpr char32_t kListEmptyGlyph = 0xE4AD;   // search-x
constexpr char32_t kListErrorGlyph = 0xE077;   // circle-alert
// Sizes at a scale of 1. The button, the gaps and the list's top and bottom are multiplied by
// listScale in relayout, rebuildChips and showBody; the heights of the chip row and the search
// field are used as they are.
constexpr int kListButton = 40;
constexpr int kListGap = 10;
constexpr int kListTop = 12;
constexpr int kListBottom = 88;
constexpr int kChipRowHeight = 44;
constexpr int kChipRowHeightWide = 48;
constexpr int kAreaChipGap = 8;
// Counts cards, not rows: the grid's 8 make four rows of two, the column's 6 make six rows.
constexpr int kSkeletonGrid = 8;
constexpr int kSkeletonColumn = 6;
constexpr int kSearchHeight = 48;

// The pointer is taken by value, so the coroutine keeps its own copy while it is suspended. The
// task ends when the load ends, or at once if the controller is gone.
QCoro::Task<> olympiadsPullRefresh(QPointer<OlympiadListController> ctrl)
{
    if (ctrl)
        co_await ctrl->load(true);
}

// The search field's look, from the kit's colours.
QString olympiadsFieldStyle()
{
    // QColor::name() gives #rrggbb without alpha, so only opaque colours come through unchanged.
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                          " padding: 0 10px; font-family: %4; font-size: 14px; }"
                          "QLineEdit:focus { border: 1px solid %5; }")
        .arg(ui::color::Surface.color().name(), ui::color::TextPrimary.color().name(), ui::color::Hairline.color().name(),
             QString::fromLatin1(ui::FontFamily), ui::color::Accent.color().name());
}

QString olympiadsButtonStyle()
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; padding: 10px 18px;"
                          " font-family: %3; font-size: 14px; font-weight: 600; }"
                          "QPushButton:hover { background: %4; }")
        .arg(ui::color::Accent.color().name(), ui::color::TextPrimary.color().name(), QString::fromLatin1(ui::FontFamily),
             ui::color::AccentLight.color().name());
}

// The chip row's inset: an empty item at each end, so the chips scroll to the edges.
QWidget *olympiadsRowEnd(int width)
{
    auto *end = new QWidget;
    end->setFixedSize(std::max(0, width), 1);
    return end;
}

double listScale(const QWidget *w)
{
    // The scaled size of one unit, used as a factor: at 1.2 the 10 px gap becomes 12.
    return r(w).space(1);
}

QWidget *listText(const QString &text, qreal size, ui::FontWeight weight, QColor color, int lines = 0)
{
    return new ui::TextBlockView(text, {size, weight}, color, lines);
}

// A centred state: an icon, a text and optionally a button.
QWidget *listState(char32_t icon, QColor tone, const QString &text, QWidget *action)
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    // One part of the spare height goes above and two parts below, which puts the block above the
    // middle.
    col->addStretch(1);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{icon, 40, tone});
    glyph->setFixedSize(48, 48);
    col->addWidget(glyph, 0, Qt::AlignHCenter);
    auto *label = listText(text, 14, ui::FontWeight::Medium, ui::color::TextBody.color());
    static_cast<ui::TextBlockView *>(label)->setAlignment(Qt::AlignHCenter);
    label->setObjectName(QStringLiteral("olympiad-state-text"));
    col->addWidget(label);
    if (action)
        col->addWidget(action, 0, Qt::AlignHCenter);
    col->addStretch(2);
    return page;
}
} // namespace

// The list's rows: one card per row in the column, two per row in the grid.
class OlympiadRowsSource : public ui::VirtualListSource {
public:
    OlympiadRowsSource(OlympiadsScreen *screen, std::function<void(const Olympiad &)> onTap)
        : m_screen(screen), m_onTap(std::move(onTap))
    {
    }
    // Keeps its own copy of what to show, so rows are bound from one consistent set. The list does
    // not learn of the change here; onFilterChanged calls rowsReset right after.
    void set(const QList<Olympiad> &items, bool grid, double scale, bool wide)
    {
        m_items = items;
        m_grid = grid;
        m_scale = scale;
        m_wide = wide;
    }
    int rowCount() const override
    {
        const int n = int(m_items.size());
        // Rounds up, so an odd last item gets a row of its own: 5 items make (5 + 1) / 2 = 3 rows.
        return m_grid ? (n + 1) / 2 : n;
    }
    // The same formula as the fixed height in createRow and bindRow; keep the three alike, or the
    // estimate will differ from the real row.
    int estimatedRowHeight(int, int) const override { return int(std::lround(OlympiadListCard::kHeight * m_scale)); }
    QWidget *createRow(int, QWidget *parent) override
    {
        auto *row = new QWidget(parent);
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(int(std::lround(kListGap * m_scale)));
        // The cards are made blank; bindRow fills them in.
        for (int i = 0; i < (m_grid ? 2 : 1); ++i)
            l->addWidget(new OlympiadListCard(m_onTap), 1);
        row->setFixedHeight(int(std::lround(OlympiadListCard::kHeight * m_scale)));
        return row;
    }
    void bindRow(QWidget *widget, int row) override
    {
        const auto cards = widget->findChildren<OlympiadListCard *>(Qt::FindDirectChildrenOnly);
        const int per = m_grid ? 2 : 1;
        for (int i = 0; i < cards.size(); ++i) {
            // With 5 items in the grid, row 2 covers the indexes 4 and 5; 5 is past the end, so
            // the second card is hidden. The other branch shows it again when the row is bound to
            // a full pair.
            const int index = row * per + i;
            if (index < m_items.size()) {
                cards[i]->setOlympiad(m_items.at(index), m_scale, m_wide);
                cards[i]->setVisible(true);
            } else {
                cards[i]->setVisible(false);
            }
        }
        // Set again on each bind, because the scale may have changed since the row was made.
        widget->setFixedHeight(int(std::lround(OlympiadListCard::kHeight * m_scale)));
    }
    // Tells rows with two cards from rows with one. bindRow computes its indexes from the current
    // m_grid, so a row made for the other mode would show the wrong items.
    int rowKind(int) const override { return m_grid ? 1 : 0; }

private:
    OlympiadsScreen *m_screen;
    std::function<void(const Olympiad &)> m_onTap;
    QList<Olympiad> m_items;
    bool m_grid = false;
    double m_scale = 1;
    bool m_wide = false;
};

OlympiadsScreen::OlympiadsScreen(QWidget *parent) : OlympiadsScreen(AuthPromoController::signedInNow(), parent)
{
}

OlympiadsScreen::OlympiadsScreen(bool signedIn, QWidget *parent) : QWidget(parent), m_ctrl(new OlympiadListController(this))
{
    setObjectName(QStringLiteral("OlympiadsScreen"));
    setAccessibleName(QStringLiteral("Olimpíadas"));
    // buildScaffold already uses m_ctrl, which the initialiser list has made by now.
    m_overlay = new AuthPromoOverlay(buildScaffold(), signedIn, this);
    connect(m_ctrl, &OlympiadListController::changed, this, &OlympiadsScreen::onChanged);
    connect(m_ctrl, &OlympiadListController::filterChanged, this, &OlympiadsScreen::onFilterChanged);
    fireAndForget(m_ctrl->load(), "olympiads load");
}

// Members are destroyed before ~QWidget deletes the child widgets. Left to that, m_rows would be
// freed while the list still held its plain pointer, so the list is deleted by hand first.
OlympiadsScreen::~OlympiadsScreen()
{
    // The list asks its source while it goes.
    delete m_list;
    m_list = nullptr;
}

QWidget *OlympiadsScreen::buildScaffold()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground.color());
    page->setPalette(pal);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_column = new QWidget;
    auto *col = new QVBoxLayout(m_column);
    col->setSpacing(ui::space::Gap);
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Gap);
    QPointer<OlympiadsScreen> self(this);
    m_back = new OlympiadSquareButton(kListBackGlyph, kListButton, QStringLiteral("Voltar"), [self] {
        if (Router *router = self ? Router::of(self) : nullptr)
            router->maybePop();
    });
    m_back->setObjectName(QStringLiteral("olympiads-back"));
    // Stays hidden until showEvent has asked the router whether there is a page to go back to.
    m_back->hide();
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(ui::space::Px2);
    m_eyebrow = listText(QStringLiteral("Kelvra"), 11, ui::FontWeight::Bold, ui::color::Accent.color(), 1);
    m_title = listText(QStringLiteral("Olimpíadas"), 22, ui::FontWeight::Bold, ui::color::TextPrimary.color(), 1);
    m_subtitle = listText(QStringLiteral("Conheça as competições disponíveis"), 13, ui::FontWeight::Regular,
                          ui::color::TextMuted.color(), 1);
    titles->addWidget(m_eyebrow);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    // Kept so that relayout can replace the title and the subtitle when the wide mode changes.
    m_titles = titles;
    header->addLayout(titles, 1);
    m_count = new OlympiadCountPill;
    m_count->hide();
    header->addWidget(m_count, 0, Qt::AlignVCenter);
    m_refresh = new OlympiadSquareButton(kListRefreshGlyph, kListButton, QStringLiteral("Atualizar"), [self] {
        if (self)
            fireAndForget(self->m_ctrl->load(true), "olympiads refresh");
    });
    m_refresh->setObjectName(QStringLiteral("olympiads-refresh"));
    header->addWidget(m_refresh, 0, Qt::AlignVCenter);
    col->addLayout(header);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("olympiads-search"));
    m_search->setPlaceholderText(QStringLiteral("Buscar por nome ou área..."));
    m_search->setFixedHeight(kSearchHeight);
    m_search->addAction(ui::IconGlyph{kListSearchGlyph, 18, ui::color::TextMuted.color()}.icon(), QLineEdit::LeadingPosition);
    QAction *clear = m_search->addAction(ui::IconGlyph{kListClearGlyph, 16, ui::color::TextBody.color()}.icon(),
                                         QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("olympiads-search-clear"));
    clear->setVisible(false);
    // Clearing the field fires textChanged with an empty text, so the handler below both hides
    // this action and resets the query.
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    m_search->setStyleSheet(olympiadsFieldStyle());
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString &text) {
        clear->setVisible(!text.isEmpty());
        m_ctrl->setQuery(text);
    });
    col->addWidget(m_search);
    outer->addWidget(m_column);

    m_chipRow = new ui::HorizontalScrollRow;
    m_chipRow->setObjectName(QStringLiteral("olympiads-chips"));
    m_chipRow->hide();
    outer->addWidget(m_chipRow);

    m_body = new QStackedWidget;
    // Left empty here; showBody fills it once the mode and the scale are known.
    m_skeletons = new QWidget;
    m_skeletons->setObjectName(QStringLiteral("olympiads-skeletons"));
    auto *retry = new QPushButton(ui::IconGlyph{kListRefreshGlyph, 16, ui::color::TextPrimary.color()}.icon(),
                                  QStringLiteral("Tentar novamente"));
    retry->setObjectName(QStringLiteral("olympiads-retry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(olympiadsButtonStyle());
    // Passes false, where the refresh button and the pull gesture pass true.
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(m_ctrl->load(false), "olympiads retry"); });
    m_error = listState(kListErrorGlyph, ui::color::Danger.color(), QString::fromUtf8(OlympiadListController::kError), retry);
    m_empty = listState(kListEmptyGlyph, ui::color::TextMuted.color(), QStringLiteral("Nenhuma olimpíada encontrada"), nullptr);
    m_list = new ui::VirtualList;
    m_list->setObjectName(QStringLiteral("olympiads-list"));
    m_rows = std::make_unique<OlympiadRowsSource>(this, [self](const Olympiad &o) {
        if (self)
            self->openOlympiad(o.slug);
    });
    // The list gets a plain pointer and m_rows stays the owner.
    m_list->setSource(m_rows.get());
    QPointer<OlympiadListController> ctrl(m_ctrl);
    ui::PullToRefresh::attach(m_list, [ctrl] { return olympiadsPullRefresh(ctrl); });
    // A stacked widget makes its first page the current one, so the skeletons show until showBody
    // chooses. After that pages are chosen by pointer and their order does not matter.
    m_body->addWidget(m_skeletons);
    m_body->addWidget(m_error);
    m_body->addWidget(m_list);
    m_body->addWidget(m_empty);
    outer->addWidget(m_body, 1);
    return page;
}

QList<OlympiadAreaChip *> OlympiadsScreen::chips() const
{
    return m_chipRow->findChildren<OlympiadAreaChip *>();
}

QString OlympiadsScreen::bodyState() const
{
    QWidget *w = m_body->currentWidget();
    if (w == m_skeletons)
        return QStringLiteral("loading");
    if (w == m_error)
        return QStringLiteral("error");
    return w == m_list ? QStringLiteral("list") : QStringLiteral("empty");
}

void OlympiadsScreen::openOlympiad(const QString &slug)
{
    // The slug goes into the path as it is: "abc" opens "/olimpiadas/abc".
    pushFrom(this, QStringLiteral("/olimpiadas/") + slug);
}

void OlympiadsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a page with something below it goes back; a deep link has no back button.
    QPointer<OlympiadsScreen> self(this);
    // The zero timer waits until control is back in the event loop, so the router is asked after
    // the show event is done and not in the middle of it.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        Router *router = Router::of(self);
        // canPop alone is not enough: the screen must also lie inside the current page, or the
        // button would act on a page above it.
        self->m_back->setVisible(router && router->canPop() && router->currentPage() && router->currentPage()->isAncestorOf(self));
    });
}

void OlympiadsScreen::onChanged()
{
    // Chips are made again only when the areas differ, so a reload with the same areas keeps the
    // widgets. What depends on the selection and the items is refreshed below in either case.
    if (m_chipAreas != m_ctrl->areas())
        rebuildChips();
    onFilterChanged();
}

// The common last step of a data change, a filter change and a relayout. The rows must be set
// before rowsReset, or the list would read the old items again.
void OlympiadsScreen::onFilterChanged()
{
    refreshChipSelection();
    // The count shows in the wide layout only, and not while loading or after an error, when it
    // would not describe a finished result.
    const bool showCount = m_wide && !m_ctrl->isLoading() && !m_ctrl->error();
    m_count->setText(olympiadCountLabel(m_ctrl->filtered().size()));
    m_count->setVisible(showCount);
    m_rows->set(m_ctrl->filtered(), m_grid, listScale(this), m_wide);
    m_list->rowsReset();
    showBody();
}

void OlympiadsScreen::rebuildChips()
{
    // Remembers which areas the chips stand for; onChanged and relayout compare against this to
    // decide whether to rebuild.
    m_chipAreas = m_ctrl->areas();
    m_chipRow->clearItems();
    m_chipRow->setVisible(!m_chipAreas.isEmpty());
    if (m_chipAreas.isEmpty())
        return;
    const double s = listScale(this);
    QPointer<OlympiadsScreen> self(this);
    auto tap = [self](const std::optional<QString> &area) {
        if (self)
            self->m_ctrl->selectArea(area);
    };
    const int gap = int(std::lround(kAreaChipGap * s));
    m_chipRow->addItem(olympiadsRowEnd(m_chipInset), 0);
    // The chip without an area comes first; tapping it passes nullopt to selectArea, which stands
    // for no chosen area.
    m_chipRow->addItem(new OlympiadAreaChip(std::nullopt, s, tap), gap);
    // The last chip gets 0 in place of the gap, because the end inset follows it. It is recognised
    // by its text, so the areas need to be distinct.
    for (const QString &area : std::as_const(m_chipAreas))
        m_chipRow->addItem(new OlympiadAreaChip(area, s, tap), area == m_chipAreas.last() ? 0 : gap);
    m_chipRow->addItem(olympiadsRowEnd(m_chipInset), 0);
    refreshChipSelection();
}

void OlympiadsScreen::refreshChipSelection()
{
    // Two empty optionals compare equal, so the chip without an area is the selected one when no
    // area is chosen.
    for (OlympiadAreaChip *chip : chips())
        chip->setSelected(chip->area() == m_ctrl->selectedArea());
}

void OlympiadsScreen::showBody()
{
    // The order of the tests sets the priority: loading hides an earlier error, and an error hides
    // the items. The empty note is left for a finished load whose filter matches nothing.
    if (m_ctrl->isLoading()) {
        const int mode = m_grid ? 1 : 0;
        // The skeletons are made only when loading needs them and kept while the mode stays the
        // same; relayout sets the mode to -1 to have them made anew.
        if (mode != m_skeletonMode) {
            m_skeletonMode = mode;
            // A widget takes no second layout, so the old one goes first. Deleting a layout leaves
            // its widgets alive, hence the separate removal of the cards. On the first pass there
            // is no layout, and deleting null does nothing.
            delete m_skeletons->layout();
            qDeleteAll(m_skeletons->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
            const double s = listScale(this);
            auto *col = new QVBoxLayout(m_skeletons);
            const int side = int(r(this).paddingH().left());
            col->setContentsMargins(side, int(kListTop * s), side, 0);
            col->setSpacing(int(std::lround(kListGap * s)));
            const int n = m_grid ? kSkeletonGrid : kSkeletonColumn;
            // Steps by the cards in a row, so the grid's count must be even; 7 would still give
            // four full rows of two.
            for (int i = 0; i < n; i += (m_grid ? 2 : 1)) {
                auto *row = new QHBoxLayout;
                row->setSpacing(int(std::lround(kListGap * s)));
                for (int k = 0; k < (m_grid ? 2 : 1); ++k) {
                    auto *card = new OlympiadSkeletonCard;
                    card->setFixedHeight(int(std::lround(OlympiadListCard::kHeight * s)));
                    row->addWidget(card);
                }
                col->addLayout(row);
            }
            col->addStretch(1);
        }
        m_body->setCurrentWidget(m_skeletons);
    } else if (m_ctrl->error()) {
        m_body->setCurrentWidget(m_error);
    } else if (!m_ctrl->filtered().isEmpty()) {
        m_body->setCurrentWidget(m_list);
    } else {
        m_body->setCurrentWidget(m_empty);
    }
}

void OlympiadsScreen::relayout()
{
    const Responsive rr(this);
    const double s = rr.space(1);
    const double w = rr.width();
    // Both modes are set before anything else, as rebuildChips and onFilterChanged below read
    // them.
    m_grid = w >= kGridWidth;
    m_wide = w >= kWideWidth;
    const int cap = int(rr.maxWidth());
    // Centres the content once the screen is wider than the cap: a width of 1400 with a cap of
    // 1200 leaves 100 on each side. On narrower screens the clamp keeps it at 0.
    const int surplus = std::max(0, width() - cap) / 2;
    const int side = int(rr.paddingH().left());
    auto *col = static_cast<QVBoxLayout *>(m_column->layout());
    col->setContentsMargins(side + surplus, int(rr.padding().top()), side + surplus, int(ui::space::GapSmall));
    m_eyebrow->setVisible(m_wide);
    // The two texts are replaced only when the wide mode flips, not on each resize. Both are added
    // again at the end, title first, so they stay below the eyebrow in the right order.
    if (m_titlesWide != int(m_wide)) {
        m_titlesWide = int(m_wide);
        auto *titles = static_cast<QVBoxLayout *>(m_titles);
        delete m_title;
        delete m_subtitle;
        m_title = listText(QStringLiteral("Olimpíadas"), rr.text(m_wide ? 28 : 22), ui::FontWeight::Bold,
                           ui::color::TextPrimary.color(), 1);
        m_subtitle = listText(QStringLiteral("Conheça as competições disponíveis"), rr.text(m_wide ? 14 : 13),
                              ui::FontWeight::Regular, ui::color::TextMuted.color(), 1);
        titles->addWidget(m_title);
        titles->addWidget(m_subtitle);
    }
    m_back->setFixedSize(int(std::lround(kListButton * s)), int(std::lround(kListButton * s)));
    m_refresh->setFixedSize(m_back->size());
    m_chipRow->setFixedHeight(m_wide ? kChipRowHeightWide : kChipRowHeight);
    if (m_chipInset != side + surplus) {
        m_chipInset = side + surplus;
        // With the list emptied, the comparison below sees a difference and rebuilds the chips. If
        // the controller has no areas either, the two are equal and there is no row to inset.
        m_chipAreas.clear(); // made again with the new inset
    }
    if (m_chipAreas != m_ctrl->areas())
        rebuildChips();
    // The insets are the list's content margins and not an outer layout's, matching the header's
    // side margins.
    m_list->setContentMargins(QMargins(side + surplus, int(std::lround(kListTop * s)), side + surplus,
                                       int(std::lround(kListBottom * s))));
    m_list->setRowSpacing(int(std::lround(kListGap * s)));
    // The scale or the padding may have changed even if the mode has not, so the next loading
    // state builds its skeletons afresh.
    m_skeletonMode = -1;
    // Passes the new mode and scale on to the rows and resets the list, which would otherwise keep
    // rows of the old shape.
    onFilterChanged();
}

void OlympiadsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the overlay, so it is sized by hand. Qt sends a resize event before a
    // widget is first shown, so this also does the first relayout.
    m_overlay->setGeometry(rect());
    relayout();
}

} // namespace kelvra

#include "moc_olympiads_screen.cpp"
