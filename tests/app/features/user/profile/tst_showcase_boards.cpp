// The showcase boards (olympics, records, glory, emblem shelf, achievements) built from
// showcase records, owner and visitor, read through the names their parts give
// themselves: sub-sections, actions, hints, captions, tiles and their lines; the board
// arithmetic at its edges (grid columns, cell widths, medallion sizes); and the emblem
// pick (tap order, the limit, pinned ids without a tile, the catalogue order).

#include "features/user/profile/widgets/boards/achievements_board.h"
#include "features/user/profile/widgets/boards/emblem_shelf.h"
#include "features/user/profile/widgets/boards/glory_board.h"
#include "features/user/profile/widgets/boards/olympics_board.h"
#include "features/user/profile/widgets/boards/olympics_board_parts.h"
#include "features/user/profile/widgets/boards/records_board.h"
#include "features/user/profile/widgets/boards/showcase_formats.h"
#include "features/user/profile/widgets/boards/showcase_grid.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "features/user/profile/widgets/editors/emblem_picker.h"
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_progress_bar.h"
#include "features/user/profile/widgets/boards/board_link_button.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "platform/ui/pressable.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "profile_view_support.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The accessible names of every part under root that names itself, in creation order.
QStringList boardNames(const QWidget *root)
{
    // Searches the whole tree below root, but not root itself, and does not ask whether a part is
    // visible. Repeated names are kept, which the shelf test needs when it counts its empty slots.
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>())
        if (!w->accessibleName().isEmpty())
            out << w->accessibleName();
    return out;
}

OlympiadRef obmep()
{
    // Medals and olympiad goals share this one olympiad, so expected names such as "OBMEP 2025,
    // Ouro" and the tooltip check have a single source.
    return {QStringLiteral("o1"), QStringLiteral("OBMEP"), QStringLiteral("Olimpíada Brasileira de Matemática das Escolas Públicas"),
            QStringLiteral("obmep")};
}

OlympicMedal medal(const QString &id, MedalResult r, int year = 2025)
{
    return {id, obmep(), year, r};
}

ProfileGoal metricGoal(GoalMetric m, qint64 target, qint64 progress, int year = 2026)
{
    ProfileGoal g;
    // The id comes from the metric's key, so an xp goal is "g-xp", the text the tap test expects.
    // Two goals of the same metric on one board would share an id.
    g.id = QStringLiteral("g-") + goalMetricKey(m);
    g.kind = ProfileGoal::Kind::metric;
    g.metric = m;
    g.targetValue = target;
    g.progress = progress;
    // The default year is the year of the fixed clock the tests run under, so a goal made with
    // 2025 belongs to an earlier year.
    g.year = year;
    return g;
}

ProfileGoal olympiadGoal(GoalTarget t, std::optional<MedalResult> result, std::optional<QDate> exam, int year = 2026)
{
    ProfileGoal g;
    g.id = QStringLiteral("g-olimp");
    g.kind = ProfileGoal::Kind::olympiad;
    g.olympiad = obmep();
    g.target = t;
    g.result = result;
    g.year = year;
    // Without a date nextExam stays unset, which is the "no date in the calendar" case. Noon keeps
    // the exam well inside the named day, away from either midnight.
    if (exam)
        g.nextExam = NextExam{QDateTime(*exam, QTime(12, 0))};
    return g;
}

Achievement emblem(const QString &id, EmblemTier tier, double rarity = 10, bool unlocked = true)
{
    Achievement a;
    a.id = id;
    // The name is built from the id, so a test can predict the names on the board: id "n" gives
    // "Emblema n".
    a.name = QStringLiteral("Emblema ") + id;
    a.tier = tier;
    // A lower rarity means a rarer emblem: the picker test expects 3 before 30 within the same
    // tier.
    a.rarity = rarity;
    a.isUnlocked = unlocked;
    a.icon = {0xE180};
    return a;
}

using Goals = std::optional<QList<ProfileGoal>>;
using Medals = std::optional<QList<OlympicMedal>>;

} // namespace

// These registrations let the types travel through addColumn and QFETCH. They specialise a Qt
// template, so they must stand outside any namespace and before the code that uses them.
Q_DECLARE_METATYPE(kelvra::ProfileGoal)
Q_DECLARE_METATYPE(Goals)
Q_DECLARE_METATYPE(Medals)

