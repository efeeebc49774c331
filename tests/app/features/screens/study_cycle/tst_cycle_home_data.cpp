// The cycle home's view model over small records written as engine replies: the now item
// for each shape of agenda and round, the counts and minutes left, when today shows, the
// empty and list-only homes, the subject shades (checked against HSL worked out apart) and
// slices, the next items of list groups, and the kept values computed once.

#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "support/multi_test.h"

#include <QTest>
#include <optional>

using namespace kelvra;

namespace {

Json homeJson(const char *text)
{
    return Json::parse(text);
}

// A block of the round: "<id>:<status>[:<subject>[:<group>[:<colour>]]]", 50 min planned.
Json homeBlock(const QString &spec)
{
    // A default steps in when a field is missing, not when it is empty: "b1" gives a pending block
    // of subject s1 in group g1, while "b2:p:" gives an empty subject id, which the tests for
    // blocks without a subject rely on.
    const QStringList p = spec.split(QLatin1Char(':'));
    const QString status = p.value(1, QStringLiteral("p"));
    // A status letter other than p and d reads as skipped, so a mistyped spec does not fail here.
    return Json{{"id", p.at(0)},
                {"status", status == QLatin1String("p") ? "pending" : status == QLatin1String("d") ? "done" : "skipped"},
                {"subject_id", p.value(2, QStringLiteral("s1"))},
                {"subject_name", QString(QStringLiteral("Matéria ") + p.value(2, QStringLiteral("s1")))},
                {"group_id", p.value(3, QStringLiteral("g1"))},
                {"group_label", QString(QStringLiteral("Grupo ") + p.value(3, QStringLiteral("g1")))},
                {"group_color", p.value(4, QStringLiteral("#8B45A3"))},
                {"planned_seconds", 3000}};
}

// Wraps the blocks in an object the way a reply holds them. An empty list gives a round with no
// blocks, which is not the same as no round; tests that mean "not there yet" pass a null pointer
// to CycleHomeData instead.
StudyCycleRoundBlocks homeRound(const QStringList &specs)
{
    Json blocks = Json::array();
    for (const QString &s : specs)
        blocks.push_back(homeBlock(s));
    return StudyCycleRoundBlocks::fromJson(Json{{"blocks", blocks}});
}

// A ready state with one engine group.
StudyCycleState homeState()
{
    // A test's round need not match this state: rounds here name subjects up to s7 and a group g2
    // that the state lacks, so the colours, names and counts expected come from the blocks
    // themselves.
    return StudyCycleState::fromJson(homeJson(R"({"pool_minutes_week": 300, "groups": [
        {"id": "g1", "label": "ENEM", "mode": "planejado", "subjects": [{"id": "s1", "name": "Física", "topics": [{"id": "t1", "name": "Ondas"}]}]}]})"));
}

// Compares with a slack of 1 per channel, as the HSL conversion may round either way: #8D378C
// passes for #8E368D, #8C368D does not. Both colours must be opaque, so a translucent one fails
// even with equal RGB.
bool sameColour(ui::Rgba a, ui::Rgba b)
{
    const QColor x = a.color();
    const QColor y = b.color();
    return x.alpha() == 255 && y.alpha() == 255 && std::abs(x.red() - y.red()) <= 1 && std::abs(x.green() - y.green()) <= 1
        && std::abs(x.blue() - y.blue()) <= 1;
}

// Leaves alpha out, so when two colours differ in opacity alone the failure message shows the same
// text twice.
QString colourText(ui::Rgba c)
{
    return c.color().name(QColor::HexRgb).toUpper();
}

} // namespace

// Lets QtTest carry the optional kind in a data column. The macro specialises a Qt template, so it
// has to stand at global scope.
Q_DECLARE_METATYPE(std::optional<kelvra::CycleNowKind>)

