#pragma once
// The group detail tests' world: the planning sheets' world (the engine over loopback,
// the scripted pickers, reduced motion) plus a router of its own whose
// "/ciclo-de-estudos/:groupId" is the real StudyGroupDetailScreen over a cycle home page
// that only records, other routes recording the location and extra they were opened with,
// a navigator of a given size and every toast shown on it.

#include "app/features/screens/study_cycle/screens/cycle_screen_world.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"

namespace kelvra::test {

class GroupDetailWorld {
public:
    bool start(bool withFixture = true) { return m_sheets.start(withFixture); }

    void stop()
    {
        m_navigator.reset();
        m_router.reset();
        m_sheets.stop();
    }

    // The fixture's group (or the given one) at width × height, once its first loads ended.
    StudyGroupDetailScreen *open(int width, const QString &groupId, int height = 0, bool waitForGroup = true)
    {
        opened.clear();
        toasts.clear();
        const auto record = [this](const RouteState &s) -> QWidget * {
            opened.append({s.location, s.extra});
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("opened"));
            return page;
        };
        RouterConfig config;
        config.routes = {
            {.path = "/hoje", .builder = record},
            {.path = "/ciclo-de-estudos", .builder = record,
             .routes = {{.path = "dashboard", .builder = record},
                        {.path = ":groupId", .builder = [](const RouteState &s) -> QWidget * {
                             return new StudyGroupDetailScreen(s.pathParameter(QStringLiteral("groupId")));
                         }}}},
            {.path = "/timer", .builder = record},
            {.path = "/questions", .builder = record},
            {.path = "/enem", .builder = record},
            {.path = "/simulations", .builder = record},
            {.path = "/ai-chat", .builder = record},
        };
        config.initialLocation = QStringLiteral("/ciclo-de-estudos");
        m_navigator.reset();
        m_router = std::make_unique<Router>(std::move(config));
        m_navigator = std::make_unique<Navigator>(m_router.get());
        m_navigator->resize(width, height > 0 ? height : (width >= 1024 ? 900 : (width >= 700 ? 768 : 844)));
        m_navigator->show();
        (void)QTest::qWaitForWindowExposed(m_navigator.get());
        ui::ToastPresenter *presenter = ui::ToastPresenter::of(m_navigator.get());
        presenter->setLimits(8, 8);
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this, presenter](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                toasts.append(card->toast());
        });
        fireAndForget(discardPush(m_router->push(QStringLiteral("/ciclo-de-estudos/") + groupId)), "open group");
        StudyGroupDetailScreen *screen = nullptr;
        (void)waitUntil([&] {
            screen = m_navigator->findChild<StudyGroupDetailScreen *>();
            return screen && screen->isVisible() && screen->cycleController() && !screen->cycleController()->loading()
                && screen->blockController() && !screen->blockController()->loading() && (!waitForGroup || screen->group());
        }, 10000);
        return screen;
    }

    [[nodiscard]] QStringList toastTexts() const
    {
        QStringList out;
        for (const ui::Toast &t : toasts)
            out << t.message;
        return out;
    }
    bool waitForToasts(qsizetype count) { return waitUntil([&] { return toasts.size() >= count; }, 8000); }

    [[nodiscard]] QWidget *window() const { return m_navigator.get(); }
    [[nodiscard]] Router &router() { return *m_router; }
    [[nodiscard]] SheetWorld &sheets() { return m_sheets; }
    [[nodiscard]] std::vector<Json> sent(const QString &procedure) { return m_sheets.sent(procedure); }
    void clearLog() { m_sheets.clearLog(); }
    [[nodiscard]] QStringList served() const { return const_cast<SheetWorld &>(m_sheets).cycle().served(); }
    // The first group of the fixture.
    [[nodiscard]] QString fixtureGroup()
    {
        const StudyCycleStatePtr state = m_sheets.controller().state();
        return state && !state->groups.isEmpty() ? state->groups.first().id : QString();
    }

    QList<OpenedRoute> opened;
    QList<ui::Toast> toasts;

private:
    static QCoro::Task<> discardPush(QCoro::Task<QVariant> push) { (void)co_await std::move(push); }

    SheetWorld m_sheets;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Navigator> m_navigator;
};

} // namespace kelvra::test
