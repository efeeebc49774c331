// The academic-profile, AI and birth-date blocks of the settings: the olympiad summary
// and the tiles' subtitles as tables; the AI block against the local AI host (a held
// configuration shown without a request, the host down, a refused switch with 403, a
// revoke); and the birth-date block's texts, button and editor rules as a table, a
// change within the free changes and each refusal's message.

#include "../guardian/guardian_screen_support.h"
#include "config_test_support.h"
#include "core/widgets/app_message.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/user/config/controllers/academic_profile_controller.h"
#include "features/user/config/controllers/ai_config_controller.h"
#include "features/user/config/controllers/birth_date_controller.h"
#include "features/user/config/screens/academic_profile_section.h"
#include "features/user/config/screens/ai_config_section.h"
#include "features/user/config/screens/birth_date_section.h"
#include "features/user/config/widgets/config_section.h"
#include "core/widgets/config_switch.h"
#include "features/user/config/widgets/config_tile.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "core/widgets/birth_dropdown.h"
#include "platform/async/clock.h"
#include "profile_update_support.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"
#include "support/snapshot.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// The failures of the three AI tests that need one are declared on this single path, whether the
// request to fail is the first load, the switch's write or a revoke. So each failure is declared
// after the requests that have to succeed and before the one that must not.
const QString kAiSettingsPath = QStringLiteral("/ai-host/ai/settings");

// The short name also fills `name`, and the id also fills `slug`, so an expected subtitle reads
// the same whichever of the two names the code under test shows.
Olympiad olympiadNamed(const QString &id, const QString &shortName)
{
    Olympiad o;
    o.id = id;
    o.shortName = shortName;
    o.name = shortName;
    o.slug = id;
    return o;
}

// A window holding one block, shown.
struct BlockWindow {
    QWidget window;
    // Adding the block to the layout makes it a child of `window`. That is why the tests create
    // blocks with `new` and never delete them: the block goes with the BlockWindow at the end of
    // the test, and no pointer into it may be used after that.
    explicit BlockWindow(QWidget *block, QSize size = {390, 700})
    {
        window.resize(size);
        auto *column = new QVBoxLayout(&window);
        column->addWidget(block);
        // The stretch takes the spare height, so the block stays at the top at its own height and
        // is not pulled to the full 700 pixels.
        column->addStretch(1);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, ui::color::PageBackground);
        window.setPalette(p);
        window.setAutoFillBackground(true);
        window.show();
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each row of a table as well as around each plain test,
// so even the pure text tables start and stop the session once per row. Tests may therefore leave
// students, grants and failures behind in it, but not static state, which has to be cleared by
// hand.
class TestConfigSections : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadGuardianFonts(); }
    void init()
    {
        test::declareChosenOlympiadsControl(m_session);
        // When this check fails, Qt Test skips the test function and reports the session's own
        // error, so the tests need not check again that the backend is up.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The held AI configuration is static and outlives a test. Left filled, it would let the
        // next AI section show the previous student's switch and permissions without asking the
        // host.
        AiChatService::cachedUserConfig().reset();
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        AiChatService::cachedUserConfig().reset();
        m_session.stop();
    }

    void olympiadSummary_data();
    void olympiadSummary();
    void academicSubtitles_data();
    void academicSubtitles();
    void academicBlockReadsTheSnapshot();

    void aiHeldConfigWithoutRequest();
    void aiHostDownShowsTheDefault();
    void aiRefusedSwitchGoesBack();
    void aiRevokeRemovesTheTile();

    void birthDateRules_data();
    void birthDateRules();
    void birthDateChangeAndRefusals();

private:
    [[nodiscard]] AiConfigController *aiController() const;
    LocalSession m_session;
};

// Up to three names are written out, with "e" before the last. From four on, the first three stay
// and the rest become a number: five names give three names and 5 - 3 = 2, "e mais 2". The row
// with four checks the first step past that limit.
void TestConfigSections::olympiadSummary_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("summary");
    QTest::newRow("none") << QStringList{} << "Nenhuma competição";
    QTest::newRow("one") << QStringList{"OBMEP"} << "OBMEP";
    QTest::newRow("two") << QStringList{"OBMEP", "OBF"} << "OBMEP e OBF";
    QTest::newRow("three") << QStringList{"OBMEP", "OBF", "OBQ"} << "OBMEP, OBF e OBQ";
    QTest::newRow("four") << QStringList{"OBMEP", "OBF", "OBQ", "OBA"} << "OBMEP, OBF, OBQ e mais 1";
    QTest::newRow("five") << QStringList{"OBMEP", "OBF", "OBQ", "OBA", "OBI"} << "OBMEP, OBF, OBQ e mais 2";
}

