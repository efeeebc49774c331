// The distribution panel without a backend: the minutes text, the warnings with their
// arithmetic, the explainer's reasons, the target-0 badges, the rows (order, filters,
// blocks figure, group labels), and the panel itself on either side of the 560 px rows,
// read through the accessibility tree.

#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "distribution_fixtures.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tooltip.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// A block with just enough to be counted for a subject. Two blocks of one subject also share their
// id, so a count of distinct ids would give one where the tests expect two.
StudyBlock distBlock(const QString &subjectId)
{
    StudyBlock b;
    b.id = subjectId + QStringLiteral("-b");
    b.subjectId = subjectId;
    return b;
}

// Keeps the model's row order, so a single comparison checks the sorting and the filtering
// together.
QStringList rowNames(const DistributionModel &m)
{
    QStringList out;
    for (const DistributionRow &r : m.rows)
        out << r.subject.name;
    return out;
}

// Whether every name of wanted appears in names, in that order.
bool inOrder(const QStringList &names, const QStringList &wanted)
{
    qsizetype at = 0;
    for (const QString &w : wanted) {
        // Searches from just behind the previous match, so other names may lie in between but none
        // may be out of order. With names A, X, B the wanted list A, B matches at 0 and 2, while
        // B, A fails because nothing is left after B.
        at = names.indexOf(w, at);
        if (at < 0)
            return false;
        // Steps past the match, so a name wanted twice has to occur twice.
        ++at;
    }
    return true;
}

} // namespace

