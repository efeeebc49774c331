// The local backend's achievement procedures: unlocks come from the server's own counts
// (a value sent above them unlocks nothing), each unlock is reported and credited once
// through the XP ledger, marks touch only the caller's rows, and public lists show only
// unlocked emblems of students who show them.

#include "achievements_test_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
Json findRow(const Json &rows, const char *code)
{
    for (const Json &row : rows)
        if (readString(row, "code") == QLatin1String(code))
            return row;
    return Json();
}
} // namespace

class TestAchievementBackend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup() { m_session.stop(); }
    void catalogueCoversEveryCategoryAndTier();
    void unlocksFollowTheServersCountOnce();
    void aReachedTargetIsHeldWhenTheCatalogueIsRead();
    void marksAndPublicListsHoldAcrossUsers();
    void focusAchievementsCountTheSavedSessions_data();
    void focusAchievementsCountTheSavedSessions();
    void cycleAchievementsCountTheCycle();

private:
    LocalSession m_session;
};

void TestAchievementBackend::catalogueCoversEveryCategoryAndTier()
{
    QVERIFY(!m_session.signUp(LocalSession::email("catalogo")).isEmpty());
    const Json rows = callRpc(QStringLiteral("get_achievements_with_progress"), Json::object());
    const std::vector<Achievement> list = Achievement::listFromJson(rows);
    QSet<AchievementCategory> categories;
    QSet<int> tiers;
    int secret = 0, titled = 0, timed = 0;
    for (const Achievement &a : list) {
        categories.insert(a.category);
        tiers.insert(tierLevel(a.tier));
        secret += a.description.isEmpty() ? 1 : 0;
        titled += a.title ? 1 : 0;
        timed += a.triggerType.contains(QLatin1String("seconds")) ? 1 : 0;
        QVERIFY(!a.isUnlocked);
    }
    QVERIFY(list.size() >= 55);
    QCOMPARE(categories.size(), 11); // every category but the filter's "all"
    QCOMPARE(tiers.size(), 5);
    QVERIFY(secret > 0 && titled > 0 && timed > 0);
    // Rows arrive in catalogue order, with every key the client reads, integers as integers.
    for (size_t i = 1; i < rows.size(); ++i)
        QVERIFY(readInt(rows[i - 1], "sort_order") <= readInt(rows[i], "sort_order"));
    QVERIFY(rows[0].at("requirement_value").is_number_integer());
    QVERIFY(rows[0].at("rarity").is_number());
}

void TestAchievementBackend::unlocksFollowTheServersCountOnce()
{
    const QString uid = m_session.signUp(LocalSession::email("contagem"));
    QVERIFY(!uid.isEmpty());
    // The sign-in's own catalogue read ends before the counts below change.
    QVERIFY(LocalSession::waitForTheGuard());
    // Claimed values above what the server counts unlock nothing.
    QVERIFY(codesOfReply(callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "level_reached"}, {"p_value", 50}}))
                .isEmpty());
    QVERIFY(codesOfReply(callRpc(QStringLiteral("trigger_achievement_checks"),
                                 Json{{"p_checks", Json::array({Json{{"trigger_type", "total_questions"}, {"value", 5000}},
                                                                Json{{"trigger_type", "streak_days"}, {"value", 365}}})}}))
                .isEmpty());
    // XP 400 is level 5: levels 2 and 5 unlock, in catalogue order, once.
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}}));
    const Json first = callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "level_reached"}, {"p_value", 1}});
    QCOMPARE(codesOfReply(first), (QStringList{"nivel_2", "nivel_5"}));
    const Achievement nivel5 = Achievement::fromJson(findRow(first, "nivel_5"));
    QVERIFY(nivel5.isUnlocked && nivel5.unlockedAt && !nivel5.notificationShown);
    QCOMPARE(nivel5.xpGranted, nivel5.xpReward);
    QVERIFY(codesOfReply(callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "level_reached"}, {"p_value", 5}}))
                .isEmpty());
    // The XP went through the ledger once per unlock and the profile kept in step.
    const Json ledger = callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
    qint64 credited = 0;
    QStringList sources;
    for (const Json &row : readArray(ledger, "rows")) {
        credited += readInt(row, "amount");
        sources << readString(row, "source");
    }
    QCOMPARE(sources, (QStringList{"achievement:nivel_2", "achievement:nivel_5"}));
    QCOMPARE(credited, nivel5.xpGranted + Achievement::fromJson(findRow(first, "nivel_2")).xpGranted);
    QCOMPARE(readInt(ledger, "xp"), 400 + credited);
    // The catalogue shows the unlock and the counted progress of what is still locked.
    const Json catalogue = callRpc(QStringLiteral("get_achievements_with_progress"), Json::object());
    QCOMPARE((findRow(catalogue, "nivel_5").at("is_unlocked")).dump(), Json(true).dump());
    QCOMPARE(readInt(findRow(catalogue, "nivel_10"), "progress_value"), 5);
    QCOMPARE(readDouble(findRow(catalogue, "nivel_5"), "rarity"), 100.0);
}

