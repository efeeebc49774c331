// The AI plan applier against the in-process engine (the small fixture: "Grupo 1" with
// "Matéria 1.1" to "Matéria 1.3", four topics "Conteúdo 1.s.t" each): a create plan with one
// subject past the engine's limit, an adjust plan over ambiguous, accent-differing and
// missing names, each field's conversion read back from the engine, added topics bucketed by
// size and priority, the controller going away mid-way (the writes made stay, the service is
// still invalidated, the error reaches the caller) and the scripted chat's cycle plan applied
// to a cycle that has its names.

#include "cycle_service_session.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"
#include "local_backend/services/ai_chat_script.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QTest>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Applies plans read from JSON through StudyCyclePlanApplier and checks what the engine then
// holds. Before each test the session starts the engine, the shared service is reset and a
// controller loads the state in which the applier looks names up. Results are judged three ways:
// by the returned counts and skipped lines, by the names of the calls the session served, and by
// the state the service holds after its closing refresh. The controller has to be loaded before a
// plan is applied and released before the session stops.
Json planChange(const char *target, const char *field, Json to, std::initializer_list<std::pair<const char *, const char *>> names)
{
    Json c{{"target", target}, {"field", field}, {"to", std::move(to)}};
    // The pairs become keys of the change as they are, so an empty list gives a change that names
    // nothing.
    for (const auto &[key, value] : names)
        c[key] = value;
    return c;
}

// The parsed plan is dereferenced directly, which relies on the fixed rationale: without one
// fromJson gives no plan. The defaults make an adjust plan without a group; addTopicsPlan passes
// its own kind and group.
StudyCyclePlan adjustPlan(Json changes, const char *kind = "adjust_weights", Json group = Json())
{
    Json json{{"kind", kind}, {"rationale", "ajuste"}, {"ready", true}, {"changes", std::move(changes)}};
    if (!group.is_null())
        json["group"] = std::move(group);
    return *StudyCyclePlan::fromJson(json);
}

// The first active group with exactly this label, or null. Case and blanks count here, unlike in
// the applier's own lookup. The pointer reaches into state, so that state has to outlive it.
const StudyCycleGroup *groupLabelled(const StudyCycleState &state, const QString &label)
{
    for (const StudyCycleGroup &g : state.groups)
        if (g.label == label && g.isActive)
            return &g;
    return nullptr;
}

// Null when no subject has this exact name, which createPlanPastTheSubjectLimit uses to show that
// "Óptica" was not created. The pointer is good as long as the group is.
const StudyCycleSubject *subjectNamed(const StudyCycleGroup &group, const QString &name)
{
    for (const StudyCycleSubject &s : group.allSubjects)
        if (s.name == name)
            return &s;
    return nullptr;
}

