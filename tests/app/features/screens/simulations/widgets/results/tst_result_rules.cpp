// The result blocks' rules as tables over small result fixtures: the headline, the answer
// split and the facts, the result time format, the standing card's form and rows, the
// question strip's layout and texts, and the share card's pills and dots.

#include "features/screens/simulations/widgets/results/result_figures.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "features/screens/simulations/widgets/results/result_headline.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/results/result_standing_rules.h"
#include "features/screens/simulations/widgets/results/result_strip_rules.h"
#include "result_test_support.h"
#include "support/multi_test.h"

#include <QtTest>

using namespace kelvra;

namespace {
// A duel level on score and decided by time. The negative gap means the student finished after the
// rival, and the headline prints it without the sign, as "30s depois".
constexpr char kTieStanding[] = R"({"score_pct": 60, "mode": "duel", "standing": {"rank": 2, "ranked_total": 2,
    "podium": [], "score_tie": true, "tie_gap_seconds": -30}})";
} // namespace

// Feeds small JSON fixtures or plain numbers to the static rule functions and compares their plain
// results, so no slot here starts a session or creates a widget. Expected texts, colours and sizes
// are written out in the rows, so a deliberate change to a rule has to be made in its rows too.
class TestResultRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first matching row decides the title, the subtitle, the colour and the icon.
    void headline_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<uint>("icon");
        // Full ARGB values with opaque alpha, because the test compares them with QColor::rgba(),
        // which includes the alpha byte.
        const uint green = 0xFF4CAF50, orange = 0xFFFFA726, blue = 0xFF29B6F6, gold = 0xFFECC855, silver = 0xFFC0C0C0,
                   lilac = 0xFFAB68C4, grey = 0xFF808080;
        // These rows sit on the band edges: 80 against 79 and 40 against 39, with 59 still in the
        // middle band. They carry no standing, medal or expected score, so the score alone
        // decides.
        QTest::newRow("80") << R"({"score_pct": 80})" << "Mandou muito bem" << "" << green << uint(result_glyph::Stellar);
        QTest::newRow("79") << R"({"score_pct": 79})" << "Bom resultado" << "" << green << uint(result_glyph::Good);
        QTest::newRow("59") << R"({"score_pct": 59})" << "No caminho" << "" << orange << uint(result_glyph::Rising);
        QTest::newRow("40") << R"({"score_pct": 40})" << "No caminho" << "" << orange << uint(result_glyph::Rising);
        QTest::newRow("39") << R"({"score_pct": 39})" << "Bora revisar" << "" << blue << uint(result_glyph::Review);
        QTest::newRow("no score counts as 0") << "{}" << "Bora revisar" << "" << blue << uint(result_glyph::Review);
        // An expected score adds a subtitle without changing the band's title, colour or icon.
        // Here 50 is under 60, so the text names the expected figure as something to reach.
        QTest::newRow("below expected") << R"({"score_pct": 50, "expected_pct": 60})" << "No caminho"
                                        << "O esperado nesta prova era 60%. Dá para buscar." << orange << uint(result_glyph::Rising);
        // Equality counts as met: 70 against 70 takes the wording for a reached expectation.
        QTest::newRow("expected met") << R"({"score_pct": 70, "expected_pct": 70})" << "Bom resultado"
                                      << "70% numa prova em que se espera 70%." << green << uint(result_glyph::Good);
        // A medal comes before the score bands: 90 alone would give "Mandou muito bem" in green.
        QTest::newRow("solo silver") << R"({"score_pct": 90, "medal": "silver"})" << "Medalha de prata" << "" << silver
                                     << uint(result_glyph::Rank);
        // A medal name the rules don't know still takes the medal row, with nothing after the
        // prefix and grey as its colour. The trailing space is part of the compared text.
        QTest::newRow("unknown medal") << R"({"score_pct": 90, "medal": "platina"})" << "Medalha de " << "" << grey
                                       << uint(result_glyph::Rank);
        // Winning comes before the score: 30 alone would fall in the lowest band, "Bora revisar".
        QTest::newRow("room winner") << R"({"score_pct": 30, "standing": {"rank": 1, "ranked_total": 5, "podium": []}})"
                                     << "Você venceu a sala" << "" << gold << uint(result_glyph::Winner);
        QTest::newRow("duel winner") << R"({"mode": "duel", "standing": {"rank": 1, "ranked_total": 2, "podium": []}})"
                                     << "Você venceu o duelo" << "" << gold << uint(result_glyph::Winner);
        // The fixture has an expected score on purpose: the rematch line must win over the
        // subtitle that compares with the expected score.
        QTest::newRow("duel lost") << R"({"mode": "duel", "expected_pct": 10, "standing": {"rank": 2, "ranked_total": 2, "podium": []}})"
                                   << "Não foi dessa vez" << "A revanche sai num toque, com questões novas." << lilac
                                   << uint(result_glyph::Rematch);
        // Also rank 2 of 2 in a duel, but the tie on score replaces the rematch line with the time
        // difference. Title, colour and icon stay those of a lost duel.
        QTest::newRow("duel lost on time") << kTieStanding << "Não foi dessa vez"
                                           << "Empate em 60%. Você terminou 30s depois e perdeu no tempo." << lilac
                                           << uint(result_glyph::Rematch);
        // Without the duel mode, second of two is not a loss, and it isn't called a podium either,
        // although rank 2 would be on one in a larger room.
        QTest::newRow("2 of 2 in a room") << R"({"standing": {"rank": 2, "ranked_total": 2, "podium": []}})" << "2º de 2 na sala" << ""
                                          << silver << uint(result_glyph::Rank);
        QTest::newRow("podium 3 of 12") << R"({"standing": {"rank": 3, "ranked_total": 12, "podium": []}})" << "Pódio: 3º de 12" << ""
                                        << silver << uint(result_glyph::Rank);
        // Rank 5 is off the podium, so the title is the plain place in lilac. The gold medal is
        // ignored because a standing is matched before a medal.
        QTest::newRow("5 of 12 with a medal") << R"({"medal": "gold", "standing": {"rank": 5, "ranked_total": 12, "podium": []}})"
                                              << "5º de 12 na sala" << "" << lilac << uint(result_glyph::Rank);
    }
    void headline()
    {
        QFETCH(QString, json);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(uint, colour);
        QFETCH(uint, icon);
        const ResultHeadline h = ResultHeadline::of(test::resultOf(json.toUtf8().constData()));
        QCOMPARE(h.title, title);
        // Rows with an empty subtitle accept an unset one, since value_or turns it into an empty
        // string.
        QCOMPARE(h.subtitle.value_or(QString()), subtitle);
        QCOMPARE(h.colour.rgba(), colour);
        QCOMPARE(uint(h.icon), icon);
    }

    // Split legend and bar weights, and the three facts, from one answer pattern.
    void splitAndFacts_data()
    {
        // Legend and weights run right, wrong, blank. Values, tooltips and colours run time per
        // question, accuracy over the marked answers, then difference from the expected score.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QList<int>>("weights");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("tooltips");
        QTest::addColumn<QList<uint>>("colours");
        // 605 s over 10 questions is 60.5, rounded to 61 and shown as "1min 1s". Accuracy leaves
        // the blanks out: 5 of 8 is 62.5, shown as 63%. The difference is 50 - 55 = -5, in red.
        QTest::newRow("5 right, 3 wrong, 2 blank")
            << R"({"score_pct": 50, "expected_pct": 55, "time_spent": 605})" << "rrwrwrwr--"
            << QStringList{"5 certas", "3 erradas", "2 em branco"} << QList<int>{500, 300, 200}
            << QStringList{"1min 1s", "63%", "-5"}
            << QStringList{"A prova inteira dividida pelas questões", "5 certas em 8 marcadas", "Esperado: 55%"}
            << QList<uint>{0xFF29B6F6, 0xFFFFA726, 0xFFEF5350};
        // Each share is 333.3 thousandths and becomes 333, so the weights add up to 999 and must
        // not be relied on to reach 1000. A difference of zero prints as "+0" and takes the green
        // of a met expectation. With no time in the reply, the first value is a dash.
        QTest::newRow("one of each keeps the plural of the tooltip")
            << R"({"score_pct": 33, "expected_pct": 33})" << "rw-" << QStringList{"1 certa", "1 errada", "1 em branco"}
            << QList<int>{333, 333, 333} << QStringList{"–", "50%", "+0"}
            << QStringList{"A prova inteira dividida pelas questões", "1 certas em 2 marcadas", "Esperado: 33%"}
            << QList<uint>{0xFF29B6F6, 0xFFFFA726, 0xFF4CAF50};
        // With nothing marked, accuracy has no divisor, so it shows a grey dash instead of 0%. The
        // missing expected score is treated the same way.
        QTest::newRow("nothing marked") << "{}" << "----" << QStringList{"0 certas", "0 erradas", "4 em branco"}
                                        << QList<int>{0, 0, 1000} << QStringList{"–", "–", "–"}
                                        << QStringList{"A prova inteira dividida pelas questões", "Nenhuma marcada",
                                                       "Sem referência para esta prova"}
                                        << QList<uint>{0xFF29B6F6, 0xFF808080, 0xFF808080};
        // One answer in 3000 is 0.33 thousandths and would round to nothing, so a part that isn't
        // empty gets at least 1, while the empty wrong part stays at 0. The blanks, 999.67, round
        // to 1000, which makes the sum 1001. A time of 0 is a known value and prints "0s", unlike
        // the dash for a missing one.
        QTest::newRow("tiny share still shows") << R"({"time_spent": 0})" << QString("r") + QString(2999, QLatin1Char('-'))
                                                << QStringList{"1 certa", "0 erradas", "2999 em branco"} << QList<int>{1, 0, 1000}
                                                << QStringList{"0s", "100%", "–"}
                                                << QStringList{"A prova inteira dividida pelas questões", "1 certas em 1 marcadas",
                                                               "Sem referência para esta prova"}
                                                << QList<uint>{0xFF29B6F6, 0xFF4CAF50, 0xFF808080};
    }
    void splitAndFacts()
    {
        QFETCH(QString, json);
        QFETCH(QString, answers);
        QFETCH(QStringList, legend);
        QFETCH(QList<int>, weights);
        QFETCH(QStringList, values);
        QFETCH(QStringList, tooltips);
        QFETCH(QList<uint>, colours);
        const QByteArray pattern = answers.toLatin1();
        const SimulationResultModel r = test::resultWith(json.toUtf8().constData(), pattern.constData());
        const result_figures::AnswerSplit split = result_figures::answerSplit(r);
        const auto texts = result_figures::splitLegend(split);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into more macro arguments.
        QCOMPARE((QStringList{texts[0], texts[1], texts[2]}), legend);
        const auto w = split.weights(r.total);
        QCOMPARE((QList<int>{w[0], w[1], w[2]}), weights);
        const auto facts = result_figures::facts(r);
        QStringList gotValues, gotTips;
        QList<uint> gotColours;
        for (const auto &f : facts) {
            gotValues << f.value;
            gotTips << f.tooltip;
            gotColours << f.colour.rgba();
        }
        QCOMPARE(gotValues, values);
        QCOMPARE(gotTips, tooltips);
        QCOMPARE(gotColours, colours);
        // The label is the same for all rows, so it is checked here and has no column.
        QCOMPARE(facts[0].label, QStringLiteral("por questão"));
    }

    // Below an hour, a zero seconds part is dropped: 60 gives "1min" but 125 gives "2min 5s". From
    // 3600 on there are no seconds, and minutes are rounded and padded to two digits: 3930 s is
    // 65.5 minutes, which becomes 66 and prints as "1h06".
    void fmtTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0s";
        QTest::newRow("59") << qint64(59) << "59s";
        QTest::newRow("60") << qint64(60) << "1min";
        QTest::newRow("125") << qint64(125) << "2min 5s";
        QTest::newRow("3599") << qint64(3599) << "59min 59s";
        QTest::newRow("3600 study format") << qint64(3600) << "1h";
        QTest::newRow("3930 study format") << qint64(3930) << "1h06";
    }
    void fmtTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(result_figures::fmtTime(seconds), text);
    }

    // Per question rounds halves away from zero, never to even.
    void perQuestionRoundsHalvesUp()
    {
        // 25 / 10 is 2.5, where rounding to even would give 2. The next case, 3.5, gives 4 under
        // both rules, so this line is the one that tells them apart.
        QCOMPARE(result_figures::perQuestion(25, 10), qint64(3));
        QCOMPARE(result_figures::perQuestion(35, 10), qint64(4));
        // A result with no questions must give 0 and not divide by the count.
        QCOMPARE(result_figures::perQuestion(100, 0), qint64(0));
    }

    // The form, whom each side shows, and the podium rows with the student's own.
    void standing_data()
    {
        // What "rows" holds depends on "versus": for a duel it is the student's name, the rival's
        // name and won or lost; otherwise it is one line per podium row.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("versus");
        QTest::addColumn<QStringList>("rows");
        // Ana and Bia tie on 90 yet keep separate positions, taken from their order in the list.
        // The third entry has no name, so the row must fall back to "Usuário".
        const char *podium3 = R"([{"user_id": "a", "name": "Ana", "score_pct": 90}, {"user_id": "b", "name": "Bia", "score_pct": 90},
                                {"user_id": "c", "score_pct": 70}])";
        // The duel mode isn't enough: two faces need two podium entries, so a lone finisher gets
        // the podium form.
        QTest::newRow("duel with one entry is a podium")
            << R"({"mode": "duel", "score_pct": 40, "standing": {"rank": 1, "ranked_total": 1,
                   "podium": [{"user_id": "me", "name": "Eu", "score_pct": 40, "is_me": true}]}})"
            << false << QStringList{"1º Eu (você) 40%"};
        // No mode is given, but two ranked students are enough for the duel form. The student is
        // second in the list, so the sides must come from is_me and not from the order.
        QTest::newRow("classic room of two is a duel")
            << R"({"standing": {"rank": 2, "ranked_total": 2, "podium": [{"user_id": "x", "name": "Xavi", "score_pct": 80},
                   {"user_id": "me", "name": "Eu", "score_pct": 50, "is_me": true}]}})"
            << true << QStringList{"Eu", "Xavi", "lost"};
        // Both entries are flagged is_me, so the flag can't tell the sides apart. The first entry
        // is then taken as the student and the last as the rival, and rank 1 makes it a win.
        QTest::newRow("duel without me picks first and last")
            << R"({"mode": "duel", "standing": {"rank": 1, "ranked_total": 2, "podium": [{"user_id": "x", "name": "Xavi", "score_pct": 80, "is_me": true},
                   {"user_id": "y", "name": "Yara", "score_pct": 50, "is_me": true}]}})"
            << true << QStringList{"Xavi", "Yara", "won"};
        // Rank 5 isn't among the three podium entries, so a fourth row is added from the
        // standing's rank and the result's own score_pct of 55, under the name "Você".
        QTest::newRow("5th of 12 gets the own row")
            << QStringLiteral(R"({"score_pct": 55, "standing": {"rank": 5, "ranked_total": 12, "podium": %1}})").arg(podium3)
            << false << QStringList{"1º Ana 90%", "2º Bia 90%", "3º Usuário 70%", "5º Você 55%"};
        // The podium stops at three rows, which drops Duda. The student is already the second row,
        // so nothing is appended.
        QTest::newRow("on the podium, no extra row")
            << R"({"score_pct": 60, "standing": {"rank": 2, "ranked_total": 4, "podium": [{"user_id": "a", "name": "Ana", "score_pct": 90},
                   {"user_id": "me", "name": "Eu", "score_pct": 60, "is_me": true}, {"user_id": "c", "name": "Caio", "score_pct": 50},
                   {"user_id": "d", "name": "Duda", "score_pct": 40}]}})"
            << false << QStringList{"1º Ana 90%", "2º Eu (você) 60%", "3º Caio 50%"};
    }
    void standing()
    {
        QFETCH(QString, json);
        QFETCH(bool, versus);
        QFETCH(QStringList, rows);
        const SimulationResultModel r = test::resultOf(json.toUtf8().constData());
        const auto v = result_standing::versus(r);
        QCOMPARE(v.has_value(), versus);
        QStringList got;
        if (v) {
            got << v->me.name << v->opponent.name << (v->iWon ? QStringLiteral("won") : QStringLiteral("lost"));
        } else {
            // Dereferencing standing relies on every fixture of this table having one; a new row
            // without it would break here. The score is passed along for the student's own extra
            // row.
            for (const auto &row : result_standing::podium(*r.standing, r.scorePct.value_or(0)).rows)
                got << QStringLiteral("%1º %2 %3%").arg(row.position).arg(row.shownName()).arg(row.percent);
        }
        QCOMPARE(got, rows);
    }

    void faceInitial()
    {
        QCOMPARE(result_standing::faceInitial(QStringLiteral("bia")), QStringLiteral("B"));
        QCOMPARE(result_standing::faceInitial(QString()), QStringLiteral("?"));
        // The first character is four bytes in UTF-8 and two UTF-16 units in a QString. Taking
        // only the first unit would leave half a surrogate pair, which can't be drawn.
        QCOMPARE(result_standing::faceInitial(QString::fromUtf8("\xF0\x9F\x98\x80x")), QString::fromUtf8("\xF0\x9F\x98\x80"));
    }

    // One line sized to the width while n × 32 fits, else wrapped 34 px tiles.
    void stripLayout_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<qreal>("tile");
        QTest::addColumn<qreal>("bar");
        // Sharing the width would give (900 - 9 * 6) / 10 = 84.6 px per tile, so the 56 px cap
        // applies.
        QTest::newRow("10 in 900 capped") << qint64(10) << 900.0 << false << 56.0 << 72.0;
        // 20 * 32 = 640 fits, and 19 gaps of 6 px leave 786 px, or 39.3 px per tile, which is
        // under the cap.
        QTest::newRow("20 in 900") << qint64(20) << 900.0 << false << (900.0 - 19 * 6) / 20 << 72.0;
        // 30 * 32 = 960 is more than 900, so the tiles wrap at their fixed size with the shorter
        // bar.
        QTest::newRow("30 in 900 wraps") << qint64(30) << 900.0 << true << 34.0 << 44.0;
        // 28 * 32 is exactly 896, so the limit is inclusive. The tiles come out near 26.2 px
        // because the gaps are taken from the width afterwards.
        QTest::newRow("28 in 896, the last that fits") << qint64(28) << 896.0 << false << (896.0 - 27 * 6) / 28 << 72.0;
        // Zero questions would pass the width test, yet they take the wrapped form, whose fixed
        // tile size needs no division by the count.
        QTest::newRow("none wraps") << qint64(0) << 900.0 << true << 34.0 << 44.0;
    }
    void stripLayout()
    {
        QFETCH(qint64, count);
        QFETCH(qreal, width);
        QFETCH(bool, wrapped);
        QFETCH(qreal, tile);
        QFETCH(qreal, bar);
        const result_strip::Layout l = result_strip::layoutFor(count, width);
        QCOMPARE(l.wrapped, wrapped);
        QCOMPARE(l.tileWidth, tile);
        QCOMPARE(l.barHeight, bar);
    }

    // A part of the text is left out when its figure is missing, but a real 0% is printed, as
    // question 2 shows.
    void stripTooltips_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("right with both") << 1 << "Questão 1: certa · 40% da sala acertou · esperado 55%";
        QTest::newRow("wrong, room at 0") << 2 << "Questão 2: errada · 0% da sala acertou";
        QTest::newRow("blank") << 3 << "Questão 3: em branco";
        QTest::newRow("beyond the answers") << 5 << "Questão 5: em branco";
    }
    void stripTooltips()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        // The fixture names a total of 5 for a pattern of three letters, so question 5 exists
        // without any answer record and must read as blank, just like the "-" of question 3.
        const SimulationResultModel r = test::resultWith(R"({"total": 5})", "rw-");
        SoloInsights insights;
        // Only question 1 gets an expected figure. Question 2 has an entry without one, which must
        // not appear as "esperado 0%".
        for (qint64 order : {1, 2}) {
            SoloQuestionInsight q;
            q.order = order;
            if (order == 1)
                q.globalPct = 55;
            insights.questions.append(q);
        }
        RoomStats stats;
        for (qint64 order : {1, 2}) {
            QuestionStat q;
            q.questionOrder = order;
            q.accuracyPct = order == 1 ? 40 : 0;
            stats.questionStats.append(q);
        }
        const result_strip::Reference ref = result_strip::reference(insights, stats);
        const auto answers = result_strip::answersByNumber(r);
        // Looks the key up before reading it, because value() on a missing key returns 0, which
        // would pass for a room where nobody got the question right.
        const auto opt = [](const result_strip::PercentMap &m, qint64 n) {
            return m.contains(n) ? std::optional<qint64>(m.value(n)) : std::nullopt;
        };
        QCOMPARE(result_strip::tooltip(number, result_strip::outcome(answers, number), opt(ref.room, number), opt(ref.expected, number)),
                 text);
    }

    // The bar's fill stops at the top and the tick stays inside the bar.
    void barGeometry_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("expected");
        QTest::addColumn<qreal>("fillTop");
        QTest::addColumn<qreal>("tickY");
        // On a 72 px bar, 50% fills from y = 36 down, and the tick for 25% sits at 72 - 18 = 54.
        QTest::newRow("halves") << 50 << 25 << 36.0 << 54.0;
        QTest::newRow("above 100") << 150 << 130 << 0.0 << 0.0;
        // A room at 0% draws no fill at all, which the table writes as a fillTop of -1. The
        // expected -20 is raised to 0, so the tick rests on the bottom edge at 72.
        QTest::newRow("negative expected") << 0 << -20 << -1.0 << 72.0;
    }
    void barGeometry()
    {
        QFETCH(int, room);
        QFETCH(int, expected);
        QFETCH(qreal, fillTop);
        QFETCH(qreal, tickY);
        const result_strip::Bar bar = result_strip::bar(QSizeF(40, 72), room, expected);
        // The 16 px track is centred in the 40 px tile: (40 - 16) / 2 = 12.
        QCOMPARE(bar.track, QRectF(12, 0, 16, 72));
        QCOMPARE(bar.fill.has_value(), fillTop >= 0);
        if (bar.fill)
            QCOMPARE(bar.fill->top(), fillTop);
        // Must come before the reads of the tick below, which dereference it.
        QVERIFY(bar.tick);
        QCOMPARE(bar.tick->y1(), tickY);
        QCOMPARE(bar.tick->x1(), 40 * 0.12);
    }

    // The card's pills and dots.
    void cardPills_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("pills");
        // Zero XP gives no pill, just like a missing value.
        QTest::newRow("nothing") << R"({"xp_earned": 0})" << QStringList{};
        // Fixes the order: medal, place, XP. First place is gold; the next row shows second place
        // in lilac.
        QTest::newRow("first of a room") << R"({"medal": "gold", "xp_earned": 40, "standing": {"rank": 1, "ranked_total": 3, "podium": []}})"
                                         << QStringList{"Medalha de ouro ffecc855", "1º de 3 ffecc855", "+40 XP ffecc855"};
        // The double space is expected: one ends the medal text, whose name is unknown, and the
        // other is the separator the test puts before the colour.
        QTest::newRow("other rank, odd medal") << R"({"medal": "x", "standing": {"rank": 2, "ranked_total": 3, "podium": []}})"
                                               << QStringList{"Medalha de  ff808080", "2º de 3 ffab68c4"};
    }
    void cardPills()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, pills);
        QStringList got;
        // name(QColor::HexArgb) begins with "#", which mid(1) removes, leaving the eight digits
        // used in the rows.
        for (const auto &p : ResultShareCard::pills(test::resultOf(json.toUtf8().constData())))
            got << p.text + QLatin1Char(' ') + p.colour.name(QColor::HexArgb).mid(1);
        QCOMPARE(got, pills);
    }

    void cardDots_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("size");
        // Dots shrink as the total grows: 18 up to 20 questions, 13 from 21, and 10 at 60. Past 60
        // no dots are drawn, although the size function still answers 10.
        QTest::newRow("20") << 20 << 20 << 18;
        QTest::newRow("21") << 21 << 21 << 13;
        QTest::newRow("60") << 60 << 60 << 10;
        QTest::newRow("61") << 61 << 0 << 10;
    }
    void cardDots()
    {
        QFETCH(int, total);
        QFETCH(int, dots);
        QFETCH(int, size);
        // The named total overrides the length of the two-letter pattern, so the number of dots
        // must follow the total and not the answers.
        const QByteArray json = QStringLiteral(R"({"total": %1})").arg(total).toLatin1();
        QCOMPARE(ResultShareCard::dots(test::resultWith(json.constData(), "rw")).size(), dots);
        QCOMPARE(ResultShareCard::dotSize(total), size);
    }

    // A later answer of the same number wins; numbers outside 1..total are not drawn.
    void cardDotColours()
    {
        const SimulationResultModel r = test::resultOf(R"({"total": 3, "answers": [{"question_number": 1, "is_correct": false},
            {"question_number": 1, "is_correct": true}, {"question_number": 3, "is_correct": false}, {"question_number": 9, "is_correct": true}]})");
        const QList<QColor> dots = ResultShareCard::dots(r);
        // The record for question 9 adds no dot, so the list keeps one dot per question and its
        // index is the question number minus 1.
        QCOMPARE(dots.size(), 3);
        QCOMPARE(dots[0].rgba(), 0xFF4CAF50u);
        // Question 2 has no record, so its dot is a faint blank. The tolerance covers QColor
        // storing alpha in integer steps, which can't hold 0.14 exactly.
        QVERIFY(qAbs(dots[1].alphaF() - 0.14) < 0.01);
        QCOMPARE(dots[2].rgba(), 0xFFEF5350u);
    }
};

KELVRA_TEST_CLASS(TestResultRules)
#include "tst_result_rules.moc"
