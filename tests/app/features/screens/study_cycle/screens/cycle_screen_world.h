#pragma once
// The cycle screen tests' world: the planning sheets' world (the engine over loopback, the
// scripted pickers, reduced motion) plus a router of its own whose "/ciclo-de-estudos" is
// the real StudyCycleScreen and whose other routes are pages that only record the location
// and extra they were opened with, a navigator window of a given size, and every toast
// shown there (all on screen at once, so a flow's toasts are read in order).

#include "app/features/screens/study_cycle/sheets/sheet_harness.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/widgets/round_sheets.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/app_messages.h"

#include <QVariantMap>

namespace kelvra::test {

// The round's first pending block that is not a commitment.
inline std::optional<StudyBlock> firstPendingBlock(const StudyBlockController &blocks)
{
    if (!blocks.roundBlocks())
        return std::nullopt;
    for (const StudyBlock &b : blocks.roundBlocks()->blocks)
        if (b.status == BlockStatus::pending && !b.isCommitment)
            return b;
    return std::nullopt;
}

struct OpenedRoute {
    QString location;
    QVariant extra;
};

class CycleScreenWorld {
public:
    bool start(bool withFixture = true)
    {
        WelcomeBackSheet::resetForTests();
        return m_sheets.start(withFixture);
    }

    void stop()
    {
        m_navigator.reset();
        m_router.reset();
        m_sheets.stop();
    }

    // The navigator at width × height showing "/ciclo-de-estudos", once its first load ended.
    StudyCycleScreen *open(int width, int height = 0)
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
            {.path = "/ciclo-de-estudos", .builder = [](const RouteState &) -> QWidget * { return new StudyCycleScreen; },
             .routes = {{.path = "dashboard", .builder = record}, {.path = ":groupId", .builder = record}}},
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
        StudyCycleScreen *screen = nullptr;
        (void)waitUntil([&] {
            screen = m_navigator->findChild<StudyCycleScreen *>();
            return screen && screen->isVisible() && screen->cycleController() && screen->cycleController()->state()
                && !screen->blockController()->loading();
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
    // Before an action whose message the test waits for (support/app_messages.h).
    void takeToastsOffScreen() { takeMessagesOffScreen(m_navigator.get()); }

    [[nodiscard]] QWidget *window() const { return m_navigator.get(); }
    [[nodiscard]] Router &router() { return *m_router; }
    [[nodiscard]] SheetWorld &sheets() { return m_sheets; }
    [[nodiscard]] std::vector<Json> sent(const QString &procedure) { return m_sheets.sent(procedure); }
    void clearLog() { m_sheets.clearLog(); }

    QList<OpenedRoute> opened;
    QList<ui::Toast> toasts;

private:
    SheetWorld m_sheets;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Navigator> m_navigator;
};

} // namespace kelvra::test