void TestConfigSections::olympiadSummary()
{
    QFETCH(QStringList, names);
    QFETCH(QString, summary);
    QCOMPARE(AcademicProfileController::olympiadSummary(names), summary);
}

// A null Json and an empty object are different cases. Null means that no snapshot has arrived,
// and the tile describes what the setting is for. An empty object is a snapshot with nothing
// answered, and the tile says so: for the level, "Seu ponto de partida" against "Não definido".
void TestConfigSections::academicSubtitles_data()
{
    QTest::addColumn<Json>("answers"); // none: no snapshot
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("subtitle");
    using S = ProfileUpdateSection;
    // The values are picked to expose wrong orders. The ids x, b, a meet a list holding a (OBMEP)
    // and b (OBF): x is skipped, then b and a give "OBF e OBMEP", not the list's order. The goals
    // are stored as learn, medal, while the expected text has the podium goal first.
    const Json full{{"state", "Pará"},
                    {"state_code", "PA"},
                    {"selected_olympics", {"x", "b", "a"}},
                    {"experience", "base"},
                    {"main_goals", {"learn", "medal"}},
                    {"daily_time", "30-60"}};
    QTest::newRow("state, before") << Json() << int(S::location) << "Para o ranking estadual (opcional)";
    QTest::newRow("olympiads, before") << Json() << int(S::olympics) << "As olimpíadas que você treina";
    QTest::newRow("level, before") << Json() << int(S::experience) << "Seu ponto de partida";
    QTest::newRow("goals, before") << Json() << int(S::goals) << "O que te move";
    QTest::newRow("daily, before") << Json() << int(S::availability) << "Quanto você treina por dia";
    QTest::newRow("all") << Json() << int(S::full) << "Refaça o cartão do começo, menos nome e @";
    QTest::newRow("state") << full << int(S::location) << "Pará";
    QTest::newRow("no state") << Json::object() << int(S::location) << "Nenhum estado. Você fica fora do ranking estadual.";
    QTest::newRow("olympiads: an id not in the list skipped, in the order chosen") << full << int(S::olympics) << "OBF e OBMEP";
    // The ids are matched before the summary is made, so a choice whose ids all lack a match reads
    // like an empty choice and shows neither the raw id nor an empty text.
    QTest::newRow("olympiads: none in the list") << Json{{"selected_olympics", {"x"}}} << int(S::olympics) << "Nenhuma competição";
    QTest::newRow("level") << full << int(S::experience) << "Já competi: já fiz prova de olimpíada";
    QTest::newRow("no level") << Json::object() << int(S::experience) << "Não definido";
    QTest::newRow("goals in the catalogue's order") << full << int(S::goals) << "Subir no pódio, Dominar a teoria";
    QTest::newRow("no goals") << Json::object() << int(S::goals) << "Nenhum objetivo";
    QTest::newRow("daily time") << full << int(S::availability) << "Treino, 30 a 60 min por dia";
    QTest::newRow("no daily time") << Json::object() << int(S::availability) << "Não definida";
}

void TestConfigSections::academicSubtitles()
{
    QFETCH(Json, answers);
    QFETCH(int, section);
    QFETCH(QString, subtitle);
    std::optional<ProfileUpdateSnapshot> snapshot;
    // An empty object is not null, so it passes here and builds a snapshot with no answers. Only
    // the null rows leave the optional empty.
    if (!answers.is_null()) {
        snapshot.emplace();
        snapshot->data.restoreFromDraft(answers);
        snapshot->olympics = {olympiadNamed(QStringLiteral("a"), QStringLiteral("OBMEP")),
                              olympiadNamed(QStringLiteral("b"), QStringLiteral("OBF"))};
    }
    QCOMPARE(AcademicProfileController::subtitleFor(ProfileUpdateSection(section), snapshot), subtitle);
}