// A count that reached its target without a check (history written by other means) is
// held by the next read of the catalogue: no row reads locked at 100 %; the hold pays no
// reward on top of the history's own XP, and the catalogue that holds it is its notice (no
// burst of toasts for a student's past). Rarity counts the holders.
void TestAchievementBackend::aReachedTargetIsHeldWhenTheCatalogueIsRead()
{
    const QString uid = m_session.signUp(LocalSession::email("alcance"));
    QVERIFY(!uid.isEmpty());
    QVERIFY(LocalSession::waitForTheGuard());
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}, {"total_questions_answered", 12}, {"username", "alcance"}}));
    const auto ledger = [&] {
        return callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
    };
    const Json before = ledger();
    const Json catalogue = callRpc(QStringLiteral("get_achievements_with_progress"), Json::object());
    QStringList held;
    for (const Json &row : catalogue) {
        const bool reached = readInt(row, "progress_value") >= readInt(row, "requirement_value");
        QVERIFY2(!reached || readBool(row, "is_unlocked"), qPrintable(readString(row, "code")));
        if (readBool(row, "is_unlocked")) {
            held << readString(row, "code");
            QVERIFY(readBool(row, "notification_shown"));
            QCOMPARE(readInt(row, "xp_granted"), 0);
        }
    }
    held.sort();
    QCOMPARE(held, (QStringList{"dez_questoes", "nivel_2", "nivel_5", "primeira_questao"}));
    // History carries its XP already: the hold pays nothing on top; read again, or checked,
    // nothing new either.
    QCOMPARE(ledger(), before);
    (void)callRpc(QStringLiteral("get_achievements_with_progress"), Json::object());
    QVERIFY(codesOfReply(callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "total_questions"}, {"p_value", 12}}))
                .isEmpty());
    QCOMPARE(ledger(), before);

    // One of two students holds it.
    QVERIFY(!m_session.signUp(LocalSession::email("outra")).isEmpty());
    QVERIFY(LocalSession::waitForTheGuard());
    QCOMPARE(readDouble(findRow(callRpc(QStringLiteral("get_achievements_with_progress"), Json::object()), "nivel_5"), "rarity"), 50.0);
}

