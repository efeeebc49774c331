// Renders the cycle home's guide, group, alert and list cards, the priority card and the
// cycle's sheets into PNG files:
//   render_cycle_home_extras [output folder]   (default: /tmp)
// Files: cycle-extra-<picture>-<w>x<h>.png at 390 × 844, 1024 × 768 and 1440 × 900: the
// setup hero in its four states, the groups section, the alerts (two exam notices and a
// passed date) with the AI nudge, the check-ins card with the list section and the
// first-use tip, the priority card with and without a next block, the how-it-works grid,
// and the archive list, the how-it-works sheet and the deadline choice in the form the
// window's width gives them.

#include "app/features/screens/study_cycle/widgets/cycle_card_fixtures.h"
#include "app/features/screens/study_cycle/widgets/cycle_home_fixtures.h"
#include "core/db/app_storage.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_presenter.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "features/screens/study_cycle/widgets/cycle_archive_flow.h"
#include "features/screens/study_cycle/widgets/cycle_groups_section.h"
#include "features/screens/study_cycle/widgets/cycle_home_alerts.h"
#include "features/screens/study_cycle/widgets/cycle_home_cards.h"
#include "features/screens/study_cycle/widgets/cycle_how_it_works.h"
#include "features/screens/study_cycle/widgets/cycle_setup_hero.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_card.h"
#include "features/screens/study_cycle/widgets/deadline_passed_sheet.h"
#include "features/screens/study_cycle/widgets/study_cycle_priority_card.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelvra;

namespace {

// Each picture is a named recipe that builds new widgets for a given window size, and main() runs
// every recipe at three sizes through render(). Column pictures are stacked in a centred column on
// a dark page, while sheet pictures are opened through the planning presenter over an otherwise
// empty page. Both paths push animations and events forward by hand until the layout has settled,
// then grab the page into a PNG. A picture that can't be saved turns the exit code to 1, but the
// rest are still drawn.
class ExtraPage : public QWidget {
public:

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF1A1A1A));
    }
};

using Build = std::function<QList<QWidget *>(const Responsive &r, int column, QSize window)>;

// A column picture shows all the widgets its recipe returns. A sheet picture takes just the first
// one, so its recipe must return at least one widget.
enum class Place { column, sheet };

