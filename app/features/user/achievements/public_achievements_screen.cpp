/*
 * Shows one user's achievements as a page that is built anew for each finished state. load() sets
 * the loading flag, awaits the service, stores a list or an error text and calls rebuild() before
 * and after; rebuild() turns those three members into the spinner, an error view, an empty view or
 * the summary with cards. A resize that crosses the phone limit rebuilds from the stored list
 * without a new request.
 */
#include "features/user/achievements/public_achievements_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/custom_app_bar.h"
#include "features/user/achievements/achievement_cards_view.h"
#include "core/widgets/achievements/achievement_screen_parts.h"
#include "core/services/achievements/achievement_service.h"
#include "core/widgets/achievements/emblem_detail.h"
#include "platform/async/async.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kPublicEmblemGlyph = 0xE04F; // award
const QColor kPublicGrey{0xFF808080};

} // namespace

PublicAchievementsScreen::PublicAchievementsScreen(QString username, QWidget *parent)
    : QWidget(parent), m_username(std::move(username))
{
    setObjectName(QStringLiteral("PublicAchievementsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Reads the member, since the username parameter has already been moved from.
    const QString title = QStringLiteral("Conquistas de @") + m_username;
    m_title = new AchievementTitleRow(title);
    CustomAppBarOptions bar;
    bar.title = title;
    bar.titleView = m_title;
    bar.featureIcon = kPublicEmblemGlyph;
    column->addWidget(new CustomAppBar(bar));
    auto *body = new AchievementPageFill;
    m_stack = new QStackedLayout(body);
    m_spinner = new AchievementSpinner;
    m_stack->addWidget(m_spinner);
    column->addWidget(body, 1);
    rebuild();
    fireAndForget(load(), "public achievements");
}

QString PublicAchievementsScreen::countText(int count)
{
    return count == 1 ? QStringLiteral("1 conquista desbloqueada") : QStringLiteral("%1 conquistas desbloqueadas").arg(count);
}

QCoro::Task<> PublicAchievementsScreen::load()
{
    // The screen can be destroyed while the request runs, so after the co_await members are
    // touched only if self is still set.
    const QPointer<PublicAchievementsScreen> self(this);
    m_loading = true;
    // The old list is kept: only the error is reset, and a successful answer replaces m_list.
    m_error.reset();
    rebuild();
    // This copy lives in the coroutine frame, so the name does not depend on the screen during the
    // request.
    const QString username = m_username;
    try {
        std::vector<Achievement> list = co_await AchievementService::instance().fetchPublicAchievements(username);
        if (self)
            m_list = std::move(list);
    } catch (...) {
        // Any exception ends here as a fixed text, so the caller sees a load that finished
        // normally.
        if (self)
            m_error = QStringLiteral("Erro ao carregar conquistas.");
    }
    if (!self)
        co_return;
    m_loading = false;
    rebuild();
}

void PublicAchievementsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_grid was set to "not a phone", so equal values mean the layout no longer fits: built on a
    // phone it is false, and once widened isPhone() is false too. Without cards there is nothing
    // to lay out again.
    if (m_cards && Responsive(this).isPhone() == m_grid)
        rebuild();
}

void PublicAchievementsScreen::rebuild()
{
    // False both before a first answer and for an empty answer.
    const bool hasList = m_list && !m_list->empty();
    m_title->setPill(!m_loading && hasList ? QString::number(m_list->size()) : QString());
    // Returning before the old page is dropped keeps its cards alive while a pull on them awaits
    // load().
    if (m_loading) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    // Deferred, because code belonging to the old page, such as its pull-to-refresh, may still be
    // running.
    if (m_page)
        m_page->deleteLater();
    // A plain pointer into the old page; it must not outlive it, as resizeEvent() tests it.
    m_cards = nullptr;
    QWidget *page = nullptr;
    // The error is tested before the list, so a failed reload shows the error even though an
    // earlier list is still stored.
    if (m_error) {
        page = achievementErrorView(*m_error, kPublicGrey, [this] { fireAndForget(load(), "public achievements retry"); });
    } else if (!hasList) {
        page = new AppEmptyState(QStringLiteral("Nenhuma conquista pública"),
                                 QStringLiteral("@") + m_username + QStringLiteral(" ainda não desbloqueou conquistas\nou as mantém privadas."),
                                 kPublicEmblemGlyph, kPublicGrey);
        page->setObjectName(QStringLiteral("PublicAchievementsEmpty"));
    } else {
        page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, ui::space::GapLarge, 0, 0);
        column->setSpacing(ui::space::Gap);
        qint64 xp = 0;
        for (const Achievement &a : *m_list)
            xp += a.xpGranted;
        auto *holder = new QWidget;
        auto *row = new QVBoxLayout(holder);
        row->setContentsMargins(ui::space::GapLarge, 0, ui::space::GapLarge, 0);
        row->addWidget(new AchievementSummary(countText(int(m_list->size())), xp));
        column->addWidget(holder);
        m_cards = new AchievementCardsView;
        m_grid = !Responsive(this).isPhone();
        // The list is passed without a move, since a later resize builds the cards from m_list
        // again.
        m_cards->setAchievements(*m_list, m_grid);
        m_cards->onTap = [this](const Achievement &a) { fireAndForget(showEmblemDetail(this, a, false), "emblem detail"); };
        ui::PullToRefresh::attach(m_cards, [self = QPointer<PublicAchievementsScreen>(this)]() -> QCoro::Task<> {
            if (self)
                co_await self->load();
        });
        column->addWidget(m_cards, 1);
    }
    m_page = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

} // namespace kelvra

#include "moc_public_achievements_screen.cpp"
