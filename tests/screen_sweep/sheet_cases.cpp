/*
 * Builds the table of sheet cases once and hands it out by reference. Each step is a closure that
 * receives only the window and looks up its screen, sheet or button in it again, so no widget
 * pointer is carried from one step to the next. The steps of a case build on each other: what one
 * opens, the next works in, so they run in order on the same window. Where a result shows later,
 * the step waits for it with a limit and answers false when the time runs out.
 */
#include "screen_sweep/sheet_cases.h"

#include "core/widgets/report/show_report.h"
#include "e2e/e2e_support.h"
#include "features/pages/liga/screens/liga_screen.h"
#include "features/screens/questions/screens/question_detail_screen.h"
#include "features/screens/simulations/widgets/join/join_room_bottom_sheet.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/config/screens/config_desktop_screen.h"
#include "features/user/config/screens/config_screen.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "features/user/config/screens/support_bottom_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/pressable.h"
#include "support/event_wait.h"

#include <QLineEdit>
#include <QTest>

namespace kelvra::test {

namespace {

template <typename T>
T *shownIn(QWidget *window)
{
    // Searches the whole tree below window, not window itself, and passes over hidden widgets, so
    // a T that is built but not on show does not count.
    for (T *w : window->findChildren<T *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Waits for the sheet or dialog that holds a T.
template <typename T>
T *opened(QWidget *window)
{
    // Each poll writes found anew, so after a timeout it is null from the last look and the wait's
    // own answer can be dropped.
    T *found = nullptr;
    (void)waitUntil([&] { return (found = shownIn<T>(window)) != nullptr; }, 10000);
    return found;
}

bool routeOpened(QWidget *window)
{
    // Any open route satisfies this at once, so what an earlier case opened must be closed before
    // a step relies on it.
    return waitUntil([&] { return !openRoutes(window).isEmpty(); }, 10000);
}

// A task the page's own action would run, started from the page.
template <typename Page>
bool openFrom(QWidget *window, const std::function<QCoro::Task<>(Page *)> &open)
{
    Page *page = shownIn<Page>(window);
    if (!page)
        return false;
    // The task is started and not awaited; the step waits only for the route it puts up. The open
    // functions return a task and are not coroutines themselves: one with captures would lose them
    // when this call returns while the task still runs.
    fireAndForget(open(page), "sweep sheet");
    return routeOpened(window);
}

// The library's steps, one after another on the open browser.
StudyCycleLibrary *library(QWidget *window)
{
    return shownIn<StudyCycleLibrary>(window);
}

LibraryInstallFlow *installFlow(QWidget *window)
{
    // Null until the flow is on show, which is how an install step tells whether it has to open
    // the flow first.
    return shownIn<LibraryInstallFlow>(window);
}

// Moves the install flow on to step, if the item has it.
bool installStep(QWidget *window, LibraryInstallFlow::Step step)
{
    LibraryInstallFlow *flow = installFlow(window);
    // Without this check the loop below would never end for a step the item lacks.
    if (!flow || !flow->steps().contains(step))
        return false;
    // Moves by next() alone, so a case must name its steps in the flow's own order. A flow already
    // at step is left where it is.
    while (flow->step() != step)
        flow->next();
    return true;
}

// A planned cycle with topics: every install step is there.
bool hasEveryStep(const LibraryItem &item)
{
    return item.mode != StudyGroupMode::lista && item.topicsCount > 0;
}

// One that brings its author's schedule: the confirm step offers the routine switch.
bool bringsARoutine(const LibraryItem &item)
{
    return item.hasRoutine;
}

using ItemPick = bool (*)(const LibraryItem &);

const LibraryItem *pickItem(const StudyCycleLibrary *lib, ItemPick pick)
{
    // The first match in the library's order, or null while no item fits. The list step polls this
    // until the items are there; the detail step picks again with the same rule instead of keeping
    // a pointer between steps.
    for (const LibraryItem &item : lib->library()->items())
        if (pick(item))
            return &item;
    return nullptr;
}

// The library opened from the cycle's menu, an item picked, its detail, then the install
// steps named (each only if the item has it).
SheetCase libraryCase(const QString &name, ItemPick pick, const QList<LibraryInstallFlow::Step> &steps)
{
    // The steps are appended below. With difficulty, known and confirm the case runs lista,
    // detalhe, dificuldade, ja-sabe, materia-aberta, pronto; with confirm alone it runs lista,
    // detalhe, pronto.
    SheetCase c{"/ciclo-de-estudos", name, {}};
    // pick is captured by value because the closure runs long after libraryCase has returned.
    c.steps << SheetStep{"lista", [pick](QWidget *w) {
                             if (auto *screen = shownIn<StudyCycleScreen>(w))
                                 screen->runMenuItem(StudyCycleScreen::MenuItem::library);
                             StudyCycleLibrary *lib = opened<StudyCycleLibrary>(w);
                             // The browser can be on show before its items are, so a fitting item
                             // is waited for separately.
                             return lib && waitUntil([lib, pick] { return pickItem(lib, pick) != nullptr; }, 10000);
                         }};
    c.steps << SheetStep{"detalhe", [pick](QWidget *w) {
                             StudyCycleLibrary *lib = library(w);
                             const LibraryItem *item = lib ? pickItem(lib, pick) : nullptr;
                             if (!item)
                                 return false;
                             lib->open(*item);
                             // The step ends when the detail has loaded, so that the detail itself
                             // is what gets checked.
                             return waitUntil([lib] { return lib->loadedDetail().has_value(); }, 10000);
                         }};
    for (const LibraryInstallFlow::Step step : steps) {
        // Any step other than the first two is named "pronto"; a further step put in a case needs
        // a name of its own here.
        const char *stepName = step == LibraryInstallFlow::Step::difficulty ? "dificuldade"
                             : step == LibraryInstallFlow::Step::known    ? "ja-sabe"
                                                                          : "pronto";
        c.steps << SheetStep{stepName, [step](QWidget *w) {
                                 // Only the first install step of a case opens the flow. In
                                 // "biblioteca" dificuldade opens it and the later steps move it
                                 // on; in "biblioteca-com-horarios" pronto opens it and passes
                                 // over the steps before.
                                 if (!installFlow(w)) {
                                     StudyCycleLibrary *lib = library(w);
                                     if (!lib)
                                         return false;
                                     lib->showInstall();
                                     if (!opened<LibraryInstallFlow>(w))
                                         return false;
                                 }
                                 return installStep(w, step);
                             }};
        // The first subject opened on the known step: its header row over its topics.
        if (step == LibraryInstallFlow::Step::known)
            c.steps << SheetStep{"materia-aberta", [](QWidget *w) {
                                     auto *flow = installFlow(w);
                                     auto *check = flow ? flow->findChild<QWidget *>(QStringLiteral("LibraryKnownSubjectCheck")) : nullptr;
                                     // The check's direct parent has to be the pressable header
                                     // row; if the row is built otherwise the cast gives null and
                                     // the step fails.
                                     auto *head = check ? qobject_cast<ui::Pressable *>(check->parentWidget()) : nullptr;
                                     if (!head || !head->onPressed)
                                         return false;
                                     // Calling the handler directly works even where the row is
                                     // scrolled out of sight, which a click at a position would
                                     // not ensure.
                                     head->onPressed();
                                     return true;
                                 }};
    }
    return c;
}

// Nothing here touches a window: the lookups, and the slide count too, wait until a step runs.
QList<SheetCase> buildCases()
{
    QList<SheetCase> cases;
    using Step = LibraryInstallFlow::Step;
    cases << libraryCase("biblioteca", &hasEveryStep, {Step::difficulty, Step::known, Step::confirm});
    cases << libraryCase("biblioteca-com-horarios", &bringsARoutine, {Step::confirm});
    cases << SheetCase{"/ciclo-de-estudos",
                       "preferencias",
                       {{"abre", [](QWidget *w) {
                             auto *screen = shownIn<StudyCycleScreen>(w);
                             if (screen)
                                 screen->runMenuItem(StudyCycleScreen::MenuItem::preferences);
                             // A missing screen fails the step at once, without spending the wait.
                             return screen && routeOpened(w);
                         }}}};
    cases << SheetCase{"/ciclo-de-estudos",
                       "como-funciona",
                       {{"abre", [](QWidget *w) {
                             auto *screen = shownIn<StudyCycleScreen>(w);
                             if (screen)
                                 screen->runMenuItem(StudyCycleScreen::MenuItem::howItWorks);
                             return screen && routeOpened(w);
                         }}}};
    cases << SheetCase{"/ciclo-de-estudos/:groupId",
                       "publicar",
                       {
                           {"abre",
                            [](QWidget *w) {
                                auto *screen = shownIn<StudyGroupDetailScreen>(w);
                                if (screen)
                                    screen->runMenuItem(StudyGroupDetailScreen::MenuItem::publish);
                                // Waits for the tags field and not just for a route, since the
                                // next step types into that field.
                                return screen && waitUntil([w] {
                                           auto *tags = w->findChild<QLineEdit *>(QStringLiteral("LibraryPublishTags"));
                                           return tags && tags->isVisible();
                                       }, 10000);
                            }},
                           // The tags typed: their preview shows under the field.
                           {"tags",
                            [](QWidget *w) {
                                auto *tags = w->findChild<QLineEdit *>(QStringLiteral("LibraryPublishTags"));
                                if (!tags)
                                    return false;
                                // Replaces the whole text, so a repeated run leaves the same three
                                // tags. setText emits textChanged but not textEdited, which typing
                                // would emit as well.
                                tags->setText(QStringLiteral("exatas, 3º ano, reta final"));
                                return true;
                            }},
                       }};
    cases << SheetCase{"/liga",
                       "criar-liga",
                       {{"abre", [](QWidget *w) {
                             auto *screen = shownIn<LigaScreen>(w);
                             // The action may be unset, so it is tested before the call and the
                             // step fails if there is none.
                             if (!screen || !screen->actions().onCreateLeague)
                                 return false;
                             screen->actions().onCreateLeague();
                             return routeOpened(w);
                         }}}};
    cases << SheetCase{"/liga",
                       "entrar-na-liga",
                       {{"abre", [](QWidget *w) {
                             auto *screen = shownIn<LigaScreen>(w);
                             if (!screen || !screen->actions().onJoinLeague)
                                 return false;
                             screen->actions().onJoinLeague();
                             return routeOpened(w);
                         }}}};
    // The conversations: the side column on a wide window, the drawer on a phone.
    cases << SheetCase{"/ai-chat",
                       "conversas",
                       {{"abre", [](QWidget *w) {
                             QWidget *button = visibleNamed(w, QStringLiteral("Mostrar conversas"));
                             if (!button)
                                 button = visibleNamed(w, QStringLiteral("Conversas"));
                             if (!button)
                                 return false;
                             QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                             // The search field is the sign that the conversations are open,
                             // whichever of the two buttons was pressed.
                             return waitUntil([w] { return visibleNamed(w, QStringLiteral("Pesquisar conversas")) != nullptr; }, 5000);
                         }}},
                       [](QWidget *w) {
                           // The same two layouts as in the step, each with its own closing
                           // button; if neither button shows, nothing is clicked.
                           QWidget *close = visibleNamed(w, QStringLiteral("Recolher painel"));
                           if (!close)
                               close = visibleNamed(w, QStringLiteral("Fechar"));
                           if (close)
                               QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
                       }};
    // The presentation's later slides, reached by its "next" moves.
    const auto slide = [](int page) {
        // page counts from 0 while the step names count from 1, so "7" is slide(6). It is copied,
        // as the inner closure outlives this call.
        return [page](QWidget *w) {
            auto *screen = shownIn<PresentationScreen>(w);
            // With 8 slides page 7 is the last allowed; with fewer, step "8" fails here instead of
            // waiting for an index that cannot come.
            if (!screen || page >= PresentationController::slides().size())
                return false;
            screen->controller()->goToPage(page);
            return waitUntil([screen, page] { return screen->controller()->index() == page; }, 5000);
        };
    };
    cases << SheetCase{"/presentation",
                       "slides",
                       {{"7", slide(6)}, {"8", slide(7)}},
                       [](QWidget *w) {
                           // The page stays open after the case, so it is put back on its first
                           // slide.
                           if (auto *screen = shownIn<PresentationScreen>(w))
                               screen->controller()->goToPage(0);
                       }};
    // The report form once its reasons have loaded.
    cases << SheetCase{"/questions/:id",
                       "denunciar",
                       {{"abre", [](QWidget *w) {
                             return openFrom<QuestionDetailScreen>(w, [](QuestionDetailScreen *page) {
                                 // The target is fixed and not read from the page, which serves
                                 // only as the widget the form is opened from.
                                 return showReport(page, ReportTarget::question(QStringLiteral("1"), QStringLiteral("Questão 1"), false));
                             });
                         }}}};
    cases << SheetCase{"/simulations",
                       "entrar-com-codigo",
                       {{"abre", [](QWidget *w) {
                             // QWidget matches the first visible widget of any kind, which is
                             // enough because only its window() is used.
                             return openFrom<QWidget>(w, [](QWidget *page) { return JoinRoomBottomSheet::show(page->window()); });
                         }}}};
    cases << SheetCase{"/timer",
                       "ranking-da-semana",
                       {{"abre", [](QWidget *w) {
                             return openFrom<QWidget>(w, [](QWidget *page) { return TimerWeeklyRankingSheet::show(page->window()); });
                         }}}};
    // The academic profile's section beside the side bar: her card with its chips.
    cases << SheetCase{"/config",
                       "perfil-academico",
                       {{"secao", [](QWidget *w) {
                             auto *desktop = shownIn<ConfigDesktopScreen>(w);
                             if (!desktop)
                                 return true; // the phone lists the same tiles without the card
                             desktop->select(ConfigDesktopScreen::Page::metrics);
                             // The card's appearance is the sign that the chosen section is in
                             // place.
                             return waitUntil([w] { return shownIn<AthleteCard>(w) != nullptr; }, 10000);
                         }}},
                       [](QWidget *w) {
                           // Does nothing on the phone layout, where the step changed nothing
                           // either.
                           if (auto *desktop = shownIn<ConfigDesktopScreen>(w))
                               desktop->select(ConfigDesktopScreen::Page::account);
                       }};
    cases << SheetCase{"/config",
                       "suporte",
                       {{"abre", [](QWidget *w) {
                             // The page's own type is needed here, for its controller.
                             return openFrom<ConfigScreen>(w, [](ConfigScreen *page) {
                                 return SupportBottomSheet::present(page, page->controller());
                             });
                         }}}};
    return cases;
}

} // namespace

const QList<SheetCase> &sheetCases()
{
    // Built on the first call and kept until exit, so the reference stays valid for callers.
    static const QList<SheetCase> cases = buildCases();
    return cases;
}

} // namespace kelvra::test
