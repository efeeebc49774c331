// The dashboard tabs' own rules, as tables: the career headline bands, the trend reading
// by number of points and at the rounded edges, the per-olympiad order and palette, the
// recent tile's link, the content tab's empty message and skills subtitle, both analysis
// takeaways, and the rivals' captions, verdicts, pace notes, minutes and duel query.

#include "features/screens/simulations/widgets/history/dashboard/dash_content_panels.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"
#include "platform/router/route_state.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using dash::Takeaway;
using Kind = dash::Takeaway::Kind;

// QTest keeps each data cell under its meta type, so the types used as columns below are declared
// here. The macro has to stand at global scope and before the first addColumn or QFETCH that uses
// the type, which is why these lines come ahead of the anonymous namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(AnalyticsWindow)
Q_DECLARE_METATYPE(AnalyticsSource)
Q_DECLARE_METATYPE(kelvra::SimRival)

namespace {

// Turns a row such as "10 90 90" into the list 10, 90, 90, oldest score first. Skipping empty
// parts means double spaces do no harm and an empty text gives an empty list. A part that is not a
// number becomes 0 without any error, so a typo in a row shows up only as a wrong result.
QList<qint64> dashScores(const QString &text)
{
    QList<qint64> out;
    for (const QString &s : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << s.toLongLong();
    return out;
}

// "difficulty:total:delta" per level, delta "-" for none.
QList<DifficultyPerformance> dashLevels(const QString &text)
{
    // "2:5:12 6:4:-5" gives level 2 with 5 questions and delta 12, then level 6 with 4 questions
    // and delta -5, in the order written.
    QList<DifficultyPerformance> out;
    for (const QString &s : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = s.split(QLatin1Char(':'));
        DifficultyPerformance l;
        l.difficulty = f.value(0).toLongLong();
        l.total = f.value(1).toLongLong();
        // Only a literal "-" leaves the delta unset. A row that drops the third field altogether
        // reads as an empty string, passes this test and gets a delta of 0, which the takeaway
        // treats as a real value, so the dash must be written out.
        if (f.value(2) != QLatin1String("-"))
            l.delta = f.value(2).toLongLong();
        out << l;
    }
    return out;
}

// The arguments come in pairs, mine before theirs: wins and losses, averages, then seconds. Ties
// are not among them, so a test that needs some sets them afterwards. The name is fixed because
// the expected verdict texts spell it out.
SimRival dashRival(qint64 w, qint64 l, qint64 my, qint64 their, qint64 mySecs, qint64 theirSecs)
{
    SimRival r;
    r.name = QStringLiteral("Bia");
    r.wins = w;
    r.losses = l;
    r.myAvgScore = my;
    r.theirAvgScore = their;
    r.myAvgSeconds = mySecs;
    r.theirAvgSeconds = theirSecs;
    return r;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. Rename the two together, or QFETCH finds no column to read. The functions under
// test take plain values and return texts, colours or links, so no window or session is needed
// here.
class TestDashboardRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows stand on both sides of each band edge: 1 alone, 2 to 4, 5 to 19, and 20 upwards.
    // Moving an edge by one breaks exactly one of these rows.
    void headline_data()
    {
        // A cell must have exactly the column's type, so the numbers are wrapped in qint64; a bare
        // int literal would stop the test at run time. Plain string literals are fine for QString
        // columns, since QTest converts them.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("headline");
        QTest::newRow("1") << qint64(1) << "Seu primeiro simulado está no mapa";
        QTest::newRow("2") << qint64(2) << "2 simulados feitos";
        QTest::newRow("4") << qint64(4) << "4 simulados feitos";
        QTest::newRow("5") << qint64(5) << "5 simulados na bagagem";
        QTest::newRow("19") << qint64(19) << "19 simulados na bagagem";
        QTest::newRow("20") << qint64(20) << "20 simulados, você é veterano";
    }
    void headline()
    {
        QFETCH(qint64, n);
        QFETCH(QString, headline);
        QCOMPARE(dash::careerHeadline(n), headline);
    }

    // With a single simulation the line invites the student to a second one and leaves the best
    // score out, although it is set to 70 here. With three, the best score takes the place of the
    // invitation.
    void subtitle()
    {
        IndividualSummary s;
        s.totalSimulations = 1;
        s.totalQuestions = 10;
        s.bestScore = 70;
        QCOMPARE(dash::careerSubtitle(s), u"10 questões respondidas. A partir do segundo, dá para ver evolução.");
        s.totalSimulations = 3;
        QCOMPARE(dash::careerSubtitle(s), u"10 questões respondidas · melhor prova: 70%.");
    }

    void trend_data()
    {
        QTest::addColumn<QString>("scores");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        // A jump from 10 to 90 is still no trend: the number of points is checked before any
        // difference is worked out.
        QTest::newRow("three points") << "10 90 90" << Kind::neutral << "Ainda são poucos simulados para falar em tendência."
                                      << "Com quatro ou mais, dá para comparar seu momento atual com o começo.";
        // Four: the last 2 against the first 2.
        QTest::newRow("four rising") << "40 40 60 60" << Kind::good << "Seus últimos 2 simulados vieram 20 pontos acima do resto."
                                     << "A curva está subindo.";
        // Five: the last 2 against the first 3 (mean 50 against 45 → 5).
        QTest::newRow("five, last 2 vs first 3") << "40 50 45 50 50" << Kind::good
                                                 << "Seus últimos 2 simulados vieram 5 pontos acima do resto." << "A curva está subindo.";
        // Six: the last 3 against the first 3.
        QTest::newRow("six falling") << "80 80 80 60 60 60" << Kind::attention
                                     << "Seus últimos 3 simulados vieram 20 pontos abaixo do resto."
                                     << "Pode ser prova mais difícil, a aba Conteúdo separa as duas coisas.";
        // 4.5 rounds to 5 (away from zero): rising; 4.4 rounds to 4: stable.
        QTest::newRow("4.5 rounds up") << "50 50 54 55" << Kind::good << "Seus últimos 2 simulados vieram 5 pontos acima do resto."
                                       << "A curva está subindo.";
        // 54 against 50 is a change of 4, which still counts as stable. It takes a rounded change
        // of at least 5, up or down, to leave the neutral reading.
        QTest::newRow("exactly 4 is stable") << "50 50 54 54" << Kind::neutral << "Seu desempenho está estável."
                                             << "Variação de 4 pontos entre o começo e agora.";
        // The mirror of the row above: 50 against 54 gives -4. The minus sign comes from the
        // number itself, while the positive row shows no plus.
        QTest::newRow("exactly -4 is stable") << "54 54 50 50" << Kind::neutral << "Seu desempenho está estável."
                                              << "Variação de -4 pontos entre o começo e agora.";
        // The last two average 50 and the first two 54.5, so the change is -4.5. Rounding away
        // from zero makes it -5 and therefore a fall; rounding towards zero would give -4 and a
        // stable reading. The text then shows the size without the sign, as "5 pontos abaixo".
        QTest::newRow("-4.5 rounds down") << "55 54 50 50" << Kind::attention
                                          << "Seus últimos 2 simulados vieram 5 pontos abaixo do resto."
                                          << "Pode ser prova mais difícil, a aba Conteúdo separa as duas coisas.";
        // Six points split into three and three: 57 against 60 gives -3.
        QTest::newRow("stable keeps the sign") << "60 60 60 57 57 57" << Kind::neutral << "Seu desempenho está estável."
                                               << "Variação de -3 pontos entre o começo e agora.";
    }
    void trend()
    {
        QFETCH(QString, scores);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        const Takeaway t = dash::trendTakeaway(dashScores(scores));
        QCOMPARE(t.kind, kind);
        QCOMPARE(t.text, text);
        // An absent detail and an empty one both compare equal to "" here. The rows therefore say
        // that nothing would be shown, not whether the optional was set.
        QCOMPARE(t.detail.value_or(QString()), detail);
    }

    // Equal counts keep their delivered order; the ninth entry takes the first colour.
    void byOlympiad()
    {
        QList<OlympiadStat> list;
        // The counts 2, 5, 2, 5 are interleaved on purpose. A sort that is not stable could still
        // order the counts correctly, but it might swap OBMEP with OBI or OBA with OBF, and only
        // the name order would reveal it.
        for (const auto &[name, count] : {std::pair{"OBA", 2}, std::pair{"OBMEP", 5}, std::pair{"OBF", 2}, std::pair{"OBI", 5}}) {
            OlympiadStat o;
            o.olympiadName = QString::fromUtf8(name);
            o.count = count;
            list << o;
        }
        QStringList names;
        for (const OlympiadStat &o : dash::byCount(list))
            names << o.olympiadName;
        QCOMPARE(names, (QStringList{"OBMEP", "OBI", "OBA", "OBF"}));
        // fromRgba keeps the alpha byte of the constant, here FF, so the comparison covers opacity
        // as well as the three colour channels.
        QCOMPARE(dash::olympiadPaletteAt(0), QColor::fromRgba(0xFFB57BD6));
        QCOMPARE(dash::olympiadPaletteAt(7), QColor::fromRgba(0xFFE0708F));
        // The palette holds eight colours and the index wraps round: 8 gives the same colour as 0,
        // so a long list of olympiads does not run past the end.
        QCOMPARE(dash::olympiadPaletteAt(8), dash::olympiadPaletteAt(0));
    }

    void recentTile()
    {
        RecentSimulation e;
        e.olympiadName = QStringLiteral("OBMEP");
        e.totalCorrect = 7;
        e.totalQuestions = 10;
        QCOMPARE(dash::recentMeta(e), u"OBMEP · 7/10 · solo");
        e.isMultiplayer = true;
        QCOMPARE(dash::recentMeta(e), u"OBMEP · 7/10 · em sala");
        // Being multiplayer is not enough for a link: what decides is the room id, which is still
        // untouched here.
        QVERIFY(!dash::recentLocation(e));
        // An empty id must behave like one that was never set. Otherwise the tile would link to
        // the history path with nothing after the slash.
        e.roomId = QString();
        QVERIFY(!dash::recentLocation(e));
        // The id goes into the path as a single segment. Left as it is, the slash would start a
        // further segment and the question mark would start the query, so both have to come out
        // percent-encoded, as %2F and %3F.
        e.roomId = QStringLiteral("a/b?c");
        QCOMPARE(dash::recentLocation(e).value_or(QString()), u"/simulations/history/a%2Fb%3Fc");
    }

    void streak_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<bool>("thisWeek");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Zero takes the plural, and the text invites the student to start without quoting the
        // record, although the record passed in is 4 for this row too.
        QTest::newRow("none") << qint64(0) << false << "0 semanas seguidas" << "Faz um simulado esta semana para começar a sequência.";
        QTest::newRow("one, counted") << qint64(1) << true << "1 semana seguida" << "Esta semana já conta. Recorde: 4.";
        QTest::newRow("three, missing") << qint64(3) << false << "3 semanas seguidas"
                                        << "Falta o desta semana para não quebrar. Recorde: 4.";
    }
    void streak()
    {
        QFETCH(qint64, current);
        QFETCH(bool, thisWeek);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The fields are filled by position, so this line depends on their order in WeekStreak.
        // The fixed 4 in the middle is the record that the expected texts quote.
        const WeekStreak s{current, 4, thisWeek};
        QCOMPARE(dash::streakTitle(s), title);
        QCOMPARE(dash::streakText(s), text);
    }

    void emptyForFilter_data()
    {
        QTest::addColumn<AnalyticsWindow>("window");
        QTest::addColumn<AnalyticsSource>("source");
        QTest::addColumn<QString>("first");
        // The closing words are the same for every combination, so each row spells out only the
        // part that the window and the source change. The source "all" adds no words, and the
        // window "all" reads as the whole history instead of a number of days or months.
        const QString end = QStringLiteral(".\nTroque o filtro acima ou faça um simulado novo.");
        QTest::newRow("all, all") << AnalyticsWindow::all << AnalyticsSource::all << "Você não tem simulados no seu histórico" + end;
        QTest::newRow("year, enem") << AnalyticsWindow::year << AnalyticsSource::enem
                                    << "Você não tem simulados de ENEM nos últimos 1 ano" + end;
        QTest::newRow("month, olympiad") << AnalyticsWindow::month << AnalyticsSource::olympiad
                                         << "Você não tem simulados de Olimpíadas nos últimos 30 dias" + end;
        QTest::newRow("quarter, all") << AnalyticsWindow::quarter << AnalyticsSource::all
                                      << "Você não tem simulados nos últimos 3 meses" + end;
        QTest::newRow("all, enem") << AnalyticsWindow::all << AnalyticsSource::enem << "Você não tem simulados de ENEM no seu histórico" + end;
    }
    void emptyForFilter()
    {
        QFETCH(AnalyticsWindow, window);
        QFETCH(AnalyticsSource, source);
        QFETCH(QString, first);
        QCOMPARE(dash::emptyForFilterMessage(window, source), first);
    }

    void tagSubtitle()
    {
        // The first argument is how many topics are shown and the second how many there are. "Top"
        // appears only when some are left out: 12 of 13 has it, 12 of 12 does not.
        QCOMPARE(dash::tagPanelSubtitle(12, 13), u"Top 12 de 13 assuntos, por volume");
        QCOMPARE(dash::tagPanelSubtitle(12, 12), u"12 assuntos, por volume");
        // "all" maps to no source at all rather than to the text "all". The practice request then
        // carries a null source, which the tabs' practice test checks on the wire.
        QVERIFY(!dash::practiceSource(QStringLiteral("all")));
        QCOMPARE(dash::practiceSource(QStringLiteral("enem")).value_or(QString()), u"enem");
    }

    void difficultyTakeaway_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        // Each level fails for its own reason. Level 3 has a delta of 30 but only 2 questions,
        // below the minimum of three; level 5 has 9 questions but no delta.
        QTest::newRow("none eligible: 2 questions or no delta") << "3:2:30 5:9:-" << Kind::neutral
                                                                << "Ainda faltam questões para comparar por nível."
                                                                << "Cada faixa de dificuldade precisa de pelo menos três.";
        // A gap of exactly -5 is not mentioned; the second sentence needs a level below that, such
        // as the -9 in the next row.
        QTest::newRow("best above, worst -5 gives no detail") << "2:5:12 6:4:-5" << Kind::good
                                                              << "No nível 2 você acerta 12 pontos acima do esperado." << "";
        QTest::newRow("worst below -5 detailed") << "2:5:12 8:3:-9" << Kind::good << "No nível 2 você acerta 12 pontos acima do esperado."
                                                 << "Já no nível 8 você fica 9 pontos abaixo.";
        // Levels 7 and 4 both stand at 10, and 4 wins although 7 comes first in the list, so the
        // choice does not hang on the delivered order. Level 1 has the largest delta, 50, but
        // drops out with only 2 questions.
        QTest::newRow("tied best names the lower level") << "7:3:10 4:3:10 1:2:50" << Kind::good
                                                         << "No nível 4 você acerta 10 pontos acima do esperado." << "";
        // A best delta of 0 does not count as above the expected, so the reading turns to
        // attention and names the worst level. Levels 5 and 9 tie at -8 and the lower one is
        // named, with the distance written without its sign.
        QTest::newRow("all at or below 0") << "2:4:0 5:4:-8 9:4:-8" << Kind::attention
                                           << "Você fica abaixo do esperado em todas as faixas deste recorte."
                                           << "A maior distância está no nível 5, com 8 pontos.";
    }
    void difficultyTakeaway()
    {
        QFETCH(QString, levels);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        const Takeaway t = dash::difficultyTakeaway(dashLevels(levels));
        QCOMPARE(t.kind, kind);
        QCOMPARE(t.text, text);
        QCOMPARE(t.detail.value_or(QString()), detail);
    }

