// The AI cycle plan read from chat replies: every cut, clamp, default and drop as a table of
// fixtures, each wrong JSON type raising the one parse error, the kinds and focus kinds,
// changes with and without the names they need, what applies, and the write form read back.

#include "cycle_test_support.h"
#include "core/models/study_cycle_plan.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Every key of expected has the same value in actual (objects compared key by key, arrays
// whole); the mismatches as paths.
void planSubsetDiff(const Json &actual, const Json &expected, const QString &path, QStringList &out)
{
    // The walk follows the keys of expected alone, so a key that only actual has is no mismatch
    // and a row can name just the fields it is about.
    if (expected.is_object()) {
        for (const auto &[key, value] : expected.items()) {
            const QString at = path + QLatin1Char('/') + QString::fromStdString(key);
            if (!actual.is_object() || !actual.contains(key)) {
                // A null in expected stands for an absent key. Absent passes without a word, while
                // a key that is present is reported even when its own value is null.
                if (!value.is_null())
                    out << at + QStringLiteral(" missing");
            } else if (value.is_null()) {
                out << at + QStringLiteral(" present: ") + toJsonText(actual.at(key));
            } else {
                planSubsetDiff(actual.at(key), value, at, out);
            }
        }
        return;
    }
    // Json compares numbers by value, so 10 equals 10.0; the float check makes a weight written as
    // 10.0 fail against 10. It reaches a number compared directly, not one inside an array. Arrays
    // land here whole, so an expected item has to spell out each key the write form has.
    if (actual != expected || actual.is_number_float() != expected.is_number_float())
        out << path + QStringLiteral(": ") + toJsonText(actual) + QStringLiteral(" instead of ") + toJsonText(expected);
}

QString repeated(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

// For fixtures that must parse. An empty result ends the whole run through qFatal instead of
// letting a test dereference it, so a row that may be rejected has to call fromJson itself.
StudyCyclePlan planOf(const Json &json)
{
    std::optional<StudyCyclePlan> plan = StudyCyclePlan::fromJson(json);
    if (!plan)
        qFatal("fixture is not a plan");
    return *plan;
}

// Fills in the rationale and the ready flag, so that what the plan can do depends on the kind, the
// group and the changes handed in.
Json readyPlan(const char *kind, Json group, Json changes)
{
    Json plan{{"kind", kind}, {"rationale", "porque sim"}, {"ready", true}, {"changes", std::move(changes)}};
    // Json() is null, which is how a caller asks for a plan with no "group" key at all.
    if (!group.is_null())
        plan["group"] = std::move(group);
    return plan;
}

} // namespace