// Builds one picture at one window size and returns whether its PNG was saved.
bool render(const QString &out, const QString &name, QSize size, const Build &build, Place place = Place::column)
{
    const Responsive r = Responsive::forWidth(size.width());
    const bool desktop = size.width() >= 980;
    // From 980 px on the column leaves 96 px free and stops at 1100: a 1440 window gives min(1344,
    // 1100) = 1100 and a 1024 one gives 928. Below that only the page's two 16 px margins come
    // off, so 390 gives 358.
    const int column = desktop ? std::min(size.width() - 96, 1100) : size.width() - 32;
    ExtraPage page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    auto *layout = new QVBoxLayout(&page);
    if (place == Place::sheet) {
        // Shown the way the flows show it: the planning presenter over the window.
        page.setAttribute(Qt::WA_DontShowOnScreen, false);
        page.resize(size);
        page.show();
        // The page is shown and laid out before the presenter opens a sheet over it.
        QCoreApplication::processEvents();
        PlanningPresentation presentation;
        presentation.framedDialog = true;
        presentation.sheetMaxWidth = 544;
        // The presentation runs in a detached coroutine, so this function can take the picture
        // while the sheet is still open. The task is a parameter of the lambda and not a capture:
        // parameters live in the coroutine's frame, while captures would die with the temporary
        // lambda. The recipe ignores the presenter's bool and decides its form from the window
        // size.
        fireAndForget([](QCoro::Task<QVariant> t) -> QCoro::Task<> { (void)co_await std::move(t); }(presentPlanningSheet(
                          &page, [build, r, column, size](bool) { return build(r, column, size).first(); }, presentation)),
                      "picture of a sheet");
        // Finishing an animation can post events, and handling those can start another animation
        // or layout, so the pair is repeated instead of run once.
        for (int i = 0; i < 8; ++i) {
            ui::AnimationDriver::instance().finishAll();
            QCoreApplication::processEvents();
        }
        const QString path = QStringLiteral("%1/cycle-extra-%2-%3x%4.png").arg(out, name).arg(size.width()).arg(size.height());
        // Grabbing the page catches the sheet too, because its route sits in the page's child
        // tree, where findChild() looks for it below.
        const bool ok = page.grab().save(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
        // The route is closed and given a few more rounds, so that its closing steps and the
        // waiting coroutine can run while the page, a local of this function, still exists.
        if (ui::ModalRoute *route = page.findChild<ui::ModalRoute *>())
            route->close();
        for (int i = 0; i < 4; ++i) {
            ui::AnimationDriver::instance().finishAll();
            QCoreApplication::processEvents();
        }
        return ok;
    } else {
        // These side margins are the 32 px taken off the window's width for the phone column.
        layout->setContentsMargins(16, 16, 16, 16);
        // Created without a parent; the page's layout adopts it when it is added below, so it is
        // deleted with the page.
        auto *cards = new QWidget;
        cards->setFixedWidth(column);
        auto *stack = new QVBoxLayout(cards);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        for (QWidget *w : build(r, column, size))
            stack->addWidget(w);
        // The stretch takes up spare height, so the cards keep their own heights at the top
        // instead of being pulled apart.
        stack->addStretch(1);
        layout->addWidget(cards, 0, Qt::AlignHCenter | Qt::AlignTop);
    }
    page.resize(size);
    page.show();
    for (int i = 0; i < 6; ++i) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        // A column taller than the window makes the page grow, so nothing is cut off: content 1200
        // px high at 390 × 844 gives a 390 × 1200 picture, still named 390x844. It is measured
        // again in each round because the size hint can change while the layout settles.
        if (place == Place::column)
            page.resize(size.width(), std::max(size.height(), page.sizeHint().height()));
    }
    const QString path = QStringLiteral("%1/cycle-extra-%2-%3x%4.png").arg(out, name).arg(size.width()).arg(size.height());
    const bool ok = page.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Sets the two fields the hero pictures differ in and leaves the others at their defaults.
CycleSetupHeroInput heroInput(StudyCycleSetupStep step, bool building)
{
    CycleSetupHeroInput in;
    in.step = step;
    in.building = building;
    return in;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
    // Storage goes to a temporary folder, which is removed when main() returns.
    QTemporaryDir storage;
    AppStorage::configure(storage.path());
    AgeNotifier::instance().update(AgeBracket::adult);
    // The folder isn't created here, so it has to exist; otherwise each save reports FAILED.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");

    const StudyCycleState groupsState = test::cardState(test::pictureGroups());
    // The same groups with the week's totals replaced: 4500 of 36000 seconds is 1.25 of 10 hours,
    // or 12.5 %, for the nudge card.
    const StudyCycleState behind = test::cardState(test::pictureGroups(),
                                                   Json{{"totals", Json{{"target_seconds_week", 36000}, {"invested_seconds_week", 4500}}}});
    // 4 June 2026 is a Thursday, which matches weekday 4 when counting from Monday as 1.
    const StudyCycleToday today = StudyCycleToday::fromJson(Json::parse(R"({"today": "2026-06-04T00:00:00", "weekday": 4,
        "exam_notices": [{"group_label": "OBMEP", "group_color": "#FFA726", "kind": "day"}, {"group_label": "ENEM 2026", "group_color": "#8B45A3", "kind": "eve"}],
        "checkins": [{"block_id": "b1", "topic_name": "Genética mendeliana", "kind": "study"}, {"block_id": "b2", "topic_name": "Funções do 2º grau", "kind": "review"}]})"));
    const CycleHomeData alertsData(groupsState, nullptr, &today);
    const CycleHomeActions actions = CycleHomeActions::noop();

    // Recipes are stored, not widgets, because every size needs its own newly built set.
    std::vector<std::tuple<QString, Build, Place>> pictures;
    const std::vector<std::pair<QString, CycleSetupHeroInput>> heroes{
        {QStringLiteral("hero-nogroup"), heroInput(StudyCycleSetupStep::noGroup, false)},
        {QStringLiteral("hero-nosubject"), heroInput(StudyCycleSetupStep::noSubject, false)},
        {QStringLiteral("hero-noavailability"), heroInput(StudyCycleSetupStep::noAvailability, false)},
        {QStringLiteral("hero-building"), heroInput(StudyCycleSetupStep::ready, true)}};
    for (const auto &[name, in] : heroes)
        pictures.emplace_back(name, [in](const Responsive &r, int, QSize) { return QList<QWidget *>{new CycleSetupHero(r, in)}; }, Place::column);
    // Recipes that capture by reference rely on the states above, which live in main() until the
    // loop at the end has run them all.
    pictures.emplace_back(QStringLiteral("groups"), [&](const Responsive &r, int, QSize) {
        return QList<QWidget *>{new CycleGroupsSection(r, groupsState.activeGroupList(), actions)};
    }, Place::column);
    pictures.emplace_back(QStringLiteral("alerts-nudge"), [&](const Responsive &r, int, QSize) {
        return QList<QWidget *>{new CycleHomeAlerts(r, alertsData, actions), new CycleAiNudgeCard(r, behind)};
    }, Place::column);
    pictures.emplace_back(QStringLiteral("checkins-list-tip"), [&](const Responsive &r, int, QSize) {
        const CycleHomeData listData(groupsState, nullptr, &today);
        QList<CycleListNext> items;
        // Takes only the list groups, each with its first subject and that subject's sixth topic
        // (index 5), so the fixture's list groups need at least six topics there.
        for (const StudyCycleGroup &g : groupsState.activeGroupList())
            if (g.isList())
                items.append(CycleListNext{g, g.subjects().first(), g.subjects().first().topics.at(5)});
        return QList<QWidget *>{new CycleCheckinsCard(r, today.checkins, actions), new CycleListSection(r, items, actions),
                                new CycleFirstUseTip(r, actions.onHowItWorks)};
    }, Place::column);
    pictures.emplace_back(QStringLiteral("priority"), [](const Responsive &r, int, QSize) {
        // Three variants in one picture: no next block, a next block with 2 of 5 blocks done, and
        // one with all 4 of 4 done plus a note.
        return QList<QWidget *>{
            new StudyCyclePriorityCard(r, {test::cardPriority(), {}, {}}),
            new StudyCyclePriorityCard(r, {test::cardPriority(Json{{"next_block", test::priorityBlock("questoes", 3000, 600, Json{{"total_blocks", 5}, {"done_blocks", 2}})}}), {}, {}, "enem"}),
            new StudyCyclePriorityCard(r, {test::cardPriority(Json{{"next_block", test::priorityBlock("teoria", 3000, 0, Json{{"total_blocks", 4}, {"done_blocks", 4}, {"note", "Refazer a lista 3 antes"}})}}), {}, {}})};
    }, Place::column);
    pictures.emplace_back(QStringLiteral("howgrid"), [](const Responsive &, int, QSize) { return QList<QWidget *>{CycleHowItWorks::grid()}; },
                          Place::column);
    // Built once and copied into the recipe. Both groups are inactive, and they differ in mode,
    // progress and colour.
    const QList<StudyCycleGroup> archived = [] {
        QList<StudyCycleGroup> list;
        list << test::cardGroupRecord(test::cardGroup("a1", "Vestibular 2025", "planejado", 24, 10, Json{{"is_active", false}, {"color_hex", "#EF5350"}}))
             << test::cardGroupRecord(test::cardGroup("a2", "OBA", "rodizio", 12, 3, Json{{"is_active", false}, {"color_hex", "#FFA726"}}));
        return list;
    }();
    pictures.emplace_back(QStringLiteral("archive"), [archived](const Responsive &r, int, QSize window) -> QList<QWidget *> {
        // Of the three sizes, 390 gets the bottom sheet form, while 1024 and 1440 get the dialog.
        const bool dialog = window.width() >= 700;
        auto *list = new CycleArchivedSheet(archived, dialog, window.width());
        // The list has no frame of its own, so this recipe adds one: a card rounded only at the
        // top on narrow windows, a titled dialog otherwise.
        if (!dialog) {
            CycleSheetCardStyle style;
            style.topCornersOnly = true;
            const int pad = int(r.space(20));
            style.padding = QMargins(pad, pad, pad, pad);
            return {new CycleSheetCard(list, style)};
        }
        DesktopDialogOptions options;
        options.icon = 0xE041;
        options.accent = QColor(0xFF8B45A3);
        options.title = QStringLiteral("Ciclos arquivados");
        options.subtitle = CycleArchivedSheet::capacityLine();
        options.body = list;
        options.maxWidth = 600;
        return {new DesktopDialog(std::move(options))};
    }, Place::sheet);
    pictures.emplace_back(QStringLiteral("howsheet"), [](const Responsive &, int, QSize window) {
        return QList<QWidget *>{CycleHowItWorks::build(window.width() >= 700, window.width())};
    }, Place::sheet);
    // The fourth active group of the fixture, so the order and number of pictureGroups() matter
    // here. It is copied because the recipe captures it by value.
    const StudyCycleGroup passed = groupsState.activeGroupList().at(3);
    pictures.emplace_back(QStringLiteral("deadline"), [passed](const Responsive &, int, QSize window) {
        return QList<QWidget *>{DeadlinePassedSheet::build(passed, passed.effectiveTargetDate, window.width() >= 700, window.width())};
    }, Place::sheet);

    bool ok = true;
    // Twelve recipes at three sizes make 36 files. render() stands to the left of && so that it
    // still runs after an earlier failure.
    for (const auto &[name, build, place] : pictures)
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
            ok = render(out, name, size, build, place) && ok;
    return ok ? 0 : 1;
}
