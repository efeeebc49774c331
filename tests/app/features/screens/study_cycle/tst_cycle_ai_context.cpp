// The cycle's share of the AI chat's context as tables over small engine states: the keys in
// their order and under their conditions, the groups by weight (stable, five at most), the
// budget on the compact JSON text with long labels, the number forms and the log line.

#include "cycle_test_support.h"
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Builds a group that is half done, 1800 of 3600 seconds, which is where the 0.5 in the expected
// maps comes from. Keys in extra are written last, so they replace a default or add a new key such
// as mode or phase.
Json contextGroup(const QString &id, const QString &label, int weight, Json extra = Json::object())
{
    Json g{{"id", id}, {"label", label}, {"weight", weight}, {"target_seconds_week", 3600}, {"invested_seconds_week", 1800},
           {"subjects", Json::array({Json{{"id", QString(id + "-s")}, {"name", "Física"}}})}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        g[it.key()] = it.value();
    return g;
}

// A ready cycle of two groups; extra replaces keys of the whole state.
Json contextState(Json extra = Json::object())
{
    // The totals are picked to show rounding: 15090 s is 251.5 minutes and is expected as 252, and
    // 15090 / 36000 is 0.419, written 0.42. The top priority has 2600 s left, 43.3 minutes,
    // expected as 44, so the remainder rounds up. The lighter group stands first so that the sort
    // by weight is visible.
    Json s{{"week_start", "2025-11-03T00:00:00"},
           {"active_groups", 2},
           {"pool_minutes_week", 600},
           {"totals", Json{{"target_seconds_week", 36000}, {"invested_seconds_week", 15090}, {"topics_behind", 3}, {"topics_done", 4}}},
           {"blocks", Json{{"total", 12}, {"done", 7}}},
           {"round", Json{{"id", "r"}, {"number", 3}}},
           {"groups", Json::array({contextGroup("a", "OBF", 6), contextGroup("b", "ENEM", 8)})},
           {"top_priority", Json{{"topic_id", "t"}, {"topic_name", "Funções"}, {"subject_name", "Matemática"}, {"group_id", "b"},
                                 {"group_label", "ENEM"}, {"target_seconds_week", 3600}, {"invested_seconds_week", 1000}}}};
    // The replacement is shallow: a row that passes totals loses all the default totals, and a key
    // that must count as unset is passed as null or as an empty object.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s[it.key()] = it.value();
    return s;
}

// Relies on Json keeping insertion order. With sorted keys groupsOmitted would come before
// hasCycle and could not be the last one.
QStringList contextKeys(const Json &map)
{
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and QFETCH finds a
// column by the name given in addColumn, so the two must stay in step.
class TestCycleAiContext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noStateNoContext()
    {
        // A null pointer means no state yet and gives no value at all, while a state without
        // groups gives a value that says there is no cycle.
        QVERIFY(!StudyCycleAiContext::buildFrom(nullptr));
        QVERIFY(!StudyCycleAiContext::flLogFrom(nullptr));
        const StudyCycleState empty = StudyCycleState::fromJson(Json{{"groups", Json::array()}});
        QCOMPARE(toJsonText(*StudyCycleAiContext::buildFrom(&empty)), QStringLiteral(R"({"hasCycle":false})"));
        QCOMPARE(*StudyCycleAiContext::flLogFrom(&empty), QStringLiteral("cycle=none"));
    }

    void mapAndLogLine_data()
    {
        // Map and log are compared as whole strings, so a row also fixes the order of the keys and
        // proves that an optional key is missing.
        QTest::addColumn<Json>("state");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("log");
        QTest::newRow("ready cycle")
            << contextState()
            << R"({"hasCycle":true,"setupStep":"ready","weekStart":"2025-11-03","poolMinutesWeek":600,"activeGroups":2,)"
               R"("targetMinutesWeek":600,"investedMinutesWeek":252,"adherence":0.42,"topicsBehind":3,"topicsDone":4,"round":3,)"
               R"("blocksDone":7,"blocksTotal":12,"groups":[{"label":"ENEM","weight":8,"progress":0.5},{"label":"OBF","weight":6,"progress":0.5}],)"
               R"("topPriority":{"group":"ENEM","subject":"Matemática","topic":"Funções","remainingMinutes":44}})"
            << "cycle_groups=2; cycle_pool=600; cycle_adherence=0.42; cycle_behind=3; cycle_setup=ready; cycle_top=ENEM/Funções";
        // Without a target there is nothing to divide by, so adherence disappears from both texts
        // instead of reading 0. Empty blocks, a null round and a null top priority drop their keys
        // too, while the two flags appear only because they are set here.
        QTest::newRow("no target, no blocks, no round, flags set")
            << contextState(Json{{"totals", Json{{"topics_behind", 1}}}, {"blocks", Json::object()}, {"round", nullptr},
                                 {"top_priority", nullptr}, {"blocks_dirty", true}, {"locks_over_subscribed", true}})
            << R"({"hasCycle":true,"setupStep":"ready","weekStart":"2025-11-03","poolMinutesWeek":600,"activeGroups":2,)"
               R"("targetMinutesWeek":0,"investedMinutesWeek":0,"topicsBehind":1,"topicsDone":0,"blocksDirty":true,)"
               R"("locksOverSubscribed":true,"groups":[{"label":"ENEM","weight":8,"progress":0.5},{"label":"OBF","weight":6,"progress":0.5}]})"
            << "cycle_groups=2; cycle_pool=600; cycle_behind=1; cycle_setup=ready";
        // The cycle's adherence may pass one, 4500 / 3600 = 1.25, but a group's progress stops at
        // 1.0. The phase is left out for "base" and when phase_mode is off, though the days until
        // the target remain. The archived group has the highest weight and would lead the list if
        // it were not filtered. activeGroups repeats the state's own 2, not a count of the list.
        QTest::newRow("over the target, modes and phases")
            << contextState(Json{{"totals", Json{{"target_seconds_week", 3600}, {"invested_seconds_week", 4500}}},
                                 {"pool_minutes_week", 0},
                                 {"top_priority", nullptr},
                                 {"groups", Json::array({contextGroup("a", "Lista", 5, Json{{"mode", "lista"}, {"phase", "reta_final"}}),
                                                         contextGroup("b", "Rodízio", 5, Json{{"mode", "rodizio"}, {"invested_seconds_week", 4500},
                                                                                              {"phase", "vespera"}, {"phase_mode", "off"},
                                                                                              {"days_until_target", 2}}),
                                                         contextGroup("c", "Base", 5, Json{{"phase", "base"}, {"target_seconds_week", 0}}),
                                                         contextGroup("d", "Arquivado", 9, Json{{"is_active", false}})})}})
            << R"({"hasCycle":true,"setupStep":"noAvailability","weekStart":"2025-11-03","poolMinutesWeek":0,"activeGroups":2,)"
               R"("targetMinutesWeek":60,"investedMinutesWeek":75,"adherence":1.25,"topicsBehind":0,"topicsDone":0,"round":3,)"
               R"("blocksDone":7,"blocksTotal":12,"groups":[{"label":"Lista","mode":"lista","weight":5,"progress":0.5,"phase":"reta_final"},)"
               R"({"label":"Rodízio","mode":"rodizio","weight":5,"progress":1.0,"daysUntilTarget":2},{"label":"Base","weight":5,"progress":0.0}]})"
            << "cycle_groups=2; cycle_pool=0; cycle_adherence=1.25; cycle_behind=0; cycle_setup=noAvailability";
        // The archived group is enough for hasCycle to be true, yet the list is empty and the
        // setup step falls back to noGroup.
        QTest::newRow("only archived groups still count as a cycle")
            << contextState(Json{{"active_groups", 0}, {"top_priority", nullptr}, {"groups", Json::array({contextGroup("a", "Velho", 6, Json{{"is_active", false}})})}})
            << R"({"hasCycle":true,"setupStep":"noGroup","weekStart":"2025-11-03","poolMinutesWeek":600,"activeGroups":0,)"
               R"("targetMinutesWeek":600,"investedMinutesWeek":252,"adherence":0.42,"topicsBehind":3,"topicsDone":4,"round":3,)"
               R"("blocksDone":7,"blocksTotal":12,"groups":[]})"
            << "cycle_groups=0; cycle_pool=600; cycle_adherence=0.42; cycle_behind=3; cycle_setup=noGroup";
    }
    void mapAndLogLine()
    {
        QFETCH(Json, state);
        QFETCH(QString, map);
        QFETCH(QString, log);
        const StudyCycleState s = StudyCycleState::fromJson(state);
        QCOMPARE(toJsonText(*StudyCycleAiContext::buildFrom(&s)), map);
        QCOMPARE(*StudyCycleAiContext::flLogFrom(&s), log);
    }

    void groupsByWeightAndBudget_data()
    {
        QTest::addColumn<int>("labelLength");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("omitted"); // -1: no key
        // Seven groups; weights 3, 9, 5, 9, 1, 5, 7: heaviest first, ties in server order.
        QTest::newRow("short labels: five listed, nothing omitted") << 2 << QStringList{"b", "d", "g", "c", "f"} << -1;
        // Sorted by weight the groups are b, d, g, c, f, a, e. The cut to five drops a and e
        // without counting them; only groups removed for the budget count as omitted, here c and
        // f, taken from the light end.
        QTest::newRow("long labels: two removed") << 39 << QStringList{"b", "d", "g"} << 2;
        QTest::newRow("longer labels: three removed") << 60 << QStringList{"b", "d"} << 3;
        // The last group is never removed, so the list is not emptied even when a single label
        // breaks the budget.
        QTest::newRow("very long labels: one stays over the budget") << 700 << QStringList{"b"} << 4;
    }
    void groupsByWeightAndBudget()
    {
        QFETCH(int, labelLength);
        QFETCH(QStringList, listed);
        QFETCH(int, omitted);
        const int weights[] = {3, 9, 5, 9, 1, 5, 7};
        Json groups = Json::array();
        for (int i = 0; i < 7; ++i) {
            // The label starts with the id and is filled with x up to labelLength, so its first
            // letter is enough to identify the group later.
            const QString id(QChar('a' + i));
            groups.push_back(contextGroup(id, id + QString(labelLength - 1, QLatin1Char('x')), weights[i]));
        }
        const StudyCycleState s = StudyCycleState::fromJson(contextState(Json{{"groups", groups}, {"active_groups", 7}}));
        const Json map = *StudyCycleAiContext::buildFrom(&s);
        QStringList ids;
        for (const Json &g : map["groups"])
            ids << g["label"].get<QString>().left(1);
        QCOMPARE(ids, listed);
        // When nothing was removed the key must be absent, not zero.
        if (omitted < 0) {
            QVERIFY(!map.contains("groupsOmitted"));
        } else {
            QCOMPARE(map["groupsOmitted"].get<int>(), omitted);
            QCOMPARE(contextKeys(map).last(), QStringLiteral("groupsOmitted"));
        }
        // A list cut down to one group may exceed the budget, so the limit is checked only for
        // longer lists.
        if (listed.size() > 1)
            QVERIFY(toJsonText(map).size() <= StudyCycleAiContext::kBudget);
    }

    void numberForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // At most two decimals and at least one: 0.5 is not padded to 0.50, and 1.0 does not
        // shrink to 1.
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("third") << 1.0 / 3.0 << "0.33";
        QTest::newRow("one") << 1.0 << "1.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("rounds up") << 0.419999 << "0.42";
        QTest::newRow("over one") << 1.256 << "1.26";
    }
    void numberForms()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The plain text and the JSON number must read the same, so that a ratio looks alike
        // whichever way it is written.
        QCOMPARE(StudyCycleAiContext::decimalText(value), text);
        QCOMPARE(toJsonText(Json(StudyCycleAiContext::twoDecimals(value))), text);
    }
};

KELVRA_TEST_CLASS(TestCycleAiContext)

#include "tst_cycle_ai_context.moc"