void TestConfigSections::academicBlockReadsTheSnapshot()
{
    QVERIFY(!test::studentWithAnswers(m_session, "vera", Json::array({test::kMandacaruId})).isEmpty());
    auto *block = new AcademicProfileSection(true);
    BlockWindow w(block, {600, 900});
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The card does not exist until the snapshot has been read, so waiting for it is what lets the
    // tiles' subtitles below be compared once, without a retry.
    QTRY_VERIFY(block->card());
    QCOMPARE(block->tile(ProfileUpdateSection::location)->subtitle(), QStringLiteral("Pará"));
    QCOMPARE(block->tile(ProfileUpdateSection::olympics)->subtitle(), QStringLiteral("Mandacaru"));
    QVERIFY(block->tile(ProfileUpdateSection::full)->isTappable());
    // A card made when the snapshot arrives has its default width until the layout pass.
    QTRY_VERIFY(block->card()->width() <= AcademicProfileSection::kCardMaxWidth);
}

AiConfigController *TestConfigSections::aiController() const
{
    // The address is read from the running session at each call, so this may be used only after
    // init() has started the backend.
    AiChatService::Options o;
    o.baseUrl = m_session.backend().aiUrl();
    return new AiConfigController(std::make_unique<AiChatService>(o));
}

void TestConfigSections::aiHeldConfigWithoutRequest()
{
    QVERIFY(!test::signedInStudent(m_session, "ana", 17).isEmpty());
    // The configuration is put in place before the section is built, because the section must find
    // it at once. Its switch is off, the opposite of the default seen in
    // aiHostDownShowsTheDefault(), so a section that ignored it would fail. The second permission
    // key has no title of its own and must fall back to the general one.
    AiChatService::cachedUserConfig() = AiUserConfig{false, {QStringLiteral("cycle.archive_group"), QStringLiteral("outra.coisa")}};
    test::RequestLog log(m_session.backend());
    auto *block = new AiConfigSection(aiController());
    BlockWindow w(block);
    // Checked without a retry: with a configuration held, the block has to be complete as soon as
    // it is shown, with no loading state in between.
    QVERIFY(!block->controller()->isLoading());
    QVERIFY(block->section() && block->section()->isVisible());
    QVERIFY(!block->contextSwitch()->value());
    QCOMPARE(block->permissionTiles().size(), 2);
    QCOMPARE(block->permissionTiles().at(0)->title(), QStringLiteral("Arquivar grupos do ciclo"));
    QCOMPARE(block->permissionTiles().at(1)->title(), QStringLiteral("Permissão concedida"));
    QCOMPARE(block->permissionTiles().at(1)->subtitle(), QStringLiteral("A IA aplica sem perguntar. Clique para revogar."));
    // Other requests of the session may be in the log and do not matter. The pattern needs "/ai/"
    // with both slashes: in "/ai-host/ai/settings" it matches the second part, not the host
    // prefix.
    for (const auto &e : log.entries())
        QVERIFY2(!e.path.contains(QLatin1String("/ai/")), qPrintable(e.path));
    if (test::snapshotsWanted())
        test::snapshotAt(&w.window, QStringLiteral("ai-section-390"));
}

void TestConfigSections::aiHostDownShowsTheDefault()
{
    QVERIFY(!test::signedInStudent(m_session, "bia", 17).isEmpty());
    // Declared before the section is built, since the load that has to fail starts with the
    // section and not with an action of the test.
    QVERIFY(test::failNext(m_session, kAiSettingsPath, 503, Json{{"error", "fora do ar"}}));
    auto *block = new AiConfigSection(aiController());
    BlockWindow w(block);
    // Read straight after showing, before the answer can be handled: while the load is pending
    // there is no section at all, so the default never appears as if it were the student's own
    // choice.
    QVERIFY(!block->section());
    QTRY_VERIFY(!block->controller()->isLoading());
    QVERIFY(block->section() && block->section()->isVisible());
    // A failed load ends in the default configuration, with the switch on and no permission
    // granted, so the block stays usable and shows no error in its place.
    QVERIFY(block->contextSwitch()->value());
    QVERIFY(block->permissionTiles().isEmpty());
}

