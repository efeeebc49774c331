// The desktop filter rails: taps turned into filters for a real olympiad controller (one
// updateFilter per tap, pruned levels and years, one reload after a burst), the levels a
// selection leaves, the year chips and "+N", the clear button that only works while the
// filter holds something, the ENEM rail's groups, and pictures of both rails.

#include "../bank_controller_harness.h"
#include "../question_metatypes.h"
#include "core/theme/app_theme.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/widgets/desktop/enem_filter_rail.h"
#include "features/screens/questions/widgets/desktop/filter_rail_chip.h"
#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"
#include "features/screens/questions/widgets/desktop/filter_rail_section.h"
#include "features/screens/questions/widgets/desktop/olympiad_filter_rail.h"
#include "features/screens/questions/widgets/desktop/rail_body.h"
#include "features/screens/questions/widgets/desktop/rail_clear_button.h"
#include "features/screens/questions/widgets/desktop/rail_full_filter_button.h"
#include "features/screens/questions/widgets/desktop/rail_overflow_chip.h"
#include "platform/ui/motion.h"
#include "question_views_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>

using namespace kelvra;

namespace {

// The one string fills both name and shortName, so a chip reads the same whichever of the two the
// rail shows. Fields not set here keep their defaults.
OlympiadOption railOption(const QString &id, const QString &shortName, OrderedSet<qint64> levels, QList<qint64> years)
{
    OlympiadOption o;
    o.id = id;
    o.name = shortName;
    o.shortName = shortName;
    o.levels = std::move(levels);
    o.years = std::move(years);
    return o;
}

// OBMEP: levels 1-3, 2017-2024; OBF: levels 1-2, 2020-2023; OBA: the single level, 2015-2016.
QList<OlympiadOption> railOptions()
{
    // The ranges overlap on purpose-built edges: level 3 and 2019 belong to OBMEP alone, 2021 to
    // OBMEP and OBF, and OBA shares no level or year with the others. Changing a range changes
    // what the pruning rows expect. The order matters too, since the olympiad chips are compared
    // with this list index by index.
    return {railOption(QStringLiteral("o-obmep"), QStringLiteral("OBMEP"), {1, 2, 3}, {2024, 2023, 2022, 2021, 2020, 2019, 2018, 2017}),
            railOption(QStringLiteral("o-obf"), QStringLiteral("OBF"), {1, 2}, {2023, 2022, 2021, 2020}),
            railOption(QStringLiteral("o-oba"), QStringLiteral("OBA"), {0}, {2016, 2015})};
}

// Answers the catalogue at once and every page with nothing; counts the page loads.
class RailRepository final : public QuestionsRepository {
public:
    // Goes up when a page request runs. Tests compare it with a value read after the fixture is
    // built, because loads made during start-up count as well.
    int pageLoads = 0;
    QCoro::Task<QList<QuestionModel>> getQuestions(QuestionFilterState, QuestionsPageRequest) override
    {
        ++pageLoads;
        co_return QList<QuestionModel>{};
    }
    QCoro::Task<QList<SubjectOption>> getSubjects() override { co_return QList<SubjectOption>{}; }
    QCoro::Task<QList<OlympiadOption>> getOlympiads() override
    {
        QList<OlympiadOption> copy = railOptions();
        co_return copy;
    }
    QCoro::Task<> clearUserCache() override { co_return; }
};

// Returns the first section with exactly this title, hidden or not, and nullptr when there is
// none. Several callers use the result without a check, so the titles they pass must exist in the
// rail.
FilterRailSection *sectionOf(const QList<FilterRailSection *> &sections, const QString &title)
{
    for (FilterRailSection *s : sections)
        if (s->title() == title)
            return s;
    return nullptr;
}

// A missing section and a hidden one both give an empty list, so this tells what a student could
// read and not whether the section exists. The spoken names are used, as in tapChip.
QStringList chipLabels(FilterRailSection *section)
{
    QStringList out;
    if (section && section->isVisible())
        for (FilterRailChip *c : section->chips())
            out << c->accessibleName();
    return out;
}

// Presses "Section/Chip" by the chip's spoken name, through the window.
bool tapChip(QWidget *window, const QList<FilterRailSection *> &sections, const QString &path)
{
    // Chips a previous tap added are placed by the next layout pass.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // "Nível/Nível 3" splits into the section "Nível" and the chip "Nível 3". The second call
    // gives no end index, so a further slash would stay in the chip's name.
    const QString title = path.section(QLatin1Char('/'), 0, 0);
    const QString name = path.section(QLatin1Char('/'), 1);
    FilterRailSection *section = sectionOf(sections, title);
    if (!section)
        return false;
    // A chip whose centre is clipped or covered is passed over, and the tap then reports false
    // instead of landing on whatever is at that spot.
    for (FilterRailChip *c : section->chips())
        if (c->accessibleName() == name && c->isVisible() && c->visibleRegion().contains(c->rect().center())) {
            // The click goes to the window and not to the chip, so Qt's own hit testing picks the
            // receiver, as for a real pointer. The window must therefore be an ancestor of the
            // chip and have a window handle.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, c->mapTo(window, c->rect().center()));
            return true;
        }
    return false;
}

// Builds a whole filter, with unnamed groups left at their defaults. Comparing it with the
// controller's filter thus also shows that the taps touched no other group, such as subjects or
// stages.
QuestionFilterState olympiadFilter(OrderedSet<QString> ids, OrderedSet<OlympiadLevel> levels, OrderedSet<qint64> years,
                                   OrderedSet<QuestionStatus> statuses = {}, OrderedSet<OlympiadDifficulty> bands = {})
{
    QuestionFilterState f;
    f.selectedOlympiadIds = std::move(ids);
    f.selectedLevels = std::move(levels);
    f.selectedYears = std::move(years);
    f.selectedStatuses = std::move(statuses);
    f.selectedDifficulties = std::move(bands);
    return f;
}

// A rail in a wide window over a real olympiad controller, wired as the tab wires it.
struct OlympiadRailFixture {
    // Members are built in the order written, so the session is started before the host and before
    // the controller made in the constructor body. A failed start does not stop the construction,
    // which is why tests check started first.
    test::LocalSession session;
    bool started = session.start();
    test::BankHost host{400, 900};
    test::ManualBankTimers timers;
    // The controller takes ownership through the unique_ptr made in the constructor. This pointer
    // is kept to read pageLoads and is valid until the controller is reset.
    RailRepository *repository = new RailRepository;
    std::unique_ptr<QuestionsController> controller;
    OlympiadFilterRail *rail = nullptr;
    // Each filter the rail handed over, in order and by value, so a test can check both how many
    // updates a tap caused and what the last one held.
    QList<QuestionFilterState> handed;
    int clears = 0;
    int fullFilterOpens = 0;

