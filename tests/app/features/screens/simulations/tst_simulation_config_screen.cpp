// The new-simulation screen on its real route, over the real controller and the local
// backend in-process: the link's query keys as a table (segments, mode tile, create
// label, banner), the form's composition as a table of type, mode, solo flag and what
// has loaded, an olympiad chosen (the loading card, then the common fields, with the
// panels kept across redraws), an olympiad of one combination, the official mode (and
// its model days' chips as the embedded bank says them), the ENEM areas, and the
// creation: where it lands, who is invited, each refusal shown once, the type switch
// locked during a slow creation and the refusal while an exam runs. The recount runs on
// a manual timer source.

#include "core/app/bank_claims.h"
#include "core/motion/app_motion.h"
#include "shell/app_routes.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/screens/simulation_config_form.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/config/config_choice_chip.h"
#include "features/screens/simulations/widgets/config/config_create_button.h"
#include "features/screens/simulations/widgets/config/config_enem_discipline_selector.h"
#include "features/screens/simulations/widgets/config/config_filters_section.h"
#include "features/screens/simulations/widgets/config/config_mode_section.h"
#include "features/screens/simulations/widgets/config/config_official_exam_picker.h"
#include "features/screens/simulations/widgets/config/config_olympiad_selector.h"
#include "features/screens/simulations/widgets/config/config_question_count_picker.h"
#include "features/screens/simulations/widgets/config/config_rule_switch.h"
#include "features/screens/simulations/widgets/config/config_segmented.h"
#include "features/screens/simulations/widgets/config/config_summary_card.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/config/config_title_field.h"
#include "platform/json/json.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// The trailing slash matters: the creation tests ask for a location that starts with this prefix
// and is longer than it, so a room id must follow.
const QString kCfgRoomPath = QStringLiteral("/simulations/room/");

// QVERIFY in a helper returns from the helper alone. A null widget, such as a chip that cfgChip
// did not find, marks the test failed and skips the click, but the calling test carries on with
// its next line.
void cfgTap(QWidget *w)
{
    QVERIFY(w);
    // Pending layouts first: a chip laid out after the click would miss it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

template<typename T>
T *cfgNamed(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>()) {
        if (w->accessibleName() == name && w->isVisibleTo(root))
            return w;
    }
    return nullptr;
}

// The first visible chip whose label starts with text.
ConfigChoiceChip *cfgChip(QWidget *root, const QString &label)
{
    // The whole label has to match, case included. isVisibleTo(root) asks whether the chip would
    // show if root did, so panels hidden inside the form are passed over. No match gives null,
    // which cfgTap reports as a failure.
    for (ConfigChoiceChip *c : root->findChildren<ConfigChoiceChip *>()) {
        if (c->label() == label && c->isVisibleTo(root))
            return c;
    }
    return nullptr;
}

// Gives the accessible name of the first selected tile. With none selected the result is empty,
// which matches no row of the table, so a form without a mode fails the comparison.
QString cfgSelectedTile(const ConfigModeSection *s)
{
    for (const ConfigModeTile *t : s->tiles()) {
        if (t->isSelected())
            return t->accessibleName();
    }
    return {};
}

// A window with a router: the configuration form on its real route builder, the hub and
// the lobby as labels naming their path; every location reached is logged.
struct CfgFixture {
    // The route builder captures timers as a raw pointer and hands it to each screen it builds, so
    // the timer source must outlive this fixture. The test class creates it before the fixture and
    // drops it after.
    explicit CfgFixture(test::ManualTimers *timers)
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations"), .builder = label},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations/config"),
                  .builder = [timers](const RouteState &s) { return simulationConfigPage(s, timers); }},
        };
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString()});
        // The slot writes to reached through this, so the fixture must stay at one address and
        // reached must be alive for as long as the router can emit. The destructor sees to the
        // second point.
        QObject::connect(router.get(), &Router::locationChanged, router.get(), [this](const QString &l) { reached << l; });
        nav = std::make_unique<Navigator>(router.get());
    }
    // The navigator holds a raw pointer to the router and so goes first. Doing this in the body
    // also keeps reached alive meanwhile: as the last member declared it would otherwise be
    // destroyed before both, while a location change could still be logged.
    ~CfgFixture()
    {
        nav.reset();
        router.reset();
    }
    // Returns null when the window is not exposed in time or the page holds no configuration
    // screen, so callers check the result before using it. The window is shown before the location
    // is set, which gives the page its real size from the start.
    SimulationConfigScreen *open(const QString &location, QSize size = {1024, 900})
    {
        nav->resize(size);
        nav->show();
        if (!QTest::qWaitForWindowExposed(nav.get()))
            return nullptr;
        router->go(location);
        // Read straight after go() with no turn of the event loop between, so the page has to be
        // built within that call. findChild looks only below the page, never at the page itself.
        QWidget *page = router->currentPage();
        return page ? page->findChild<SimulationConfigScreen *>() : nullptr;
    }
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    QStringList reached;
};

} // namespace

