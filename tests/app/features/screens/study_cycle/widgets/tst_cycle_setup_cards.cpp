// The setup hero by state (texts, chips and connectors, its main action, the wheel beside
// or above at 560 px), the check-ins card (titles, questions, answers and busy), the list
// section, the alerts column, the distribution title, and the AI nudge's four conditions
// and percentage. The nudge and the first-use tip against the real settings store in a
// temporary folder: dismissal, reopening in the same week and in a new one, nothing shown
// or stored for a user the AI is closed to.

#include "core/db/app_storage.h"
#include "core/services/app_tour_service.h"
#include "core/user/age/age_notifier.h"
#include "features/screens/study_cycle/widgets/cycle_home_alerts.h"
#include "features/screens/study_cycle/widgets/cycle_home_cards.h"
#include "features/screens/study_cycle/widgets/cycle_setup_hero.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "platform/storage/settings_store.h"
#include "cycle_card_fixtures.h"
#include "cycle_card_reading.h"
#include "platform/ui/fonts.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// Passed to the cards whatever width they are laid out at, so the change at 560 px in
// setupHeroWidth() comes from the widget's own width.
const Responsive kCardsPhone = Responsive::forWidth(390);

// Makes an action that only notes its name, so a test can compare which handlers ran and in what
// order. The log is shared because the action and the test both hold it. The name is kept as a
// bare pointer and has to outlive the action, as the string literals used here do.
CycleHomeActions::Action logged(const std::shared_ptr<QStringList> &log, const char *name)
{
    return [log, name]() -> QCoro::Task<> {
        log->append(QLatin1String(name));
        co_return;
    };
}

// Target and invested time are in seconds. With ready false the state has no group, which makes it
// a cycle not set up yet. The week's start matters for dismissal, which is stored under its date.
StudyCycleState nudgeState(int target, int invested, const char *weekStart = "2026-06-01T00:00:00", bool ready = true)
{
    Json groups = ready ? Json::array({test::cardGroup("g1", "ENEM", "planejado", 2, 0)}) : Json::array();
    return test::cardState(groups, Json{{"week_start", weekStart},
                                        {"totals", Json{{"target_seconds_week", target}, {"invested_seconds_week", invested}}}});
}

// A card in a column of its own, shown as a home shows it (a card that hid itself stays hidden).
struct Hosted {
    // The layout makes the card a child of this widget, which then deletes it. Cards handed in are
    // therefore made with new, and their pointers are dead once the Hosted goes out of scope.
    QWidget host;
    explicit Hosted(QWidget *card, int width = 358)
    {
        auto *column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(card);
        // The stretch takes what is left of the 600 px, so the card keeps the height it asks for.
        column->addStretch(1);
        // Set before show(): the host and its card then count as visible to Qt without a window
        // appearing.
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(width, 600);
        host.show();
        // Lets the posted layout events run, so sizes are settled before the test reads them.
        QCoreApplication::processEvents();
    }
};

} // namespace