    OlympiadRailFixture()
    {
        // With the manual timers, the debounce runs out when a test advances the clock and not
        // with real time. The controller keeps a pointer to them, so it has to be destroyed first.
        controller = std::make_unique<QuestionsController>(QuestionsRouteParams{}, std::unique_ptr<QuestionsRepository>(repository),
                                                           BankControllerParts{&timers, nullptr});
        // This closes the loop the tests rely on: a tap calls updateFilter, the controller takes
        // the filter, and its changed signal brings it back to the rail through show(). The
        // callbacks capture this, so the rail must not outlive the fixture.
        rail = host.place(new OlympiadFilterRail(host.notifier.get(), {
            .updateFilter = [this](const QuestionFilterState &f) {
                handed << f;
                controller->updateFilter(f);
            },
            .clearFilter = [this] {
                ++clears;
                controller->clearFilter();
            },
            .openFullFilter = [this] { ++fullFilterOpens; },
        }));
        // tapChip refuses clipped chips, so the rail gets most of the host's 900 px of height to
        // lay its sections out in.
        rail->setMinimumHeight(820);
        // The rail is the context object, so deleting it drops the connection and a late signal
        // cannot reach show() with a dead rail.
        QObject::connect(controller.get(), &QuestionsController::changed, rail, [this] { show(); });
        test::settle();
        // Signals sent before the connection above was made are lost, so the state is pushed once
        // by hand. The settle after it lets the rail lay out its chips before a test looks for
        // them.
        show();
        test::settle();
    }
    ~OlympiadRailFixture()
    {
        // The rail goes first because its callbacks use the controller, then the controller, and
        // the session is stopped last. Deleting the rail also takes it out of its parent, so the
        // host does not delete it again.
        delete rail;
        controller.reset();
        session.stop();
    }
    // Copies the controller's present filter, catalogue and years into the rail. The years come
    // from the controller and not from railOptions(), so they follow its own rule for the chosen
    // olympiads.
    void show() { rail->setState(controller->params().filter, controller->olympiads(), controller->availableYears()); }
};

} // namespace