void TestConfigSections::aiRefusedSwitchGoesBack()
{
    QVERIFY(!test::signedInStudent(m_session, "carla", 17).isEmpty());
    auto *block = new AiConfigSection(aiController());
    BlockWindow w(block);
    // Attached before the tap, so the toast of the refused write is recorded.
    test::ToastLog toasts(&w.window);
    // The load has to end first. The test relies on the switch starting on, and a tap during the
    // load would not be the change that it means to have refused.
    QTRY_VERIFY(!block->controller()->isLoading());
    QVERIFY(block->contextSwitch()->value());
    // The failure is posted to the control endpoint directly so that it can name the method. It is
    // meant for one PUT to the path: the first tap's write gets the 403, and the second tap's
    // write further down is accepted.
    Json refusal{{"path", kAiSettingsPath}, {"method", "PUT"}, {"count", 1}, {"status", 403}, {"body", Json{{"error", "bloqueado"}}}};
    QVERIFY(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), refusal).status < 300);
    test::tap(block->contextSwitch());
    // Shown at once, put back when refused.
    QVERIFY(!block->controller()->config()->flLogEnabled);
    // The end of the busy state marks that the answer was handled. The switch is then read once,
    // so the old value must be back by the time isBusy() turns false, while the toast may come a
    // little later and is waited for.
    QTRY_VERIFY(!block->controller()->isBusy());
    QVERIFY(block->contextSwitch()->value());
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Não foi possível salvar. Tente novamente.")});
    // Accepted, the new value stays.
    test::tap(block->contextSwitch());
    QTRY_VERIFY(!block->controller()->isBusy());
    QVERIFY(!block->contextSwitch()->value());
    // The accepted value also reaches the held configuration. Without that, a section opened later
    // would start from the old value, since a held configuration is shown without a request.
    QCOMPARE(AiChatService::cachedUserConfig()->flLogEnabled, false);
}

void TestConfigSections::aiRevokeRemovesTheTile()
{
    QVERIFY(!test::signedInStudent(m_session, "dora", 17).isEmpty());
    {
        // The permissions are granted through a service of the test's own, so they exist on the
        // host before the section does. There are two, so that one tile is left for the failing
        // revoke after the first has been removed.
        AiChatService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        AiChatService s(o);
        QVERIFY(runTask(s.grantPermission(QStringLiteral("cycle.set_target_date"))).value());
        QVERIFY(runTask(s.grantPermission(QStringLiteral("cycle.reorder_trail"))).value());
    }
    // Emptied so that the section has to load the two grants from the host and cannot start from
    // something held.
    AiChatService::cachedUserConfig().reset();
    auto *block = new AiConfigSection(aiController());
    BlockWindow w(block);
    test::ToastLog toasts(&w.window);
    QTRY_COMPARE(block->permissionTiles().size(), 2);
    ConfigTile *target = nullptr;
    // The tile is looked up by its title, so the test does not depend on the order in which the
    // host returns the permissions.
    for (ConfigTile *t : block->permissionTiles())
        if (t->title() == QStringLiteral("Mudar a data da prova"))
            target = t;
    QVERIFY(target);
    test::tap(target);
    // The tile behind `target` is gone once this holds, so the pointer is not used again and the
    // remaining tile is fetched anew.
    QTRY_COMPARE(block->permissionTiles().size(), 1);
    QCOMPARE(block->permissionTiles().first()->title(), QStringLiteral("Reordenar a trilha de conteúdos"));
    // A failed revoke keeps the tile and says so.
    QVERIFY(test::failNext(m_session, kAiSettingsPath, 500, Json{{"error", "x"}}));
    test::tap(block->permissionTiles().first());
    // The whole list is compared, which also shows that the successful revoke before it raised no
    // toast. The toast marks the arrival of the answer, so the tile count is checked after it.
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Não foi possível revogar. Tente novamente.")});
    QCOMPARE(block->permissionTiles().size(), 1);
}