class TestCycleHomeData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order of choice under test: the agenda's first item, then the round's first pending
    // block, then nothing. Where kind is empty, block and range are left blank and nowItem()
    // returns before comparing them.
    void nowItem_data()
    {
        QTest::addColumn<QStringList>("round"); // empty: no round blocks yet
        QTest::addColumn<QByteArray>("today");  // empty: no agenda yet
        QTest::addColumn<QString>("block");
        QTest::addColumn<std::optional<CycleNowKind>>("kind");
        QTest::addColumn<QString>("range"); // "-" for none
        const QStringList round{"b1:d", "b2:s", "b3:p", "b4:p"};
        // Minutes count from midnight: 480 / 60 = 8 and 530 = 8 * 60 + 50, hence 08:00 – 08:50.
        // The round has b3 pending, yet the agenda item is chosen.
        QTest::newRow("agenda item under way")
            << round << QByteArray(R"({"agenda": [{"id": "a1", "scheduled": true, "start_minute": 480, "end_minute": 530, "is_now": true}, {"id": "a2"}]})")
            << "a1" << std::optional(CycleNowKind::now) << QStringLiteral("08:00 – 08:50");
        QTest::newRow("agenda item later today")
            << round << QByteArray(R"({"agenda": [{"id": "a1", "scheduled": true, "start_minute": 1140, "end_minute": 1190}]})") << "a1"
            << std::optional(CycleNowKind::next) << QStringLiteral("19:00 – 19:50");
        QTest::newRow("scheduled without a start")
            << round << QByteArray(R"({"agenda": [{"id": "a1", "scheduled": true}]})") << "a1" << std::optional(CycleNowKind::next)
            << QStringLiteral("Hoje");
        // start_minute 600 is there to be ignored: scheduled decides on the range and is_now on
        // the kind, independently.
        QTest::newRow("item without a slot has no range")
            << round << QByteArray(R"({"agenda": [{"id": "a1", "scheduled": false, "start_minute": 600, "is_now": true}]})") << "a1"
            << std::optional(CycleNowKind::now) << QStringLiteral("-");
        // b1 is done and b2 skipped, so b3 is the first pending block. It has no time of day,
        // hence kind ahead and no range.
        QTest::newRow("empty agenda: round's first pending")
            << round << QByteArray(R"({"agenda": []})") << "b3" << std::optional(CycleNowKind::ahead) << QStringLiteral("-");
        QTest::newRow("no agenda yet: round's first pending")
            << round << QByteArray() << "b3" << std::optional(CycleNowKind::ahead) << QStringLiteral("-");
        QTest::newRow("no round yet: the agenda still counts")
            << QStringList() << QByteArray(R"({"agenda": [{"id": "a1", "scheduled": true, "start_minute": 60, "end_minute": 90}]})")
            << "a1" << std::optional(CycleNowKind::next) << QStringLiteral("01:00 – 01:30");
        QTest::newRow("all done, empty agenda")
            << QStringList{"b1:d", "b2:d"} << QByteArray(R"({"agenda": []})") << QString() << std::optional<CycleNowKind>() << QString();
        QTest::newRow("nothing at all") << QStringList() << QByteArray() << QString() << std::optional<CycleNowKind>() << QString();
    }
    void nowItem()
    {
        QFETCH(QStringList, round);
        QFETCH(QByteArray, today);
        QFETCH(QString, block);
        QFETCH(std::optional<CycleNowKind>, kind);
        QFETCH(QString, range);
        const StudyCycleState state = homeState();
        const StudyCycleRoundBlocks blocks = homeRound(round);
        const std::optional<StudyCycleToday> agenda =
            today.isEmpty() ? std::nullopt : std::optional(StudyCycleToday::fromJson(Json::parse(today.toStdString())));
        // Null says the reply has not come, an empty agenda says it came with nothing in it; the
        // rows test both. The locals pointed to outlive home.
        const CycleHomeData home(state, round.isEmpty() ? nullptr : &blocks, agenda ? &*agenda : nullptr);
        const std::optional<CycleNow> now = home.now();
        // Compared before the value is read, so a missing item fails here instead of dereferencing
        // an empty optional.
        QCOMPARE(now.has_value(), kind.has_value());
        if (!now)
            return;
        QCOMPARE(now->block.id, block);
        QCOMPARE(now->kind, *kind);
        QCOMPARE(now->timeRange, range == QLatin1String("-") ? std::optional<QString>() : std::optional(range));
    }

    // Blocks without a status count as pending. Minutes left sum planned minus actual seconds over
    // the pending blocks. In the first row a is skipped, b leaves 3000 - 600 = 2400 s or 40 min,
    // and c is done with 1800 of 3000 timer seconds, just the 60 % that makes a timer block.
    void countsAndMinutesLeft_data()
    {
        QTest::addColumn<QByteArray>("blocks");
        QTest::addColumn<QList<int>>("counts"); // total, done, pending, timer done
        QTest::addColumn<int>("minutesLeft");
        QTest::addColumn<bool>("complete");
        // planned / actual / timer seconds per block.
        QTest::newRow("skipped blocks are off the wheel")
            << QByteArray(R"([{"id": "a", "status": "skipped", "planned_seconds": 3000}, {"id": "b", "planned_seconds": 3000, "actual_seconds": 600},
                             {"id": "c", "status": "done", "planned_seconds": 3000, "actual_seconds": 3000, "timer_seconds": 1800}])")
            << QList<int>{2, 1, 1, 1} << 40 << false;
        // 1799 / 3000 falls just short of 60 % and 1800 / 3000 meets it, so one of the two counts.
        // Neither has actual seconds, yet nothing is left: done blocks add no minutes.
        QTest::newRow("timer below 60 % is not a timer block")
            << QByteArray(R"([{"id": "a", "status": "done", "planned_seconds": 3000, "timer_seconds": 1799}, {"id": "b", "status": "done", "planned_seconds": 3000, "timer_seconds": 1800}])")
            << QList<int>{2, 2, 0, 1} << 0 << true;
        // -600 + 1800 = 1200 s, or 20 min. Holding each block at zero before adding would give 30.
        QTest::newRow("overrun lowers the sum")
            << QByteArray(R"([{"id": "a", "planned_seconds": 2400, "actual_seconds": 3000}, {"id": "b", "planned_seconds": 1800}])")
            << QList<int>{2, 0, 2, 0} << 20 << false;
        // 600 - 4000 + 600 = -2800 s, shown as 0. The round is still not complete, since that
        // depends on pending blocks and not on the time left.
        QTest::newRow("total never below zero")
            << QByteArray(R"([{"id": "a", "planned_seconds": 600, "actual_seconds": 4000}, {"id": "b", "planned_seconds": 600}])")
            << QList<int>{2, 0, 2, 0} << 0 << false;
        QTest::newRow("seconds rounded down")
            << QByteArray(R"([{"id": "a", "planned_seconds": 119}])") << QList<int>{1, 0, 1, 0} << 1 << false;
        // Two planned values of 2^31 - 1 would overflow a 32-bit sum. Held at 1073741824 s, the
        // total is 17895697 min with 4 s dropped.
        QTest::newRow("total held at 2^30 seconds")
            << QByteArray(R"([{"id": "a", "planned_seconds": 2147483647}, {"id": "b", "planned_seconds": 2147483647}])")
            << QList<int>{2, 0, 2, 0} << 17895697 << false;
        // With no block counted the round is not complete either, although nothing is pending.
        QTest::newRow("all skipped is no round") << QByteArray(R"([{"id": "a", "status": "skipped"}])") << QList<int>{0, 0, 0, 0} << 0 << false;
    }
    void countsAndMinutesLeft()
    {
        QFETCH(QByteArray, blocks);
        QFETCH(QList<int>, counts);
        QFETCH(int, minutesLeft);
        QFETCH(bool, complete);
        const StudyCycleState state = homeState();
        const auto round = StudyCycleRoundBlocks::fromJson(Json{{"blocks", Json::parse(blocks.toStdString())}});
        const CycleHomeData home(state, &round, nullptr);
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{home.totalCount(), home.doneCount(), home.pendingCount(), home.timerDoneCount()}), counts);
        QCOMPARE(home.roundMinutesLeft(), minutesLeft);
        QCOMPARE(home.roundComplete(), complete);
        QCOMPARE(home.hasRound(), counts.front() > 0);
    }

    void homeShapes_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QStringList>("round"); // empty: none yet
        QTest::addColumn<QByteArray>("today");  // empty: none yet
        QTest::addColumn<QList<bool>>("flags");  // showToday, readyButEmpty, onlyLists, multiGroup
        // Ready takes weekly minutes and a group with a subject; the "no availability" row leaves
        // out the minutes and so is not ready.
        const QByteArray ready = R"({"pool_minutes_week": 300, "groups": [{"id": "g1", "subjects": [{"id": "s1", "name": "Física"}]}]})";
        const QByteArray lists = R"({"groups": [{"id": "g9", "mode": "lista", "subjects": [{"id": "s9", "name": "Leitura", "topics": [{"id": "t9", "name": "Dom Casmurro"}]}]}]})";
        const QByteArray restNothingDone = R"({"is_rest_day": true, "agenda": []})";
        QTest::newRow("before the round arrives") << ready << QStringList() << QByteArray() << QList<bool>{false, true, false, false};
        // Today shows once both the round and the agenda are there, even if the agenda is empty.
        QTest::newRow("round and a study day") << ready << QStringList{"b1:p"} << QByteArray(R"({"agenda": []})")
                                               << QList<bool>{true, false, false, false};
        QTest::newRow("rest day, nothing done") << ready << QStringList{"b1:p"} << restNothingDone << QList<bool>{false, false, false, false};
        // On a rest day today stays hidden until done_today holds a block; then it shows although
        // no agenda is given.
        QTest::newRow("rest day after a block")
            << ready << QStringList{"b1:d", "b2:p"} << QByteArray(R"({"is_rest_day": true, "done_today": [{"id": "b1", "status": "done"}]})")
            << QList<bool>{true, false, false, false};
        // A round of skipped blocks alone is treated as no round: today is hidden and the home is
        // ready but empty.
        QTest::newRow("all skipped, today loaded") << ready << QStringList{"b1:s"} << QByteArray(R"({"agenda": []})")
                                                   << QList<bool>{false, true, false, false};
        // The state knows just g1, so multiGroup() must count the groups of the round's blocks.
        QTest::newRow("two groups on the wheel") << ready << QStringList{"b1:p:s1:g1", "b2:p:s2:g2"} << QByteArray()
                                                 << QList<bool>{false, false, false, true};
        QTest::newRow("lists only") << lists << QStringList() << QByteArray() << QList<bool>{false, false, true, false};
        QTest::newRow("not ready: no availability") << QByteArray(R"({"groups": [{"id": "g1", "subjects": [{"id": "s1"}]}]})") << QStringList()
                                                    << QByteArray() << QList<bool>{false, false, false, false};
        QTest::newRow("no group at all") << QByteArray("{}") << QStringList() << QByteArray() << QList<bool>{false, false, false, false};
    }
    void homeShapes()
    {
        QFETCH(QByteArray, state);
        QFETCH(QStringList, round);
        QFETCH(QByteArray, today);
        QFETCH(QList<bool>, flags);
        const auto cycle = StudyCycleState::fromJson(Json::parse(state.toStdString()));
        const StudyCycleRoundBlocks blocks = homeRound(round);
        const std::optional<StudyCycleToday> agenda =
            today.isEmpty() ? std::nullopt : std::optional(StudyCycleToday::fromJson(Json::parse(today.toStdString())));
        const CycleHomeData home(cycle, round.isEmpty() ? nullptr : &blocks, agenda ? &*agenda : nullptr);
        QCOMPARE((QList<bool>{home.showToday(), home.readyButEmpty(), home.onlyLists(), home.multiGroup()}), flags);
    }

    // The first agenda item is expected in neither list: it is the one now() gives. The rest are
    // split by scheduled, in agenda order, and o2, which lacks that field, goes to the overflow.
    void todayLists()
    {
        const StudyCycleState state = homeState();
        const auto today = StudyCycleToday::fromJson(homeJson(R"({"done_seconds_today": 5430, "agenda": [
            {"id": "now", "scheduled": true, "start_minute": 480, "end_minute": 530},
            {"id": "s1", "scheduled": true, "start_minute": 540, "end_minute": 590},
            {"id": "o1", "scheduled": false},
            {"id": "s2", "scheduled": true, "start_minute": 600, "end_minute": 650},
            {"id": "o2"}]})"));
        const CycleHomeData home(state, nullptr, &today);
        const auto ids = [](const QList<StudyAgendaItem> &items) {
            QStringList out;
            for (const StudyAgendaItem &i : items)
                out << i.block.id;
            return out;
        };
        QCOMPARE(ids(home.todayUpcoming()), (QStringList{"s1", "s2"}));
        QCOMPARE(ids(home.todayOverflow()), (QStringList{"o1", "o2"}));
        QCOMPARE(home.todayDoneMinutes(), 91); // 90.5 rounds up
        const CycleHomeData without(state, nullptr, nullptr);
        QVERIFY(without.todayUpcoming().isEmpty() && without.todayOverflow().isEmpty());
        QCOMPARE(without.todayDoneMinutes(), 0);
    }

    // Read back as HSL, the shades of #8B45A3 (hue near 285) step by 16 degrees to alternate sides
    // in order of first appearance: s1 near 301, s2 near 269, s3 near 317, s4 near 253. Lightness
    // runs in a cycle of three: about 7 points below the group's, level with it, 7 above. So the
    // seventh subject has the lightness of the first but another hue.
    void shadesOfGroupColours_data()
    {
        QTest::addColumn<QStringList>("round");
        QTest::addColumn<QStringList>("expected"); // "<subject>=<#RRGGBB>", worked out with HSL apart from Qt
        QTest::newRow("one group, six subjects")
            << QStringList{"b1:p:s1", "b2:p:s2", "b3:p:s1", "b4:p:s3", "b5:p:s4", "b6:p:s5", "b7:p:s6", "b8:p:s7"}
            << QStringList{"s1=#8E368D", "s2=#7240A8", "s3=#BC4F9E", "s4=#49368E", "s5=#A8406F", "s6=#4F55BC", "s7=#8E3647"};
        // s2 is the first subject of g2 but the second of the round, so it gets #7240A8, as s2
        // does above. An index per group would give #8E368D.
        QTest::newRow("index counts across groups")
            << QStringList{"b1:p:s1:g1:#3366FF", "b2:p:s2:g2:#8B45A3"} << QStringList{"s1=#1915F9", "s2=#7240A8"};
        // Grey starts from hue 0, so the first step lands near 16 degrees; saturation goes from 0
        // to about 45 %, without which the shade would stay grey.
        QTest::newRow("grey, saturation raised")
            << QStringList{"b1:p:s1:g1:#808080"} << QStringList{"s1=#A0573D"};
        // s1 and s2 are there to put s3 at the third step: the yellow's hue near 56 moves 32
        // degrees to about 88, and its lightness from 50 % to about 57 %.
        QTest::newRow("bright, lightness held")
            << QStringList{"b1:p:s1", "b2:p:s2", "b3:p:s3:g1:#FFEE00"} << QStringList{"s1=#8E368D", "s2=#7240A8", "s3=#98FA29"};
        // The block without a subject takes no index, so s2 gets the first shade and not the
        // second.
        QTest::newRow("no subject id, no shade")
            << QStringList{"b1:p:", "b2:p:s2"} << QStringList{"s2=#8E368D"};
        // The group colour falls back to #8B45A3, and s1 is then shifted from it as usual.
        QTest::newRow("bad colour text is purple") << QStringList{"b1:p:s1:g1:roxo"} << QStringList{"s1=#8E368D"};
    }
    void shadesOfGroupColours()
    {
        QFETCH(QStringList, round);
        QFETCH(QStringList, expected);
        const StudyCycleState state = homeState();
        const StudyCycleRoundBlocks blocks = homeRound(round);
        const CycleHomeData home(state, &blocks, nullptr);
        const QHash<QString, ui::Rgba> &colors = home.subjectColors();
        // The size is checked first so that an unexpected subject fails too; the loop below looks
        // up just the expected ones.
        QCOMPARE(colors.size(), expected.size());
        for (const QString &e : expected) {
            const QString subject = e.section(QLatin1Char('='), 0, 0);
            const ui::Rgba want{QColor(e.section(QLatin1Char('='), 1)).rgb()};
            QVERIFY2(colors.contains(subject), qPrintable(subject));
            QVERIFY2(sameColour(colors.value(subject), want),
                     qPrintable(subject + QStringLiteral(": ") + colourText(colors.value(subject)) + QStringLiteral(" instead of ") + colourText(want)));
        }
        // No subject keeps the plain group colour.
        for (auto it = colors.begin(); it != colors.end(); ++it)
            QVERIFY(!sameColour(it.value(), ui::Rgba{0xFF8B45A3}));
    }

    void slicesPerSubject()
    {
        const StudyCycleState state = homeState();
        // s3 appears once, skipped, so it has no slice. s2 has b1 and b7 done and b4 pending,
        // hence 2 of 3.
        const StudyCycleRoundBlocks blocks =
            homeRound({"b1:d:s2", "b2:p:", "b3:s:s3", "b4:p:s2", "b5:d:", "b6:p:s1:g2:#3366FF", "b7:d:s2"});
        const CycleHomeData home(state, &blocks, nullptr);
        const QList<CycleSubjectSlice> &slices = home.slices();
        // Slices come in the order their subject first appears, and their last two numbers are
        // done and total blocks.
        const QList<CycleSubjectSlice> expected{
            {QStringLiteral("Matéria s2"), QStringLiteral("Grupo g1"), home.subjectColors().value(QStringLiteral("s2")), 2, 3},
            // Blocks without a subject make one slice of their own, in their group colour.
            {QStringLiteral("Matéria "), QStringLiteral("Grupo g1"), ui::Rgba{0xFF8B45A3}, 1, 2},
            {QStringLiteral("Matéria s1"), QStringLiteral("Grupo g2"), home.subjectColors().value(QStringLiteral("s1")), 0, 1},
        };
        QCOMPARE(slices, expected);
        QVERIFY(slices.front().color != ui::Rgba{0xFF8B45A3});
        // Kept: the same list on every read.
        QCOMPARE(&home.slices(), &slices);
        // Addresses are compared because equal contents would not show that one stored list is
        // handed out twice.
        QCOMPARE(&home.wheelBlocks(), &home.wheelBlocks());
    }

    void listNextPerGroup_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QStringList>("expected"); // "<group>/<subject>/<topic>"
        const QByteArray open = R"({"id": "sX", "topics": [{"id": "tX", "done_at": "2026-03-01T10:00:00Z"}, {"id": "tX2"}]})";
        // One topic per group and at most three groups: t1b is passed over and l4 does not fit.
        QTest::newRow("first three of four lists")
            << QByteArray(R"([{"id": "l1", "mode": "lista", "subjects": [{"id": "s1", "topics": [{"id": "t1"}, {"id": "t1b"}]}]},
                             {"id": "l2", "mode": "lista", "subjects": [{"id": "s2", "topics": [{"id": "t2"}]}]},
                             {"id": "l3", "mode": "lista", "subjects": [{"id": "s3", "topics": [{"id": "t3"}]}]},
                             {"id": "l4", "mode": "lista", "subjects": [{"id": "s4", "topics": [{"id": "t4"}]}]}])")
            << QStringList{"l1/s1/t1", "l2/s2/t2", "l3/s3/t3"};
        QTest::newRow("done, implicit and archived topics passed over")
            << QByteArray(R"([{"id": "l1", "mode": "lista", "subjects": [{"id": "s1", "topics": [{"id": "done", "done_at": "2026-03-01T10:00:00Z"},
                                 {"id": "imp", "is_implicit": true}, {"id": "arc", "is_archived": true}, {"id": "t1"}]}]}])")
            << QStringList{"l1/s1/t1"};
        // l1 has nothing open and takes none of the three places, which lets l4 in. In l2 the
        // search goes past s0, which has no topics, to s2.
        QTest::newRow("a finished list gives way to the next")
            << QByteArray(R"([{"id": "l1", "mode": "lista", "subjects": [{"id": "s1", "topics": [{"id": "t1", "done_at": "2026-03-01T10:00:00Z"}]}]},
                             {"id": "l2", "mode": "lista", "subjects": [{"id": "s0", "topics": []}, {"id": "s2", "topics": [{"id": "t2"}]}]},
                             {"id": "l3", "mode": "lista", "subjects": [{"id": "s3", "topics": [{"id": "t3"}]}]},
                             {"id": "l4", "mode": "lista", "subjects": [{"id": "s4", "topics": [{"id": "t4"}]}]}])")
            << QStringList{"l2/s2/t2", "l3/s3/t3", "l4/s4/t4"};
        // Three parts have open topics but do not count: e1 is not a list, l0 is inactive and ex
        // is an exam. In sX, done_at rules out tX, which leaves tX2.
        QTest::newRow("engine, archived and exam parts left out")
            << QByteArray(R"([{"id": "e1", "mode": "planejado", "subjects": [{"id": "s1", "topics": [{"id": "t1"}]}]},
                             {"id": "l0", "mode": "lista", "is_active": false, "subjects": [{"id": "s0", "topics": [{"id": "t0"}]}]},
                             {"id": "l2", "mode": "lista", "subjects": [{"id": "ex", "is_exam": true, "topics": [{"id": "tex"}]}, )" + open + R"(]}])")
            << QStringList{"l2/sX/tX2"};
    }
    void listNextPerGroup()
    {
        QFETCH(QByteArray, groups);
        QFETCH(QStringList, expected);
        const auto state = StudyCycleState::fromJson(Json{{"groups", Json::parse(groups.toStdString())}});
        const CycleHomeData home(state, nullptr, nullptr);
        QStringList got;
        for (const CycleListNext &n : home.listNext())
            got << n.group.id + QLatin1Char('/') + n.subject.id + QLatin1Char('/') + n.topic.id;
        QCOMPARE(got, expected);
    }
};

KELVRA_TEST_CLASS(TestCycleHomeData)
#include "tst_cycle_home_data.moc"