// The panels here get a null controller and a state built by hand, so nothing is loaded or saved.
// The tables first fix the static text functions and the model, with values on both sides of each
// limit; the later tests check that the widget shows the same results.
class TestDistributionPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any panel is laid out. If the fonts cannot be loaded, Qt Test runs none of
    // the tests in this class.
    void initTestCase() { QVERIFY(ui::loadKitFonts(buildDataPath(u"fonts"))); }

    // The rules behind the rows: a negative value counts as zero, full hours drop the minutes,
    // other minutes after an hour are padded to two digits, and hours do not roll over into days.
    // So 1505 = 25 * 60 + 5 gives "25h05".
    void minutesText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0min";
        QTest::newRow("negative") << -5 << "0min";
        QTest::newRow("under an hour") << 59 << "59min";
        QTest::newRow("one hour") << 60 << "1h";
        QTest::newRow("padded minutes") << 61 << "1h01";
        QTest::newRow("half past") << 90 << "1h30";
        QTest::newRow("ten hours") << 600 << "10h";
        QTest::newRow("more than a day") << 1505 << "25h05";
    }
    void minutesText()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(DistributionPanel::hm(minutes), text);
    }

    // The pool and block length are in minutes but the round's total is in seconds, hence the * 60
    // in the rows. The expected texts are in the order the panel gives them, and an empty action
    // means that no warning offers a button.
    void warnings_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("block");
        QTest::addColumn<qint64>("totalSeconds");
        QTest::addColumn<bool>("locks");
        QTest::addColumn<bool>("floors");
        QTest::addColumn<bool>("groupSet");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("action");
        const QString locks = QStringLiteral("Suas travas de horas passam das 10h que você tem por semana, então reduzimos todas proporcionalmente.");
        const QString floorsHead = QStringLiteral("Muitas matérias para pouco tempo: o tempo de cada rodada vai pelo peso. As de peso maior "
                                                  "levam mais blocos, e as de peso menor entram de tempos em tempos.");
        const QString more = QStringLiteral(" Para caber todas, aumente seu tempo por semana.");
        // A round of 600 minutes fills the 600-minute week exactly, so there is nothing to warn
        // about.
        QTest::newRow("nothing to say") << 600 << 50 << qint64(600 * 60) << false << false << false << QStringList{} << "";
        QTest::newRow("locks over the pool") << 600 << 50 << qint64(600 * 60) << true << false << false << QStringList{locks} << "";
        // 690 / 600 is exactly 1.15, and the limit itself still passes; the warning needs more
        // than that.
        QTest::newRow("round exactly 1.15 weeks") << 600 << 50 << qint64(690 * 60) << false << false << false << QStringList{} << "";
        // 1300 minutes read as 21h40, and 1300 / 600 = 2.17 weeks is rounded up to 3.
        QTest::newRow("round of 1300 minutes")
            << 600 << 50 << qint64(1300 * 60) << false << false << false
            << QStringList{QStringLiteral("Sua rodada tem 21h40 de estudo e você reservou 10h por semana: ela leva umas 3 semanas. Tudo "
                                          "bem, a rodada não vence. Você continua de onde parou.")}
            << "";
        // 690.5 minutes: just above the slack, and the half rounds up to 691.
        QTest::newRow("half a minute above")
            << 600 << 50 << qint64(41430) << false << false << false
            << QStringList{QStringLiteral("Sua rodada tem 11h31 de estudo e você reservou 10h por semana: ela leva umas 2 semanas. Tudo "
                                          "bem, a rodada não vence. Você continua de onde parou.")}
            << "";
        // 5000 minutes against a pool of 600 would be more than eight weeks, yet on a group page
        // the long-round warning is left out whatever the numbers.
        QTest::newRow("group page never says the round is long")
            << 600 << 50 << qint64(5000 * 60) << false << false << true << QStringList{} << "";
        // With a pool of 0 there is no week to divide the round by and no number of blocks to
        // compare, so only the general advice to add time remains.
        QTest::newRow("no pool, no round warning, no offer")
            << 0 << 50 << qint64(5000 * 60) << false << true << false << QStringList{floorsHead + more} << "";
        // 600 / 25 gives 24 blocks and 600 / 50 gives 12. The row also shows that a group page,
        // which leaves out the long-round warning, still gets this one and its button.
        QTest::newRow("floors with 50-minute blocks")
            << 600 << 50 << qint64(600 * 60) << false << true << true
            << QStringList{floorsHead + QStringLiteral(" Com blocos de 25 min, suas 10h por semana viram 24 blocos em vez de 12.")}
            << "Usar blocos de 25 min";
        // The blocks are already at 25 minutes, so the button would change nothing. The advice to
        // add weekly time takes its place.
        QTest::newRow("floors with 25-minute blocks")
            << 600 << 25 << qint64(600 * 60) << false << true << false << QStringList{floorsHead + more} << "";
        // Both counts drop the remainder: 610 / 25 = 24.4 becomes 24 and 610 / 45 = 13.6 becomes
        // 13. The tiny round total keeps the long-round warning out of this row.
        QTest::newRow("whole-number divisions")
            << 610 << 45 << qint64(100) << false << true << false
            << QStringList{floorsHead + QStringLiteral(" Com blocos de 25 min, suas 10h10 por semana viram 24 blocos em vez de 13.")}
            << "Usar blocos de 25 min";
        // The order is fixed: locks, then the long round, then too many subjects.
        QTest::newRow("all three, in order")
            << 600 << 50 << qint64(1300 * 60) << true << true << false
            << QStringList{locks,
                           QStringLiteral("Sua rodada tem 21h40 de estudo e você reservou 10h por semana: ela leva umas 3 semanas. Tudo "
                                          "bem, a rodada não vence. Você continua de onde parou."),
                           floorsHead + QStringLiteral(" Com blocos de 25 min, suas 10h por semana viram 24 blocos em vez de 12.")}
            << "Usar blocos de 25 min";
    }
    void warnings()
    {
        QFETCH(int, pool);
        QFETCH(int, block);
        QFETCH(qint64, totalSeconds);
        QFETCH(bool, locks);
        QFETCH(bool, floors);
        QFETCH(bool, groupSet);
        QFETCH(QStringList, texts);
        QFETCH(QString, action);
        // The state has no groups at all. The warnings work from the flags, the pool and the block
        // length, while the round's total is passed in separately.
        const StudyCycleState state = distState(Json::array(), Json{{"pool_minutes_week", pool}, {"block_minutes", block},
                                                                    {"locks_over_subscribed", locks}, {"floors_over_subscribed", floors}});
        const QList<DistributionWarningText> got = DistributionPanel::warnings(state, groupSet, totalSeconds);
        QStringList gotTexts;
        // Stays empty when no warning has a button. Should several have one, the last would win,
        // but in this table only the warning about too many subjects carries an action.
        QString gotAction;
        for (const DistributionWarningText &w : got) {
            gotTexts << w.text;
            if (w.actionLabel)
                gotAction = *w.actionLabel;
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotAction, action);
    }

    // The subject travels through the table as JSON text and is parsed again in the test, which
    // lets each row set the fields that matter to it.
    void explainer_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("subject"); // JSON
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // Weight 8 and difficulty 7 are the base, and extra can replace them or add fields. The
        // four numbers in topics are visible, mastered, implicit and archived.
        auto make = [](int target, DistTopics topics, Json extra) {
            Json base{{"weight", 8}, {"difficulty", 7}};
            for (const auto &[k, v] : extra.items())
                base[k] = v;
            return QString::fromStdString(distSubject("s", "Matemática", target, topics, base).dump());
        };
        // 12000 seconds are 200 minutes, so 3h20, and 12000 / 34286 is 35 %. The one implicit and
        // two archived topics are left out of the 12.
        QTest::newRow("weights and topics") << "planejado" << make(12000, {12, 0, 1, 2}, Json::object()) << qint64(34286)
                                            << "Matemática recebe 3h20 por ter peso 8, dificuldade 7 e 12 conteúdos, 35% da rodada.";
        // A single topic takes the singular "conteúdo".
        QTest::newRow("one topic") << "planejado" << make(3600, {1}, Json::object()) << qint64(7200)
                                   << "Matemática recebe 1h por ter peso 8, dificuldade 7 e 1 conteúdo, 50% da rodada.";
        // The subject keeps its row because it does have topics, but none is visible, so the
        // sentence says it is studied as a whole instead of counting zero.
        QTest::newRow("only hidden topics") << "planejado" << make(3600, {0, 0, 1, 1}, Json::object()) << qint64(3600)
                                            << "Matemática recebe 1h por ter peso 8, dificuldade 7 e ser estudada como um todo, 100% da rodada.";
        // A lock replaces weight, difficulty and topics as the reason. The share is still the
        // plain division, 7200 / 14400 = 50 %.
        QTest::newRow("locked") << "planejado" << make(7200, {3}, Json{{"locked_minutes_week", 120}}) << qint64(14400)
                                << "Matemática recebe 2h porque você travou em 2h, 50% da rodada.";
        // In "rodizio" the mode decides before the lock does, and the sessions asked for (3) win
        // over the planned blocks (5). 6000 seconds are 100 minutes, so 1h40.
        QTest::newRow("rotation asks sessions over a lock")
            << "rodizio" << make(6000, {3}, Json{{"sessions_per_round", 3}, {"locked_minutes_week", 120}, {"plan_round_blocks", 5}})
            << qint64(6000) << "Matemática recebe 1h40 porque você pediu 3 sessões por rodada, 100% da rodada.";
        // Without sessions_per_round the 4 planned blocks are used as the number of sessions. 6000
        // / 18000 is 33.3 %, shown as 33.
        QTest::newRow("rotation without sessions counts its blocks")
            << "rodizio" << make(6000, {3}, Json{{"plan_round_blocks", 4}}) << qint64(18000)
            << "Matemática recebe 1h40 porque você pediu 4 sessões por rodada, 33% da rodada.";
        // 1/8 of the round is 12.5 %: the half rounds away from zero.
        QTest::newRow("a half percent rounds up") << "planejado" << make(900, {2}, Json::object()) << qint64(7200)
                                                  << "Matemática recebe 15min por ter peso 8, dificuldade 7 e 2 conteúdos, 13% da rodada.";
        // A total of zero must give 0 % and not a division by zero.
        QTest::newRow("no round total") << "planejado" << make(0, {2}, Json::object()) << qint64(0)
                                        << "Matemática recebe 0min por ter peso 8, dificuldade 7 e 2 conteúdos, 0% da rodada.";
    }
    void explainer()
    {
        QFETCH(QString, mode);
        QFETCH(QString, subject);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        // The row is made by the model, as the panel would get it, and not by hand. The mode
        // belongs to the group, so the subject has to be placed in one.
        const StudyCycleState state = distState(Json::array({distGroup("g", "ENEM", mode, Json::array({Json::parse(subject.toStdString())}))}));
        const DistributionModel m = DistributionModel::build(state, std::nullopt, {});
        QCOMPARE(m.rows.size(), 1);
        QCOMPARE(DistributionPanel::explainerText(m.rows.front(), total), text);
    }

    // The badge depends first on the target rounded to minutes, and only when that is 0 on the
    // topics. The hidden column is passed as implicit topics, and an empty tooltip means no badge.
    void badges_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("mastered");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("tooltip");
        const QString green = QStringLiteral("Todo o conteúdo já foi dominado, só revisão agora.");
        const QString orange = QStringLiteral("Não coube nesta rodada. Com pouco tempo, as matérias se revezam pelo peso e esta entra numa próxima.");
        QTest::newRow("all mastered") << 0 << 3 << 3 << 0 << green;
        QTest::newRow("one not mastered") << 0 << 3 << 2 << 0 << orange;
        // No visible topics means none is left to master, but that must not count as all mastered:
        // the green badge needs at least one visible topic.
        QTest::newRow("only implicit or archived topics") << 0 << 0 << 0 << 2 << orange;
        // Rounding is to the nearest minute: 29 / 60 gives 0 and shows a badge, while 30 / 60
        // gives 1 and the badge is gone.
        QTest::newRow("29 s rounds to 0 minutes") << 29 << 2 << 0 << 0 << orange;
        QTest::newRow("30 s rounds to a minute") << 30 << 2 << 0 << 0 << "";
        // A subject with time in the round has no badge, even with all its topics mastered.
        QTest::newRow("a target") << 3600 << 3 << 3 << 0 << "";
    }
    void badges()
    {
        QFETCH(int, target);
        QFETCH(int, visible);
        QFETCH(int, mastered);
        QFETCH(int, hidden);
        QFETCH(QString, tooltip);
        const Json s = distSubject("s", "Química", target, {visible, mastered, hidden, 0});
        QCOMPARE(DistributionPanel::badgeTooltip(StudyCycleSubject::fromJson(s)), tooltip);
    }

    void rows()
    {
        // The subjects that must drop out have targets at or above the largest valid one, so a
        // broken filter would show at the top of the list. "Sem conteúdos" has no topics and
        // "Simulado" is an exam; further down, "Tarefas" sits in a "lista" group and "Antiga" in
        // an inactive one.
        Json enem = Json::array({distSubject("m", "Matemática", 6000), distSubject("l", "Linguagens", 9000),
                                 distSubject("vazia", "Sem conteúdos", 9000, {0, 0, 0, 0}),
                                 distSubject("h", "Humanas", 6000, {2}, Json{{"plan_round_blocks", 3}}),
                                 distSubject("sim", "Simulado", 9999, {0, 0, 1, 0}, Json{{"is_exam", true}})});
        Json obf = Json::array({distSubject("f", "Física", 7200, {1}, Json{{"plan_round_blocks", 2}})});
        Json lista = Json::array({distSubject("t", "Tarefas", 99999)});
        Json archived = Json::array({distSubject("a", "Antiga", 99999)});
        const StudyCycleState state = distState(Json::array({distGroup("g1", "ENEM", "planejado", enem), distGroup("g2", "OBF", "rodizio", obf),
                                                             distGroup("g3", "Escola", "lista", lista),
                                                             distGroup("g4", "Arquivo", "planejado", archived, Json{{"is_active", false}})}));
        // Ties (Matemática and Humanas) keep the server's order.
        const DistributionModel all = DistributionModel::build(state, std::nullopt, {});
        QCOMPARE(rowNames(all), (QStringList{"Linguagens", "Física", "Matemática", "Humanas"}));
        // The largest target among the rows that remain; the 9999 and 99999 of the subjects left
        // out must not reach it.
        QCOMPARE(all.maxTargetSeconds, 9000);
        QCOMPARE(all.roundTotalSeconds, qint64(9000 + 7200 + 6000 + 6000));
        QVERIFY(all.showGroup);
        // The share is measured against the largest row and not against the round: 7200 / 9000 =
        // 0.8.
        QCOMPARE(all.shareOf(all.rows.at(1).subject), 0.8);
        // Without round blocks the plan's figure, with them the round's count (0 when none).
        QCOMPARE(all.blocksFigure(all.rows.at(3).subject), 3);
        // Once any round blocks are passed in, they replace the plan for all subjects. Matemática
        // counts its two, Física its one, and Humanas gets 0 although its plan says 3.
        const DistributionModel loaded = DistributionModel::build(state, std::nullopt, {distBlock("m"), distBlock("m"), distBlock("f")});
        QCOMPARE(loaded.blocksFigure(loaded.rows.at(2).subject), 2);
        QCOMPARE(loaded.blocksFigure(loaded.rows.at(1).subject), 1);
        QCOMPARE(loaded.blocksFigure(loaded.rows.at(3).subject), 0);
        // One group: only its rows, and never the group labels.
        const DistributionModel one = DistributionModel::build(state, QStringLiteral("g2"), {});
        QCOMPARE(rowNames(one), QStringList{"Física"});
        QVERIFY(!one.showGroup);
        // A single group needs no label either, even though no group was asked for.
        const StudyCycleState single = distState(Json::array({distGroup("g1", "ENEM", "planejado", enem)}));
        QVERIFY(!DistributionModel::build(single, std::nullopt, {}).showGroup);
        // No engine group, or only subjects without topics: no rows.
        QVERIFY(DistributionModel::build(distState(Json::array({distGroup("g3", "Escola", "lista", lista)})), std::nullopt, {}).rows.isEmpty());
        // The subject has a target of 600 seconds but no topics, and a target alone does not earn
        // a row.
        const StudyCycleState empty = distState(Json::array({distGroup("g1", "ENEM", "planejado",
                                                                       Json::array({distSubject("x", "X", 600, {0, 0, 0, 0})}))}));
        QVERIFY(DistributionModel::build(empty, std::nullopt, {}).rows.isEmpty());
        DistributionPanel nothing(nullptr, std::make_shared<const StudyCycleState>(empty), std::nullopt, {});
        nothing.resize(800, 400);
        QVERIFY(!nothing.hasRows());
        // Without rows the panel takes no height and leaves nothing for a screen reader, not even
        // its title.
        QVERIFY(accessibleNames(&nothing).isEmpty());
        QCOMPARE(nothing.sizeHint().height(), 0);
    }

    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The card's padding takes 16 on each side of the rows.
        QTest::newRow("rows get 560") << 592 << true;
        QTest::newRow("rows get 559") << 591 << false;
        QTest::newRow("desktop") << 1440 << true;
        QTest::newRow("phone") << 390 << false;
    }
    void layouts()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // One subject for each kind of row: Matemática has neither lock nor badge, Química has no
        // time and all topics mastered, Redação is locked, and Física, in the second group,
        // belongs to a "rodizio".
        Json enem = Json::array({distSubject("m", "Matemática", 12000, {12, 0, 1, 2}, Json{{"weight", 8}, {"difficulty", 7}, {"plan_round_blocks", 4}}),
                                 distSubject("q", "Química", 0, {2, 2}, Json{{"plan_round_blocks", 1}}),
                                 distSubject("r", "Redação", 3600, {1}, Json{{"locked_minutes_week", 60}, {"plan_round_blocks", 1}})});
        Json obf = Json::array({distSubject("f", "Física", 6000, {3}, Json{{"sessions_per_round", 2}, {"plan_round_blocks", 2}})});
        const auto state = std::make_shared<const StudyCycleState>(
            distState(Json::array({distGroup("g1", "ENEM", "planejado", enem), distGroup("g2", "OBF", "rodizio", obf)})));
        QWidget window;
        window.resize(width, 900);
        auto *panel = new DistributionPanel(nullptr, state, std::nullopt, {}, &window);
        panel->setGeometry(0, 0, width, 900);
        window.show();
        // The accessibility tree is read from a window that is really shown, so the checks wait
        // until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(panel->wide(), wide);
        const QStringList names = accessibleNames(panel);
        QVERIFY2(inOrder(names, {"Distribuição", "10h/semana"}), qPrintable(names.join('|')));
        // The column heading belongs to the wide layout alone, which makes it a sign of the layout
        // drawn and not just of what wide() reports.
        QCOMPARE(names.contains(QStringLiteral("MATÉRIA")), wide);
        // Rows largest first, each announced by its name with what it shows (the group
        // label first: two groups are shown).
        QVERIFY2(inOrder(names, {"Matemática", "Física", "Redação", "Química"}), qPrintable(names.join('|')));
        // A missing row gives an empty text, so the comparison fails and shows the text it
        // expected instead of crashing on a null pointer.
        auto described = [panel](const char *id) {
            auto *row = panel->findChild<QWidget *>(QStringLiteral("distributionRow:") + QLatin1String(id));
            return row ? row->accessibleDescription() : QString();
        };
        // The two layouts give the same facts in a different order and count topics differently.
        // For Matemática the wide row shows the 12 visible ones, the narrow row the full 12 + 1 +
        // 2 = 15.
        if (wide) {
            // Weight, difficulty, visible topics, hours, blocks.
            QCOMPARE(described("m"), QStringLiteral("ENEM, Peso 8, Dific. 7, 12 conteúdos, 3h20, 4 blocos"));
            // A rotation does not divide time by weight, so dashes take the place of both numbers.
            QCOMPARE(described("f"), QStringLiteral("OBF, Peso –, Dific. –, 3 conteúdos, 1h40, 2 blocos"));
            QCOMPARE(names.count(QStringLiteral("– –")), 1); // the dashes carry the Rodízio tooltip
        } else {
            // The topic count of the full list, always in the plural; "bloco" for one.
            QCOMPARE(described("m"), QStringLiteral("ENEM, 4 blocos, 3h20, Peso 8, Dific. 7, 15 conteúdos"));
            QCOMPARE(described("f"), QStringLiteral("OBF, 2 blocos, 1h40, ") + DistributionPanel::rodizioSentence()
                                         + QStringLiteral(", 3 conteúdos"));
            // Redação sets neither weight nor difficulty, so both read as the default of 6.
            QCOMPARE(described("r"), QStringLiteral("ENEM, 1 bloco, 1h, Peso 6, Dific. 6, 1 conteúdos"));
        }
        // The badge follows the lock button of the same row, so the three names have to come in
        // this order.
        QVERIFY2(inOrder(names, {"Química", "Travar horas desta matéria", "Todo o conteúdo já foi dominado, só revisão agora."}),
                 qPrintable(names.join('|')));
        // A lock per planned subject (gold when locked), none in the rotation.
        QVERIFY(panel->lockButton(QStringLiteral("m")));
        QVERIFY(!panel->lockButton(QStringLiteral("f")));
        // Redação is the locked subject, and the name of its button tells what a press would do.
        QCOMPARE(panel->lockButton(QStringLiteral("r"))->accessibleName(), QStringLiteral("Destravar (voltar a distribuir por peso)"));
        // Two buttons offer a lock: Matemática and Química. Redação offers the unlock, and Física
        // has no button.
        QCOMPARE(names.count(QStringLiteral("Travar horas desta matéria")), 2);
        // The explainer closes the panel and speaks of the largest row. The percentage at its end
        // is left open here, since the explainer table covers it.
        QVERIFY(names.last().startsWith(QStringLiteral("Matemática recebe 3h20 por ter peso 8, dificuldade 7 e 12 conteúdos, ")));
        // Crossing 560 the other way changes the layout in place.
        panel->setGeometry(0, 0, wide ? 591 : 592, 900);
        // Read straight after the resize without any waiting, so the switch has to happen while
        // the new geometry is being set.
        QCOMPARE(panel->wide(), !wide);
        QCOMPARE(accessibleNames(panel).contains(QStringLiteral("MATÉRIA")), !wide);
    }

    void badgeTooltipOpensOnPress()
    {
        // Química has a target of 0 and two visible topics, none of them mastered, which gives it
        // the badge for a subject that did not fit in this round.
        Json subjects = Json::array({distSubject("m", "Matemática", 6000), distSubject("q", "Química", 0, {2})});
        const auto state = std::make_shared<const StudyCycleState>(distState(Json::array({distGroup("g1", "ENEM", "planejado", subjects)})));
        QWidget window;
        window.resize(1024, 700);
        auto *panel = new DistributionPanel(nullptr, state, std::nullopt, {}, &window);
        panel->setGeometry(0, 0, 1024, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString orange = DistributionPanel::badgeTooltip(StudyCycleSubject::fromJson(subjects[1]));
        // The badge is found by its accessible name, which is the tooltip's own text, so the
        // explanation can be read without opening it.
        QWidget *badge = findControl(panel, orange);
        QVERIFY(badge);
        QVERIFY(ui::Tooltip::of(badge));
        // Checked before the click, so the last line shows that the press opened the tooltip and
        // that it was not up from the start.
        QVERIFY(!ui::Tooltip::of(badge)->isShown());
        QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
        QVERIFY(ui::Tooltip::of(badge)->isShown());
    }
};

KELVRA_TEST_CLASS(TestDistributionPanel)
#include "tst_distribution_panel.moc"