    void timeTakeaway_data()
    {
        // The column is a plain double and cannot be empty, so a negative number stands for no
        // ratio. The test then leaves the optional unset instead of passing the number on.
        QTest::addColumn<double>("ratio"); // negative: absent
        QTest::addColumn<qint64>("tracked");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.3 with 5 timed") << 1.3 << qint64(5) << "Você gasta 1.3× mais tempo nas questões que erra.";
        QTest::newRow("2.46 one decimal") << 2.46 << qint64(9) << "Você gasta 2.5× mais tempo nas questões que erra.";
        // A ratio of 2.0 is well over the limit, but four timed questions are too few; the first
        // row shows that five are enough.
        QTest::newRow("4 timed") << 2.0 << qint64(4) << "Seu tempo é parecido nas que acerta e nas que erra.";
        // 1.29 would be written as 1.3 with one decimal, yet it does not pass. The limit of 1.3 is
        // applied to the raw ratio, before it is rounded for display.
        QTest::newRow("1.29") << 1.29 << qint64(20) << "Seu tempo é parecido nas que acerta e nas que erra.";
        QTest::newRow("absent") << -1.0 << qint64(20) << "Seu tempo é parecido nas que acerta e nas que erra.";
    }
    void timeTakeaway()
    {
        QFETCH(double, ratio);
        QFETCH(qint64, tracked);
        QFETCH(QString, text);
        TimeAnalytics t;
        if (ratio >= 0)
            t.ratioWrongOverCorrect = ratio;
        t.trackedQuestions = tracked;
        QCOMPARE(dash::timeTakeaway(t).text, text);
    }

