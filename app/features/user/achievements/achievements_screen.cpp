/*
 * Fills the page from a controller's state. The constructor builds the bar, filter, cards and
 * empty view once; after that rebuild() reads the controller and picks the spinner, the error view
 * or the content in one stacked layout. Data flows one way: a refresh, a pull, a filter choice or
 * a notifier change goes to the controller, whose changed() signal leads back to rebuild(). The
 * first load and the error retry call load() with its default argument, the other reloads pass
 * true.
 */
#include "features/user/achievements/achievements_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/custom_app_bar.h"
#include "features/user/achievements/achievement_cards_view.h"
#include "features/user/achievements/achievement_category_filter.h"
#include "features/user/achievements/achievement_controller.h"
#include "core/services/achievements/achievement_notifier.h"
#include "core/widgets/achievements/achievement_screen_parts.h"
#include "core/widgets/achievements/emblem_detail.h"
#include "platform/async/async.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kScreenEmblemGlyph = 0xE04F;  // award
constexpr char32_t kScreenRefreshGlyph = 0xE145; // refresh-cw
const QColor kScreenGrey{0xFF808080};

} // namespace

AchievementsScreen::AchievementsScreen(QWidget *parent) : QWidget(parent), m_controller(new AchievementController(this))
{
    setObjectName(QStringLiteral("AchievementsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new AchievementTitleRow(QStringLiteral("Conquistas"));
    auto *refreshButton = new AppBarIconButton(kScreenRefreshGlyph, QStringLiteral("Atualizar"));
    refreshButton->onPressed = [this] { refresh(); };
    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Conquistas");
    bar.titleView = m_title;
    bar.actions = {refreshButton};
    bar.featureIcon = kScreenEmblemGlyph;
    // The bar gets the refresh twice, as a ready button and as a described desktop action; both
    // end in refresh().
    bar.desktopActions = {DesktopAppBarAction{.icon = kScreenRefreshGlyph, .label = QStringLiteral("Atualizar"), .callback = [this] {
                                                  refresh();
                                              }}};
    m_bar = new CustomAppBar(bar);
    column->addWidget(m_bar);

    auto *body = new AchievementPageFill;
    m_stack = new QStackedLayout(body);
    m_spinner = new AchievementSpinner;
    m_stack->addWidget(m_spinner);

    m_content = new QWidget;
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, ui::space::GapLarge, 0, 0);
    m_contentColumn->setSpacing(ui::space::Gap);
    m_filter = new AchievementCategoryFilter(AchievementCategory::all, [this](AchievementCategory c) { m_controller->setFilter(c); });
    m_filter->setSidePadding(ui::space::GapLarge);
    m_contentColumn->addWidget(m_filter);
    m_cards = new AchievementCardsView;
    m_cards->onTap = [this](const Achievement &a) {
        fireAndForget(showEmblemDetail(this, a, !a.isUnlocked), "emblem detail");
    };
    // The QPointer turns null when the controller is destroyed, so a late pull then finishes
    // without loading.
    ui::PullToRefresh::attach(m_cards, [controller = QPointer<AchievementController>(m_controller)]() -> QCoro::Task<> {
        if (controller)
            co_await controller->load(true);
    });
    m_contentColumn->addWidget(m_cards, 1);
    m_empty = new AppEmptyState(QStringLiteral("Nenhuma conquista nessa categoria."), QString(), kScreenEmblemGlyph, kScreenGrey);
    m_empty->setObjectName(QStringLiteral("AchievementsEmpty"));
    m_contentColumn->addWidget(m_empty, 1);
    m_stack->addWidget(m_content);
    column->addWidget(body, 1);

    connect(m_controller, &AchievementController::changed, this, &AchievementsScreen::rebuild);
    // With this as the context object, Qt drops the connection when the screen is destroyed.
    connect(&AchievementNotifier::instance(), &AchievementNotifier::changed, this, [this] {
        fireAndForget(m_controller->load(true), "achievements reload");
    });
    // rebuild() uses the title, stack, filter, cards and empty view without null checks, so it may
    // run only once they all exist.
    rebuild();
    fireAndForget(m_controller->load(), "achievements load");
}

AchievementsScreen::~AchievementsScreen()
{
    // The controller is a child object and is deleted later, by the base class destructor;
    // dispose() runs while this class's members still exist.
    m_controller->dispose();
}

void AchievementsScreen::refresh()
{
    fireAndForget(m_controller->load(true), "achievements refresh");
}

bool AchievementsScreen::wantsGrid() const
{
    // Measures the top-level window, not this widget: a 600 px window gives the grid, 599 px the
    // list.
    return window()->width() >= kGridFrom;
}

QString AchievementsScreen::bodyState() const
{
    if (m_controller->loading())
        return QStringLiteral("loading");
    if (m_controller->error())
        return QStringLiteral("error");
    // isVisibleTo() ignores whether the page itself is on screen, so the answer also holds for a
    // hidden page.
    return m_empty->isVisibleTo(m_content) ? QStringLiteral("empty") : QStringLiteral("cards");
}

void AchievementsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_grid changes only when rebuild() reaches the cards, so a width change during loading or an
    // error is taken up when the content is next built.
    if (wantsGrid() != m_grid)
        rebuild();
}

void AchievementsScreen::rebuild()
{
    const AchievementController &c = *m_controller;
    // With 3 of 12 unlocked the pill reads "3/12"; while loading or with an empty catalogue it
    // gets an empty text.
    m_title->setPill(!c.loading() && c.totalCount() > 0 ? QStringLiteral("%1/%2").arg(c.unlockedCount()).arg(c.totalCount()) : QString());
    if (c.loading()) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    if (c.error()) {
        // Built on the first error and reused until a rebuild reaches the content.
        if (!m_error) {
            m_error = achievementErrorView(*c.error(), ui::color::Danger.color(), [this] {
                fireAndForget(m_controller->load(), "achievements retry");
            });
            m_stack->addWidget(m_error);
        }
        m_stack->setCurrentWidget(m_error);
        return;
    }
    if (m_error) {
        // deleteLater() keeps the view alive until control is back in the event loop, in case its
        // own retry callback led here; clearing the pointer makes the next error build a new view.
        m_error->deleteLater();
        m_error = nullptr;
    }
    // The QPointer clears itself on delete, so with no XP earned there is simply no summary and
    // the next delete acts on null.
    delete m_summary;
    if (c.totalXpEarned() > 0) {
        auto *summary = new AchievementSummary(QStringLiteral("%1 conquistas desbloqueadas").arg(c.unlockedCount()), c.totalXpEarned());
        summary->setContentsMargins(0, 0, 0, 0);
        auto *holder = new QWidget;
        auto *row = new QVBoxLayout(holder);
        row->setContentsMargins(ui::space::GapLarge, 0, ui::space::GapLarge, 0);
        row->addWidget(summary);
        m_summary = holder;
        m_contentColumn->insertWidget(0, holder);
    }
    m_filter->setSelected(c.filter());
    std::vector<Achievement> shown = c.filteredSorted();
    m_grid = wantsGrid();
    // Has to be read before std::move gives the list away on the next line.
    const bool empty = shown.empty();
    m_cards->setAchievements(std::move(shown), m_grid);
    // Exactly one of the cards and the empty view is visible; bodyState() tells "empty" from
    // "cards" by this.
    m_cards->setVisible(!empty);
    m_empty->setVisible(empty);
    m_stack->setCurrentWidget(m_content);
}

} // namespace kelvra

#include "moc_achievements_screen.cpp"