// Qt Test pairs each _data slot with the slot of the same name and runs that once per row. The
// tests work on values alone, with no engine or service, so they share no state and their order
// does not matter.
class TestCyclePlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsDefensively_data()
    {
        QTest::addColumn<Json>("input");
        // The expected write form, only the keys that matter (null: the key is absent);
        // "none" for no plan.
        QTest::addColumn<Json>("expected");

        // A bare string fits the Json column and cannot be mistaken for a write form, which is an
        // object.
        const Json none = "none";
        QTest::newRow("blank rationale") << Json{{"rationale", "  "}} << none;
        QTest::newRow("no rationale") << Json{{"kind", "create_group"}} << none;
        QTest::newRow("rationale of another type") << Json{{"rationale", 7}} << none;
        // With nothing but a rationale, this row pins the plan-level defaults at once. The text is
        // trimmed to "ok", and the null for group says that the write form has no such key.
        QTest::newRow("bare plan")
            << Json{{"rationale", " ok "}}
            << Json{{"kind", "unknown"}, {"rationale", "ok"}, {"confidence", "medium"}, {"heuristic", false}, {"ready", false},
                    {"buttonLabel", "Aplicar"}, {"missingContext", Json::array()}, {"group", nullptr},
                    {"changes", Json::array()}, {"preview", Json::array()}};
        // Each text has its own limit: 700 letters come down to 600 and 50 to 40.
        QTest::newRow("long texts cut")
            << Json{{"rationale", repeated('r', 700)}, {"buttonLabel", repeated('b', 50)}}
            << Json{{"rationale", repeated('r', 600)}, {"buttonLabel", repeated('b', 40)}};
        // The emoji takes two UTF-16 units, so 39 letters and the emoji already make 41 against
        // the limit of 40. A plain cut at 40 would keep the first half of the pair alone, so the
        // whole emoji goes and 39 letters stay.
        QTest::newRow("a cut never leaves half a surrogate pair")
            << Json{{"rationale", "ok"}, {"buttonLabel", QString(repeated('b', 39) + QStringLiteral("😀fim"))}}
            << Json{{"buttonLabel", repeated('b', 39)}};
        // The 40th character is the blank before "depois". A cut at 40 leaves it at the end, so
        // trimming has to follow the cut as well, and 39 letters remain.
        QTest::newRow("a cut exposing a blank drops it")
            << Json{{"rationale", "ok"}, {"buttonLabel", QString(repeated('b', 39) + QStringLiteral(" depois"))}}
            << Json{{"buttonLabel", repeated('b', 39)}};
        // A blank label takes the default as a missing one does, unlike a blank rationale, which
        // rejects the whole plan.
        QTest::newRow("blank button label")
            << Json{{"rationale", "ok"}, {"buttonLabel", "   "}} << Json{{"buttonLabel", "Aplicar"}};
        QTest::newRow("confidence carried as given, flags read")
            << Json{{"rationale", "ok"}, {"confidence", "high"}, {"heuristic", true}, {"ready", true}}
            << Json{{"confidence", "high"}, {"heuristic", true}, {"ready", true}};
        // A wrong type inside the list costs just that item, whereas a wrong type for the list
        // itself raises in wrongTypesRaise.
        QTest::newRow("missing context keeps only texts")
            << Json{{"rationale", "ok"}, {"missingContext", Json::array({"data da prova", 3, nullptr, "matérias"})}}
            << Json{{"missingContext", Json::array({"data da prova", "matérias"})}};
        // An explicit null takes the default instead of raising, so the reader has to test for
        // null before it tests the type.
        QTest::newRow("null values count as missing")
            << Json{{"rationale", "ok"}, {"kind", nullptr}, {"confidence", nullptr}, {"ready", nullptr}, {"group", nullptr},
                    {"changes", nullptr}}
            << Json{{"kind", "unknown"}, {"confidence", "medium"}, {"ready", false}, {"group", nullptr}, {"changes", Json::array()}};

        // kinds
        for (const char *wire : {"create_group", "add_topics", "adjust_weights", "reorder_trail", "adjust_availability",
                                 "adjust_preferences", "set_target_date", "archive_group"})
            QTest::addRow("kind %s", wire) << Json{{"rationale", "ok"}, {"kind", wire}} << Json{{"kind", wire}};
        // Kinds are matched by their exact wire name, so the camel-case form of adjust_weights is
        // unknown. The plan is still read; whatApplies shows that an unknown kind cannot be
        // applied.
        QTest::newRow("kind in another spelling") << Json{{"rationale", "ok"}, {"kind", "adjustWeights"}} << Json{{"kind", "unknown"}};

        // groups
        QTest::newRow("group without label is none")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", " "}, {"subjects", Json::array({Json{{"name", "Física"}}})}}}}
            << Json{{"group", nullptr}};
        // The label alone keeps a group, trimmed, and an absent weight becomes 6. No subjects
        // means an empty array here, not a dropped group.
        QTest::newRow("group defaults")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "  OBF 2026  "}}}}
            << Json{{"group", Json{{"label", "OBF 2026"}, {"focusKind", "custom"}, {"focusOlympiadId", nullptr}, {"weight", 6},
                                   {"targetDate", nullptr}, {"subjects", Json::array()}}}};
        // An unrecognised word falls back to custom, while a number under the same key raises.
        QTest::newRow("unknown focus kind")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"focusKind", "vestibular"}}}}
            << Json{{"group", Json{{"focusKind", "custom"}}}};
        // The id is cut from 70 characters to 64 and not rejected, so a long id still reaches the
        // plan in shortened form.
        QTest::newRow("olympiad focus with its id cut")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"focusKind", "olympiad"}, {"focusOlympiadId", repeated('o', 70)}}}}
            << Json{{"group", Json{{"focusKind", "olympiad"}, {"focusOlympiadId", repeated('o', 64)}}}};
        // A weight of 11.2 is past the scale and becomes 10, and it has to be written as an
        // integer for planSubsetDiff to accept it.
        QTest::newRow("enem focus, weight clamped, date read")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"focusKind", "enem"}, {"weight", 11.2}, {"targetDate", "2025-11-09"}}}}
            << Json{{"group", Json{{"focusKind", "enem"}, {"weight", 10}, {"targetDate", "2025-11-09"}}}};
        // 22:30 at -03:00 is already 10 November in UTC, so a reader that changed the zone before
        // taking the date would give the wrong day.
        QTest::newRow("date-time keeps its own date")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"targetDate", "2025-11-09T22:30:00-03:00"}}}}
            << Json{{"group", Json{{"targetDate", "2025-11-09"}}}};
        // Text that is no date costs only the date and keeps the group.
        QTest::newRow("unreadable date is none")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"targetDate", "amanhã"}}}}
            << Json{{"group", Json{{"targetDate", nullptr}}}};

        // subjects and topics
        const Json subjects = Json::array({Json{{"name", "A"}, {"weight", 7.5}, {"difficulty", 0}},
                                           Json{{"name", "B"}, {"weight", 14}, {"difficulty", -3}},
                                           Json{{"name", "C"}},
                                           Json{{"name", "   "}, {"weight", 3}},
                                           "Física",
                                           Json{{"weight", 2}}});
        // Weight 7.5 rounds to 8 and 14 is held at 10; difficulties 0 and -3 rise to 1; subject C
        // gets 6 for both. Of the six items three stay: the blank name, the bare string and the
        // object without a name go without raising.
        QTest::newRow("subject scales, nameless and non-object items dropped")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"subjects", subjects}}}}
            << Json{{"group", Json{{"subjects", Json::array({Json{{"name", "A"}, {"weight", 8}, {"difficulty", 1}, {"topics", Json::array()}},
                                                             Json{{"name", "B"}, {"weight", 10}, {"difficulty", 1}, {"topics", Json::array()}},
                                                             Json{{"name", "C"}, {"weight", 6}, {"difficulty", 6}, {"topics", Json::array()}}})}}}};
        // A numeric size or priority is used directly. When it is absent, or is text as in t5, the
        // topic's difficulty stands in for the size and its weight for the priority. The item with
        // only a "why" has no name and is dropped.
        const Json topics = Json::array({Json{{"name", "t1"}, {"size", 0}, {"priority", 5}},
                                         Json{{"name", "t2"}, {"difficulty", 7}, {"weight", 4}},
                                         Json{{"name", "t3"}},
                                         Json{{"name", "t4"}, {"size", 2.5}, {"priority", 0.4}, {"why", repeated('w', 170)}},
                                         Json{{"name", "t5"}, {"size", "G"}, {"difficulty", 10}, {"priority", "alta"}, {"weight", 8}},
                                         Json{{"name", "t6"}, {"difficulty", 3}, {"weight", 5}},
                                         Json{{"name", repeated('n', 90)}, {"difficulty", 9}, {"weight", 7.4}},
                                         Json{{"why", "sem nome"}}});
        // Direct values are rounded and held to their scale: size 0 gives 1, 2.5 gives 3, priority
        // 5 gives 3 and 0.4 gives 1. Mapped sizes: difficulty 3 gives 1, 7 gives 3, 9 and 10 give
        // 4. Mapped priorities: weight 4 gives 1, 5 and 7.4 give 2, 8 gives 3. With neither
        // source, as in t3, both are 2.
        QTest::newRow("topic sizes and priorities, direct and mapped")
            << Json{{"rationale", "ok"}, {"group", Json{{"label", "G"}, {"subjects", Json::array({Json{{"name", "S"}, {"topics", topics}}})}}}}
            << Json{{"group", Json{{"subjects", Json::array({Json{{"name", "S"}, {"weight", 6}, {"difficulty", 6},
                                                                  {"topics", Json::array({Json{{"name", "t1"}, {"size", 1}, {"priority", 3}},
                                                                                          Json{{"name", "t2"}, {"size", 3}, {"priority", 1}},
                                                                                          Json{{"name", "t3"}, {"size", 2}, {"priority", 2}},
                                                                                          Json{{"name", "t4"}, {"size", 3}, {"priority", 1}, {"why", repeated('w', 160)}},
                                                                                          Json{{"name", "t5"}, {"size", 4}, {"priority", 3}},
                                                                                          Json{{"name", "t6"}, {"size", 1}, {"priority", 2}},
                                                                                          Json{{"name", repeated('n', 80)}, {"size", 4}, {"priority", 2}}})}}})}}}};

        // changes
        const Json changes = Json::array({Json{{"target", "subject"}, {"field", "weight"}, {"to", 4}},
                                          Json{{"target", "subject"}, {"field", "weight"}, {"subjectName", " Física "}, {"from", 9}, {"to", 4}},
                                          Json{{"target", "plan"}, {"field", "weight"}, {"to", 4}},
                                          Json{{"target", "group"}, {"field", "weight"}},
                                          Json{{"target", "topic"}, {"field", "active"}, {"subjectName", "S"}, {"topicName", "T"}, {"to", false}},
                                          Json{{"target", "group"}, {"field", "targetDate"}, {"groupLabel", "ENEM"}, {"to", "2025-11-09"},
                                               {"why", "  "}},
                                          "weight"});
        // Four of the seven entries stay. The target "plan", the group weight without a "to" and
        // the bare string are dropped. The first entry has no subject name and still stays, as
        // reading asks for less than applying does. The numbers 9 and 4 and the flag false become
        // texts, and the blank "why" disappears.
        QTest::newRow("changes: target, field and to needed, values as text")
            << Json{{"rationale", "ok"}, {"changes", changes}}
            << Json{{"changes", Json::array({Json{{"target", "subject"}, {"field", "weight"}, {"to", "4"}},
                                             Json{{"target", "subject"}, {"field", "weight"}, {"subjectName", "Física"}, {"from", "9"}, {"to", "4"}},
                                             Json{{"target", "topic"}, {"field", "active"}, {"subjectName", "S"}, {"topicName", "T"}, {"to", "false"}},
                                             Json{{"target", "group"}, {"field", "targetDate"}, {"groupLabel", "ENEM"}, {"to", "2025-11-09"}}})}};
        // 12.5 minutes round up to 13 and absent minutes read as 0. The item without a path and
        // the bare number are dropped, so a path is what makes a preview item.
        QTest::newRow("preview items")
            << Json{{"rationale", "ok"},
                    {"preview", Json::array({Json{{"path", " ENEM › Física "}, {"fromMinutes", 12.5}, {"toMinutes", 30}},
                                             Json{{"path", "Sem minutos"}},
                                             Json{{"fromMinutes", 3}},
                                             4})}}
            << Json{{"preview", Json::array({Json{{"path", "ENEM › Física"}, {"fromMinutes", 13}, {"toMinutes", 30}},
                                             Json{{"path", "Sem minutos"}, {"fromMinutes", 0}, {"toMinutes", 0}}})}};
    }
    // Compares what toJson writes rather than the fields of the plan, so each row covers the
    // reading and the writing together.
    void readsDefensively()
    {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const std::optional<StudyCyclePlan> plan = StudyCyclePlan::fromJson(input);
        if (expected == Json("none")) {
            // The message may be built even when the check passes, and then plan is empty, so it
            // asks for plan before dereferencing it.
            QVERIFY2(!plan, plan ? qPrintable(toJsonText(plan->toJson())) : "");
            return;
        }
        // On failure this leaves the slot, which is what lets the lines below dereference plan.
        QVERIFY(plan);
        QStringList diff;
        planSubsetDiff(plan->toJson(), expected, QString(), diff);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QLatin1Char('\n'))));
    }

    // Each row is a plan that would parse but for one key, placed by a helper for its nesting
    // level, so the error can only come from that key. The helpers build on each other: inTopic
    // wraps its topic through inSubject, which wraps its subject through inGroup.
    void wrongTypesRaise_data()
    {
        QTest::addColumn<Json>("input");
        auto plan = [](const char *key, Json value) {
            Json p{{"rationale", "ok"}};
            p[key] = std::move(value);
            return p;
        };
        auto inGroup = [](const char *key, Json value) {
            Json g{{"label", "G"}};
            g[key] = std::move(value);
            return Json{{"rationale", "ok"}, {"group", g}};
        };
        auto inSubject = [&](const char *key, Json value) {
            Json s{{"name", "S"}};
            s[key] = std::move(value);
            return inGroup("subjects", Json::array({s}));
        };
        auto inTopic = [&](const char *key, Json value) {
            Json t{{"name", "T"}};
            t[key] = std::move(value);
            return inSubject("topics", Json::array({t}));
        };
        // The base change has its target, field and "to", since an entry that lacks one of them is
        // dropped quietly. Overwriting a single key then tests the type and not the absence.
        auto inChange = [&](const char *key, Json value) {
            Json c{{"target", "group"}, {"field", "weight"}, {"to", 4}};
            c[key] = std::move(value);
            return plan("changes", Json::array({c}));
        };
        QTest::newRow("kind") << plan("kind", 3);
        QTest::newRow("confidence") << plan("confidence", 0.8);
        QTest::newRow("heuristic") << plan("heuristic", "adesao_semanal");
        // The number 1 is not taken for true: flags have to be JSON booleans.
        QTest::newRow("ready") << plan("ready", 1);
        QTest::newRow("missingContext") << plan("missingContext", "nada");
        QTest::newRow("changes") << plan("changes", Json::object());
        QTest::newRow("preview") << plan("preview", "De 10 h para 8 h");
        QTest::newRow("group") << plan("group", "ENEM");
        QTest::newRow("group focusKind") << inGroup("focusKind", 2);
        // Digits that could be read as a date raise because they are a number; only texts get the
        // lenient reading that turns "amanhã" into no date.
        QTest::newRow("group targetDate") << inGroup("targetDate", 20251109);
        QTest::newRow("group weight") << inGroup("weight", "8");
        QTest::newRow("group subjects") << inGroup("subjects", Json::object());
        QTest::newRow("subject weight") << inSubject("weight", "alto");
        QTest::newRow("subject difficulty") << inSubject("difficulty", true);
        QTest::newRow("subject topics") << inSubject("topics", "Cinemática");
        QTest::newRow("topic difficulty as size fallback") << inTopic("difficulty", "7");
        QTest::newRow("topic weight as priority fallback") << inTopic("weight", Json::array());
        QTest::newRow("change target") << inChange("target", 1);
        QTest::newRow("change field") << inChange("field", Json::object());
        QTest::newRow("preview minutes") << plan("preview", Json::array({Json{{"path", "P"}, {"toMinutes", "30"}}}));
    }
    void wrongTypesRaise()
    {
        QFETCH(Json, input);
        // A returned plan, an empty optional or an exception of an unrelated type all fail the
        // row, so quietly dropping the plan is not accepted here.
        QVERIFY_THROWS_EXCEPTION(StudyCycleParseError, (void)StudyCyclePlan::fromJson(input));
    }

    // The two flags come apart on purpose: hasContent tells whether the plan holds something to
    // act on, canApply whether it may also be carried out. In these rows canApply is never true
    // without hasContent.
    void whatApplies_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<bool>("hasContent");
        QTest::addColumn<bool>("canApply");
        const Json subjects = Json::array({Json{{"name", "Física"}}});
        const Json group{{"label", "OBF"}, {"subjects", subjects}};
        const Json emptyGroup{{"label", "OBF"}};
        const Json weight{{"target", "subject"}, {"field", "weight"}, {"subjectName", "Física"}, {"to", 8}};
        const Json nameless{{"target", "subject"}, {"field", "weight"}, {"to", 8}};
        const Json active{{"target", "group"}, {"field", "active"}, {"groupLabel", "OBF"}, {"to", false}};
        const Json date{{"target", "group"}, {"field", "targetDate"}, {"to", "2025-11-09"}};
        QTest::newRow("create group") << readyPlan("create_group", group, Json::array()) << true << true;
        // The same plan as the row before with one flag turned, so the ready flag alone accounts
        // for the different canApply.
        Json notReady = readyPlan("create_group", group, Json::array());
        notReady["ready"] = false;
        QTest::newRow("not ready") << notReady << true << false;
        // A label without subjects gives the plan nothing to create, so even hasContent is false.
        QTest::newRow("group without subjects") << readyPlan("create_group", emptyGroup, Json::array()) << false << false;
        // The weight change is applicable under adjust_weights two rows below, so it is the kind
        // that blocks it here.
        QTest::newRow("archive never applies") << readyPlan("archive_group", Json(), Json::array({weight})) << true << false;
        QTest::newRow("unknown kind") << readyPlan("mystery", group, Json::array()) << true << false;
        QTest::newRow("adjust with an applicable change") << readyPlan("adjust_weights", Json(), Json::array({weight})) << true << true;
        // The first change lacks its subject name. The second names its group and still does not
        // count, because of its field, so the plan ends up without content.
        QTest::newRow("adjust with changes that need more")
            << readyPlan("adjust_weights", Json(), Json::array({nameless, active})) << false << false;
        // Only the plan's own check lets a nameless group change through. The applier looks the
        // group up later and skips a nameless one, as adjustPlanOverNames shows.
        QTest::newRow("a group change needs no name here") << readyPlan("set_target_date", Json(), Json::array({date})) << true << true;
        QTest::newRow("add topics to subjects") << readyPlan("add_topics", group, Json::array()) << true << true;
    }
    void whatApplies()
    {
        QFETCH(Json, input);
        QFETCH(bool, hasContent);
        QFETCH(bool, canApply);
        const StudyCyclePlan plan = planOf(input);
        QCOMPARE(plan.hasContent(), hasContent);
        QCOMPARE(plan.canApply(), canApply);
    }

    // All six changes survive reading, so labels and paths also cover changes that will not be
    // applied. Three are applicable: the priority change lacks its topic name, and "trailOrder"
    // and "ritmo" are left out with their names in place.
    void changesLabelsPathsAndOrder()
    {
        const Json changes = Json::array({
            Json{{"target", "topic"}, {"field", "size"}, {"groupLabel", "ENEM"}, {"subjectName", "Matemática"}, {"topicName", "Funções"}, {"to", 3}},
            Json{{"target", "topic"}, {"field", "priority"}, {"subjectName", "Matemática"}, {"to", 3}}, // no topic
            Json{{"target", "subject"}, {"field", "trailOrder"}, {"subjectName", "Física"}, {"to", 1}},
            Json{{"target", "subject"}, {"field", "blockMinutes"}, {"subjectName", "Física"}, {"to", 45}},
            Json{{"target", "group"}, {"field", "sessionsPerRound"}, {"to", 2}},
            Json{{"target", "subject"}, {"field", "ritmo"}, {"subjectName", "Física"}, {"to", 2}},
        });
        const StudyCyclePlan plan = planOf(readyPlan("adjust_weights", Json(), changes));
        QCOMPARE(plan.changes.size(), 6);
        QStringList labels, paths, applicable;
        for (const StudyCyclePlanChange &c : plan.changes) {
            labels << c.fieldLabel();
            paths << c.path();
        }
        // Collecting the field names pins the order as well as the choice: applicable changes keep
        // the order of the reply.
        for (const StudyCyclePlanChange &c : plan.applicableChanges())
            applicable << c.field;
        // A field with no label of its own, such as "ritmo", is shown as it came.
        QCOMPARE(labels, (QStringList{"Tamanho", "Prioridade", "Posição na trilha", "Duração do bloco", "Sessões por rodada", "ritmo"}));
        // A path joins the names that are present and leaves out the missing ones without a stray
        // separator, so the nameless group change gives an empty text.
        QCOMPARE(paths, (QStringList{"ENEM › Matemática › Funções", "Matemática", "Física", "Física", "", "Física"}));
        QCOMPARE(applicable, (QStringList{"size", "blockMinutes", "sessionsPerRound"}));

        // The labels the fixture above does not reach. A bare change is enough, since only its
        // field is set. The lists are paired by index, so an entry added to one needs its partner
        // at the same place in the other.
        const QStringList fields{"weight", "difficulty", "targetDate", "lockedMinutesWeek", "active"};
        const QStringList wanted{"Peso", "Dificuldade", "Data da prova", "Horas travadas", "Ativo"};
        for (qsizetype i = 0; i < fields.size(); ++i) {
            StudyCyclePlanChange c;
            c.field = fields.at(i);
            QCOMPARE(c.fieldLabel(), wanted.at(i));
        }
    }

    // Reads a full plan, writes it, reads that back and compares both the values and the texts.
    // The input differs from the write form on purpose: "Dinâmica" gives a difficulty of 9, which
    // is written as size 4, and the second reading has to arrive at the same topic from that.
    void writeFormReadsBackEqual()
    {
        const Json rich{
            {"kind", "create_group"},
            {"rationale", "Um ciclo para a OBF com as três áreas que mais caem."},
            {"confidence", "high"},
            {"heuristic", true},
            {"ready", true},
            {"buttonLabel", "Criar ciclo"},
            {"missingContext", Json::array({"horários"})},
            {"group", Json{{"label", "OBF"}, {"focusKind", "olympiad"}, {"focusOlympiadId", "obf"}, {"weight", 8}, {"targetDate", "2026-08-22"},
                           {"subjects", Json::array({Json{{"name", "Mecânica"}, {"weight", 9}, {"difficulty", 7},
                                                          {"topics", Json::array({Json{{"name", "Cinemática"}, {"size", 2}, {"priority", 3}, {"why", "Base de tudo"}},
                                                                                  Json{{"name", "Dinâmica"}, {"difficulty", 9}}})}},
                                                     Json{{"name", "Óptica"}}})}}},
            {"changes", Json::array({Json{{"target", "group"}, {"field", "weight"}, {"groupLabel", "ENEM"}, {"from", 6}, {"to", 4}},
                                     Json{{"target", "topic"}, {"field", "size"}, {"subjectName", "Física"}, {"topicName", "Ondas"}, {"to", "3"},
                                          {"why", "Caiu muito"}}})},
            {"preview", Json::array({Json{{"path", "OBF › Mecânica"}, {"fromMinutes", 0}, {"toMinutes", 240}}})}};
        const StudyCyclePlan plan = planOf(rich);
        // Counts over all subjects: two topics in "Mecânica" and none in "Óptica".
        QCOMPARE(plan.group->topicCount(), 2);
        const Json written = plan.toJson();
        const std::optional<StudyCyclePlan> again = StudyCyclePlan::fromJson(written);
        QVERIFY(again);
        QVERIFY2(*again == plan, qPrintable(toJsonText(again->toJson())));
        // The texts are compared too, so the second write is held to the exact form of the first
        // and not just to equal plans.
        QCOMPARE(toJsonText(again->toJson()), toJsonText(written));
        // Optional keys only when set: the second subject's topics have no "why", the first
        // change no "subjectName", "topicName" or "why".
        QVERIFY(!written["group"]["subjects"][0]["topics"][1].contains("why"));
        const Json &first = written["changes"][0];
        // The full text fixes the order of the keys, and shows the numbers 6 and 4 of the reply
        // coming out as strings.
        QCOMPARE(QString::fromStdString(first.dump()),
                 QStringLiteral(R"({"target":"group","field":"weight","groupLabel":"ENEM","from":"6","to":"4"})"));

        // A plan without a group writes no "group" and reads back without one.
        const StudyCyclePlan bare = planOf(Json{{"rationale", "ok"}, {"kind", "unknown"}});
        QVERIFY(!bare.toJson().contains("group"));
        // Comparing optionals makes an empty result a plain failure, with nothing dereferenced.
        QCOMPARE(StudyCyclePlan::fromJson(bare.toJson()), std::optional<StudyCyclePlan>(bare));
        // This text carries the enum's name as a prefix and differs from the wire name
        // set_target_date, so the two cannot stand in for each other.
        QCOMPARE(studyCyclePlanKindText(StudyCyclePlanKind::setTargetDate), QStringLiteral("StudyCyclePlanKind.setTargetDate"));
    }
};

KELVRA_TEST_CLASS(TestCyclePlan)

#include "tst_cycle_plan.moc"