void TestAchievementBackend::marksAndPublicListsHoldAcrossUsers()
{
    const QString ana = m_session.signUp(LocalSession::email("ana"));
    QVERIFY(!ana.isEmpty());
    // The sign-in's catalogue read holds reached targets as already noticed: it ends
    // before her XP is set, so the check below is what unlocks her level emblems, with
    // their notices still to show.
    QVERIFY(LocalSession::waitForTheGuard());
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}, {"username", "ana_lima"}}));
    (void)callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "level_reached"}, {"p_value", 5}});
    const Json anas = callRpc(QStringLiteral("get_achievements_with_progress"), Json::object());
    QVERIFY(readBool(findRow(anas, "nivel_2"), "is_unlocked") && readBool(findRow(anas, "nivel_5"), "is_unlocked"));
    const QString nivel2 = readString(findRow(anas, "nivel_2"), "id");

    const QString bia = m_session.signUp(LocalSession::email("bia"));
    QVERIFY(!bia.isEmpty());
    // Bia marks Ana's notice: nothing changes for Ana.
    (void)callRpc(QStringLiteral("mark_achievement_notifications_shown"), Json{{"p_achievement_ids", Json::array({nivel2})}});
    // Bia sees Ana's unlocked emblems only (newest first), and half of the students hold them.
    const Json pub = callRpc(QStringLiteral("get_public_achievements_for_user"), Json{{"p_username", "Ana_Lima"}});
    QCOMPARE(codesOfReply(pub).size(), 2);
    for (const Json &row : pub) {
        QCOMPARE((row.at("is_unlocked")).dump(), Json(true).dump());
        QCOMPARE(readDouble(row, "rarity"), 50.0);
    }
    QVERIFY(codesOfReply(callRpc(QStringLiteral("get_public_achievements_for_user"), Json{{"p_username", "ninguem"}})).isEmpty());
    // Back as Ana: Bia's mark changed nothing of hers; her own mark does.
    QVERIFY(m_session.signIn(LocalSession::email("ana")));
    const auto shown = [] {
        return readBool(findRow(callRpc(QStringLiteral("get_achievements_with_progress"), Json::object()), "nivel_2"), "notification_shown");
    };
    QVERIFY(!shown());
    (void)callRpc(QStringLiteral("mark_achievement_notifications_shown"), Json{{"p_achievement_ids", Json::array({nivel2})}});
    QVERIFY(shown());
    // Ana hides her achievements: Bia's public list of hers is empty; showing them again
    // brings them back.
    const auto hide = [](bool hidden) {
        (void)callRpc(QStringLiteral("save_profile_edits"), Json{{"p_settings", Json{{"show_achievements", !hidden}}}});
    };
    hide(true);
    QVERIFY(m_session.signIn(LocalSession::email("bia")));
    QVERIFY(codesOfReply(callRpc(QStringLiteral("get_public_achievements_for_user"), Json{{"p_username", "ana_lima"}})).isEmpty());
    QVERIFY(m_session.signIn(LocalSession::email("ana")));
    hide(false);
    QVERIFY(m_session.signIn(LocalSession::email("bia")));
    QCOMPARE(codesOfReply(callRpc(QStringLiteral("get_public_achievements_for_user"), Json{{"p_username", "ana_lima"}})).size(), 2);
}

#include "tst_achievement_backend.moc"
// What the timer's checks unlock comes from the sessions the server holds: the longest
// focus session, the focus time in all, Pomodoro focus sessions, breaks and the most used
// tag (breaks count only as breaks; spaces around a tag do not split it).
void TestAchievementBackend::focusAchievementsCountTheSavedSessions_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("longest session") << "focus_session_seconds" << QStringList{"foco_sessao_25min", "foco_sessao_1h"};
    QTest::newRow("focus in all") << "focus_total_seconds" << QStringList{"foco_total_5h"};
    QTest::newRow("pomodoro cycles") << "pomodoro_cycles" << QStringList{"pomodoro_1"};
    QTest::newRow("breaks") << "rest_sessions" << QStringList{"descanso_1"};
    QTest::newRow("most used tag") << "tag_max_repeat" << QStringList{"materia_5"};
}