// The same rule one level down: an exact match, null if there is none, and a pointer into the
// subject passed in.
const StudyCycleTopic *topicNamed(const StudyCycleSubject &subject, const QString &name)
{
    for (const StudyCycleTopic &t : subject.topics)
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace

// Qt Test calls init and cleanup around each test, and around each row of fieldConversions, so no
// controller or session carries over from one to the next.
class TestCyclePlanApplier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_world.start(), qPrintable(m_world.session().error()));
        // The service is one shared instance, so what an earlier test left in it has to go before
        // the new controller starts loading.
        StudyCycleService::instance().reset();
        m_controller = std::make_unique<StudyCycleController>();
        // The load finishes in the background. Without this wait the applier could meet a
        // controller with no state and answer "Ciclo ainda não carregado." in place of the tested
        // result.
        QVERIFY(waitUntil([&] { return !m_controller->loading() && m_controller->state(); }));
        // Forgets the calls of the load, so the counts in the tests cover only what they caused
        // themselves.
        m_world.log().clear();
    }
    void cleanup()
    {
        // The controller goes while the engine is still up. After controllerGoneMidWay the pointer
        // is already empty and the reset does nothing.
        m_controller.reset();
        m_world.stop();
    }

    // Results filled by hand. isPartial needs both something done and something skipped: the first
    // result has no skipped line, the second has nothing but one, and the third has both.
    void resultTexts()
    {
        StudyCyclePlanResult one;
        one.changesApplied = 1;
        QCOMPARE(one.summary(), QStringLiteral("1 ajuste aplicado."));
        QVERIFY(!one.isEmpty() && !one.isPartial());
        StudyCyclePlanResult none;
        none.skipped << QStringLiteral("Matéria \"Física\" não encontrada");
        // Zero takes the plural form, and a skipped line does not count as an adjustment.
        QCOMPARE(none.summary(), QStringLiteral("0 ajustes aplicados."));
        QVERIFY(none.isEmpty() && !none.isPartial());
        StudyCyclePlanResult created;
        created.createdGroupId = QStringLiteral("g");
        created.subjectsCreated = 2;
        created.topicsCreated = 5;
        created.skipped << QStringLiteral("Matéria \"Óptica\"");
        // With a created group the summary counts subjects and topics instead of adjustments.
        QCOMPARE(created.summary(), QStringLiteral("2 matérias e 5 conteúdos criados."));
        QVERIFY(created.isPartial());
        // Each noun follows its own count, while "criados" stays plural even for one of each.
        created.subjectsCreated = 1;
        created.topicsCreated = 1;
        QCOMPARE(created.summary(), QStringLiteral("1 matéria e 1 conteúdo criados."));
    }

    // Three plans, each stopped by a different check: not ready, a create plan without a group,
    // and a controller without state. Each ends in a message on the result, not in an exception.
    void nothingToDoWritesNothing()
    {
        // Not ready: nothing is written, the service is still refreshed.
        Json json{{"kind", "adjust_weights"}, {"rationale", "ajuste"}, {"ready", false},
                  {"changes", Json::array({planChange("subject", "weight", 8, {{"subjectName", "Matéria 1.1"}})})}};
        StudyCyclePlanApplier applier(*m_controller);
        KELVRA_AWAIT(incomplete, applier.apply(*StudyCyclePlan::fromJson(json)));
        QCOMPARE(incomplete.value().message, std::optional<QString>(QStringLiteral("Proposta incompleta.")));
        QVERIFY(incomplete.value().isEmpty());
        // Writes are recognised by the prefixes of their call names, so a new kind of write call
        // needs its prefix added here to be noticed.
        for (const QString &name : m_world.served())
            QVERIFY2(!name.startsWith(QLatin1String("upsert_")) && !name.startsWith(QLatin1String("update_"))
                         && !name.startsWith(QLatin1String("set_")) && !name.startsWith(QLatin1String("bulk_")),
                     qPrintable(name));
        // init cleared the log after the load, so this one read belongs to the applier's closing
        // refresh.
        QCOMPARE(m_world.served().count(QStringLiteral("get_study_cycle_today")), 1);

        // A create plan whose group is missing (an applicable change made it pass).
        json["kind"] = "create_group";
        json["ready"] = true;
        KELVRA_AWAIT(noSubjects, applier.apply(*StudyCyclePlan::fromJson(json)));
        QCOMPARE(noSubjects.value().message, std::optional<QString>(QStringLiteral("Proposta sem matérias.")));

        // A controller that holds no state yet (no disk copy to start from either).
        KELVRA_AWAIT(cleared, StudyCycleService::instance().clearLocalCaches());
        StudyCycleService::instance().reset();
        StudyCycleController fresh;
        // Checked right after construction, before any wait could let a load finish.
        QVERIFY(!fresh.state());
        StudyCyclePlanApplier early(fresh);
        // Back to an adjust plan, or the missing group would answer before the missing state could
        // show.
        json["kind"] = "adjust_weights";
        KELVRA_AWAIT(unloaded, early.apply(*StudyCyclePlan::fromJson(json)));
        QCOMPARE(unloaded.value().message, std::optional<QString>(QStringLiteral("Ciclo ainda não carregado.")));
    }

    // Sends 31 subjects: "Mecânica", the extras numbered 2 to 30 and "Óptica". Thirty are created
    // and the last is refused, which has to end as a skipped line and not as a failure of the
    // whole plan.
    void createPlanPastTheSubjectLimit()
    {
        Json subjects = Json::array();
        // The first subject's topics carry two (size, priority) pairs, in an interleaved order.
        subjects.push_back(Json{{"name", "Mecânica"}, {"weight", 9}, {"difficulty", 8},
                                {"topics", Json::array({Json{{"name", "Cinemática"}, {"size", 1}, {"priority", 3}},
                                                        Json{{"name", "Dinâmica"}, {"size", 3}, {"priority", 2}},
                                                        Json{{"name", "Estática"}, {"size", 1}, {"priority", 3}}})}});
        for (int i = 2; i <= 30; ++i)
            subjects.push_back(Json{{"name", QStringLiteral("Matéria extra %1").arg(i)}});
        subjects.push_back(Json{{"name", "Óptica"}, {"topics", Json::array({Json{{"name", "Espelhos"}}})}});
        const Json plan{{"kind", "create_group"}, {"rationale", "um ciclo novo"}, {"ready", true},
                        {"group", Json{{"label", "OBF"}, {"focusKind", "olympiad"}, {"focusOlympiadId", "obf"}, {"weight", 9},
                                       {"targetDate", "2026-08-22"}, {"subjects", subjects}}}};
        StudyCyclePlanApplier applier(*m_controller);
        KELVRA_AWAIT(applied, applier.apply(*StudyCyclePlan::fromJson(plan)));
        const StudyCyclePlanResult &r = applied.value();
        QVERIFY(r.createdGroupId);
        QCOMPARE(r.subjectsCreated, 30);
        // The three topics of "Mecânica". "Espelhos" is not counted, since its subject was never
        // created.
        QCOMPARE(r.topicsCreated, 3);
        QCOMPARE(r.skipped, QStringList{QStringLiteral("Matéria \"Óptica\"")});
        QCOMPARE(r.summary(), QStringLiteral("30 matérias e 3 conteúdos criados."));
        QVERIFY(r.isPartial());
        // One bulk call per pair of size and priority: "Cinemática" and "Estática" share (1, 3)
        // and "Dinâmica" has (3, 2). "Estática" comes last and still joins the first call, so
        // grouping does not depend on neighbours.
        QCOMPARE(m_world.served().count(QStringLiteral("bulk_add_study_group_topics")), 2);
        QCOMPARE(m_world.served().last(), QStringLiteral("get_study_cycle_today")); // invalidated at the end

        // Held for the rest of the test, because the group, subject and topic pointers below reach
        // into this state.
        const StudyCycleStatePtr state = StudyCycleService::instance().state();
        const StudyCycleGroup *group = groupLabelled(*state, QStringLiteral("OBF"));
        QVERIFY(group);
        QCOMPARE(group->id, *r.createdGroupId);
        QCOMPARE(group->focusKind, QStringLiteral("olympiad"));
        QCOMPARE(group->weight, 9);
        // The plan names neither a colour nor a mode, so this value and the next are what a group
        // made from a plan gets by default.
        QCOMPARE(group->colorHex, QStringLiteral("#8B45A3"));
        QCOMPARE(group->mode, StudyGroupMode::planejado);
        QCOMPARE(group->targetDate->date(), QDate(2026, 8, 22));
        const StudyCycleSubject *mechanics = subjectNamed(*group, QStringLiteral("Mecânica"));
        QVERIFY(mechanics);
        QCOMPARE(mechanics->weight, 9);
        QCOMPARE(mechanics->difficulty, 8);
        const StudyCycleTopic *statics = topicNamed(*mechanics, QStringLiteral("Estática"));
        const StudyCycleTopic *dynamics = topicNamed(*mechanics, QStringLiteral("Dinâmica"));
        QVERIFY(statics && dynamics);
        // Read back as the engine's enums: size 1 is p and 3 is g, priority 3 is high and 2 is
        // normal.
        QCOMPARE(statics->size, TopicSize::p);
        QCOMPARE(statics->priority, TopicPriority::high);
        QCOMPARE(dynamics->size, TopicSize::g);
        QCOMPARE(dynamics->priority, TopicPriority::normal);
        QVERIFY(!subjectNamed(*group, QStringLiteral("Óptica")));
    }

    // One plan with twelve changes: five are applied, six are skipped with a line each, and the
    // "trailOrder" one is left out before names are looked up. A skipped change does not stop
    // those after it.
    void adjustPlanOverNames()
    {
        // A second group holds a subject of the same name, and the first an accented one.
        const QString first = m_controller->groups().front().id;
        KELVRA_AWAIT(second, StudyCycleService::instance().createGroup({.label = QStringLiteral("Grupo 2")}));
        KELVRA_AWAIT(twin, StudyCycleService::instance().upsertSubject({.groupId = second.value(), .name = QStringLiteral("Matéria 1.1")}));
        KELVRA_AWAIT(algebra, StudyCycleService::instance().upsertSubject({.groupId = first, .name = QStringLiteral("Álgebra"), .weight = 6, .difficulty = 4}));
        // The three writes above went through the service, not the controller, so the controller
        // has to reload before the applier can find the new names in it.
        KELVRA_AWAIT(reloaded, m_controller->refresh());
        // Otherwise the two subject upserts of the setup would be counted along with those of the
        // plan.
        m_world.log().clear();

        // Names are matched trimmed and without regard to case, so " grupo 1 " and "MATÉRIA 1.1"
        // are found, but "Algebra" is not "Álgebra". A name held by two groups needs its group
        // label to be used at all.
        const Json changes = Json::array({
            planChange("subject", "weight", 8, {{"subjectName", "Matéria 1.1"}}),                            // two groups: skipped
            planChange("subject", "weight", "8", {{"groupLabel", " grupo 1 "}, {"subjectName", "MATÉRIA 1.1"}}), // 8, on 1..10
            planChange("subject", "difficulty", "abc", {{"subjectName", "  álgebra "}}),                     // re-saved as it was
            planChange("subject", "weight", 3, {{"subjectName", "Algebra"}}),                                // accents count
            planChange("topic", "size", "4", {{"groupLabel", "Grupo 1"}, {"subjectName", "Matéria 1.2"}, {"topicName", "conteúdo 1.2.1"}}),
            planChange("topic", "weight", 9, {{"subjectName", "Matéria 1.2"}, {"topicName", "Conteúdo 1.2.2"}}),
            planChange("topic", "size", 2, {{"groupLabel", "Grupo 1"}, {"subjectName", "Matéria 1.2"}, {"topicName", "Nada"}}),
            planChange("group", "targetDate", "2026-11-09", {{"groupLabel", "Grupo 1"}}),
            planChange("group", "targetDate", "amanhã", {{"groupLabel", "Grupo 1"}}),
            planChange("group", "weight", 2, {}),
            planChange("group", "weight", 2, {{"groupLabel", "Grupo 9"}}),
            planChange("subject", "trailOrder", 1, {{"subjectName", "Matéria 1.3"}}), // not applicable: not even skipped
        });
        StudyCyclePlanApplier applier(*m_controller);
        KELVRA_AWAIT(applied, applier.apply(adjustPlan(changes)));
        const StudyCyclePlanResult &r = applied.value();
        // The lines follow the order of the changes. An ambiguous subject gets the same text as a
        // missing one, and a date that cannot be read is told apart from a group that cannot be
        // found.
        QCOMPARE(r.skipped, (QStringList{QStringLiteral("Matéria \"Matéria 1.1\" não encontrada"),
                                         QStringLiteral("Matéria \"Algebra\" não encontrada"),
                                         QStringLiteral("\"Grupo 1 › Matéria 1.2 › Nada\" não encontrado"),
                                         QStringLiteral("Data inválida para \"Grupo 1\""),
                                         QStringLiteral("Grupo sem nome não encontrado"),
                                         QStringLiteral("Grupo \"Grupo 9\" não encontrado")}));
        // Counts the difficulty "abc" too: the subject is saved again with its old value, and that
        // is a write that went through.
        QCOMPARE(r.changesApplied, 5);
        QCOMPARE(r.summary(), QStringLiteral("5 ajustes aplicados."));
        QVERIFY(!r.createdGroupId && !r.message && r.isPartial());
        QCOMPARE(m_world.served().count(QStringLiteral("upsert_study_group_subject")), 2);
        QCOMPARE(m_world.served().count(QStringLiteral("upsert_study_group_topic")), 2);
        // Only the readable date reaches the engine; "amanhã" is turned away before any call is
        // made.
        QCOMPARE(m_world.served().count(QStringLiteral("update_study_group")), 1);

        const StudyCycleStatePtr state = StudyCycleService::instance().state();
        const StudyCycleGroup *group = groupLabelled(*state, QStringLiteral("Grupo 1"));
        QCOMPARE(subjectNamed(*group, QStringLiteral("Matéria 1.1"))->weight, 8);
        QCOMPARE(subjectNamed(*group, QStringLiteral("Álgebra"))->difficulty, 4);
        const StudyCycleSubject *second12 = subjectNamed(*group, QStringLiteral("Matéria 1.2"));
        QCOMPARE(topicNamed(*second12, QStringLiteral("Conteúdo 1.2.1"))->size, TopicSize::gg);
        // The change gave the topic a weight of 9, which is turned into a priority, as a topic's
        // weight is when a plan is read.
        QCOMPARE(topicNamed(*second12, QStringLiteral("Conteúdo 1.2.2"))->priority, TopicPriority::high);
        QCOMPARE(group->targetDate->date(), QDate(2026, 11, 9));
        // The subject of the same name in "Grupo 2" still has 6, so the change that named "Grupo
        // 1" did not reach it.
        QCOMPARE(subjectNamed(*groupLabelled(*state, QStringLiteral("Grupo 2")), QStringLiteral("Matéria 1.1"))->weight, 6);
    }

    void fieldConversions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Json>("to");
        QTest::addColumn<QString>("expected"); // what the engine holds after; "skipped: <line>" when skipped
        // A lock is held between 15 and 3000 minutes, with 0 as the exception: it is not raised to
        // 15 but removes the lock.
        QTest::newRow("lock 10 is 15") << "lockedMinutesWeek" << Json("10") << "lock 15";
        QTest::newRow("lock 5000 is 3000") << "lockedMinutesWeek" << Json(5000) << "lock 3000";
        QTest::newRow("lock 0 removes it") << "lockedMinutesWeek" << Json("0") << "lock none";
        // 45 is kept as given while 40 becomes 50, so the conversion does not simply take the
        // nearest accepted length.
        QTest::newRow("block 40 is 50") << "blockMinutes" << Json("40") << "block 50";
        QTest::newRow("block 45 stays") << "blockMinutes" << Json(45) << "block 45";
        QTest::newRow("block of words") << "blockMinutes" << Json("quarenta") << "skipped: Valor inválido para \"Matéria 1.3\"";
        // Rounded to a whole number, as the plan's own scales are.
        QTest::newRow("sessions 3") << "sessionsPerRound" << Json(2.6) << "sessions 3";
        QTest::newRow("weight 14 is 10") << "weight" << Json("14") << "weight 10";
        // 0.4 rounds to 0 and is then raised to 1, the bottom of the scale.
        QTest::newRow("difficulty 0.4 is 1") << "difficulty" << Json(0.4) << "difficulty 1";
    }
    void fieldConversions()
    {
        QFETCH(QString, field);
        QFETCH(Json, to);
        QFETCH(QString, expected);
        // A lock to remove first.
        const QString subjectId = subjectNamed(m_controller->groups().front(), QStringLiteral("Matéria 1.3"))->id;
        KELVRA_AWAIT(locked, StudyCycleService::instance().setSubjectLock(subjectId, 120));
        // The lock was set through the service, so the controller needs a reload to see it. Only
        // the subject's id was kept from before, not a pointer into the old state.
        KELVRA_AWAIT(reloaded, m_controller->refresh());

        // The UTF-8 copy of the field name lives to the end of this statement, which is enough
        // because the change stores its own text.
        const Json change = planChange("subject", field.toUtf8().constData(), to, {{"subjectName", "Matéria 1.3"}});
        StudyCyclePlanApplier applier(*m_controller);
        KELVRA_AWAIT(applied, applier.apply(adjustPlan(Json::array({change}))));
        if (expected.startsWith(QLatin1String("skipped: "))) {
            // The prefix "skipped: " is 9 characters long, so mid(9) leaves the bare line.
            QCOMPARE(applied.value().skipped, QStringList{expected.mid(9)});
            QCOMPARE(applied.value().changesApplied, 0);
            return;
        }
        QCOMPARE(applied.value().changesApplied, 1);
        const StudyCycleSubject *s = subjectNamed(*groupLabelled(*StudyCycleService::instance().state(), QStringLiteral("Grupo 1")),
                                                  QStringLiteral("Matéria 1.3"));
        auto text = [](const std::optional<int> &v) { return v ? QString::number(*v) : QStringLiteral("none"); };
        const QString kind = expected.section(QLatin1Char(' '), 0, 0);
        // The first word of expected picks the field to read, as "lock" does in "lock 15". The
        // last branch stands for difficulty, so a row with a new word needs its own branch before
        // it.
        const QString held = kind == QLatin1String("lock")     ? text(s->lockedMinutesWeek)
                           : kind == QLatin1String("block")    ? text(s->blockMinutes)
                           : kind == QLatin1String("sessions") ? text(s->sessionsPerRound)
                           : kind == QLatin1String("weight")   ? QString::number(s->weight)
                                                               : QString::number(s->difficulty);
        QCOMPARE(kind + QLatin1Char(' ') + held, expected);
    }

    // The group label matches nothing in the cycle and causes no skipped line: subjects are found
    // by name, whatever group the plan mentions. Each added topic counts as one applied change.
    void addTopicsPlan()
    {
        const Json group{{"label", "qualquer"},
                         {"subjects", Json::array({Json{{"name", "matéria 1.2"},
                                                        {"topics", Json::array({Json{{"name", "Vetores"}, {"size", 4}, {"priority", 1}},
                                                                                Json{{"name", "Matrizes"}},
                                                                                Json{{"name", "Tensores"}, {"size", 4}, {"priority", 1}}})}},
                                                   Json{{"name", "Química"}, {"topics", Json::array({Json{{"name", "Mols"}}})}}})}};
        StudyCyclePlanApplier applier(*m_controller);
        KELVRA_AWAIT(applied, applier.apply(adjustPlan(Json::array(), "add_topics", group)));
        QCOMPARE(applied.value().changesApplied, 3);
        QCOMPARE(applied.value().skipped, QStringList{QStringLiteral("Matéria \"Química\" não encontrada")});
        // "Vetores" and "Tensores" share size 4 and priority 1, and "Matrizes" has the defaults,
        // so two calls carry three topics. "Química" is not found and sends none.
        QCOMPARE(m_world.served().count(QStringLiteral("bulk_add_study_group_topics")), 2);
        const StudyCycleSubject *s = subjectNamed(*groupLabelled(*StudyCycleService::instance().state(), QStringLiteral("Grupo 1")),
                                                  QStringLiteral("Matéria 1.2"));
        QCOMPARE(topicNamed(*s, QStringLiteral("Tensores"))->size, TopicSize::gg);
        QCOMPARE(topicNamed(*s, QStringLiteral("Tensores"))->priority, TopicPriority::low);
        QCOMPARE(topicNamed(*s, QStringLiteral("Matrizes"))->size, TopicSize::m);
    }

    // Two changes, with the controller destroyed while the first is being written. The applier
    // must notice this before the second and fail, yet still refresh the service.
    void controllerGoneMidWay()
    {
        const Json changes = Json::array({planChange("subject", "weight", 9, {{"subjectName", "Matéria 1.1"}}),
                                          planChange("subject", "weight", 9, {{"subjectName", "Matéria 1.2"}})});
        StudyCyclePlanApplier applier(*m_controller);
        // Started without waiting for it, so that the controller can be taken away while the task
        // is suspended.
        auto running = startTask(applier.apply(adjustPlan(changes)));
        QVERIFY(m_controller->busy()); // the first write is on its way
        m_controller.reset();
        QVERIFY(waitUntil([&] { return running.finished(); }));
        QVERIFY(running.failed());
        const QStringList served = m_world.served();
        // One upsert only: the second change was never sent.
        QCOMPARE(served.count(QStringLiteral("upsert_study_group_subject")), 1);
        QStringList last = served.mid(served.size() - 2); // the invalidation's two reads run side by side
        // Either read may be served first, so the names are sorted before they are compared.
        last.sort();
        QCOMPARE(last, (QStringList{"get_study_cycle_round_blocks", "get_study_cycle_today"}));
        const StudyCycleGroup *group = groupLabelled(*StudyCycleService::instance().state(), QStringLiteral("Grupo 1"));
        // The write already under way is not undone, and the refreshed state shows it.
        QCOMPARE(subjectNamed(*group, QStringLiteral("Matéria 1.1"))->weight, 9);
        QVERIFY(subjectNamed(*group, QStringLiteral("Matéria 1.2"))->weight != 9);
    }

    void scriptedChatPlanApplies()
    {
        // The chat host's cycle proposal as it streams it.
        std::optional<StudyCyclePlan> plan;
        backend::AiTurnInput turn;
        turn.message = QStringLiteral("Ajusta meu ciclo");
        // The plan is taken from the "complete" step alone. Should no such step come, plan stays
        // empty and the check below ends the test before it is used.
        for (const backend::AiTurnStep &step : backend::aiChatScript(turn))
            if (step.event == QLatin1String("complete"))
                plan = StudyCyclePlan::fromJson(step.data["studyCyclePlan"]);
        QVERIFY(plan);
        QVERIFY(plan->canApply());
        QCOMPARE(plan->applicableChanges().size(), 3);

        // A cycle with the names it uses, made by a plan of its own.
        const Json create{{"kind", "create_group"}, {"rationale", "ENEM"}, {"ready", true},
                          {"group", Json{{"label", "ENEM"}, {"focusKind", "enem"}, {"weight", 8},
                                         {"subjects", Json::array({Json{{"name", "Matemática"}, {"weight", 9},
                                                                        {"topics", Json::array({Json{{"name", "Funções do 1º e do 2º grau"}}})}},
                                                                   Json{{"name", "Redação"}}})}}}};
        StudyCyclePlanApplier maker(*m_controller);
        KELVRA_AWAIT(made, maker.apply(*StudyCyclePlan::fromJson(create)));
        QCOMPARE(made.value().subjectsCreated, 2);

        // No refresh is asked for between the two plans, so the names made by the first must
        // already be visible through the controller.
        StudyCyclePlanApplier applier(*m_controller);
        KELVRA_AWAIT(applied, applier.apply(*plan));
        QCOMPARE(applied.value().summary(), QStringLiteral("3 ajustes aplicados."));
        QVERIFY(applied.value().skipped.isEmpty());
        const StudyCycleGroup *enem = groupLabelled(*StudyCycleService::instance().state(), QStringLiteral("ENEM"));
        const StudyCycleSubject *math = subjectNamed(*enem, QStringLiteral("Matemática"));
        QCOMPARE(math->weight, 10);
        // The topic was created with no priority of its own and so started at normal; high can
        // only come from the proposal.
        QCOMPARE(topicNamed(*math, QStringLiteral("Funções do 1º e do 2º grau"))->priority, TopicPriority::high);
        QCOMPARE(subjectNamed(*enem, QStringLiteral("Redação"))->lockedMinutesWeek, std::optional<int>(100));
    }

private:
    // Declared before the controller, so that it is destroyed after it, the same order that
    // cleanup keeps.
    CycleServiceSession m_world;
    std::unique_ptr<StudyCycleController> m_controller;
};

KELVRA_TEST_CLASS(TestCyclePlanApplier)

#include "tst_cycle_plan_applier.moc"