// The settings store and the age bracket are shared by the whole process, so init() and cleanup()
// set them up and take them down around each test. Without that, a dismissal stored by one test
// would hide the card in the next.
class TestCycleSetupCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    // Qt Test calls this before every test function and every data row, so each starts with an
    // empty settings folder. The adult bracket leaves the AI open; nudgeWithoutAi() lowers it for
    // itself.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        AgeNotifier::instance().update(AgeBracket::adult);
    }

    // The store is shut down while its folder still exists, because shutting down saves to it;
    // only then does resetting m_dir delete the folder. Qt Test calls this after a failed test
    // too, so nothing leaks into the next.
    void cleanup()
    {
        AgeNotifier::instance().reset();
        AppStorage::shutdown();
        m_dir.reset();
    }

    // The names are listed in reading order with the main button second to last and "Como
    // funciona?" last; setupHero() relies on that to find the button to tap.
    void setupHero_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("building");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("action");
        // The step goes through the table as an int and is cast back to the enum in setupHero().
        const auto s = [](StudyCycleSetupStep v) { return int(v); };
        // Building wins over the step: even at ready the hero shows the waiting text and a reload
        // button, with no chips.
        QTest::newRow("building") << s(StudyCycleSetupStep::ready) << true
                                  << QStringList{"Montando sua rodada",
                                                 "Você mexeu no ciclo e a fila está sendo refeita. Se nada aparecer, confira se o seu tempo comporta pelo menos um bloco.",
                                                 "Recarregar", "Como funciona?"}
                                  << "reload";
        QTest::newRow("no group") << s(StudyCycleSetupStep::noGroup) << false
                                  << QStringList{"Monte seu ciclo de estudos",
                                                 "Escolha sua prova (ENEM, OBMEP, OBA…) e o ciclo já nasce com as matérias e conteúdos que mais caem. Você ajusta depois.",
                                                 "1. Sua prova (agora)", "2. Seu tempo", "3. Estudar", "Escolher minha prova", "Como funciona?"}
                                  << "create";
        // A group without subjects keeps the first chip at "agora"; only the missing study hours
        // in the next row turn it to "feito" and move "agora" to the second.
        QTest::newRow("no subject") << s(StudyCycleSetupStep::noSubject) << false
                                    << QStringList{"Falta pôr as matérias",
                                                   "Seu ciclo está vazio. Só as matérias já bastam para a roda girar; os conteúdos você adiciona quando quiser.",
                                                   "1. Sua prova (agora)", "2. Seu tempo", "3. Estudar", "Adicionar matérias", "Como funciona?"}
                                    << "content";
        QTest::newRow("no availability") << s(StudyCycleSetupStep::noAvailability) << false
                                         << QStringList{"Quanto tempo você tem?",
                                                        "Diga seus horários de estudo e o ciclo monta a rodada e a agenda de cada dia, do tamanho do seu tempo.",
                                                        "1. Sua prova (feito)", "2. Seu tempo (agora)", "3. Estudar", "Definir meus horários",
                                                        "Como funciona?"}
                                         << "windows";
    }

    void setupHero()
    {
        QFETCH(int, step);
        QFETCH(bool, building);
        QFETCH(QStringList, names);
        QFETCH(QString, action);
        auto log = std::make_shared<QStringList>();
        CycleSetupHeroInput in{StudyCycleSetupStep(step), building, logged(log, "create"), logged(log, "content"), logged(log, "windows"),
                               logged(log, "reload"), logged(log, "how")};
        CycleSetupHero hero(kCardsPhone, in);
        test::layOut(&hero, 358);
        QStringList got = test::accessibleNames(&hero);
        got.removeAll(QStringLiteral("Rodada")); // the empty wheel
        // Joined into one string so that a failure prints both lists whole and not just the first
        // item that differs.
        QCOMPARE(got.join(QStringLiteral(" | ")), names.join(QStringLiteral(" | ")));
        // The setup hero has no round to draw, so in every row its wheel shows the same 12
        // placeholders.
        QCOMPARE(hero.wheel()->paintState().placeholderCount, 12);
        // Takes the main button by position: the building row has four names, so index 2 is
        // "Recarregar".
        QVERIFY(test::tapControl(&hero, names.at(names.size() - 2)));
        QVERIFY(test::tapControl(&hero, QStringLiteral("Como funciona?")));
        // The exact list shows that each button ran its own handler once and that none of the
        // other three was called.
        QCOMPARE(*log, (QStringList{action, "how"}));
    }

    // When stacked, the wheel takes 55 % of the width up to 200: 320 gives 176, while 380 would
    // give 209 and is held to 200. The rows at 559 and 560 sit on either side of the change of
    // layout.
    void setupHeroWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("atLeft");
        QTest::addColumn<int>("wheel");
        QTest::newRow("559 stacks") << 559 << false << 200;
        QTest::newRow("560 beside") << 560 << true << 200;
        QTest::newRow("small phone: 55 % of the width") << 320 << false << 176;
        QTest::newRow("phone, held to 200") << 380 << false << 200;
    }

    void setupHeroWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, atLeft);
        QFETCH(int, wheel);
        CycleSetupHero hero(Responsive::forWidth(390), CycleSetupHeroInput{StudyCycleSetupStep::noGroup});
        test::layOut(&hero, width);
        QCOMPARE(hero.wheelAtLeft(), atLeft);
        QCOMPARE(hero.wheel()->width(), wheel);
        // Both positions are mapped into the hero, since wheel and title may sit in different
        // parents and their own coordinates could not be compared.
        const QPoint wheelAt = hero.wheel()->mapTo(&hero, QPoint(0, 0));
        const QWidget *title = test::findControl(&hero, QStringLiteral("Monte seu ciclo de estudos"));
        const QPoint titleAt = title->mapTo(&hero, QPoint(0, 0));
        // The title has to start past the wheel's far edge, to its right or below it, so an
        // overlap fails as well as a wrong order.
        if (atLeft)
            QVERIFY(titleAt.x() > wheelAt.x() + wheel);
        else
            QVERIFY(titleAt.y() > wheelAt.y() + wheel);
    }

    // One check-in has a title of its own, while more put the count in it. Only the kind "review"
    // changes the question; an entry without a kind gets the same one as "study".
    void checkins_data()
    {
        QTest::addColumn<QByteArray>("checkins");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one study check-in")
            << QByteArray(R"([{"block_id": "b1", "topic_name": "Ondas", "kind": "study"}])") << false
            << QStringList{"Uma pergunta rápida", "Agora não", "Sua resposta ajusta quanto tempo cada conteúdo recebe.", "Como você saiu de Ondas?",
                           "Não entendi", "Preciso revisar", "Dominei"};
        QTest::newRow("a review and one of another kind")
            << QByteArray(R"([{"block_id": "b1", "topic_name": "Ondas", "kind": "review"}, {"block_id": "b2", "topic_name": "Era Vargas"}])")
            << false
            << QStringList{"2 perguntas rápidas", "Agora não", "Sua resposta ajusta quanto tempo cada conteúdo recebe.",
                           "Você revisou Ondas. Ainda lembrava bem?", "Não entendi", "Preciso revisar", "Dominei", "Como você saiu de Era Vargas?",
                           "Não entendi", "Preciso revisar", "Dominei"};
        // The reader adds "[off]" to a disabled control. While busy the questions still show, but
        // every answer and "Agora não" is off.
        QTest::newRow("three while busy")
            << QByteArray(R"([{"block_id": "b1", "topic_name": "A"}, {"block_id": "b2", "topic_name": "B"}, {"block_id": "b3", "topic_name": "C"}])")
            << true
            << QStringList{"3 perguntas rápidas", "Agora não [off]", "Sua resposta ajusta quanto tempo cada conteúdo recebe.", "Como você saiu de A?",
                           "Não entendi [off]", "Preciso revisar [off]", "Dominei [off]", "Como você saiu de B?", "Não entendi [off]",
                           "Preciso revisar [off]", "Dominei [off]", "Como você saiu de C?", "Não entendi [off]", "Preciso revisar [off]",
                           "Dominei [off]"};
    }

    void checkins()
    {
        QFETCH(QByteArray, checkins);
        QFETCH(bool, busy);
        QFETCH(QStringList, names);
        auto log = std::make_shared<QStringList>();
        // Starts from actions that do nothing, so only the handlers this test looks at need
        // replacing.
        CycleHomeActions actions = CycleHomeActions::noop();
        actions.busy = busy;
        actions.onDismissCheckins = logged(log, "dismiss");
        // The check-in and the answer are taken by value, so the coroutine has copies of its own
        // and does not depend on the caller's.
        actions.onAnswerCheckin = [log](StudyPendingCheckin c, QString answer) -> QCoro::Task<> {
            log->append(c.blockId + QLatin1Char(':') + answer);
            co_return;
        };
        QList<StudyPendingCheckin> list;
        for (const Json &c : Json::parse(checkins.toStdString()))
            list.append(StudyPendingCheckin::fromJson(c));
        CycleCheckinsCard card(kCardsPhone, list, actions);
        test::layOut(&card, 358);
        QCOMPARE(test::accessibleNames(&card), names);
        // Every answer button and "Agora não", pressed in order.
        for (auto *b : card.findChildren<CycleButton *>())
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QStringList expected;
        // The three answers map to no, partial and yes in the order of the buttons. Two check-ins
        // thus give seven entries: dismiss, then b1's three, then b2's three. The handlers here
        // only log, so the card stays and its buttons still work after the dismissal.
        if (!busy) {
            expected << "dismiss";
            for (const StudyPendingCheckin &c : list)
                expected << c.blockId + ":no" << c.blockId + ":partial" << c.blockId + ":yes";
        }
        QCOMPARE(*log, expected);
    }

    void listSectionAndTitle()
    {
        auto log = std::make_shared<QStringList>();
        CycleHomeActions actions = CycleHomeActions::noop();
        actions.busy = true; // the list does not depend on it
        actions.onStudyListItem = [log](CycleListNext i) -> QCoro::Task<> {
            log->append(QStringLiteral("study:") + i.topic.id);
            co_return;
        };
        actions.onListItemDone = [log](CycleListNext i) -> QCoro::Task<> {
            log->append(QStringLiteral("done:") + i.topic.id);
            co_return;
        };
        // Topic ids count from 0 and their titles from 1, so topics.at(1) is "Conteúdo 2" with the
        // id g2-t1.
        const StudyCycleGroup g = test::cardGroupRecord(test::cardGroup("g2", "Leituras", "lista", 3, 1));
        CycleListSection section(kCardsPhone, {CycleListNext{g, g.subjects().first(), g.subjects().first().topics.at(1)}}, actions);
        test::layOut(&section, 358);
        QCOMPARE(test::accessibleNames(&section),
                 (QStringList{"DA SUA LISTA", "Conteúdo 2", "Conteúdo 2", "Leituras · Matéria 1", "Marcar como feito"}));
        QVERIFY(test::tapControl(&section, QStringLiteral("Marcar como feito")));
        QVERIFY(test::tapControl(&section, QStringLiteral("Conteúdo 2")));
        // The tap on "Marcar como feito" must log only "done"; if it also reached the row behind,
        // an extra "study" entry would show up here.
        QCOMPARE(*log, (QStringList{"done:g2-t1", "study:g2-t1"}));

        // A "lista" group has no share in the round, so next to one planned group it does not
        // bring in "entre seus ciclos"; a "rodizio" group does.
        QCOMPARE(distributionTitle(test::cardState(Json::array({test::cardGroup("a", "A", "planejado", 1, 0),
                                                                test::cardGroup("b", "B", "lista", 1, 0)}))),
                 QStringLiteral("Como a rodada se divide"));
        QCOMPARE(distributionTitle(test::cardState(Json::array({test::cardGroup("a", "A", "planejado", 1, 0),
                                                                test::cardGroup("b", "B", "rodizio", 1, 0)}))),
                 QStringLiteral("Como a rodada se divide entre seus ciclos"));
    }

    // Two exam notices and one passed date: three banners, notices first, each with its gap.
    void alerts()
    {
        // Both groups have a passed date, but the "lista" one gets no banner, which is why three
        // are expected and not four.
        const StudyCycleState state = test::cardState(Json::array(
            {test::cardGroup("g1", "Física", "planejado", 2, 0, Json{{"deadline_passed", true}, {"effective_target_date", "2026-09-07"}}),
             test::cardGroup("g2", "Lista", "lista", 2, 0, Json{{"deadline_passed", true}})}));
        // A notice of kind "day" speaks of today, and one without a kind of tomorrow. The second
        // also has a colour that is no proper value, and its banner must still appear.
        const StudyCycleToday today = StudyCycleToday::fromJson(Json::parse(R"({"exam_notices": [
            {"group_label": "OBMEP", "kind": "day"}, {"group_label": "ENEM", "group_color": "bad"}]})"));
        auto log = std::make_shared<QStringList>();
        CycleHomeActions actions = CycleHomeActions::noop();
        actions.onResolveDeadline = [log](StudyCycleGroup g) -> QCoro::Task<> {
            log->append(g.id);
            co_return;
        };
        // Today's data goes in by address, so it is declared before the column and outlives it.
        CycleHomeAlerts column(kCardsPhone, CycleHomeData(state, nullptr, &today), actions);
        test::layOut(&column, 358);
        const QStringList names{"Hoje é dia de prova (OBMEP). Boa prova!", "Amanhã é dia de prova (ENEM). Hoje é revisão leve e descanso.",
                                "Física: Sua prova foi dia 07/09. E agora?"};
        // The banner is one button named by its text (its text shows inside it).
        QCOMPARE(test::accessibleNames(&column), names + QStringList{names.at(2)});
        QVERIFY(test::tapControl(&column, names.at(2)));
        QCOMPARE(*log, QStringList{"g1"});
        // The scaled spacing is rounded because a layout measures in whole pixels.
        const int gap = int(std::round(kCardsPhone.space(12)));
        // Three banners, each followed by its gap, make six items; index 5 is the gap below the
        // last banner.
        QCOMPARE(column.layout()->count(), 6);
        QCOMPARE(column.layout()->itemAt(5)->sizeHint().height(), gap);

        const StudyCycleState none = test::cardState(Json::array({test::cardGroup("g1", "Física", "planejado", 2, 0)}));
        CycleHomeAlerts empty(kCardsPhone, CycleHomeData(none, nullptr, nullptr), actions);
        test::layOut(&empty, 358);
        QVERIFY(empty.isEmpty());
        // With nothing to say the column has to take no height, or the home would show a blank
        // band.
        QCOMPARE(empty.height(), 0);
    }

    // The card is considered from Thursday on, with a target, a cycle that is set up and less than
    // 40 % done. Each row turned down misses just one of these, apart from the one without a
    // target, where no share can be worked out.
    void nudgeConditions_data()
    {
        QTest::addColumn<int>("weekday"); // Monday 1 … Sunday 7
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("invested");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("considered");
        QTest::addColumn<int>("percent");
        QTest::newRow("Wednesday, far behind") << 3 << 36000 << 0 << true << false << 0;
        QTest::newRow("Thursday, 39 %") << 4 << 10000 << 3900 << true << true << 39;
        // 3900 of 10000 is 39 % and passes; the next row's 4000 is exactly 40 % and does not, so
        // the limit itself is outside.
        QTest::newRow("Thursday, exactly 40 %") << 4 << 10000 << 4000 << true << false << 40;
        // 1000 of 8000 is 12.5 %, which rounds up to 13.
        QTest::newRow("Sunday, one eighth") << 7 << 8000 << 1000 << true << true << 13;
        // A target of 0 must give 0 % and not a division by zero.
        QTest::newRow("no target") << 5 << 0 << 0 << true << false << 0;
        QTest::newRow("not set up") << 6 << 10000 << 0 << false << false << 0;
    }

    void nudgeConditions()
    {
        QFETCH(int, weekday);
        QFETCH(int, target);
        QFETCH(int, invested);
        QFETCH(bool, ready);
        QFETCH(bool, considered);
        QFETCH(int, percent);
        const StudyCycleState s = nudgeState(target, invested, "2026-06-01T00:00:00", ready);
        QCOMPARE(CycleAiNudgeCard::shouldConsider(s, weekday), considered);
        QCOMPARE(CycleAiNudgeCard::percent(s), percent);
        // The sentence is checked only where the card may be shown; in the other rows there is no
        // text to rely on.
        if (considered)
            QVERIFY(CycleAiNudgeCard::text(s).startsWith(QStringLiteral("Você cumpriu ") + QString::number(percent) + QStringLiteral("% da meta.")));
    }

    // Dismissed: gone at once, stored under the week's key (earlier weeks' keys removed),
    // still gone when made again in the same week, back in a new week. The chat button
    // asks for the AI chat with its first message.
    void nudgeDismissal()
    {
        // This reference is used only up to the shutdown below; the cards made after it reach the
        // store through AppStorage again.
        SettingsStore &settings = AppStorage::settings();
        // The key ends in the date the week starts. The card's own week starts on 2026-06-01, so
        // this is the week before it.
        settings.setBool(QStringLiteral("cycle_ai_nudge_2026-05-25"), true);
        settings.setBool(QStringLiteral("cycle_ai_nudge_2026-06-08"), true); // a later week stays
        QStringList opened;
        const StudyCycleState week = nudgeState(10000, 1000);
        auto *card = new CycleAiNudgeCard(kCardsPhone, week, [&opened](const QString &route, const QVariantMap &extra) {
            opened << route + QLatin1Char(' ') + extra.value(QStringLiteral("initialMessage")).toString();
        });
        {
            // The inner block ends the first card's life before the store is shut down; card must
            // not be used after it.
            Hosted home(card);
            QVERIFY(card->isVisible());
            QVERIFY(test::tapControl(card, QStringLiteral("Conversar sobre meu ciclo")));
            QCOMPARE(opened, QStringList{"/ai-chat Não consegui seguir meu ciclo essa semana. O que dá pra ajustar?"});
            // Opening the chat is not a dismissal: the card stays until "Dispensar" is pressed.
            QVERIFY(card->isVisible());
            QVERIFY(test::tapControl(card, QStringLiteral("Dispensar")));
            QVERIFY(!card->isVisible());
        }
        QCOMPARE(settings.getBool(QStringLiteral("cycle_ai_nudge_2026-06-01")), std::optional<bool>(true));
        QCOMPARE(settings.getBool(QStringLiteral("cycle_ai_nudge_2026-05-25")), std::nullopt);
        QCOMPARE(settings.getBool(QStringLiteral("cycle_ai_nudge_2026-06-08")), std::optional<bool>(true));
        AppStorage::shutdown(); // saved and read back from the file
        auto *again = new CycleAiNudgeCard(kCardsPhone, week);
        Hosted reopened(again);
        QVERIFY(!again->isVisible());
        QCOMPARE(again->height(), 0);
        // The new week is the 15th and not the 8th, because the key for 2026-06-08 was stored as
        // true above and would hide this card.
        auto *nextWeek = new CycleAiNudgeCard(kCardsPhone, nudgeState(10000, 1000, "2026-06-15T00:00:00"));
        Hosted later(nextWeek);
        QVERIFY(nextWeek->isVisible());
    }

    // The state is the one that shows the card in nudgeDismissal(), so the age bracket alone
    // accounts for its absence here.
    void nudgeWithoutAi()
    {
        AgeNotifier::instance().update(AgeBracket::under14);
        // Taken before the card exists, so the comparison at the end catches both a key it wrote
        // and one it removed.
        const QStringList before = AppStorage::settings().keys();
        auto *card = new CycleAiNudgeCard(kCardsPhone, nudgeState(10000, 1000));
        Hosted home(card);
        QVERIFY(!card->isVisible());
        QCOMPARE(card->height(), 0);
        QCOMPARE(AppStorage::settings().keys(), before);
    }

    void firstUseTip()
    {
        auto log = std::make_shared<QStringList>();
        // Made with new because the Hosted below takes ownership of it.
        auto *tip = new CycleFirstUseTip(kCardsPhone, logged(log, "how"));
        Hosted home(tip);
        QVERIFY(tip->isVisible());
        QVERIFY(test::tapControl(tip, QStringLiteral("Como funciona")));
        // Reading how it works does not use the tip up; only "Entendi" hides it and stores the key
        // checked below.
        QVERIFY(tip->isVisible());
        QVERIFY(test::tapControl(tip, QStringLiteral("Entendi")));
        QVERIFY(!tip->isVisible());
        // "Entendi" must not run the action, so the log still has the single entry from the first
        // button.
        QCOMPARE(*log, QStringList{"how"});
        QCOMPARE(AppStorage::settings().getBool(QStringLiteral("ftour_cycle_intro")), std::optional<bool>(true));
        // A tip made after that is hidden from its construction on: never laid out or painted.
        CycleFirstUseTip later(kCardsPhone, logged(log, "how"));
        QVERIFY(later.isHidden());
        // No height and no children mean that the constructor stopped at the stored key, before
        // building any content.
        QCOMPARE(later.maximumHeight(), 0);
        QVERIFY(later.findChildren<QWidget *>().isEmpty());
    }

private:
    // Held by pointer so that cleanup() can choose when the folder goes: destroying a
    // QTemporaryDir deletes it from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

KELVRA_TEST_CLASS(TestCycleSetupCards)

#include "tst_cycle_setup_cards.moc"