void TestConfigSections::birthDateRules_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<Json>("info"); // null: none
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("button");
    // Month and year are optional and become JSON null when missing, so a row can give half a
    // date.
    const auto info = [](int cooldown, int free, std::optional<int> month, std::optional<int> year) {
        return Json{{"cooldown", cooldown}, {"free", free}, {"month", month ? Json(*month) : Json()}, {"year", year ? Json(*year) : Json()}};
    };
    QTest::newRow("loading") << true << Json() << "Carregando..." << "" << false;
    // With nothing known the button stays on: a missing record counts as no cooldown, so a student
    // without a stored date can still enter one.
    QTest::newRow("no information") << false << Json() << "Não informada" << "" << true;
    // A year without its month is not shown as half a date; the tile reads as if none were given.
    // The hint depends on the free changes alone and still appears.
    QTest::newRow("no month") << false << info(0, 2, std::nullopt, 2010) << "Não informada" << "Você ainda pode alterar 2 vezes sem esperar." << true;
    QTest::newRow("free changes left") << false << info(0, 1, 3, 2010) << "03/2010" << "Você ainda pode alterar 1 vez sem esperar." << true;
    // With no free change and no cooldown running, a change is still allowed, and the hint warns
    // of the interval that follows it. With 12 days left the button goes off and the hint counts
    // the days.
    QTest::newRow("no free change, no cooldown") << false << info(0, 0, 11, 2009) << "11/2009"
                                                 << "Alterações passam a ter intervalo de 35 dias." << true;
    QTest::newRow("12 days of cooldown") << false << info(12, 0, 11, 2009) << "11/2009"
                                         << "Você poderá alterar de novo em 12 dias." << false;
}

void TestConfigSections::birthDateRules()
{
    QFETCH(bool, loading);
    QFETCH(Json, info);
    QFETCH(QString, subtitle);
    QFETCH(QString, hint);
    QFETCH(bool, button);
    std::optional<BirthDateInfo> i;
    if (!info.is_null()) {
        i.emplace();
        i->cooldownDaysRemaining = readInt(info, "cooldown");
        i->freeChangesLeft = readInt(info, "free");
        i->month = optInt(info, "month") ? std::optional<int>(int(*optInt(info, "month"))) : std::nullopt;
        i->year = optInt(info, "year") ? std::optional<int>(int(*optInt(info, "year"))) : std::nullopt;
    }
    QCOMPARE(BirthDateController::subtitleFor(loading, i), subtitle);
    QCOMPARE(BirthDateController::hintFor(i), hint);
    // The button's rule is put together here from its two parts. With 0 days, 0 < 1 leaves it on;
    // with 12 days it is off; while loading it is off whatever the days are.
    QCOMPARE(!loading && BirthDateController::cooldownDays(i) < 1, button);
    // The same month and year never count as a change; one of them different does.
    if (i && i->month && i->year) {
        // The three calls take the held date, then another year, then no month. The last is
        // incomplete, so it is not a change even though an empty month differs from the held one.
        QVERIFY(!BirthDateController::selectionChanged(i, i->month, i->year));
        QVERIFY(BirthDateController::selectionChanged(i, i->month, *i->year - 1));
        QVERIFY(!BirthDateController::selectionChanged(i, std::nullopt, i->year));
    }
}