    void slowTile()
    {
        SlowWrongQuestion q;
        q.source = QStringLiteral("enem");
        QCOMPARE(dash::slowTileText(q), u"Questão do ENEM");
        q.source = QStringLiteral("olympiad");
        QCOMPARE(dash::slowTileText(q), u"Questão de olimpíada");
        q.tags = {QStringLiteral("analise-combinatoria"), QStringLiteral("mdc"), QStringLiteral("geometria")};
        // Three tags go in and one separator comes out, so only two are shown. Counting separators
        // keeps the test independent of how each tag is worded.
        QCOMPARE(dash::slowTileText(q).count(QStringLiteral(" · ")), 1);
    }

    void rivalsSummary()
    {
        SimRival a = dashRival(0, 0, 0, 0, 0, 0);
        a.ties = 3;
        // With three ties there are meetings but no win, and the rate is 0. A record without a win
        // or a loss must not end in a division by zero, and neither must the empty list further
        // down.
        QCOMPARE(dash::rivalsSuccessRate({a}), 0);
        QCOMPARE(dash::rivalsLossCaption(3), u"3 empates");
        QCOMPARE(dash::rivalsLossCaption(1), u"1 empate");
        QCOMPARE(dash::rivalsLossCaption(0), u"diretas");
        QCOMPARE(dash::recordCaption(3), u"3 empate");
        QCOMPARE(dash::recordCaption(0), u"V × D");
        QCOMPARE(dash::rivalsSuccessRate({}), 0);
        // 1 of 8 = 12.5 → 13 (halves away from zero).
        SimRival b = dashRival(1, 7, 0, 0, 0, 0);
        QCOMPARE(dash::rivalsSuccessRate({b}), 13);
        // The colour follows wins against losses: level at 0 to 0 here, behind at 1 to 7, ahead at
        // 2 to 1. The three ties play no part in it.
        QCOMPARE(dash::rivalColor(a), QColor::fromRgba(0xFFECC855));
        QCOMPARE(dash::rivalColor(b), QColor::fromRgba(0xFFEF5350));
        QCOMPARE(dash::rivalColor(dashRival(2, 1, 0, 0, 0, 0)), QColor::fromRgba(0xFF4CAF50));
    }