void TestAchievementBackend::focusAchievementsCountTheSavedSessions()
{
    QFETCH(QString, trigger);
    QFETCH(QStringList, codes);
    const QString uid = m_session.signUp(LocalSession::email("foco"));
    QVERIFY(!uid.isEmpty());
    // The sign-in's own catalogue read ends first: after the sessions below, it would hold
    // what they reach before the check.
    QVERIFY(LocalSession::waitForTheGuard());
    // Five focus hours: one of 1 h 10 min, four of 58 min 30 s (two of them Pomodoro),
    // all tagged "Física"; and a 2 h 30 min break, which is no focus.
    const QDateTime day = QDateTime::currentDateTimeUtc().addDays(-2);
    struct Row {
        qint64 seconds;
        const char *activity;
        std::optional<int> pomodoro;
        const char *tag;
    };
    const Row rows[] = {{4200, "estudo", std::nullopt, "Física"}, {3510, "estudo", 1, "Física "}, {3510, "estudo", 2, "Física"},
                        {3510, "estudo", std::nullopt, " Física"}, {3510, "estudo", std::nullopt, "Física"},
                        {9000, "pausa", std::nullopt, "Física"}};
    int i = 0;
    for (const Row &r : rows) {
        Json body{{"user_id", uid}, {"started_at", day.addSecs(i++ * 11000).toString(Qt::ISODateWithMs)}, {"duration_seconds", r.seconds},
                  {"activity_type", r.activity}, {"tags", Json::array({r.tag})}};
        if (r.pomodoro)
            body["pomodoro_session_number"] = *r.pomodoro;
        QCOMPARE(m_session.control(QStringLiteral("timer_session"), body), 200);
    }
    const Json reply = callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", trigger}, {"p_value", 0}});
    QCOMPARE(codesOfReply(reply), codes);
}

// The cycle's checks count the student's own cycle: a claim unlocks nothing; a topic whose
// pass is done unlocks the first-topic emblem once; another student's cycle counts for
// nobody else.
void TestAchievementBackend::cycleAchievementsCountTheCycle()
{
    const auto checks = [] {
        Json list = Json::array();
        for (const char *type : {"study_cycle_topics_completed", "study_cycle_weeks_completed", "study_cycle_linked_seconds"})
            list.push_back(Json{{"trigger_type", type}, {"value", 1000000}});
        return codesOfReply(callRpc(QStringLiteral("trigger_achievement_checks"), Json{{"p_checks", list}}));
    };
    QVERIFY(!m_session.signUp(LocalSession::email("ciclo")).isEmpty());
    QVERIFY(checks().isEmpty());
    const QString group = readString(callRpc(QStringLiteral("create_study_group"),
                                             Json{{"p_label", "ENEM"}, {"p_focus_kind", "enem"}, {"p_focus_olympiad_id", nullptr},
                                                  {"p_icon_name", "graduation"}, {"p_color_hex", "#3F7FBF"}, {"p_weight", 6},
                                                  {"p_target_date", nullptr}, {"p_mode", "planejado"}}),
                                     "id");
    QVERIFY(!group.isEmpty());
    const QString subject = readString(callRpc(QStringLiteral("upsert_study_group_subject"),
                                               Json{{"p_group_id", group}, {"p_name", "Matemática"}, {"p_weight", 6}, {"p_difficulty", 6}}),
                                       "id");
    const QString topic = readString(callRpc(QStringLiteral("upsert_study_group_topic"),
                                             Json{{"p_subject_id", subject}, {"p_name", "Porcentagem"}, {"p_size", 1}, {"p_priority", 2}}),
                                     "id");
    QVERIFY(!topic.isEmpty());
    const QString studiedAt = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs);
    const Json credit = callRpc(QStringLiteral("mark_topic_studied_manual"),
                                Json{{"p_topic_id", topic}, {"p_minutes", 120}, {"p_studied_at", studiedAt}});
    QVERIFY2(readBool(credit, "pass_completed"), credit.dump().c_str());
    QCOMPARE(checks(), QStringList{"ciclo_topico_1"});
    QVERIFY(checks().isEmpty());
    // A second student with no cycle gets nothing from the first one's.
    QVERIFY(!m_session.signUp(LocalSession::email("outro")).isEmpty());
    QVERIFY(checks().isEmpty());
}

KELVRA_TEST_CLASS(TestAchievementBackend)