// Each row of each test gets its own backend session, accounts, timer source and window from
// init(). Two clocks are at work. Backend replies arrive through the event loop, so they are
// awaited with QTRY macros; the recount sits on the manual timers and never starts until a test
// calls advance(kRecountDelay). A test that needs the question count does both in that order: wait
// for the loads, advance, then wait for the count.
class TestSimulationConfigScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fonts are loaded once for the whole class. The reduced-motion flag is static state that
    // outlives the test object, which is why cleanupTestCase() sets it back to false.
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppMotion::setReduced(true);
    }
    void cleanupTestCase() { AppMotion::setReduced(false); }
    // The session starts first because the edge address is read from its running backend. The two
    // services are singletons, so what they cached from the previous row's backend is dropped
    // before a screen can read it.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        SimulationService::instance().clearCatalogueCaches();
        OlympiadsService::instance().resetForTests();
        // This account's id is kept as the rival that creation() puts into its links.
        m_rivalId = m_session.signUp(test::LocalSession::email("bia"));
        QVERIFY(!m_rivalId.isEmpty());
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        // Created before the fixture, which takes the raw pointer.
        m_timers = std::make_unique<test::ManualTimers>();
        m_fixture = std::make_unique<CfgFixture>(m_timers.get());
    }
    // Runs after every row, failed ones included. The fixture goes first because its screen still
    // works on the manual timers. The latency rule is deleted here, not in the tests that set one,
    // so a test that stops halfway leaves none behind; this needs the backend, hence before
    // stop().
    void cleanup()
    {
        m_fixture.reset();
        m_timers.reset();
        (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/latency"));
        SimulationService::instance().clearCatalogueCaches();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // The rows pin how the link is read. Solo needs exactly "true" and ENEM exactly lower-case
    // "enem"; other values fall back to a room and an olympiad. The modes weekly and practice open
    // as classic. So "?solo=1&mode=lightning" gives "Com amigos Olimpíada", the tile "Relâmpago"
    // and the label "Criar Sala".
    void routeArguments_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("segments"); // solo segment, type segment
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("banner"); // "-": none
        QTest::newRow("no keys") << "" << "Com amigos Olimpíada" << "Clássico" << "Criar Sala" << "-";
        QTest::newRow("solo ENEM") << "?solo=true&type=enem" << "Sozinho ENEM" << "Clássico" << "Iniciar Simulado" << "-";
        QTest::newRow("weekly opens classic") << "?mode=weekly" << "Com amigos Olimpíada" << "Clássico" << "Criar Sala" << "-";
        QTest::newRow("practice opens classic") << "?solo=true&mode=practice" << "Sozinho Olimpíada" << "Clássico" << "Iniciar Simulado" << "-";
        QTest::newRow("capital ENEM is an olympiad") << "?type=ENEM" << "Com amigos Olimpíada" << "Clássico" << "Criar Sala" << "-";
        QTest::newRow("solo=1 is a room") << "?solo=1&mode=lightning" << "Com amigos Olimpíada" << "Relâmpago" << "Criar Sala" << "-";
        // The mode wins over the solo flag: with solo=true a duel still opens as a room, and the
        // create label follows the corrected flag rather than the link.
        QTest::newRow("a duel is never solo") << "?solo=true&mode=duel" << "Com amigos Olimpíada" << "Duelo" << "Criar Sala" << "-";
        QTest::newRow("solo official") << "?solo=true&mode=official" << "Sozinho Olimpíada" << "Prova oficial" << "Iniciar Simulado" << "-";
        QTest::newRow("rival named") << "?mode=duel&rival=u1&rival_name=Bia" << "Com amigos Olimpíada" << "Duelo" << "Criar Sala"
                                     << "Assim que a sala nascer, Bia recebe o convite para o duelo.";
        // The banner depends on the rival_name key being present, not on its value. An empty name
        // leaves two spaces in the sentence, one from each side of the gap.
        QTest::newRow("empty rival name still shows") << "?rival_name=" << "Com amigos Olimpíada" << "Clássico" << "Criar Sala"
                                                      << "Assim que a sala nascer,  recebe o convite para o duelo.";
        // A solo link keeps the banner even so. What happens to the invitation itself is checked
        // in creation().
        QTest::newRow("solo with a rival name") << "?solo=true&rival_name=Bia" << "Sozinho Olimpíada" << "Clássico" << "Iniciar Simulado"
                                                << "Assim que a sala nascer, Bia recebe o convite para o duelo.";
    }
    // Nothing is awaited after open(), so these are the values of the first drawing, taken from
    // the link alone.
    void routeArguments()
    {
        QFETCH(QString, query);
        QFETCH(QString, banner);
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config") + query);
        QVERIFY(screen);
        SimulationConfigForm *form = screen->form();
        const ConfigModeSwitch *sw = form->modeSwitch();
        // Joins the accessible names of the two selected segments with a space, the solo one
        // first, as in "Sozinho ENEM".
        const QString segments = sw->soloControl()->segments().at(sw->soloControl()->selected())->accessibleName() + QLatin1Char(' ')
                                 + sw->typeControl()->segments().at(sw->typeControl()->selected())->accessibleName();
        QTEST(segments, "segments");
        QTEST(cfgSelectedTile(form->modeSection()), "tile");
        QTEST(screen->createButton()->label(), "create");
        // The panel is looked up only when it is among those shown. The dash stands for no panel
        // at all, which keeps that case apart from a panel whose description is empty.
        QWidget *shown = form->shownPanels().contains(QStringLiteral("Convite para o duelo")) ? form->panel(QStringLiteral("Convite para o duelo"))
                                                                                              : nullptr;
        QCOMPARE(shown ? shown->accessibleDescription() : QStringLiteral("-"), banner);
        // No catalogue or count has come back yet, so creation has to be barred in every row, even
        // for ENEM, which needs no olympiad chosen.
        QVERIFY(!screen->createButton()->tapEnabled());
    }

    // Type, mode and solo flag → the panels in order once everything has loaded, the
    // rules the room card offers and whether the create button may be pressed.
    void composition_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("olympiad"); // "": none chosen
        QTest::addColumn<QString>("panels");
        QTest::addColumn<int>("rules");
        // The head opens every row and room closes the ordinary room rows, so a row spells out
        // only what its mode changes. Order counts, since the shown panels are compared as one
        // joined string.
        const QString head = QStringLiteral("Sozinho ou com amigos, MODO, ");
        const QString room = QStringLiteral("VAGAS NA SALA, REGRAS DA SALA, SALA COM A SUA CARA, RESUMO");
        // Until an olympiad is chosen the form stops after the selector: no title, no summary.
        QTest::newRow("olympiad, none chosen") << "" << "" << head + "OLIMPÍADA" << 0;
        QTest::newRow("olympiad classic room") << "" << "OBMEP"
                                               << head + "OLIMPÍADA, TÍTULO, FILTROS, QUANTIDADE DE QUESTÕES, DURAÇÃO, " + room << 3;
        // The solo form swaps the three room panels for the order of the questions, and with the
        // rules panel gone no rules are offered.
        QTest::newRow("olympiad classic solo") << "?solo=true" << "OBMEP"
                                               << head + "OLIMPÍADA, TÍTULO, FILTROS, QUANTIDADE DE QUESTÕES, DURAÇÃO, ORDEM DAS QUESTÕES, RESUMO" << 0;
        // Lightning has no choice of question order, which is the one panel that sets it apart
        // from classic solo.
        QTest::newRow("lightning solo") << "?solo=true&mode=lightning" << "OBMEP"
                                        << head + "OLIMPÍADA, TÍTULO, FILTROS, QUANTIDADE DE QUESTÕES, DURAÇÃO, RESUMO" << 0;
        // The panels are those of a classic room, but the rules card offers two rules where
        // classic offers three.
        QTest::newRow("lightning room") << "?mode=lightning" << "OBMEP"
                                        << head + "OLIMPÍADA, TÍTULO, FILTROS, QUANTIDADE DE QUESTÕES, DURAÇÃO, " + room << 2;
        // A duel has neither a question count nor a seats panel, so its room panels are written
        // out instead of taken from room.
        QTest::newRow("duel") << "?mode=duel" << "OBMEP"
                              << head + "OLIMPÍADA, TÍTULO, FILTROS, DURAÇÃO, REGRAS DA SALA, SALA COM A SUA CARA, RESUMO" << 3;
        // The exam picker stands in place of filters, count and duration, and a single rule is
        // left to choose.
        QTest::newRow("olympiad official room") << "?mode=official" << "OBMEP" << head + "OLIMPÍADA, TÍTULO, PROVA, " + room << 1;
        QTest::newRow("one combination: no filters") << "?solo=true" << "OBB"
                                                     << head + "OLIMPÍADA, TÍTULO, QUANTIDADE DE QUESTÕES, DURAÇÃO, ORDEM DAS QUESTÕES, RESUMO" << 0;
        // The seeded ENEM items are all of one year, so no area chosen leaves nothing to filter.
        QTest::newRow("ENEM classic solo") << "?solo=true&type=enem" << ""
                                           << head + "ÁREAS DE CONHECIMENTO, TÍTULO, QUANTIDADE DE QUESTÕES, DURAÇÃO, ORDEM DAS QUESTÕES, RESUMO" << 0;
        QTest::newRow("ENEM official solo") << "?solo=true&type=enem&mode=official" << "" << head + "TÍTULO, PROVA, RESUMO" << 0;
        QTest::newRow("ENEM official room") << "?type=enem&mode=official" << "" << head + "TÍTULO, PROVA, " + room << 1;
    }
    // Loads are awaited in the order the screen makes them: the catalogue for the type, then the
    // chosen olympiad's configuration, then the exams in official mode. Panels are compared only
    // after that, because each load can add some.
    void composition()
    {
        QFETCH(QString, query);
        QFETCH(QString, olympiad);
        QFETCH(int, rules);
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config") + query);
        QVERIFY(screen);
        SimulationConfigController *c = screen->controller();
        if (c->isEnem())
            QTRY_VERIFY(!c->loadingEnem());
        else
            QTRY_VERIFY(!c->loadingOlympiads());
        if (!olympiad.isEmpty()) {
            // The position in olympiads() doubles as the position of the chip to tap, so the
            // selector must list its chips in the same order. The size check below guards the
            // index.
            const auto found = std::find_if(c->olympiads().cbegin(), c->olympiads().cend(), [&](const Olympiad &o) { return o.shortName == olympiad; });
            QVERIFY(found != c->olympiads().cend());
            QVERIFY(screen->form()->olympiadSelector()->chips().size() == c->olympiads().size());
            cfgTap(screen->form()->olympiadSelector()->chips().at(found - c->olympiads().cbegin()));
            // Both conditions are needed: loadingConfig() is also false before a load has begun,
            // so alone it could pass with no olympiad chosen.
            QTRY_VERIFY(c->config().olympiadId() && !c->loadingConfig());
        }
        if (c->mode() == SimulationMode::official)
            QTRY_VERIFY(c->exams() && !c->loadingExams());
        QTEST(screen->form()->shownPanels().join(QStringLiteral(", ")), "panels");
        QCOMPARE(int(screen->form()->shownRules().size()), rules);
        // By now the loads are done, so any recount they asked for is already waiting on the
        // manual source; advancing earlier could fire nothing.
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        QTRY_VERIFY(!c->counting());
        // Without an olympiad or an exam there is nothing to create.
        if (olympiad.isEmpty() && !c->isEnem())
            QVERIFY(!screen->createButton()->tapEnabled());
    }

    // Choosing an olympiad: the loading card while its catalogue is on the way, then the
    // common fields. A redraw keeps the panels: the title typed stays in the same
    // field, and a mode tap keeps the scroll where it was.
    void olympiadChosen()
    {
        // A phone-sized window, so that the form is taller than its view and there is something to
        // scroll later on.
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config"), {390, 844});
        QVERIFY(screen);
        SimulationConfigController *c = screen->controller();
        QTRY_VERIFY(!c->loadingOlympiads());
        // Only the configuration call is slowed, by 300 ms. That keeps the loading card up long
        // enough for the polling below to see it, while the olympiad list and counts answer at
        // their usual speed.
        QVERIFY(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                                  Json{{"ms", 300}, {"path", "/rest/v1/rpc/get_olympiad_question_configs"}})
                    .status
                < 300);
        ConfigChoiceChip *obmep = nullptr;
        for (ConfigChoiceChip *chip : screen->form()->olympiadSelector()->chips())
            if (chip->label() == u"OBMEP")
                obmep = chip;
        QVERIFY(obmep);
        // The subtitle is filled in when the question counts arrive, which can be after the chips
        // themselves, so the first check has to wait and the second need not.
        QTRY_VERIFY(obmep->subtitle().startsWith(QStringLiteral("Matemática · ")));
        QVERIFY(obmep->subtitle().endsWith(QStringLiteral(" questões")));
        cfgTap(obmep);
        // Checked without waiting: the chip shows as selected at once, before the slowed reply.
        QVERIFY(obmep->isSelected());
        // The two checks on each side of the wait prove a swap: while the card stands there is no
        // title field, and once the title field is there the card is gone.
        QTRY_VERIFY(screen->form()->shownPanels().contains(QStringLiteral("Carregando dados...")));
        QVERIFY(!screen->form()->shownPanels().contains(QStringLiteral("TÍTULO")));
        QTRY_VERIFY(screen->form()->shownPanels().contains(QStringLiteral("TÍTULO")));
        QVERIFY(!screen->form()->shownPanels().contains(QStringLiteral("Carregando dados...")));

        // The pointer is kept to compare identity after the mode tap. A rebuilt field could carry
        // the same text and still have lost the cursor and focus.
        QLineEdit *title = screen->form()->titleField()->field()->lineEdit();
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("Treino"));
        QCOMPARE(c->config().title(), QStringLiteral("Treino"));
        QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The middle is chosen because a jump to the top would show, and because lightning offers
        // one rule fewer, so a position at the very bottom could be clamped if the form got
        // shorter.
        bar->setValue(bar->maximum() / 2);
        const int at = bar->value();
        cfgTap(screen->form()->modeSection()->tiles().at(1)); // Relâmpago
        QCOMPARE(c->mode(), SimulationMode::lightning);
        QCOMPARE(screen->form()->titleField()->field()->lineEdit(), title);
        QCOMPARE(title->text(), QStringLiteral("Treino"));
        QCOMPARE(bar->value(), at);
        // The count picker's bound follows the questions on offer.
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        QTRY_VERIFY(!c->counting());
        // The bound is the smaller of the mode's cap and the questions on offer: with a cap of 50
        // and 12 available it would be 12. The type is spelled out so that std::min takes both
        // arguments as one type.
        QCOMPARE(SimulationConfigForm::countMaximum(*c), std::min<qint64>(c->maxQuestionCount(), c->availableCount()));
    }

    // An olympiad the bank has no questions of, or no official exam of, reads as empty
    // on its own chip and in the summary, which never promises what the disabled start
    // button will not start.
    void emptyChoicesSayWhy_data()
    {
        // The reason column steers several checks. Empty means the start button is enabled and the
        // summary is the normal line. Otherwise it is the exact text of the blocked summary, and
        // whether it contains "questões no banco" says if the chip must carry its own "sem
        // questões no banco" note.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("olympiad");
        QTest::addColumn<QString>("reason");
        const QString practice = QStringLiteral("/simulations/config?solo=true");
        const QString official = QStringLiteral("/simulations/config?solo=true&mode=official");
        QTest::newRow("no questions") << practice << "Mandacaru" << "Mandacaru ainda não tem questões no banco. Escolha outra olimpíada.";
        QTest::newRow("no questions, official") << official << "Mandacaru" << "Mandacaru ainda não tem questões no banco. Escolha outra olimpíada.";
        // This olympiad has questions but no official exam, so its chip must not claim to be
        // empty. The same olympiad in practice mode, two rows down, can be started.
        QTest::newRow("no official exam") << official << "OBF" << "OBF ainda não tem prova oficial no banco.";
        // Here exams exist and the start is blocked only because none has been picked.
        QTest::newRow("an exam to choose") << official << "OBMEP" << "Escolha uma prova acima para começar.";
        QTest::newRow("questions to start with") << practice << "OBF" << "";
    }
    void emptyChoicesSayWhy()
    {
        QFETCH(QString, location);
        QFETCH(QString, olympiad);
        QFETCH(QString, reason);
        SimulationConfigScreen *screen = m_fixture->open(location);
        QVERIFY(screen);
        SimulationConfigController *c = screen->controller();
        // The counts are awaited too, since the chips take their subtitles from them.
        QTRY_VERIFY(!c->loadingOlympiads() && !c->questionCounts().isEmpty());
        ConfigChoiceChip *chip = nullptr;
        for (ConfigChoiceChip *candidate : screen->form()->olympiadSelector()->chips())
            if (candidate->label() == olympiad)
                chip = candidate;
        // Gathered only for the failure message: if the wanted chip is missing, the log shows
        // every label and subtitle that was there.
        QStringList seen;
        for (ConfigChoiceChip *candidate : screen->form()->olympiadSelector()->chips())
            seen << candidate->label() + QLatin1Char('/') + candidate->subtitle();
        QVERIFY2(chip, qPrintable(seen.join(u", ")));
        // Checked both ways, so a chip whose olympiad does have questions fails if it carries the
        // note.
        QTRY_COMPARE(chip->subtitle().endsWith(u"sem questões no banco"), reason.contains(u"questões no banco"));
        cfgTap(chip);
        QTRY_VERIFY(screen->form()->shownPanels().contains(QStringLiteral("RESUMO")));
        // The clock is moved only after the loads have ended, because advance() can fire only a
        // timer that has already been started.
        QTRY_VERIFY(!c->loadingConfig() && !c->loadingExams() && !c->counting());
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        QTRY_VERIFY(!c->counting());
        ConfigSummaryCard *summary = screen->form()->summaryCard();
        // From here the summary and the button have to agree: blocked with its reason and a
        // disabled button, or open and enabled. The text is compared with reason only when
        // blocked; the open case is compared with summaryLine() at the end.
        QTRY_COMPARE(summary->blocked(), !reason.isEmpty());
        QCOMPARE(summary->blocked() ? summary->text() : QString(), reason);
        QCOMPARE(screen->createButton()->tapEnabled(), reason.isEmpty());
        if (reason.isEmpty())
            QCOMPARE(summary->text(), c->config().summaryLine());
    }

    // The type switch starts every choice again but keeps solo flag and mode.
    void typeSwitchKeepsSoloAndMode()
    {
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem&mode=lightning"));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->loadingEnem());
        // An area and a title are set first so that the switch has choices to throw away.
        cfgTap(cfgChip(screen->form()->areaSelector(), QStringLiteral("Matemática")));
        QTest::keyClicks(screen->form()->titleField()->field()->lineEdit(), QStringLiteral("Revisao"));
        QCOMPARE(screen->controller()->config().title(), QStringLiteral("Revisao"));
        // A switch of type replaces the controller. The QPointer turns null when the old one is
        // destroyed, which may come a little after the tap, hence the wait. From here on the
        // controller is fetched from the screen each time, as a kept raw pointer would dangle.
        QPointer<SimulationConfigController> first = screen->controller();
        cfgTap(screen->form()->modeSwitch()->typeControl()->segments().at(0));
        QCOMPARE(screen->type(), SimulationType::olympiad);
        QTRY_VERIFY(!first);
        QVERIFY(screen->controller()->solo());
        QCOMPARE(screen->controller()->mode(), SimulationMode::lightning);
        QCOMPARE(screen->controller()->config().title(), QString());
        QCOMPARE(screen->form()->titleField()->field()->lineEdit()->text(), QString());
        // Going back builds a fresh ENEM form as well: the area tapped at the start is not
        // remembered, while solo and lightning have survived both switches.
        cfgTap(screen->form()->modeSwitch()->typeControl()->segments().at(1));
        QCOMPARE(screen->type(), SimulationType::enem);
        QTRY_VERIFY(!screen->controller()->loadingEnem());
        QVERIFY(screen->controller()->config().disciplines().isEmpty());
        QCOMPARE(screen->form()->shownPanels().join(QStringLiteral(", ")),
                 QStringLiteral("Sozinho ou com amigos, MODO, ÁREAS DE CONHECIMENTO, TÍTULO, QUANTIDADE DE QUESTÕES, DURAÇÃO, RESUMO"));
    }

    // ENEM official: the exams by year, the chosen chip, the summary, and the language
    // card of a first-day exam with English standing until Spanish is picked. The embedded
    // bank lists its two model days (2026); two more days are listed here under another
    // year (the picker never reads their questions).
    void officialExam()
    {
        // Added before the screen opens, since it loads its exam list then. Each day spans 90
        // questions: day 1 runs from 1 to 1 + 89 = 90 and day 2 from 91 to 180, which is where the
        // "90q" on the chips comes from.
        for (const auto &[id, day, first, seconds] : {std::tuple{"enem-test-d1", 1, 1, 19800}, std::tuple{"enem-test-d2", 2, 91, 18000}})
            QCOMPARE(m_session.control(QStringLiteral("official_exam"),
                                       Json{{"id", id}, {"simulation_type", "enem"}, {"year", 2023}, {"day", day}, {"first", first},
                                            {"last", first + 89}, {"duration_seconds", seconds}}),
                     200);
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem&mode=official"));
        QVERIFY(screen);
        SimulationConfigController *c = screen->controller();
        QTRY_VERIFY(c->exams() && !c->loadingExams());
        ConfigOfficialExamPicker *picker = screen->form()->examPicker();
        // Years run newest first, so chips 0 and 1 belong to 2026 and chips 2 and 3 to the 2023
        // exams added above.
        QCOMPARE(picker->groupHeaders(), (QStringList{QStringLiteral("2026"), QStringLiteral("2023")}));
        QCOMPARE(picker->chips().size(), 4);
        QCOMPARE(picker->chips().at(0)->label(), QStringLiteral("Dia 1 · 90q"));
        QCOMPARE(picker->chips().at(1)->label(), QStringLiteral("Dia 2 · 90q"));
        QCOMPARE(picker->chips().at(2)->label(), QStringLiteral("Dia 1 · 90q"));
        QCOMPARE(picker->chips().at(3)->label(), QStringLiteral("Dia 2 · 90q"));
        QVERIFY(!picker->summary());
        QVERIFY(!screen->form()->shownPanels().contains(QStringLiteral("LÍNGUA ESTRANGEIRA")));
        // Index 2 is the first day of 2023, whose duration was given as 19800 seconds: 19800 /
        // 3600 = 5.5 hours, read as "5h30" in the summary.
        cfgTap(picker->chips().at(2));
        QVERIFY(picker->chips().at(2)->isSelected());
        QVERIFY(picker->summary());
        QCOMPARE(picker->summary()->text(), QStringLiteral("90 questões em 5h30, o tempo da prova de verdade. Na ordem original, sem embaralhar."));
        QVERIFY(screen->form()->shownPanels().contains(QStringLiteral("LÍNGUA ESTRANGEIRA")));
        ConfigChipRow *language = screen->form()->examLanguage()->row();
        // The row's text lists the chip labels in order with an asterisk after the selected one,
        // so one comparison covers both labels and selection.
        QCOMPARE(language->text(), QStringLiteral("Inglês* Espanhol"));
        cfgTap(language->chips().at(1));
        QCOMPARE(c->config().language().value_or(QString()), QStringLiteral("espanhol"));
        QCOMPARE(language->text(), QStringLiteral("Inglês Espanhol*"));
        // The manual clock has not been advanced in this test: with an exam chosen, the start does
        // not wait for a recount.
        QVERIFY(screen->createButton()->tapEnabled());
    }

    // The embedded bank's days are models: with the bank saying so, each chip reads
    // "Prova modelo" before its day, as the mode tile and the title do.
    void modelExamChips()
    {
        // A named local declared before open(), so it is in force when the chips are built and
        // lasts to the end of the test; an unnamed temporary would be gone at the semicolon.
        const ScopedBankClaims written(true);
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem&mode=official"));
        QVERIFY(screen);
        SimulationConfigController *c = screen->controller();
        QTRY_VERIFY(c->exams() && !c->loadingExams());
        ConfigOfficialExamPicker *picker = screen->form()->examPicker();
        // Only the embedded bank's year is listed: the exams officialExam() adds went to a backend
        // session that cleanup() has stopped.
        QCOMPARE(picker->groupHeaders(), QStringList{QStringLiteral("2026")});
        QStringList labels;
        for (const ConfigChoiceChip *chip : picker->chips())
            labels << chip->label();
        QCOMPARE(labels, (QStringList{QStringLiteral("Prova modelo · Dia 1 · 90q"), QStringLiteral("Prova modelo · Dia 2 · 90q")}));
        cfgTap(picker->chips().at(1));
        QVERIFY(c->config().exam() && c->config().exam()->day == 2);
    }

    // Area chips and presets tapped in order → which preset is selected, the areas chosen
    // (in the order chosen), the summary and the question count.
    void enemAreas_data()
    {
        // "Todas as áreas" is selected when no area is chosen, and a day preset when exactly its
        // areas are, in whatever order. A selected preset replaces the summary. Only tapping a day
        // preset sets the count to 90: the first day put together by hand lights up "Dia 1" but
        // stays at 10.
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("presets");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<qint64>("count");
        QTest::newRow("nothing chosen") << QStringList{} << "Todas as áreas" << "" << qint64(10);
        QTest::newRow("a hand-made first day") << QStringList{"Ciências Humanas", "Linguagens"} << "Dia 1" << "" << qint64(10);
        QTest::newRow("one area") << QStringList{"Matemática"} << "" << "1 área: Matemática" << qint64(10);
        QTest::newRow("three in the order chosen") << QStringList{"Ciências Humanas", "Ciências da Natureza", "Linguagens"} << ""
                                                   << "3 áreas: Humanas, Natureza, Linguagens" << qint64(10);
        // All four areas chosen by hand are not the same as "Todas as áreas", which stands for an
        // empty choice, so no preset is selected and the summary names them.
        QTest::newRow("all four by hand") << QStringList{"Matemática", "Linguagens", "Ciências Humanas", "Ciências da Natureza"} << ""
                                          << "4 áreas: Matemática, Linguagens, Humanas, Natureza" << qint64(10);
        QTest::newRow("the day 2 preset") << QStringList{"Dia 2"} << "Dia 2" << "" << qint64(90);
        // The two area taps already light up "Dia 1"; tapping it then applies the preset and
        // brings the count to 90 instead of switching it off.
        QTest::newRow("day 1 applied again") << QStringList{"Dia 1", "Todas as áreas", "Ciências Humanas", "Linguagens", "Dia 1"} << "Dia 1"
                                             << "" << qint64(90);
        QTest::newRow("toggled off again") << QStringList{"Matemática", "Matemática"} << "Todas as áreas" << "" << qint64(10);
    }
    void enemAreas()
    {
        QFETCH(QStringList, taps);
        QFETCH(QString, summary);
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem"));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->loadingEnem());
        ConfigEnemDisciplineSelector *areas = screen->form()->areaSelector();
        // Area chips and presets both sit inside the selector, so one lookup by label serves for
        // either. A label that is not found fails in cfgTap.
        for (const QString &t : std::as_const(taps))
            cfgTap(cfgChip(areas, t));
        QStringList selected;
        for (const ConfigChoiceChip *p : areas->presetChips())
            if (p->isSelected())
                selected << p->label();
        // All selected presets are joined, so two lit at once would show up as a mismatch.
        QTEST(selected.join(QLatin1Char(' ')), "presets");
        QCOMPARE(areas->summary() ? areas->summary()->text() : QString(), summary);
        QTEST(screen->controller()->config().questionCount(), "count");
    }

    // The rival's id is left as %1 because Qt Test builds the table before init() runs, when no
    // account exists yet; creation() fills it in.
    void creation_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("invitations");
        QTest::newRow("solo olympiad") << "?solo=true" << 0;
        QTest::newRow("group ENEM with a rival") << "?type=enem&rival=%1&rival_name=Bia" << 1;
        // The rival in the link is ignored when the student goes alone.
        QTest::newRow("solo with a rival invites nobody") << "?solo=true&type=enem&rival=%1" << 0;
        QTest::newRow("lightning room") << "?mode=lightning" << 0;
    }
    void creation()
    {
        QFETCH(QString, query);
        // Opened before the screen so that no request can slip past it.
        test::RequestLog log(m_session.backend());
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config") + query.arg(m_rivalId));
        QVERIFY(screen);
        SimulationConfigController *c = screen->controller();
        if (c->isEnem()) {
            QTRY_VERIFY(!c->loadingEnem());
        } else {
            QTRY_VERIFY(!c->loadingOlympiads());
            for (ConfigChoiceChip *chip : screen->form()->olympiadSelector()->chips())
                if (chip->label() == u"OBMEP")
                    cfgTap(chip);
            // The configuration must be there as well as not loading, because before the load
            // starts nothing is loading either.
            QTRY_VERIFY(c->questionConfig() && !c->loadingConfig());
        }
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        QTRY_VERIFY(screen->createButton()->tapEnabled());
        cfgTap(screen->createButton());
        QTRY_VERIFY(!m_fixture->reached.isEmpty() && m_fixture->reached.last().startsWith(kCfgRoomPath));
        // The prefix alone is not enough: a room id has to come after it.
        QVERIFY(m_fixture->reached.last().size() > kCfgRoomPath.size());
        // Read once, without polling, when the room has been reached: an invitation has to be sent
        // before the screen moves on for it to be counted here.
        QTEST(int(log.count(QStringLiteral("invite_to_room"))), "invitations");
        QCOMPARE(log.count(QStringLiteral("create_room")), 1);
    }

    // A refused creation shows one toast after the frame, keeps the form and lets the
    // student press again (the active-exam refusal is the backend's own, below).
    void refusals_data()
    {
        // The toast column is only a prefix, since the wording after it is not pinned. The
        // location is a path without its query, as a refused creation leaves the screen's own
        // query in the address.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("location");
        QTest::newRow("too many rooms") << "too_many_active_rooms" << "erro: " << "/simulations/config";
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, toast);
        QFETCH(QString, location);
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem"));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->loadingEnem());
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        QTRY_VERIFY(screen->createButton()->tapEnabled());
        test::ToastLog toasts(m_fixture->nav.get());
        // Armed just before the tap, so the create_room call made by the button is the one that
        // gets the 400.
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/create_room"), 400,
                               Json{{"code", "P0001"}, {"message", code.toStdString()}}));
        cfgTap(screen->createButton());
        QTRY_COMPARE(toasts.shown.size(), 1);
        QVERIFY2(toasts.shown.first().startsWith(toast), qPrintable(toasts.shown.first()));
        QTRY_COMPARE(m_fixture->router->location().section(QLatin1Char('?'), 0, 0), location);
        // One more turn of the event loop, then the same count again, to catch a second toast
        // shown by a later redraw.
        QCoreApplication::processEvents();
        QCOMPARE(toasts.shown.size(), 1);
        if (location == u"/simulations/config") {
            // The error has been cleared once shown, so a redraw has nothing to repeat, and the
            // button is enabled for another try.
            QVERIFY(!screen->controller()->createError());
            QVERIFY(screen->createButton()->tapEnabled());
        }
    }

    // During a slow creation the button says so and the type switch takes no taps.
    void slowCreationLocksTheSwitch()
    {
        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem"));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->loadingEnem());
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        QTRY_VERIFY(screen->createButton()->tapEnabled());
        // Set before the tap. The 400 ms leave room for the checks that follow, which read the
        // state directly without waiting.
        QVERIFY(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                                  Json{{"ms", 400}, {"path", "/rest/v1/rpc/create_room"}})
                    .status
                < 300);
        cfgTap(screen->createButton());
        QCOMPARE(screen->createButton()->label(), QStringLiteral("Criando..."));
        QVERIFY(!screen->createButton()->tapEnabled());
        ConfigSegmented *type = screen->form()->modeSwitch()->typeControl();
        QVERIFY(!type->segments().at(0)->tapEnabled());
        // The segment is tapped although it is disabled, to show that the type really stays put
        // and not merely that the segment looks locked.
        cfgTap(type->segments().at(0));
        QCOMPARE(screen->type(), SimulationType::enem);
        // Still creating, which proves the checks above ran during the creation and not after it
        // had finished.
        QVERIFY(screen->controller()->creating());
        // Waits for the slowed call to end, so the lock is shown not to stop the creation and no
        // request is left under way when cleanup() starts.
        QTRY_VERIFY(!m_fixture->reached.isEmpty() && m_fixture->reached.last().startsWith(kCfgRoomPath));
    }

    // While the student sits a started exam the backend refuses a new room.
    void refusedWhileAnExamRuns()
    {
        // The running exam is set up by direct calls, past the screen, as a solo room that is
        // created and then started.
        const Json config{{"simulation_type", "enem"}, {"title", "Treino de domingo"}, {"question_count", 5}, {"duration_seconds", 600},
                          {"max_members", 1}, {"mode", "classic"}};
        const Json created = test::callRpc(QStringLiteral("create_room"), Json{{"p_config", config}});
        QVERIFY2(created.contains("room_id"), created.dump().c_str());
        const Json started = test::callRpc(QStringLiteral("start_room"), Json{{"p_room_id", created["room_id"]}});
        QVERIFY2(readBool(started, "success"), started.dump().c_str());
        // A second direct call confirms that the backend itself refuses now, so a failure further
        // down points to the screen and not to the setup. The whole reply is searched for the
        // code, wherever it sits.
        const Json again = test::callRpc(QStringLiteral("create_room"), Json{{"p_config", config}});
        QVERIFY2(again.dump().find("already_in_active_simulation") != std::string::npos, again.dump().c_str());

        SimulationConfigScreen *screen = m_fixture->open(QStringLiteral("/simulations/config?solo=true&type=enem"));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->loadingEnem());
        m_timers->advance(SimulationConfigController::kRecountDelay.count());
        // The button is still enabled: the screen learns of the running exam only from the
        // refusal.
        QTRY_VERIFY(screen->createButton()->tapEnabled());
        test::ToastLog toasts(m_fixture->nav.get());
        cfgTap(screen->createButton());
        // Unlike the refusal above, this one leaves the form for the hub and shows an "ok: "
        // toast. Comparing the whole list also proves it was the only one.
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/simulations"));
        QCOMPARE(toasts.shown, QStringList{QStringLiteral("ok: Você já está em um simulado em andamento. Finalize-o antes de criar outro.")});
    }

private:
    // Members are destroyed in reverse order, so even without cleanup() the fixture would go
    // before the timers it points to, and both before the session.
    test::LocalSession m_session;
    QString m_rivalId;
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<CfgFixture> m_fixture;
};

// The class is declared with Q_OBJECT in a .cpp, so the generated moc code has to be included
// here, after its definition.
KELVRA_TEST_CLASS(TestSimulationConfigScreen)

#include "tst_simulation_config_screen.moc"