    void fmtMinutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "";
        QTest::newRow("-5") << qint64(-5) << "";
        QTest::newRow("59") << qint64(59) << "59s";
        QTest::newRow("60") << qint64(60) << "1min";
        // Whole minutes are cut, not rounded, so 119 seconds stays at 1min. The pace notes in the
        // verdicts round instead: a gap of 150 seconds reads 3min there.
        QTest::newRow("119") << qint64(119) << "1min";
    }
    void fmtMinutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(dash::fmtMinutes(seconds), text);
    }

    void verdict_data()
    {
        QTest::addColumn<SimRival>("rival");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("tie 0 to 0") << dashRival(0, 0, 50, 50, 0, 0) << Kind::neutral << "Confronto empatado: 0 a 0." << "";
        // 250 - 100 = 150 seconds, or 2.5 minutes, which rounds up to 3. A tied record can
        // therefore still carry a pace note.
        QTest::newRow("tie with pace 150s → 3min") << dashRival(2, 2, 50, 50, 100, 250) << Kind::neutral << "Confronto empatado: 2 a 2."
                                                   << "Você termina 3min mais rápido.";
        // The averages differ by 70 - 60 = 10 points. The pace differs by 200 seconds, which
        // rounds to 3min, and here the rival is the faster one, so the second sentence names Bia.
        QTest::newRow("leader with higher average and pace") << dashRival(3, 1, 70, 60, 400, 200) << Kind::good
                                                             << "Você está na frente de Bia por 3 a 1."
                                                             << "Sua média é 10 pontos maior. Bia termina 3min mais rápido.";
        // Equal averages say nothing, and a gap of 119 seconds is too short for a pace note, so no
        // detail is left.
        QTest::newRow("leader, average not higher, 119s gap") << dashRival(3, 1, 60, 60, 300, 419) << Kind::good
                                                              << "Você está na frente de Bia por 3 a 1." << "";
        // The lower average of the leader is passed over in silence. The gap of 300 seconds gives
        // the 5min.
        QTest::newRow("leader, average lower, pace only") << dashRival(3, 1, 50, 60, 100, 400) << Kind::good
                                                          << "Você está na frente de Bia por 3 a 1." << "Você termina 5min mais rápido.";
        // An average time of 0 means no time is known, so no pace is compared although the other
        // side has 300 seconds. Without that rule the student would look 5 minutes faster.
        QTest::newRow("trailer with lower average, no time") << dashRival(1, 4, 40, 65, 0, 300) << Kind::attention
                                                             << "Bia está na frente por 4 a 1." << "A média de Bia é 25 pontos maior que a sua.";
        QTest::newRow("trailer, average not lower") << dashRival(1, 4, 70, 65, 300, 0) << Kind::attention
                                                    << "Bia está na frente por 4 a 1." << "";
    }
    void verdict()
    {
        QFETCH(SimRival, rival);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        const Takeaway t = dash::verdict(rival);
        QCOMPARE(t.kind, kind);
        QCOMPARE(t.text, text);
        QCOMPARE(t.detail.value_or(QString()), detail);
    }

    // Every value arrives whole at the configuration route, a name with "&", "=" and
    // "#" included; no user id still offers the duel with an empty rival.
    void duelQuery()
    {
        SimRival r;
        r.userId = QStringLiteral("u-1");
        r.name = QStringLiteral("Ana & Bia = #1");
        ParsedLocation parts;
        QVERIFY(parseLocation(dash::duelLocation(r), parts));
        QCOMPARE(parts.path, u"/simulations/config");
        const QHash<QString, QString> q = parseQuery(parts.query);
        QCOMPARE(q.value(QStringLiteral("solo")), u"false");
        QCOMPARE(q.value(QStringLiteral("type")), u"olympiad");
        QCOMPARE(q.value(QStringLiteral("mode")), u"duel");
        QCOMPARE(q.value(QStringLiteral("rival")), u"u-1");
        QCOMPARE(q.value(QStringLiteral("rival_name")), u"Ana & Bia = #1");
        // The count catches what the single lookups cannot: a bare "&" in the name would split off
        // an extra key. A bare "#" would show in the name itself, cut short as the start of a
        // fragment.
        QCOMPARE(q.size(), 5);
        r.userId.clear();
        QVERIFY(parseLocation(dash::duelLocation(r), parts));
        // value() returns an empty string for a missing key too, so the presence of the key is
        // checked on its own before its value is compared.
        QVERIFY(parseQuery(parts.query).contains(QStringLiteral("rival")));
        QCOMPARE(parseQuery(parts.query).value(QStringLiteral("rival")), u"");
    }

    void links()
    {
        SimRival r;
        QVERIFY(!dash::faceLocation(r));
        // A username of spaces only is empty once trimmed and gives no link; one with spaces
        // around it is linked without them.
        r.username = QStringLiteral("  ");
        QVERIFY(!dash::faceLocation(r));
        r.username = QStringLiteral(" bia ");
        QCOMPARE(dash::faceLocation(r).value_or(QString()), u"/profile/bia");
        HeadToHeadMatch m;
        QVERIFY(!dash::matchLocation(m));
        m.title = QStringLiteral("Simulado OBMEP");
        m.myScore = 70;
        m.theirScore = 40;
        QCOMPARE(dash::matchTooltip(m), u"Simulado OBMEP\nvocê 70% · rival 40%");
        // Day and month make a third line of the tooltip, which is there only once the completion
        // time is set. The comparison before this one has no such line.
        m.completedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        QCOMPARE(dash::matchTooltip(m), u"Simulado OBMEP\nvocê 70% · rival 40%\n05/03");
        QCOMPARE(dash::rivalColumnsFor(899), 1);
        QCOMPARE(dash::rivalColumnsFor(900), 2);
    }
};


KELVRA_TEST_CLASS(TestDashboardRules)
#include "tst_dashboard_rules.moc"