// Each test builds its own host or fixture, so no filter, theme or counter passes from one to the
// next.
class TestFilterRails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. Text widths decide where chips wrap, so the fonts have to be
    // there before a rail is laid out.
    void initTestCase() { test::loadQuestionFonts(); }

    void tapsBecomeFiltersForTheController_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QuestionFilterState>("filter");
        QTest::addColumn<QStringList>("levels");

        // "Nível 4" is expected although no olympiad in railOptions() has it: without a chosen
        // olympiad, the levels are not taken from the catalogue.
        const QStringList allLevels{QStringLiteral("Nível Único"), QStringLiteral("Nível 1"), QStringLiteral("Nível 2"),
                                    QStringLiteral("Nível 3"), QStringLiteral("Nível 4")};
        QTest::newRow("no olympiad: every level") << QStringList{} << QuestionFilterState{} << allLevels;
        // Before the last tap the filter holds level 3 and the years 2019 and 2021. OBF has levels
        // 1-2 and 2020-2023, so level 3 and 2019 go, 2021 stays, and the same update adds the
        // olympiad.
        QTest::newRow("choosing an olympiad drops the level and year it lacks in the same step")
            << QStringList{QStringLiteral("Nível/Nível 3"), QStringLiteral("Ano/2019"), QStringLiteral("Ano/2021"), QStringLiteral("Olimpíada/OBF")}
            << olympiadFilter({QStringLiteral("o-obf")}, {}, {2021}) << QStringList{QStringLiteral("Nível 1"), QStringLiteral("Nível 2")};
        // OBF gives levels 1 and 2, OBA gives level 0. The joined list is in level order, so
        // "Nível Único" comes first although OBA was chosen second.
        QTest::newRow("a second olympiad widens the levels")
            << QStringList{QStringLiteral("Olimpíada/OBF"), QStringLiteral("Olimpíada/OBA")}
            << olympiadFilter({QStringLiteral("o-obf"), QStringLiteral("o-oba")}, {}, {})
            << QStringList{QStringLiteral("Nível Único"), QStringLiteral("Nível 1"), QStringLiteral("Nível 2")};
        // Level 2 and 2020 are both in OBF and survive the first toggle. The second toggle empties
        // the selection, which must widen the choice again and not prune against an empty list.
        QTest::newRow("deselecting the last olympiad keeps what any olympiad offers")
            << QStringList{QStringLiteral("Olimpíada/OBF"), QStringLiteral("Nível/Nível 2"), QStringLiteral("Ano/2020"), QStringLiteral("Olimpíada/OBF")}
            << olympiadFilter({}, {OlympiadLevel::nivel2}, {2020}) << allLevels;
        // The wrong-answer status is switched on and off, leaving the unanswered one alone. 2018
        // stays ahead of 2023 because it was tapped first, although the chips run from the newest
        // year down.
        QTest::newRow("a second tap deselects; values keep the order they were chosen in")
            << QStringList{QStringLiteral("Status/Respondidas (erro)"), QStringLiteral("Dificuldade/Difícil"), QStringLiteral("Ano/2018"),
                           QStringLiteral("Ano/2023"), QStringLiteral("Status/Respondidas (erro)"), QStringLiteral("Status/Não respondidas")}
            << olympiadFilter({}, {}, {2018, 2023}, {QuestionStatus::unanswered}, {OlympiadDifficulty::dificil}) << allLevels;
    }

    // The manual clock stands still while the taps are replayed, so a page load seen inside the
    // loop would come from the tap itself and not from the debounce.
    void tapsBecomeFiltersForTheController()
    {
        QFETCH(QStringList, taps);
        QFETCH(QuestionFilterState, filter);
        OlympiadRailFixture f;
        QVERIFY2(f.started, qPrintable(f.session.error()));
        const int loadsBefore = f.repository->pageLoads;
        for (const QString &tap : std::as_const(taps)) {
            const qsizetype before = f.handed.size();
            QVERIFY2(tapChip(f.host.scope.get(), f.rail->sections(), tap), qPrintable(tap));
            QCOMPARE(f.handed.size(), before + 1);  // one updateFilter per tap
            QCOMPARE(f.controller->params().filter, f.handed.last());
            // the chip shows its new state at once, before any reload
            QCOMPARE(f.repository->pageLoads, loadsBefore);
        }
        QCOMPARE(f.controller->params().filter, filter);
        // QTEST compares with the "levels" column of the current row directly, so that column
        // needs no QFETCH.
        QTEST(chipLabels(sectionOf(f.rail->sections(), QStringLiteral("Nível"))), "levels");
        // The chip count stays that of the catalogue whatever is chosen: a selection narrows
        // levels and years but does not remove other olympiads.
        const QList<FilterRailChip *> olympiadChips = sectionOf(f.rail->sections(), QStringLiteral("Olimpíada"))->chips();
        QCOMPARE(olympiadChips.size(), railOptions().size());
        for (int i = 0; i < olympiadChips.size(); ++i)
            QCOMPARE(olympiadChips[i]->isSelected(), filter.selectedOlympiadIds.contains(railOptions()[i].id));
        // the whole burst reloads once, 220 ms after its last tap
        f.timers.advance(QuestionsController::kFilterDebounce.count());
        test::settle();
        // The row without taps changed no filter, so running the clock forward must load nothing
        // there.
        QCOMPARE(f.repository->pageLoads, loadsBefore + (taps.isEmpty() ? 0 : 1));
    }

    void unknownOlympiadLeavesNoLevel()
    {
        test::BankHost host(400, 900);
        auto *rail = host.place(new OlympiadFilterRail(host.notifier.get(), {}));
        // The selection is not empty, so the rail may not fall back to offering every level as it
        // does with no olympiad chosen. The id matches no option, which leaves nothing to offer
        // and hides the section.
        rail->setState(olympiadFilter({QStringLiteral("o-de-um-link-antigo")}, {}, {}), railOptions(), {});
        QCoreApplication::processEvents();
        FilterRailSection *levels = sectionOf(rail->sections(), QStringLiteral("Nível"));
        QVERIFY(!levels->isVisible());
        QVERIFY(FilterRailRules::validLevels(olympiadFilter({QStringLiteral("o-de-um-link-antigo")}, {}, {}), railOptions()).isEmpty());
    }

    void yearChipsAndOverflow_data()
    {
        // At most twelve years become chips and the overflow label counts the rest: 14 - 12 gives
        // "+2". An empty string in the last column means no overflow chip at all.
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("overflow");

        QTest::newRow("fourteen: twelve and +2") << 14 << 12 << QStringLiteral("+2");
        QTest::newRow("seventeen: twelve and +5") << 17 << 12 << QStringLiteral("+5");
        QTest::newRow("exactly twelve: no overflow") << 12 << 12 << QString();
        QTest::newRow("one") << 1 << 1 << QString();
        QTest::newRow("none: no year section") << 0 << 0 << QString();
    }

    // Both rails share the opens counter and go through the same checks, so the limit of twelve
    // has to hold for each of them.
    void yearChipsAndOverflow()
    {
        QFETCH(int, available);
        QFETCH(int, chips);
        QFETCH(QString, overflow);
        test::BankHost host(400, 900);
        int opens = 0;
        auto *olympiad = host.place(new OlympiadFilterRail(host.notifier.get(), {.openFullFilter = [&] { ++opens; }}));
        auto *enem = host.place(new EnemFilterRail(host.notifier.get(), {.openFullFilter = [&] { ++opens; }}));
        QList<qint64> years;
        // For 14 this gives 2024 down to 2011, so the first chip must be 2024.
        for (int i = 0; i < available; ++i)
            years << 2024 - i;
        olympiad->setState({}, railOptions(), years);
        enem->setState({}, years);
        QCoreApplication::processEvents();
        int expectedOpens = 0;
        for (const auto &sections : {olympiad->sections(), enem->sections()}) {
            FilterRailSection *section = sectionOf(sections, QStringLiteral("Ano"));
            // With no years the section is still in the rail's list and merely hidden, so the
            // lookup has to find it.
            QCOMPARE(section->isVisible(), chips > 0);
            const QStringList labels = chipLabels(section);
            QCOMPARE(int(labels.size()), chips);
            if (chips > 0)
                QCOMPARE(labels.first(), QStringLiteral("2024"));  // newest first
            // The chip is null when all years fit. That is turned into an empty string so one
            // comparison covers both its absence and its label.
            RailOverflowChip *more = section->overflowChip();
            QCOMPARE(more ? more->accessibleName() : QString(), overflow);
            if (more) {
                // The click is sent straight to the widget, so it does not matter where the rail
                // lies within the host.
                QTest::mouseClick(more, Qt::LeftButton);
                QCOMPARE(opens, ++expectedOpens);
            }
        }
        // the full-filter button opens the same dialog
        QCOMPARE(olympiad->body()->fullFilterButton()->accessibleName(), QStringLiteral("Todos os filtros"));
        QTest::mouseClick(olympiad->body()->fullFilterButton(), Qt::LeftButton);
        QTest::mouseClick(enem->body()->fullFilterButton(), Qt::LeftButton);
        QCOMPARE(opens, expectedOpens + 2);
    }

    void clearButtonOnlyWorksWhileFiltering()
    {
        OlympiadRailFixture f;
        QVERIFY2(f.started, qPrintable(f.session.error()));
        RailClearButton *clear = f.rail->body()->clearButton();
        QCOMPARE(clear->accessibleName(), QString::fromUtf8(RailClearButton::kLabel));
        // The opacity may still be animating, so the check keeps running the event loop until the
        // value is reached or the time is up.
        QTRY_COMPARE(clear->opacity(), 0.0);
        // The place is measured while the button is transparent and reused for the later click,
        // which works because the geometry check below shows that it did not move.
        const QPoint spot = clear->mapTo(f.host.scope.get(), clear->rect().center());
        const QRect before = clear->geometry();
        QTest::mouseClick(f.host.scope->windowHandle(), Qt::LeftButton, {}, spot);
        // Gives a callback that should not have run the time to show up in the count before it is
        // read.
        test::settle();
        QCOMPARE(f.clears, 0);

        QVERIFY(tapChip(f.host.scope.get(), f.rail->sections(), QStringLiteral("Dificuldade/Médio")));
        QTRY_COMPARE(clear->opacity(), 1.0);
        QCOMPARE(clear->geometry(), before);  // it kept its place while hidden
        QTest::mouseClick(f.host.scope->windowHandle(), Qt::LeftButton, {}, spot);
        QCOMPARE(f.clears, 1);
        test::settle();
        QVERIFY(f.controller->params().filter.isEmpty());
        QTRY_COMPARE(clear->opacity(), 0.0);
        // The cleared filter has to travel back through show() for the chip to lose its selection.
        // Index 1 relies on "Médio" being the second chip of the section.
        QVERIFY(!sectionOf(f.rail->sections(), QStringLiteral("Dificuldade"))->chips()[1]->isSelected());
    }

    void enemTapsBecomeFilters_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<EnemFilterState>("filter");

        EnemFilterState areas;
        // Mathematics stands first because it is tapped first, although the rail lists "C.
        // Humanas" ahead of it.
        areas.selectedDisciplines = {EnemDiscipline::matematica, EnemDiscipline::cienciasHumanas};
        QTest::newRow("areas in the order chosen")
            << QStringList{QStringLiteral("Área/Matemática"), QStringLiteral("Área/C. Humanas")} << areas;
        // 2021 is tapped, then 2022, then 2021 again, which leaves 2022 alone.
        EnemFilterState mixed;
        mixed.selectedStatuses = {EnemQuestionStatus::correct};
        mixed.selectedDifficulties = {OlympiadDifficulty::facil};
        mixed.selectedYears = {2022};
        QTest::newRow("status, band and year; a second tap deselects")
            << QStringList{QStringLiteral("Status/Respondidas (acerto)"), QStringLiteral("Ano/2021"), QStringLiteral("Dificuldade/Fácil"),
                           QStringLiteral("Ano/2022"), QStringLiteral("Ano/2021")}
            << mixed;
    }

    void enemTapsBecomeFilters()
    {
        QFETCH(QStringList, taps);
        QFETCH(EnemFilterState, filter);
        test::BankHost host(400, 900);
        EnemFilterState current;
        // the language and the tags are the sheet's: the rail carries them through untouched
        current.language = EnemLanguage::ingles;
        current.selectedTags = {QStringLiteral("funcoes")};
        const QList<qint64> years{2023, 2022, 2021};
        // Declared ahead of the construction because the callback captures it by reference. It is
        // null until place() returns, so the callback must not run before then.
        EnemFilterRail *rail = nullptr;
        int handed = 0;
        rail = host.place(new EnemFilterRail(host.notifier.get(), {.updateFilter = [&](const EnemFilterState &f) {
            ++handed;
            current = f;
            // Stands in for the controller: without handing the new filter back, the next tap
            // would start from the old one and lose the earlier choices. The rail has to cope with
            // setState being called from inside its own callback.
            rail->setState(current, years);
        }}));
        rail->setMinimumHeight(820);
        rail->setState(current, years);
        QCoreApplication::processEvents();
        QCOMPARE(chipLabels(sectionOf(rail->sections(), QStringLiteral("Área"))),
                 (QStringList{QStringLiteral("C. Humanas"), QStringLiteral("C. Natureza"), QStringLiteral("Linguagens"), QStringLiteral("Matemática")}));
        for (const QString &tap : std::as_const(taps))
            QVERIFY2(tapChip(host.scope.get(), rail->sections(), tap), qPrintable(tap));
        QCOMPARE(handed, int(taps.size()));
        // The rows list what the taps change. The language and tag set before the taps are added
        // here, so comparing whole filters shows that they came through.
        filter.language = EnemLanguage::ingles;
        filter.selectedTags = {QStringLiteral("funcoes")};
        QCOMPARE(current, filter);
    }

    void chipsTakeTheirAccents()
    {
        test::BankHost host(400, 900);
        auto *olympiad = host.place(new OlympiadFilterRail(host.notifier.get(), {}));
        auto *enem = host.place(new EnemFilterRail(host.notifier.get(), {}));
        olympiad->setState({}, railOptions(), {2020});
        enem->setState({}, {2020});
        // Matches by label and not by spoken name. A chip that is not found gives 0, a fully
        // transparent colour, which differs from the opaque colours expected below.
        auto accentOf = [](const QList<FilterRailSection *> &sections, const QString &path) {
            for (FilterRailChip *c : sectionOf(sections, path.section(QLatin1Char('/'), 0, 0))->chips())
                if (c->label() == path.section(QLatin1Char('/'), 1))
                    return c->accent().rgba();
            return QRgb(0);
        };
        QCOMPARE(accentOf(olympiad->sections(), QStringLiteral("Dificuldade/Fácil")), QRgb(0xFF5FD39A));
        QCOMPARE(accentOf(enem->sections(), QStringLiteral("Dificuldade/Difícil")), QRgb(0xFFD66BFF));
        QCOMPARE(accentOf(olympiad->sections(), QStringLiteral("Olimpíada/OBMEP")), AppTheme::olympiadAccent(QStringLiteral("OBMEP")).rgba());
        QCOMPARE(accentOf(enem->sections(), QStringLiteral("Área/Linguagens")), AppTheme::enemDisciplineColor(QStringLiteral("linguagens")).rgba());
        // the other chips follow the theme's accent: gold in the dark bank, purple in the light one
        QCOMPARE(accentOf(olympiad->sections(), QStringLiteral("Ano/2020")), QRgb(0xFFECC855));
        // The mode changes after the rails were filled, and no setState follows, so the chips must
        // pick up the new accent from the notifier themselves.
        host.notifier->setThemeMode(QuestionsThemeMode::light);
        QCOMPARE(accentOf(enem->sections(), QStringLiteral("Status/Não respondidas")), QRgb(0xFF8B45A3));
    }

    void chipHoverFollowsThePointer()
    {
        OlympiadRailFixture f;
        QVERIFY2(f.started, qPrintable(f.session.error()));
        FilterRailChip *chip = sectionOf(f.rail->sections(), QStringLiteral("Status"))->chips().constFirst();
        QTest::mouseMove(f.host.scope->windowHandle(), chip->mapTo(f.host.scope.get(), chip->rect().center()));
        QTRY_VERIFY(chip->isHovered());
        // The corner is off the chip but still inside the window, so the hover has to end through
        // an ordinary move.
        QTest::mouseMove(f.host.scope->windowHandle(), QPoint(f.host.scope->width() - 2, f.host.scope->height() - 2));
        QTRY_VERIFY(!chip->isHovered());
    }

    void snapshotsInBothThemes()
    {
        for (const auto mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
            const QString theme = mode == QuestionsThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
            // Exactly the two rails of 276 px side by side, with no margins between or around
            // them.
            test::BankHost host(552, 900);
            host.notifier->setThemeMode(mode);
            auto *row = new QWidget;
            auto *layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *olympiad = new OlympiadFilterRail(host.notifier.get(), {.openFullFilter = [] {}});
            auto *enem = new EnemFilterRail(host.notifier.get(), {.openFullFilter = [] {}});
            olympiad->setFixedSize(276, 880);
            enem->setFixedSize(276, 880);
            layout->addWidget(olympiad);
            layout->addWidget(enem);
            host.paintPage();
            host.place(row);
            // 2024 down to 2008 is 17 years, so the olympiad rail's picture includes "+5". The
            // ENEM rail gets the first 14 and shows "+2".
            QList<qint64> years;
            for (int y = 2024; y >= 2008; --y)
                years << y;
            olympiad->setState(olympiadFilter({QStringLiteral("o-obmep")}, {OlympiadLevel::nivel2}, {2023}, {}, {OlympiadDifficulty::medio}),
                               railOptions(), years);
            EnemFilterState e;
            e.selectedDisciplines = {EnemDiscipline::cienciasNatureza};
            e.selectedDifficulties = {OlympiadDifficulty::facil};
            enem->setState(e, years.mid(0, 14));
            // Finishes running animations so the pictures show final colours and opacities and not
            // a moment in between.
            ui::AnimationDriver::instance().finishAll();
            QCoreApplication::processEvents();
            test::saveSnapshot(host.scope.get(), QStringLiteral("filter_rails_%1").arg(theme));
        }
    }
};

KELVRA_TEST_CLASS(TestFilterRails)

#include "tst_filter_rails.moc"