class TestShowcaseBoards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each data row, but runs the _data slot before that, outside the
    // fixed clock. Rows must therefore use written dates, not dates worked out from the current
    // time.
    void init() { m_clock = std::make_unique<ScopedFixedClock>(profileNow()); }
    // Dropping the clock here also keeps two from overlapping: an assignment in init() alone would
    // build the new clock before destroying the old one.
    void cleanup() { m_clock.reset(); }

    // Which sub-sections, actions, hints, captions and badges a board shows.
    void olympicsBoardSections_data()
    {
        // An optional list has three states that matter to the board: absent, empty and filled.
        // The rows below keep absent and empty apart.
        QTest::addColumn<bool>("owner");
        QTest::addColumn<Goals>("goals");
        QTest::addColumn<Medals>("medals");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("hasContent");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString goalHint = QStringLiteral("Diga aonde quer chegar: ouro numa olimpíada, horas de foco no ano, uma ofensiva. "
                                                "O perfil acompanha sozinho.");
        const QString medalHint = QStringLiteral("Já fez prova de olimpíada? Coloque aqui a medalha, a menção ou até a participação. "
                                                 "É a sua estante.");
        const QString ownNote = QStringLiteral("Você declara os seus resultados. Coloque só o que é verdade.");
        const QString visitorNote = QStringLiteral("Resultados declarados pelo aluno.");
        const QList<ProfileGoal> two{metricGoal(GoalMetric::xp, 20000, 5000), metricGoal(GoalMetric::streak, 30, 3)};
        QList<ProfileGoal> three = two;
        // Three goals is the case where the link for a new goal disappears; with two it is still
        // offered.
        three << metricGoal(GoalMetric::level, 20, 4);
        const QList<OlympicMedal> medals{medal(QStringLiteral("m1"), MedalResult::ouro), medal(QStringLiteral("m2"), MedalResult::prata, 2024)};
        // Nothing to show a visitor, so hasContent() is false and the test ends before it builds a
        // board; the two name lists stay empty for that reason.
        QTest::newRow("visitor, nothing") << false << Goals(QList<ProfileGoal>{}) << Medals(QList<OlympicMedal>{}) << false << false
                                          << QStringList{} << QStringList{};
        // The owner gets a board even with nothing in it, because the hints and the add links live
        // there. The note about declared results waits until there is a medal.
        QTest::newRow("owner, both empty") << true << Goals(QList<ProfileGoal>{}) << Medals(QList<OlympicMedal>{}) << false << true
                                           << QStringList{"Sua jornada olímpica", "MIRANDO", "Novo objetivo", goalHint, "MEDALHAS",
                                                          "Adicionar", medalHint}
                                           << QStringList{"Só você vê", ownNote};
        // Absent lists are not empty ones: the owner still sees the title, but no section, hint or
        // link, since the board has no list to add to.
        QTest::newRow("owner, lists absent") << true << Goals() << Medals() << false << true << QStringList{"Sua jornada olímpica"}
                                             << QStringList{"MIRANDO", "MEDALHAS", "Adicionar", "Novo objetivo"};
        // The hidden state puts the "Só você vê" badge on the owner's board. With entries in both
        // lists the hints give way to the medal summary and the chips.
        QTest::newRow("owner, 2 goals, hidden") << true << Goals(two) << Medals(medals) << true << true
                                                << QStringList{"MIRANDO", "Novo objetivo", "MEDALHAS", "Adicionar", "Só você vê", ownNote,
                                                               "1 ouro, 1 prata", "OBMEP 2025, Ouro"}
                                                << QStringList{goalHint, medalHint};
        // Only the goal link goes at three goals; "Adicionar" for the medals stays, as the limit
        // does not concern them.
        QTest::newRow("owner, 3 goals") << true << Goals(three) << Medals(medals) << false << true
                                        << QStringList{"MIRANDO", "MEDALHAS", "Adicionar"} << QStringList{"Novo objetivo", "Só você vê"};
        // The same hidden state must not show its badge to a visitor, who also gets a title
        // without "Sua" and the other wording of the note.
        QTest::newRow("visitor, hidden switches") << false << Goals(two) << Medals(medals) << true << true
                                                  << QStringList{"Jornada olímpica", "MIRANDO", "MEDALHAS", visitorNote}
                                                  << QStringList{"Novo objetivo", "Adicionar", "Só você vê", ownNote};
        QTest::newRow("visitor, medals only") << false << Goals(QList<ProfileGoal>{}) << Medals(medals) << false << true
                                              << QStringList{"MEDALHAS", visitorNote} << QStringList{"MIRANDO", goalHint};
    }
    void olympicsBoardSections()
    {
        QFETCH(bool, owner);
        QFETCH(Goals, goals);
        QFETCH(Medals, medals);
        QFETCH(bool, hidden);
        QFETCH(bool, hasContent);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        ShowcaseOlympics block;
        block.goals = goals;
        block.medals = medals;
        // hasContent() is a static question asked before any board exists. It has to agree with
        // what the board would show, as a caller can use it to leave the board out.
        QCOMPARE(OlympicsBoard::hasContent(block, owner), hasContent);
        if (!hasContent)
            return;
        OlympicsBoardActions actions;
        int opened = 0;
        // A visitor's board receives empty functions, as there is nothing for a visitor to edit.
        if (owner) {
            actions.addGoal = [&] { ++opened; };
            actions.addMedal = [&] { ++opened; };
            actions.editGoal = [&](const ProfileGoal &) { ++opened; };
            actions.editMedal = [&](const OlympicMedal &) { ++opened; };
        }
        // The row's single hidden value fills both hidden flags, so the table does not cover one
        // section hidden and the other shown.
        OlympicsBoard board(block, owner, hidden, hidden, QColor(0xFF29B6F6), actions);
        // The height is asked for the same width, so the parts are laid out at the full size the
        // board wants.
        board.resize(600, board.heightForWidth(600));
        const QStringList names = boardNames(&board);
        // The present list need not be complete: a name counts as wrong only if it is listed under
        // absent. The message argument prints the text that failed, which the row name alone would
        // not tell.
        for (const QString &p : present)
            QVERIFY2(names.contains(p), qPrintable(p));
        for (const QString &a : absent)
            QVERIFY2(!names.contains(a), qPrintable(a));
        // Goals always come before medals; goal cards and chips answer only on the own profile.
        if (names.contains(QStringLiteral("MIRANDO")) && names.contains(QStringLiteral("MEDALHAS")))
            QVERIFY(names.indexOf(QStringLiteral("MIRANDO")) < names.indexOf(QStringLiteral("MEDALHAS")));
        // In rows without goals or medals these loops have nothing to visit; the rows with both
        // sections carry the check.
        for (const GoalCard *card : board.findChildren<GoalCard *>())
            QCOMPARE(card->isTappable(), owner);
        for (const MedalChip *chip : board.findChildren<MedalChip *>())
            QCOMPARE(chip->isTappable(), owner);
    }

    // The edit actions hand over the entry that was tapped.
    void olympicsBoardEditsTheTappedEntry()
    {
        ShowcaseOlympics block;
        block.goals = QList<ProfileGoal>{metricGoal(GoalMetric::xp, 20000, 5000)};
        // The gold medal comes second, with the older year. Tapping chip 1 must log m2, so the
        // chips follow the list as given and are not sorted by rank.
        block.medals = QList<OlympicMedal>{medal(QStringLiteral("m1"), MedalResult::bronze), medal(QStringLiteral("m2"), MedalResult::ouro, 2024)};
        QStringList log;
        // The aggregate is filled by position: add medal, add goal, edit medal, edit goal. The two
        // add functions have the same type, so swapping them would compile; the log would tell.
        OlympicsBoardActions actions{[&] { log << "add medal"; }, [&] { log << "add goal"; },
                                     [&](const OlympicMedal &m) { log << "medal " + m.id; }, [&](const ProfileGoal &g) { log << "goal " + g.id; }};
        OlympicsBoard board(block, true, false, false, QColor(0xFF8B45A3), actions);
        board.resize(600, board.heightForWidth(600));
        showAndSettle(&board);
        // The handlers are called directly, so this checks which entry is handed over and not the
        // mouse handling.
        board.findChildren<MedalChip *>().at(1)->onPressed();
        board.findChildren<GoalCard *>().at(0)->onPressed();
        for (BoardLinkButton *b : board.findChildren<BoardLinkButton *>())
            b->onPressed();
        // The two link buttons answer "add goal" before "add medal" because the goals section is
        // created before the medals section.
        QCOMPARE(log, (QStringList{"medal m2", "goal g-xp", "add goal", "add medal"}));
        QCOMPARE(board.findChildren<MedalChip *>().at(0)->toolTip(), obmep().name);
    }

    void medalSummaryWords_data()
    {
        // The position in the list is the enum value, so {0, 0, 0, 1, 0, 2} means one bronze and
        // two golds. The entries come out the other way round, from the best result down.
        QTest::addColumn<QList<int>>("counts"); // participacao … ouro
        QTest::addColumn<QStringList>("entries");
        // Taking part and being classified are not counted as medals, so five such results still
        // give no entry.
        QTest::newRow("only participation and classification") << QList<int>{3, 2, 0, 0, 0, 0} << QStringList{};
        QTest::newRow("singulars") << QList<int>{0, 0, 1, 1, 1, 1} << QStringList{"1 ouro", "1 prata", "1 bronze", "1 menção"};
        QTest::newRow("plurals") << QList<int>{1, 0, 2, 3, 2, 2} << QStringList{"2 ouros", "2 pratas", "3 bronzes", "2 menções"};
        QTest::newRow("zero of a kind") << QList<int>{0, 0, 0, 1, 0, 2} << QStringList{"2 ouros", "1 bronze"};
    }
    void medalSummaryWords()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, entries);
        std::map<MedalResult, int> map;
        // Kinds with a count of zero are left out of the map, so the summary sees only results
        // that exist.
        for (int i = 0; i < counts.size(); ++i)
            if (counts[i] > 0)
                map[MedalResult(i)] = counts[i];
        QStringList texts;
        for (const MedalSummary::Entry &e : MedalSummary::entriesFor(map))
            texts << e.text;
        QCOMPARE(texts, entries);
        MedalSummary summary(map);
        // Without entries the summary asks for no height, so it leaves no blank line on the board.
        QCOMPARE(summary.heightForWidth(300) == 0, entries.isEmpty());
    }

    // Reached, expired and running goals: colour, headline colour, countdown and bar.
    void goalCardStates_data()
    {
        QTest::addColumn<ProfileGoal>("goal");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("greyHeadline");
        QTest::addColumn<QString>("countdown"); // empty: none
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QString>("progressLine");
        const QColor green(0xFF4CAF50);
        const QColor gold(0xFFECC855);
        const QColor olympiad = AppTheme::olympiadAccent(QStringLiteral("OBMEP"));
        // The fixed clock stands on 2026-03-11, which makes this exam today's.
        QTest::newRow("exam today") << olympiadGoal(GoalTarget::ouro, std::nullopt, QDate(2026, 3, 11)) << olympiad << false << "HOJE"
                                    << false << "É hoje para a prova";
        // An exam ten days past counts as today: the days left do not go below zero, so no
        // negative countdown is shown.
        QTest::newRow("exam passed") << olympiadGoal(GoalTarget::ouro, std::nullopt, QDate(2026, 3, 1)) << olympiad << false << "HOJE"
                                     << false << "É hoje para a prova";
        QTest::newRow("exam tomorrow") << olympiadGoal(GoalTarget::ouro, std::nullopt, QDate(2026, 3, 12)) << olympiad << false << "1 dia"
                                       << false << "É amanhã para a prova";
        QTest::newRow("no exam") << olympiadGoal(GoalTarget::ouro, std::nullopt, std::nullopt) << olympiad << false << "" << false
                                 << "Sem data de prova no calendário ainda";
        // Silver is above the bronze that was asked for, so the goal is reached. That wins over
        // the coming exam: the card turns green and shows no countdown, although the exam is in
        // May.
        QTest::newRow("reached") << olympiadGoal(GoalTarget::bronze, MedalResult::prata, QDate(2026, 5, 1)) << green << false << "" << false
                                 << "Conquistado: Prata";
        // A goal of an earlier year with a result below its target has a grey headline but keeps
        // the olympiad's colour, and the line names the result in lower case.
        QTest::newRow("earlier year, missed") << olympiadGoal(GoalTarget::ouro, MedalResult::bronze, std::nullopt, 2025) << olympiad << true
                                              << "" << false << "Saiu bronze desta vez";
        QTest::newRow("metric at 0") << metricGoal(GoalMetric::xp, 20000, 0) << gold << false << "" << true << "0 XP de 20.000 XP";
        // Progress above the target also counts as done: 1200 of 1000 turns the card green and
        // removes the bar, and the line keeps the real number.
        QTest::newRow("metric done") << metricGoal(GoalMetric::questions, 1000, 1200) << green << false << "" << false << "Feito: 1.200 de 1.000";
        // A streak goal is not tied to its year, so one from 2025 is still running with a white
        // headline. The xp goal of the same year in the next row has expired and turns grey, yet
        // it keeps its gold colour and its bar.
        QTest::newRow("streak of last year") << metricGoal(GoalMetric::streak, 30, 3, 2025) << gold << false << "" << true
                                             << "Maior ofensiva até hoje: 3 dias";
        QTest::newRow("xp of last year") << metricGoal(GoalMetric::xp, 5000, 10, 2025) << gold << true << "" << true << "10 XP de 5.000 XP";
    }
    void goalCardStates()
    {
        QFETCH(ProfileGoal, goal);
        QFETCH(QColor, colour);
        QFETCH(bool, greyHeadline);
        QFETCH(QString, countdown);
        QFETCH(bool, bar);
        QFETCH(QString, progressLine);
        GoalCard card(goal, {});
        QCOMPARE(card.goalColor(), colour);
        // countdown() is null on a card without one, so the pointer is tested first and an empty
        // text stands for that case.
        QCOMPARE(card.countdown() ? card.countdown()->accessibleName() : QString(), countdown);
        QCOMPARE(card.bar() != nullptr, bar);
        // The texts are found by object name, so renaming them in the card breaks this lookup.
        const auto *headline = card.findChild<BoardText *>(QStringLiteral("GoalHeadline"));
        QCOMPARE(headline->style().color, greyHeadline ? QColor(0xFF808080) : QColor(Qt::white));
        QCOMPARE(card.findChild<BoardText *>(QStringLiteral("GoalProgressLine"))->text(), progressLine);
        if (bar) {
            // Reduced motion has to be in force before the card is built: the bar then stands at
            // its final value at once, and drawnValue() can be compared without waiting for an
            // animation. The first card was built without it, hence the second one.
            AppMotionScope reduced(true);
            GoalCard fresh(goal, {});
            QCOMPARE(fresh.bar()->drawnValue(), goal.fraction());
        }
    }

    void formatFocusEdges_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Seconds are cut off, not rounded: 59 seconds make 0 minutes.
        QTest::newRow("59 s") << qint64(59) << "0min";
        QTest::newRow("50 min") << qint64(3000) << "50min";
        // 7500 seconds are 2 hours and 5 minutes; after an hour the minutes take two digits, and
        // they vanish when they are zero, as in the next row.
        QTest::newRow("2h05") << qint64(7500) << "2h05";
        QTest::newRow("2h") << qint64(7200) << "2h";
        QTest::newRow("21 h") << qint64(75600) << "21h";
        // From 20 hours on the minutes are dropped: 72060 seconds are 20 h 1 min and read "20h",
        // while 71940 seconds are 19 h 59 min and still show both parts.
        QTest::newRow("20 h 1 min") << qint64(72060) << "20h";
        QTest::newRow("19 h 59 min") << qint64(71940) << "19h59";
    }
    void formatFocusEdges()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatFocus(seconds), text);
    }

    // Each record at both sides of its condition, with its value and sub-line.
    void recordItems_data()
    {
        QTest::addColumn<QString>("json");   // records, focus and stats of one showcase
        QTest::addColumn<QStringList>("tiles"); // accessible names of the tiles
        // Members that are present but zero earn no tile, and with no tiles the board as a whole
        // has no content.
        QTest::newRow("zeros") << R"({"records":{"best_day_xp":{"xp":0},"longest_streak":0},"focus":{"records":{"total_seconds":0}},
                                     "stats":{"questions":0}})"
                               << QStringList{};
        // One step below three conditions: a streak of 1 and 3599 seconds of focus give no tile,
        // and 19 answers give a tile without the accuracy, even though all 19 are right.
        QTest::newRow("streak 1, focus 3599 s, 19 answered")
            << R"({"records":{"longest_streak":1},"focus":{"records":{"total_seconds":3599,"total_sessions":3}},"stats":{"questions":19,"correct":19}})"
            << QStringList{"19, Questões respondidas"};
        // At the limits themselves the tiles appear: a streak of 2, 3600 seconds as "1h", and 20
        // answers with 15 right as 75%.
        QTest::newRow("streak 2, focus 3600 s, 20 answered")
            << R"({"records":{"longest_streak":2},"focus":{"records":{"total_seconds":3600,"total_sessions":1200}},"stats":{"questions":20,"correct":15}})"
            << QStringList{"2 dias, Maior ofensiva", "1h, De foco no total, 1.200 sessões", "20, Questões respondidas, 75% de acerto"};
        // 125 of 200 is 62.5%, which rounds up to 63.
        QTest::newRow("accuracy half up") << R"({"stats":{"questions":200,"correct":125}})"
                                          << QStringList{"200, Questões respondidas, 63% de acerto"};
        // Also fixes the order of the tiles. Traced values: 5400 seconds give 1h30, 180000 give
        // 50h, and 300 right out of 420 is 71.4%, shown as 71.
        QTest::newRow("every record")
            << R"({"records":{"best_day_xp":{"xp":12345,"day":"2026-02-20T12:00:00"},"best_week_xp":{"xp":1500},
                  "best_day_questions":{"count":60,"day":"2026-02-20T12:00:00"},"longest_streak":14},
                  "focus":{"records":{"total_seconds":86400,"total_sessions":40,"best_day":{"seconds":14400,"day":"2026-02-20T12:00:00"},
                  "best_month":{"seconds":180000,"month":"2026-02-01"},"longest_session":{"seconds":5400,"at":"2026-02-20T09:00:00"}}},
                  "stats":{"questions":420,"correct":300,"simulations":6}})"
            << QStringList{"12.345 XP, Melhor dia, 20 de fev", "1.500 XP, Melhor semana, semana de ", "14 dias, Maior ofensiva",
                           "1h30, Sessão mais longa, 20 de fev", "4h, Dia mais focado, 20 de fev", "50h, Mês mais focado, fev 2026",
                           "60, Mais questões num dia, 20 de fev", "24h, De foco no total, 40 sessões",
                           "420, Questões respondidas, 71% de acerto", "6, Simulados feitos"};
    }
    void recordItems()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, tiles);
        const Json j = parsedJson(json.toUtf8().constData());
        // A block missing from the JSON becomes an empty optional and is not read as a record of
        // zeros, so the board is also tested with parts absent.
        const std::optional<ShowcaseRecords> records = j.contains("records") ? std::optional(ShowcaseRecords::fromJson(j["records"])) : std::nullopt;
        const std::optional<ShowcaseFocus> focus = j.contains("focus") ? std::optional(ShowcaseFocus::fromJson(j["focus"])) : std::nullopt;
        const std::optional<ShowcaseStats> stats = j.contains("stats") ? std::optional(ShowcaseStats::fromJson(j["stats"])) : std::nullopt;
        // The static question and the tiles built below must agree, since both are compared with
        // the same expected list.
        QCOMPARE(RecordsBoard::hasContent(records, focus, stats), !tiles.isEmpty());
        RecordsBoard board(records, focus, stats, true, false, QColor(0xFF8B45A3));
        QStringList names;
        for (const RecordTile *t : board.findChildren<RecordTile *>())
            names << t->accessibleName();
        QCOMPARE(names, tiles);
    }

    // Grid columns and cell widths at the widths where they change.
    void gridArithmetic_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        // A cell is the width less the gaps between columns, divided by the columns: (419 - 10) /
        // 2 = 204.5. At 639 there are three columns and two gaps, and one pixel more brings a
        // fourth column.
        QTest::newRow("records 419") << "records" << 419 << 4 << 2 << (419 - 10) / 2.0;
        QTest::newRow("records 639") << "records" << 639 << 4 << 3 << (639 - 20) / 3.0;
        QTest::newRow("records 640") << "records" << 640 << 4 << 4 << (640 - 30) / 4.0;
        QTest::newRow("glory 519, 3 tiles") << "glory" << 519 << 3 << 1 << 519.0;
        // Three tiles at 600 leave two gaps of 12, so each cell is (600 - 24) / 3 = 192. At 519
        // the tiles stack in one column and take the full width.
        QTest::newRow("glory 600, 3 tiles") << "glory" << 600 << 3 << 3 << 192.0;
        // The glory columns also depend on how many tiles there are: one tile takes the whole row
        // at a width where three would share it.
        QTest::newRow("glory 600, 1 tile") << "glory" << 600 << 1 << 1 << 600.0;
        // Shelf and picker have no gap between columns, so a cell is simply the width divided by
        // the columns: 384 / 3 = 128.
        QTest::newRow("shelf 384") << "shelf" << 384 << 3 << 3 << 128.0;
        QTest::newRow("shelf 900") << "shelf" << 900 << 3 << 6 << 150.0;
        // The columns do not go below three here; at 300 the cells shrink to 100 instead.
        QTest::newRow("shelf 300") << "shelf" << 300 << 3 << 3 << 100.0;
        QTest::newRow("picker 1000") << "picker" << 1000 << 3 << 6 << 1000 / 6.0;
        QTest::newRow("picker 320") << "picker" << 320 << 3 << 3 << 320 / 3.0;
    }
    void gridArithmetic()
    {
        QFETCH(QString, grid);
        QFETCH(int, width);
        QFETCH(int, tiles);
        QFETCH(int, columns);
        QFETCH(double, cell);
        // The first number in each spec is the gap between columns that the expected cell widths
        // subtract. These values are written out here, so a change of gap in a board has to be
        // repeated in this test.
        ShowcaseGridSpec spec;
        if (grid == QLatin1String("records"))
            spec = {&RecordsBoard::columnsFor, 10, 10, false};
        else if (grid == QLatin1String("glory"))
            spec = {[tiles](int w) { return GloryBoard::columnsFor(w, tiles); }, 12, 12, false};
        else if (grid == QLatin1String("shelf"))
            spec = {&EmblemShelf::columnsFor, 0, 14, true};
        else
            spec = {&EmblemPicker::columnsFor, 0, 12, false};
        ShowcaseGrid g(spec);
        QCOMPARE(g.columnsAt(width), columns);
        // QCOMPARE allows for rounding when it compares doubles, which the thirds and sixths in
        // the table need.
        QCOMPARE(g.cellWidthAt(width), cell);
        // The medallion grows from 76 to 92 once the cell reaches 150. The 900 row sits exactly on
        // that edge, as 900 / 6 = 150.
        if (grid == QLatin1String("shelf"))
            QCOMPARE(EmblemShelf::medallionFor(cell), cell >= 150 ? 92 : 76);
    }

    void gloryTiles_data()
    {
        QTest::addColumn<QString>("json"); // rank and focus blocks
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QList<QColor>>("colours");
        // The second position is silver and the third bronze, while the fifth and seventh
        // positions in the rows are gold. The focus tile has its own purple whatever the position.
        const QColor gold(0xFFECC855), silver(0xFFC0C0C0), bronze(0xFFCD7F32), purple(0xFF8B45A3);
        // A total without a position, and zero ranked weeks, are not enough for a tile.
        QTest::newRow("nothing") << R"({"rank":{"national":{"of":100}},"focus":{"records":{"weeks_ranked":0}}})" << true << QStringList{}
                                 << QList<QColor>{};
        // Without a current position the best one moves up to be the tile's main value and also
        // decides its colour.
        QTest::newRow("state best only") << R"({"rank":{"state":{"code":"SP","best":5,"best_at":"2025-03-05T12:00:00"}}})" << true
                                         << QStringList{"SP, 5º, Melhor posição, em 05/03/25"} << QList<QColor>{gold};
        QTest::newRow("state without code, no date") << R"({"rank":{"state":{"best":3,"best_of":40}}})" << false
                                                     << QStringList{"Estado, 3º de 40, Melhor posição, em "} << QList<QColor>{bronze};
        // The colour follows the current position, 2, and not the better one of the past, 1. Each
        // position is shown with its own total: 1200 now, 300 then.
        QTest::newRow("national 2, best 1 of 300")
            << R"({"rank":{"national":{"pos":2,"of":1200,"best":1,"best_of":300,"best_at":"2026-01-05T12:00:00"}}})" << true
            << QStringList{"Brasil, 2º de 1.200, Já foi 1º de 300 em 05/01/26"} << QList<QColor>{silver};
        // When the current position equals the best, the line says so instead of repeating the
        // number; the wording differs between visitor and owner, as the next row shows.
        QTest::newRow("equal to best, visitor") << R"({"rank":{"national":{"pos":7,"of":90,"best":7}}})" << false
                                                << QStringList{"Brasil, 7º de 90, Melhor posição até hoje"} << QList<QColor>{gold};
        QTest::newRow("equal to best, owner") << R"({"rank":{"national":{"pos":7,"best":7}}})" << true
                                              << QStringList{"Brasil, 7º, Sua melhor posição até hoje"} << QList<QColor>{gold};
        // Without a position this week the owner reads an invitation, where a visitor gets a plain
        // statement. Singular and plural are chosen separately for wins and podiums.
        QTest::newRow("focus: 1 win, 3 podiums, no position")
            << R"({"focus":{"wins":1,"records":{"podiums":3,"weeks_ranked":9}}})" << true
            << QStringList{"Modo Foco, Uma sessão já te põe na corrida, 1 vitória · 3 pódios, 9 semanas no ranking"} << QList<QColor>{purple};
        // A position from last week takes the last line, in place of the number of ranked weeks
        // that the row above shows there.
        QTest::newRow("focus: last week, visitor")
            << R"({"focus":{"last_week":{"pos":2,"of":61},"wins":2,"records":{"podiums":1,"weeks_ranked":1}}})" << false
            << QStringList{"Modo Foco, Fora da corrida desta semana, 2 vitórias · 1 pódio, Semana passada: 2º de 61"} << QList<QColor>{purple};
        // With neither wins nor podiums that part of the text is left out altogether, not shown as
        // zeros.
        QTest::newRow("focus: this week") << R"({"focus":{"week_pos":4,"week_of":58,"records":{"weeks_ranked":1}}})" << true
                                          << QStringList{"Modo Foco, 4º esta semana · de 58, 1 semanas no ranking"} << QList<QColor>{purple};
    }
    void gloryTiles()
    {
        QFETCH(QString, json);
        QFETCH(bool, owner);
        QFETCH(QStringList, tiles);
        QFETCH(QList<QColor>, colours);
        const Json j = parsedJson(json.toUtf8().constData());
        const std::optional<ShowcaseRank> rank = j.contains("rank") ? std::optional(ShowcaseRank::fromJson(j["rank"])) : std::nullopt;
        const std::optional<ShowcaseFocus> focus = j.contains("focus") ? std::optional(ShowcaseFocus::fromJson(j["focus"])) : std::nullopt;
        QCOMPARE(GloryBoard::hasContent(rank, focus), !tiles.isEmpty());
        QStringList names;
        QList<QColor> seen;
        GloryBoard board(rank, focus, owner, false, [] {});
        // Names and colours are collected in the same pass, so entry n of both lists belongs to
        // the same tile.
        for (const GloryTile *t : board.findChildren<GloryTile *>()) {
            names << t->accessibleName();
            seen << t->data().colour;
        }
        QCOMPARE(names, tiles);
        QCOMPARE(seen, colours);
    }

    // The whole glory card opens the ranking.
    void gloryCardOpensTheRanking()
    {
        // The JSON is the rank block itself, without the outer "rank" member of the table above,
        // because it goes straight to ShowcaseRank::fromJson().
        const Json j = parsedJson(R"({"national":{"pos":3,"of":10}})");
        int opened = 0;
        GloryBoard board(ShowcaseRank::fromJson(j), std::nullopt, true, true, [&] { ++opened; });
        board.resize(500, board.heightForWidth(500));
        showAndSettle(&board);
        QVERIFY(board.isTappable());
        // The fourth argument was true on the owner's own board, which is what brings the badge.
        QVERIFY(board.findChild<OnlyYouBadge *>());
        // A real click, unlike the direct onPressed() calls elsewhere. Qt Test delivers it to the
        // board itself, whichever tile lies at the centre.
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.rect().center());
        QCOMPARE(opened, 1);
    }

    void shelfSlotsHighlightAndFooter_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("emblems");
        QTest::addColumn<int>("topTier");
        QTest::addColumn<int>("slots");
        QTest::addColumn<int>("emptySlots");
        QTest::addColumn<bool>("gold");
        QTest::addColumn<QString>("button"); // empty: no footer
        // Empty slots are the slots less the emblems, 3 - 1 = 2, and they are offered only to the
        // owner of a pinned shelf. The next two rows miss one of these conditions each and get
        // none.
        QTest::newRow("own pinned, 1 of 3") << true << true << 1 << 3 << 3 << 2 << false << "Trocar";
        QTest::newRow("own unpinned") << true << false << 1 << 4 << 3 << 0 << true << "Escolher";
        QTest::newRow("visitor pinned") << false << true << 1 << 5 << 3 << 0 << true << "";
        // Nine slots without an emblem show only six empty places, so the number is capped.
        QTest::newRow("own pinned, more slots than 6") << true << true << 0 << 1 << 9 << 6 << false << "Trocar";
        // Four emblems in three slots would leave -1; the count stops at 0.
        QTest::newRow("own pinned, full") << true << true << 4 << 2 << 3 << 0 << false << "Trocar";
    }
    void shelfSlotsHighlightAndFooter()
    {
        QFETCH(bool, owner);
        QFETCH(bool, pinned);
        QFETCH(int, emblems);
        QFETCH(int, topTier);
        QFETCH(int, slots);
        QFETCH(int, emptySlots);
        QFETCH(bool, gold);
        QFETCH(QString, button);
        ShowcaseAchievements block;
        block.pinned = pinned;
        block.slots = slots;
        block.unlocked = 12;
        block.total = 40;
        for (int i = 0; i < emblems; ++i)
            block.showcase << emblem(QString::number(i), i == 0 ? tierFromLevel(topTier) : EmblemTier::comum);
        QCOMPARE(EmblemShelf::emptySlots(block, owner), emptySlots);
        QCOMPARE(EmblemShelf::highlighted(block), gold);
        int picks = 0;
        EmblemShelf shelf(block, owner, false, QColor(0xFF8B45A3), [&] { ++picks; }, [] {});
        // The colour named here is the plain border; the test asks only whether the shelf differs
        // from it, not which gold it uses.
        QCOMPARE(shelf.borderColor() != QColor(0xFF2E2E2E), gold);
        const QStringList names = boardNames(&shelf);
        // Each empty slot carries the same name, so the slots are counted by how often it occurs.
        QCOMPARE(int(names.count(QStringLiteral("Fixar"))), emptySlots);
        QVERIFY(names.contains(QStringLiteral("12 de 40")));
        QCOMPARE(names.contains(QStringLiteral("Seus emblemas")), owner);
        QCOMPARE(shelf.findChild<QWidget *>(QStringLiteral("ShelfOwnerFooter")) != nullptr, !button.isEmpty());
        if (!button.isEmpty()) {
            QVERIFY(names.contains(button));
            // Presses the footer button and then every empty slot. They all lead to the same pick
            // action, so a shelf with two empty slots gives 1 + 2 = 3 calls.
            for (auto *p : shelf.findChildren<ui::Pressable *>())
                if (p->accessibleName() == button || p->accessibleName() == QLatin1String("Fixar"))
                    p->onPressed();
            QCOMPARE(picks, 1 + emptySlots);
        }
        if (emblems == 0 && emptySlots == 0)
            QVERIFY(shelf.findChild<QWidget *>(QStringLiteral("ShelfEmpty")));
    }

    // Medallions follow the cell: 76 in a 384-px shelf, 92 in a 900-px one.
    void shelfMedallionFollowsTheCell()
    {
        ShowcaseAchievements block;
        block.showcase = {emblem(QStringLiteral("a"), EmblemTier::raro), emblem(QStringLiteral("b"), EmblemTier::epico)};
        EmblemShelf shelf(block, false, false, QColor(0xFF8B45A3), {}, [] {});
        // The shelf uses up 32 pixels around its grid, so they are added to the widget's width:
        // 416 leaves 384 and cells of 128, while 932 leaves 900 and cells of 150.
        for (const auto &[width, medallion] : {std::pair{384 + 32, 76}, std::pair{900 + 32, 92}}) {
            shelf.resize(width, shelf.heightForWidth(width));
            showAndSettle(&shelf);
            // The emblems are looked up again after each layout, so no pointer is carried over
            // from the previous width.
            const auto items = shelf.findChildren<ShelfEmblem *>();
            QCOMPARE(items.size(), 2);
            QCOMPARE(items.front()->medallionSize(), medallion);
        }
    }

    // A text keeps its lines for the widths it was asked last; asked in any order, each width
    // answers as a text asked only that width, and a new text forgets them.
    void boardTextLinesFollowTheWidth()
    {
        const QString longText = QStringLiteral("Meta: ouro na OBMEP 2026 e prata na Olimpíada Brasileira de Física");
        BoardText text(longText, ProfileType::body(14), 2);
        const int natural = text.sizeHint().width();
        // The widths repeat and alternate, so lines kept for one width would be caught answering
        // for another.
        const QList<int> widths{natural, 140, natural, 60, 140, 60, natural};
        for (int width : widths) {
            // A text that has been asked only once has no earlier lines to reuse, so its height
            // serves as the reference.
            BoardText alone(longText, ProfileType::body(14), 2);
            QCOMPARE(text.heightForWidth(width), alone.heightForWidth(width));
        }
        // Makes sure the widths really matter: if every width gave the same height, the loop above
        // would pass without testing anything.
        QVERIFY(text.heightForWidth(140) > text.heightForWidth(natural));
        text.setText(QStringLiteral("Prata"));
        // "Prata" fits on one line at both widths. If the lines of the long text survived
        // setText(), the height at 140 would still be the larger one.
        QCOMPARE(text.heightForWidth(140), text.heightForWidth(natural));
    }

    void achievementsBoardBlocks_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<int>("unlocked");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("recent");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("minis");
        QTest::addColumn<bool>("near");
        // With a total of zero the fraction is 0 and not the result of a division by zero, and the
        // board is still built.
        QTest::newRow("total 0") << true << 0 << 0 << 0 << 0.0 << 0 << true;
        // 10 of 40 gives 0.25. Of the six recent emblems only four are drawn.
        QTest::newRow("six recent, owner") << true << 10 << 40 << 6 << 0.25 << 4 << true;
        QTest::newRow("visitor never near") << false << 40 << 40 << 2 << 1.0 << 2 << false;
    }
    void achievementsBoardBlocks()
    {
        QFETCH(bool, owner);
        QFETCH(int, unlocked);
        QFETCH(int, total);
        QFETCH(int, recent);
        QFETCH(double, fraction);
        QFETCH(int, minis);
        QFETCH(bool, near);
        // As with the goal cards, reduced motion must be set before the board is built, so that
        // the bar shows its final value straight away.
        AppMotionScope reduced(true);
        ShowcaseAchievements block;
        block.unlocked = unlocked;
        block.total = total;
        block.byTier = {3, 2, 1, 0, 0};
        for (int i = 0; i < recent; ++i)
            block.recent << emblem(QStringLiteral("r%1").arg(i), EmblemTier::raro);
        // Every row gets this nearly reached emblem, locked at 8 of 10, so its absence for a
        // visitor is due to the owner flag and not to missing data.
        Achievement close = emblem(QStringLiteral("n"), EmblemTier::epico, 5, false);
        close.progressValue = 8;
        close.requirementValue = 10;
        block.near << close;
        QCOMPARE(AchievementsBoard::fraction(block), fraction);
        int opened = 0;
        AchievementsBoard board(block, owner, false, QColor(0xFF8B45A3), [&] { ++opened; });
        QCOMPARE(board.bar()->drawnValue(), fraction);
        const QStringList names = boardNames(&board);
        QVERIFY(names.contains(QStringLiteral("%1 de %2").arg(unlocked).arg(total)));
        // The tier counts are read in the order of byTier and zeros are named too, so the text
        // always has five parts.
        QVERIFY(names.contains(QStringLiteral("3 Comum, 2 Raro, 1 Épico, 0 Lendário, 0 Mítico")));
        QCOMPARE(int(board.findChildren<QWidget *>(QStringLiteral("AchievementMini")).size()), minis);
        // The heading over the recent emblems goes away together with them, leaving no title above
        // an empty row.
        QCOMPARE(names.contains(QStringLiteral("AS ÚLTIMAS")), minis > 0);
        QCOMPARE(names.contains(QStringLiteral("QUASE LÁ")), near);
        QCOMPARE(names.contains(QStringLiteral("Emblema n, 8/10")), near);
        QVERIFY(board.isTappable());
    }

    // The pick: tap order, the limit, renumbering, the first slot-limit pinned ids.
    void emblemPickToggles_data()
    {
        QTest::addColumn<QStringList>("pinned");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("picked");
        QTest::newRow("tap order") << QStringList{} << 3 << QStringList{"c", "a"} << QStringList{"c", "a"};
        // Once the limit is reached, a tap on a new emblem is ignored; it does not push out the
        // oldest one.
        QTest::newRow("full: other taps change nothing") << QStringList{} << 3 << QStringList{"a", "b", "c", "d"} << QStringList{"a", "b", "c"};
        // The second tap on "a" takes it out, which leaves b and c and frees a place for d at the
        // end. An emblem's number is its place in this list, so b moves from second to first.
        QTest::newRow("removal renumbers") << QStringList{} << 3 << QStringList{"a", "b", "c", "a", "d"} << QStringList{"b", "c", "d"};
        // The pinned ids are cut to the limit at the start, keeping the first ones in their order.
        QTest::newRow("more pinned than slots") << QStringList{"x", "y", "z", "w"} << 2 << QStringList{} << QStringList{"x", "y"};
        // An id that no tile shows still holds a place: with a limit of two, "a" fills the last
        // one and "b" is ignored.
        QTest::newRow("pinned without a tile counts") << QStringList{"gone"} << 2 << QStringList{"a", "b"} << QStringList{"gone", "a"};
        QTest::newRow("everything removed") << QStringList{"a"} << 3 << QStringList{"a"} << QStringList{};
    }
    void emblemPickToggles()
    {
        QFETCH(QStringList, pinned);
        QFETCH(int, limit);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, picked);
        // start() and toggle() work on plain ids and need no widget; the picker test below checks
        // how the tiles follow them.
        EmblemPick pick = EmblemPick::start(pinned, limit);
        for (const QString &t : taps)
            pick.toggle(t);
        QCOMPARE(pick.picked, picked);
    }

    // The picker: unlocked only, mítico first then the rarest; tiles dimmed at the limit,
    // numbers in tap order; the confirm returns the pick with the pinned id that has no tile.
    void emblemPickerOverTheCatalogue()
    {
        // The order goes by tier first and by rarity only within a tier: comum-raro, at 2, is
        // rarer than epico at 30 and still comes after it. The locked emblem would be the rarest
        // of the highest tier, and it is left out.
        const QList<Achievement> catalogue{emblem("comum-raro", EmblemTier::comum, 2), emblem("epico", EmblemTier::epico, 30),
                                           emblem("locked", EmblemTier::mitico, 1, false), emblem("mitico", EmblemTier::mitico, 4),
                                           emblem("comum-comum", EmblemTier::comum, 60), emblem("epico-raro", EmblemTier::epico, 3)};
        QStringList order;
        for (const Achievement &a : emblemPickerOrder(catalogue))
            order << a.id;
        QCOMPARE(order, (QStringList{"mitico", "epico-raro", "epico", "comum-raro", "comum-comum"}));
        // The loader is set before the picker is built and is shared through a static function.
        // The coroutine reads the captured list through the lambda object, so that object has to
        // live until the load has finished.
        EmblemPicker::setLoader([catalogue]() -> QCoro::Task<QList<Achievement>> { co_return catalogue; });
        EmblemPicker picker(true, {QStringLiteral("gone")}, 3);
        // The catalogue arrives through a coroutine, so the test lets the event loop run until the
        // picker reports it; before that there are no tiles to rely on.
        QTRY_VERIFY(picker.isLoaded());
        // Clears the shared loader so that a later picker does not get this catalogue. That is
        // done only now, with the load finished.
        EmblemPicker::setLoader({});
        QCOMPARE(picker.tiles().size(), 5);
        picker.tiles().at(2)->onPressed(); // epico
        picker.tiles().at(0)->onPressed(); // mitico
        // Two taps already reach the limit of three, because the pinned id "gone" holds the first
        // place without having a tile.
        QCOMPARE(picker.counter()->text(), QStringLiteral("3 de 3"));
        // Positions count from zero in the order of the pick: "gone" is 0, epico 1 and mitico 2,
        // whatever the order of the tiles.
        QCOMPARE(picker.tiles().at(2)->position(), 1);
        QCOMPARE(picker.tiles().at(0)->position(), 2);
        QVERIFY(picker.tiles().at(1)->isDimmed());
        // Tapping the dimmed tile is tried on purpose: the look alone would not show that the pick
        // refuses a fourth entry.
        picker.tiles().at(1)->onPressed();
        QCOMPARE(picker.pick().picked, (QStringList{"gone", "epico", "mitico"}));
        // Removing epico moves mitico from 2 to 1 and opens a place, so the tile that was dimmed
        // must become available again without being tapped.
        picker.tiles().at(2)->onPressed();
        QCOMPARE(picker.tiles().at(0)->position(), 1);
        QVERIFY(!picker.tiles().at(1)->isDimmed());
        QCOMPARE(picker.pick().picked, (QStringList{"gone", "mitico"}));
    }

    // A catalogue that cannot be read arrives empty: the no-emblem text, the pick unchanged.
    void emblemPickerWithoutEmblems()
    {
        EmblemPicker::setLoader([]() -> QCoro::Task<QList<Achievement>> { co_return QList<Achievement>{}; });
        EmblemPicker picker(false, {QStringLiteral("a1")}, 3);
        QTRY_VERIFY(picker.isLoaded());
        EmblemPicker::setLoader({});
        QVERIFY(picker.tiles().isEmpty());
        // The picker itself is never shown here, so isVisible() would be false for every child;
        // isVisibleTo() asks whether the text would appear if the picker did.
        QVERIFY(picker.findChild<BoardText *>(QStringLiteral("EmblemPickerEmpty"))->isVisibleTo(&picker));
        // An empty catalogue must not be taken as "nothing pinned": the id stays in the pick, so
        // confirming would not wipe it.
        QCOMPARE(picker.pick().picked, QStringList{QStringLiteral("a1")});
    }

private:
    // Held by pointer because the clock has to be created and dropped around each row, while the
    // test object lives through all of them.
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// The slots are defined inside a class that uses Q_OBJECT in this .cpp file, so the moc output
// must follow the class definition.
KELVRA_TEST_CLASS(TestShowcaseBoards)
#include "tst_showcase_boards.moc"