void TestConfigSections::birthDateChangeAndRefusals()
{
    QVERIFY(!test::signedInStudent(m_session, "elis", 17).isEmpty());
    // The first year is passed in, so the list can be checked without the clock: 80 years counting
    // down from 2026 end at 2026 - 79 = 1947.
    const QList<int> years = BirthDateController::yearsFrom(2026);
    QCOMPARE(years.size(), 80);
    QCOMPARE(years.first(), 2026);
    QCOMPARE(years.last(), 1947);
    QCOMPARE(BirthDateController::monthNames().size(), 12);

    auto *block = new BirthDateSection;
    BlockWindow w(block);
    test::ToastLog toasts(&w.window);
    QTRY_VERIFY(!block->controller()->isLoading());
    const int thisYear = Clock::now().toLocalTime().date().year();
    // The 17-year-old student is expected to have January of the current UTC year minus 17 as the
    // stored date: during 2026 that is 2009, and the tile reads "01/2009".
    const int year = Clock::now().toUTC().date().year() - 17;
    QCOMPARE(block->tile()->subtitle(), QStringLiteral("01/%1").arg(year));
    QVERIFY(block->toggleButton()->isVisible());
    QVERIFY(!block->editor()->isVisible());
    test::tap(block->toggleButton());
    QTRY_VERIFY(block->editor()->isVisible());
    QCOMPARE(block->toggleButton()->text(), QStringLiteral("Cancelar"));
    QCOMPARE(block->monthList()->count(), 12);
    QCOMPARE(block->yearList()->count(), 80);
    // The stored choice again: "Salvar" stays off; another year only turns it on.
    QVERIFY(!block->saveButton()->isEnabled());
    // A year earlier differs from the stored date with the month untouched, so one changed list is
    // enough to turn the button on. Nothing is saved here.
    block->controller()->selectYear(year - 1);
    QVERIFY(block->saveButton()->isEnabled());
    if (test::snapshotsWanted())
        test::snapshotAt(&w.window, QStringLiteral("birth-date-editor-390"));
    // Each refusal's message, the editor left open with the choice.
    const QList<QPair<QString, QString>> refusals{
        {QStringLiteral("cooldown"), QStringLiteral("Você já alterou sua data de nascimento. Tente de novo em 35 dias.")},
        {QStringLiteral("downgrade_not_allowed"), QStringLiteral("Não é possível trocar por uma data que diminua sua faixa etária.")},
        {QStringLiteral("guardian_supervised"), QStringLiteral("Sua conta é supervisionada: quem corrige a data é o seu responsável, no painel dele.")},
        {QStringLiteral("age_below_minimum"), QStringLiteral("O Kelvra é para quem tem 12 anos ou mais.")},
    };
    // The controller's messages are collected straight from its signal, because the toasts queue
    // up and would make each round wait for the earlier ones to leave.
    QStringList said;
    connect(block->controller(), &BirthDateController::message, &w.window,
            [&said](bool success, const QString &text) { said << (success ? QStringLiteral("ok: ") : QStringLiteral("erro: ")) + text; });
    test::RequestLog log(m_session.backend());
    for (const auto &[code, message] : refusals) {
        said.clear();
        // Counted before each attempt, so the check after it proves exactly one call per press,
        // without a hidden retry.
        const int sent = log.count(QStringLiteral("update_birth_date"));
        // The refusal comes with status 200 and `success` false, so the controller has to look
        // into the body and pick the message by `error_code`; the HTTP status alone would look
        // like a saved change.
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/update_birth_date"), 200,
                               Json{{"success", false}, {"error_code", code}}));
        // A year the server refuses by itself too, so no attempt changes the stored date.
        block->controller()->selectYear(thisYear);
        // From the second round on, this year is already the selected one. The button is still on
        // because the selection is compared with the stored date, not with the last one tried.
        QVERIFY(block->saveButton()->isEnabled());
        test::tap(block->saveButton());
        QTRY_COMPARE(said, QStringList{QStringLiteral("erro: ") + message});
        QCOMPARE(log.count(QStringLiteral("update_birth_date")), sent + 1);
        // The save has to be over before the next round taps the button again.
        QTRY_VERIFY(!block->controller()->isSaving());
        QVERIFY(block->editor()->isVisible());
        QCOMPARE(block->controller()->selectedYear(), std::optional<int>(thisYear));
    }
    // They reach the student as error toasts (queued one after the other).
    QTRY_COMPARE(toasts.shown.value(0), QStringLiteral("erro: ") + refusals.first().second);

    // Within the free changes the change goes through, the editor closes and the block reads
    // the rules again.
    said.clear();
    // The refused attempts stored nothing, so the date is still `year` and the year before it
    // counts as a change. During 2026 the tile goes from "01/2009" to "01/2008".
    block->controller()->selectYear(year - 1);
    QVERIFY(block->saveButton()->isEnabled());
    test::tap(block->saveButton());
    QTRY_COMPARE(said, QStringList{QStringLiteral("ok: Data de nascimento atualizada.")});
    QTRY_COMPARE(block->tile()->subtitle(), QStringLiteral("01/%1").arg(year - 1));
    QVERIFY(!block->editor()->isVisible());
    QVERIFY(!block->hintLabel()->text().isEmpty());
}

// The test class has Q_OBJECT and is defined in a .cpp file, so the code moc generates for it has
// to be included here, after the class.
KELVRA_TEST_CLASS(TestConfigSections)
#include "tst_config_sections.moc"
