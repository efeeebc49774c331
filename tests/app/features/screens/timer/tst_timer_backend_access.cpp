// The timer's backend access: the thirteen-column row, the rejection texts in their order
// (the traps: a pause refusal that mentions minutes, "16 horas" before "2 horas", "5 minutos"
// before "1 minuto"), the analytics reading with its strict types, and pages of sessions read
// from the local backend with the filters sent only when given.

#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/timer_supabase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// One entry shared by the row, upload and delete tests. Mode, source, tags and notes keep their
// defaults, which the plain row then shows as a stopwatch session from the app.
TimerSessionEntry rowEntry()
{
    TimerSessionEntry e;
    e.id = QStringLiteral("5f0c7a52-2b51-4d39-9a8e-3f1c7a5e9b10");
    // The entry holds local time, so the row has to be converted back to UTC. The 250 milliseconds
    // are there to show that they survive as ".250Z".
    e.startedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0, 250), Qt::UTC).toLocalTime();
    e.savedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 25, 1), Qt::UTC).toLocalTime();
    e.durationSeconds = 1500;
    e.activityType = QStringLiteral("estudo");
    return e;
}

// The intent label is set only together with a block. It has no column in the row, so the expected
// rows never mention it.
StudyTopicRef topicRef(std::optional<QString> block)
{
    StudyTopicRef t;
    t.topicId = QStringLiteral("topico-funcoes");
    t.topicName = QStringLiteral("Funções");
    t.blockId = block;
    if (block)
        t.intentLabel = QStringLiteral("Resolver questões");
    return t;
}

// Later than each session that startBackend and the tests put in, so none of them lies in the
// future of the fixed clock.
const QDateTime kPageNow(QDate(2026, 3, 20), QTime(18, 0), Qt::UTC);

} // namespace

class TestTimerBackendAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionRow_data();
    void sessionRow();
    void rejectionTexts_data();
    void rejectionTexts();
    void analyticsReading_data();
    void analyticsReading();

    void pages_data();
    void pages();
    void anUnreadableRowEmptiesThePage();
    void nobodySignedInSendsNothing();
    void analyticsFromTheBackend();

private:
    bool startBackend();
    LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// A kind that is not listed, "plain" included, returns the entry unchanged, so a misspelled kind
// would be compared as the plain row.
TimerSessionEntry rowCase(const QString &kind)
{
    TimerSessionEntry e = rowEntry();
    if (kind == QLatin1String("topic and block")) {
        e.studyTopic = topicRef(QStringLiteral("bloco-7"));
    } else if (kind == QLatin1String("topic without block")) {
        e.studyTopic = topicRef(std::nullopt);
    } else if (kind == QLatin1String("another source")) {
        e.source = QStringLiteral("web");
        e.mode = TimerMode::pomodoro;
        e.pomodoroSessionNumber = 3;
        e.tags = {QStringLiteral("física"), QStringLiteral("revisão")};
        e.notes = QStringLiteral("capítulo 4");
    }
    return e;
}

void TestTimerBackendAccess::sessionRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Json>("expected"); // the keys that differ from the plain row

    QTest::newRow("plain") << QStringLiteral("plain") << Json::object();
    QTest::newRow("topic and block") << QStringLiteral("topic and block")
                                     << Json{{"study_group_topic_id", "topico-funcoes"}, {"study_cycle_block_id", "bloco-7"}};
    QTest::newRow("topic without block") << QStringLiteral("topic without block") << Json{{"study_group_topic_id", "topico-funcoes"}};
    QTest::newRow("another source, pomodoro, tags, notes")
        << QStringLiteral("another source")
        << Json{{"mode", "pomodoro"}, {"pomodoro_session_number", 3}, {"tags", Json::array({"física", "revisão"})}, {"notes", "capítulo 4"}};
}

void TestTimerBackendAccess::sessionRow()
{
    QFETCH(QString, kind);
    QFETCH(Json, expected);
    const TimerSessionEntry entry = rowCase(kind);
    // This is the complete plain row. Absent values are written as null and not left out, so a row
    // has the same thirteen columns whatever the entry holds.
    Json want{{"id", "5f0c7a52-2b51-4d39-9a8e-3f1c7a5e9b10"},
              {"user_id", "u-1"},
              {"started_at", "2026-03-01T08:00:00.250Z"},
              {"saved_at", "2026-03-01T08:25:01.000Z"},
              {"duration_seconds", 1500},
              {"activity_type", "estudo"},
              {"mode", "stopwatch"},
              {"tags", Json::array()},
              {"notes", nullptr},
              {"pomodoro_session_number", nullptr},
              {"study_group_topic_id", nullptr},
              {"study_cycle_block_id", nullptr},
              {"source", "app"}};
    // Assigning to a key that exists keeps its place, so the changes of a case do not disturb the
    // order that the text comparison below depends on.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        want[it.key()] = it.value();
    const Json row = TimerSupabaseService::sessionRow(entry, QStringLiteral("u-1"));
    QCOMPARE(toJsonText(row), toJsonText(want)); // the order of the columns too
}

void TestTimerBackendAccess::rejectionTexts_data()
{
    QTest::addColumn<QString>("server"); // a null text: none
    QTest::addColumn<QString>("text");
    // Two different server texts, one naming a conflict and one naming the same hour, lead to this
    // one message.
    const QString overlap = QStringLiteral("Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho.");
    QTest::newRow("conflito") << QString(QStringLiteral("CONFLITO com outra sessão")) << overlap;
    QTest::newRow("neste horário") << QString(QStringLiteral("Já existe sessão neste horário")) << overlap;
    // The text also contains "5 minutos", which has a message of its own further down. The check
    // for 30 days has to win.
    QTest::newRow("30 dias before minutes")
        << QString(QStringLiteral("Sessão de mais de 30 dias com 5 minutos"))
        << QStringLiteral("Sessão de mais de 30 dias atrás não pode ser registrada.");
    QTest::newRow("future") << QString(QStringLiteral("A sessão ainda não terminou"))
                            << QStringLiteral("O horário dessa sessão ainda não passou. Confira a hora do aparelho.");
    QTest::newRow("16 horas before 2 horas") << QString(QStringLiteral("Limite de 16 horas por dia"))
                                             << QStringLiteral("Você já registrou 16 horas hoje, que é o limite por dia.");
    // The pause is recognised before any rule on minutes gets a look at the text, so the 30
    // minutes are told as an upper limit and not as a session that was too short.
    QTest::newRow("pause before its minutes")
        << QString(QStringLiteral("Pausas não podem passar de 30 minutos"))
        << QStringLiteral("Pausa acima de 30 minutos não entra no histórico.");
    QTest::newRow("2 horas") << QString(QStringLiteral("Sessão acima de 2 horas"))
                             << QStringLiteral("Sessão acima de 2 horas não entra no histórico.");
    // The rules look for a piece of the text, and "15 minutos" contains "5 minutos". The message
    // therefore speaks of 5 minutes although the server said 15.
    QTest::newRow("15 minutos reads as 5 minutos") << QString(QStringLiteral("menos de 15 minutos"))
                                                    << QStringLiteral("Menos de 5 minutos não entra no histórico.");
    // The word for pause alone does not select the pause message: this text begins with it too and
    // still ends at the one-minute rule.
    QTest::newRow("1 minuto") << QString(QStringLiteral("Pausa com menos de 1 minuto"))
                              << QStringLiteral("Menos de 1 minuto não entra no histórico.");
    // Both words are present, and the activity is looked for first.
    QTest::newRow("atividade before tag") << QString(QStringLiteral("atividade e tag"))
                                          << QStringLiteral("Essa atividade não existe mais. Escolha outra.");
    QTest::newRow("tag") << QString(QStringLiteral("tag inválida"))
                         << QStringLiteral("As tags precisam ter de 1 a 30 caracteres, no máximo 5.");
    QTest::newRow("notas") << QString(QStringLiteral("notas longas demais"))
                           << QStringLiteral("A anotação passou de 500 caracteres.");
    // An unrecognised text and no text at all give the same general message, so the server's own
    // wording does not reach the user.
    QTest::newRow("unknown") << QString(QStringLiteral("erro interno")) << QStringLiteral("O servidor recusou essa sessão. Tente de novo.");
    QTest::newRow("none") << QString() << QStringLiteral("O servidor recusou essa sessão. Tente de novo.");
}

void TestTimerBackendAccess::rejectionTexts()
{
    QFETCH(QString, server);
    QFETCH(QString, text);
    // A data column cannot leave its cell out, so a null QString stands for "no text" and becomes
    // an empty optional here.
    QCOMPARE(TimerSyncService::describeRejection(server.isNull() ? std::nullopt : std::optional<QString>(server)), text);
}

void TestTimerBackendAccess::analyticsReading_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<Json>("expected"); // focus, weekday, peak [start, end, minutes], pomodoro [3], tag or null

    // The two reals that should be whole numbers, 71.9 and 22.7, are expected as 71 and 22. The
    // cases below are made by changing copies of this answer.
    const Json full{{"focus_score", 71.9},
                    {"consistency_score", 40},
                    {"period_days", 30},
                    {"active_days", 12},
                    {"deep_focus_days", 5},
                    {"best_weekday", 3},
                    {"best_weekday_minutes", 240},
                    {"active_day_ratio", 0.4},
                    {"average_sessions_per_active_day", 2.5},
                    {"total_minutes", 900},
                    {"peak_window", {{"start_hour", 19}, {"end_hour", 21}, {"minutes", 300}}},
                    {"pomodoro", {{"work_sessions", 8}, {"completed_cycles", 2}, {"break_ratio", 22.7}, {"work_minutes", 200}}},
                    {"best_tag", {{"tag", "física"}, {"avg_minutes", 31}, {"session_count", 4}, {"total_minutes", 124}}}};
    QTest::newRow("full, reals truncated")
        << full << true << Json{71, 3, Json::array({19, 21, 300}), Json::array({8, 2, 22}), Json::array({"física", 31, 4})};
    // Missing numbers read as 0 and a missing tag as none. Absence is accepted where a wrong type
    // is not.
    QTest::newRow("empty object") << Json::object() << true
                                  << Json{0, 0, Json::array({0, 0, 0}), Json::array({0, 0, 0}), nullptr};
    // A best tag that is not a map at all counts as no tag, whereas a map with a mistyped field
    // inside makes the answer unreadable, as two of the broken cases show.
    Json tagNotMap = full;
    tagNotMap["best_tag"] = "física";
    tagNotMap.erase("peak_window");
    QTest::newRow("best tag not a map, no peak window")
        << tagNotMap << true << Json{71, 3, Json::array({0, 0, 0}), Json::array({8, 2, 22}), nullptr};
    Json nullMaps = full;
    nullMaps["peak_window"] = nullptr;
    nullMaps["pomodoro"] = nullptr;
    // Null in place of a map reads like a missing map, with zeros. The tag is untouched and still
    // comes through.
    QTest::newRow("null maps read empty") << nullMaps << true << Json{71, 3, Json::array({0, 0, 0}), Json::array({0, 0, 0}), Json::array({"física", 31, 4})};

    // Each broken case changes one thing in its own copy, so a failure points at that field and
    // the full answer stays intact for the next case. The expected column is a null Json that is
    // not looked at.
    auto broken = [&](const char *name, const std::function<void(Json &)> &change) {
        Json a = full;
        change(a);
        QTest::newRow(name) << a << false << Json();
    };
    // Unlike the focus readers, this one does not turn a text of digits into a number.
    broken("total minutes as text", [](Json &a) { a["total_minutes"] = "900"; });
    broken("score as text", [](Json &a) { a["focus_score"] = "71"; });
    // For a number, null is not the same as absent: the empty object reads as 0, but an explicit
    // null throws.
    broken("null score", [](Json &a) { a["best_weekday"] = nullptr; });
    // A list is refused here, while null in the same place reads as an empty window.
    broken("peak window a list", [](Json &a) { a["peak_window"] = Json::array(); });
    // The full answer has no break minutes and is readable, so the field may be missing, but once
    // present its type is checked.
    broken("pomodoro break minutes as text", [](Json &a) { a["pomodoro"]["break_minutes"] = "x"; });
    broken("tag name a number", [](Json &a) { a["best_tag"]["tag"] = 7; });
    // The tag's total is not among the three values compared for a good answer. Its type still
    // decides whether the answer can be read.
    broken("tag total as text", [](Json &a) { a["best_tag"]["total_minutes"] = "124"; });
    QTest::newRow("not an object") << Json::array() << false << Json();
}

void TestTimerBackendAccess::analyticsReading()
{
    QFETCH(Json, answer);
    QFETCH(bool, readable);
    QFETCH(Json, expected);
    std::optional<AdvancedTimerAnalytics> read;
    try {
        // The reader reports a wrong shape by throwing. Just its own error type is caught, so a
        // raw JSON exception that slips out would fail the test.
        read = AdvancedTimerAnalytics::fromJson(answer);
    } catch (const AdvancedTimerAnalyticsError &) {
    }
    QCOMPARE(read.has_value(), readable);
    // An unreadable row has no expected values, so going on would index into a null Json.
    if (!readable)
        return;
    QCOMPARE(read->focusScore, expected[0].get<int>());
    QCOMPARE(read->bestWeekday, expected[1].get<int>());
    QCOMPARE(read->peakWindow, (PeakWindow{expected[2][0].get<int>(), expected[2][1].get<int>(), expected[2][2].get<int>()}));
    QCOMPARE(read->pomodoro, (PomodoroAnalytics{expected[3][0].get<int>(), expected[3][1].get<int>(), expected[3][2].get<int>()}));
    // Null in the fifth place stands for no tag. Presence is compared first, and the values only
    // when there is a tag to read.
    QCOMPARE(read->bestTag.has_value(), !expected[4].is_null());
    if (read->bestTag)
        QCOMPARE(*read->bestTag, (BestTagInsight{expected[4][0].get<QString>(), expected[4][1].get<int>(), expected[4][2].get<int>()}));
}

// The order counts: the clock is fixed first, then the backend starts, a user signs up and the
// sessions are stored under that user's id. Clearing the request log comes last, so a test that
// counts requests sees its own and not those of the preparation.
bool TestTimerBackendAccess::startBackend()
{
    m_clock = std::make_unique<ScopedFixedClock>(kPageNow);
    if (!m_session.start())
        return false;
    const QString uid = m_session.signUp(LocalSession::email("paginas"));
    if (uid.isEmpty())
        return false;
    // Six sessions, one a day at 12:00Z from 10 to 15 March; the odd days are "treino".
    for (int day = 10; day <= 15; ++day) {
        // The rows go in through the test backend's control call and not through the service, so
        // the reading tests do not depend on the upload code.
        const Json row{{"user_id", uid},
                       {"id", QStringLiteral("s%1").arg(day)},
                       {"started_at", QStringLiteral("2026-03-%1T12:00:00Z").arg(day)},
                       {"duration_seconds", 1800},
                       {"activity_type", day % 2 ? "treino" : "estudo"}};
        if (m_session.control(QStringLiteral("timer_session"), row) != 200)
            return false;
    }
    return test::clearReceivedRequests(m_session.backend().baseUrl());
}

void TestTimerBackendAccess::pages_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("sinceDay");  // 0: none
    QTest::addColumn<int>("beforeDay"); // 0: none
    QTest::addColumn<QString>("activity");
    QTest::addColumn<bool>("withCount");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<qint64>("count"); // -1: none
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<QStringList>("filters"); // the query's filter keys, in order

    // Filtering by user is expected in every request. A key beyond it must come from something the
    // caller asked for.
    const QStringList userOnly{QStringLiteral("user_id")};
    // The limit cuts the six sessions to three, yet the count is the number that match, 6, and not
    // the length of the page.
    QTest::newRow("newest first, a full page has more")
        << 3 << 0 << 0 << 0 << QString() << true << QStringList{"s15", "s14", "s13"} << qint64(6) << true << userOnly;
    // Offset 3 and limit 3 reach the end exactly. Whether there is more is judged by the page
    // being full, so the answer is yes, and one further request finds nothing.
    QTest::newRow("exactly full: more is told, the next page is empty")
        << 3 << 3 << 0 << 0 << QString() << false << QStringList{"s12", "s11", "s10"} << qint64(-1) << true << userOnly;
    QTest::newRow("past the end") << 3 << 6 << 0 << 0 << QString() << false << QStringList{} << qint64(-1) << false << userOnly;
    // The bound is 12:00 on the 13th, the very start of s13, and s13 is included. The three
    // matches are fewer than the limit of 25, so there is no more.
    QTest::newRow("since alone is a lower bound")
        << 25 << 0 << 13 << 0 << QString() << true << QStringList{"s15", "s14", "s13"} << qint64(3) << false
        << QStringList{"user_id", "started_at"};
    // The same kind of bound at the start of s12 leaves s12 out, so two periods that share an edge
    // do not both return its session.
    QTest::newRow("before is exclusive")
        << 25 << 0 << 0 << 12 << QString() << false << QStringList{"s11", "s10"} << qint64(-1) << false
        << QStringList{"user_id", "started_at"};
    // The odd days from 10 to 14 are 11 and 13, since s15 starts exactly at the upper bound. The
    // count follows the filters, and the two bounds are sent as two separate keys of the same
    // name.
    QTest::newRow("both bounds and an activity")
        << 25 << 0 << 10 << 15 << QStringLiteral("treino") << true << QStringList{"s13", "s11"} << qint64(2) << false
        << QStringList{"user_id", "activity_type", "started_at", "started_at"};
}

void TestTimerBackendAccess::pages()
{
    QFETCH(int, limit);
    QFETCH(int, offset);
    QFETCH(int, sinceDay);
    QFETCH(int, beforeDay);
    QFETCH(QString, activity);
    QFETCH(bool, withCount);
    QFETCH(QStringList, ids);
    QFETCH(qint64, count);
    QFETCH(bool, hasMore);
    QFETCH(QStringList, filters);
    QVERIFY2(startBackend(), qPrintable(m_session.error()));
    // The bounds are handed over in local time, at the same instant the sessions start. The
    // service has to send the right instant for the edge cases to hold.
    auto dayAt = [](int day) { return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC).toLocalTime(); };
    SessionsPageRequest request;
    request.limit = limit;
    request.offset = offset;
    // A day of 0 leaves the optional empty, which is what lets the test check that no filter is
    // sent for it.
    if (sinceDay)
        request.since = dayAt(sinceDay);
    if (beforeDay)
        request.before = dayAt(beforeDay);
    if (!activity.isEmpty())
        request.activityType = activity;
    request.withCount = withCount;
    KELVRA_AWAIT(page, TimerSupabaseService().fetchSessionsPage(request));
    QStringList got;
    for (const TimerSessionEntry &e : page.value().entries)
        got << e.id;
    QCOMPARE(got, ids);
    // No count is told as -1, a value that a real count cannot take. A count of 0 would therefore
    // not be mistaken for a missing one.
    QCOMPARE(page.value().totalCount.value_or(-1), count);
    QCOMPARE(page.value().hasMore, hasMore);

    const Json sent = test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/rest/v1/timer_sessions"));
    // A single request brings both the page and the count, so asking for the count must not cost a
    // second one.
    QCOMPARE(sent.size(), size_t(1));
    QStringList keys;
    for (const QString &item : sent[0].at("query").get<QString>().split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        // These four keys shape the answer and belong to every page. What remains are the filters,
        // kept in the order sent and with repeats.
        if (!QStringList{"select", "order", "offset", "limit"}.contains(key))
            keys << key;
    }
    QCOMPARE(keys, filters);
    m_session.stop();
}

void TestTimerBackendAccess::anUnreadableRowEmptiesThePage()
{
    QVERIFY2(startBackend(), qPrintable(m_session.error()));
    const QString uid = SupabaseBackend::currentUserId();
    // The session belongs to the signed-in user and is the newest, so it falls on the first page.
    // Its mode is a word the app does not know.
    QCOMPARE(m_session.control(QStringLiteral("timer_session"), Json{{"user_id", uid},
                                                                       {"id", "estranha"},
                                                                       {"started_at", "2026-03-16T12:00:00Z"},
                                                                       {"duration_seconds", 600},
                                                                       {"mode", "ampulheta"}}),
             200);
    SessionsPageRequest request;
    request.withCount = true;
    KELVRA_AWAIT(page, TimerSupabaseService().fetchSessionsPage(request));
    // One unreadable row costs the six good ones too. The count is missing although it was asked
    // for, and no further page is promised.
    QVERIFY(page.value().entries.empty());
    QVERIFY(!page.value().totalCount);
    QVERIFY(!page.value().hasMore);
    m_session.stop();
}

void TestTimerBackendAccess::nobodySignedInSendsNothing()
{
    QVERIFY2(startBackend(), qPrintable(m_session.error()));
    QVERIFY(m_session.signOut());
    // Signing out may itself talk to the backend, so the log is cleared after it and not before.
    QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
    const TimerSupabaseService remote;
    KELVRA_AWAIT(one, remote.uploadSession(rowEntry()));
    QCOMPARE(one.value(), SessionUploadResult::failed());
    TimerSessionEntry second = rowEntry();
    second.id = QStringLiteral("outra");
    KELVRA_AWAIT(batch, remote.uploadBatch({rowEntry(), second}));
    // Nothing was uploaded, and both ids come back in the second field, so no session is lost from
    // sight. The second entry needs its own id to show that.
    QCOMPARE(batch.value(), (BatchUploadResult{0, {rowEntry().id, QStringLiteral("outra")}, {}}));
    KELVRA_AWAIT(deleted, remote.deleteSession(rowEntry().id));
    QVERIFY(!deleted.value());
    KELVRA_AWAIT(page, remote.fetchSessionsPage({}));
    QVERIFY(page.value().entries.empty());
    KELVRA_AWAIT(minutes, remote.fetchTodayMinutes(true));
    // Without a user the readings come back empty: no value for the minutes and the analytics,
    // which differs from a value of 0.
    QVERIFY(!minutes.value());
    KELVRA_AWAIT(analytics, remote.fetchProAnalyticsRpc(std::nullopt, std::nullopt, std::nullopt));
    QVERIFY(!analytics.value());
    // The pattern covers the tables and the remote functions alike, so this one check stands for
    // the six calls above.
    QCOMPARE(test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/rest/v1/*")).size(), size_t(0));
    m_session.stop();
}

void TestTimerBackendAccess::analyticsFromTheBackend()
{
    QVERIFY2(startBackend(), qPrintable(m_session.error()));
    const TimerSupabaseService remote;
    // 10 to 15 March 2026: Tuesday to Sunday, 30 minutes each at 09:00 in Brasília.
    const auto from = QDateTime(QDate(2026, 3, 10), QTime(3, 0), Qt::UTC);
    // 03:00 UTC is midnight in Brasília, so the two bounds enclose exactly seven local days, from
    // the 10th to the 16th.
    const auto to = QDateTime(QDate(2026, 3, 17), QTime(3, 0), Qt::UTC);
    KELVRA_AWAIT(all, remote.fetchProAnalyticsRpc(std::nullopt, from, to));
    QVERIFY(all.value());
    QCOMPARE(all.value()->periodDays, 7);
    // The 16th is inside the period and has no session, hence six active days out of seven.
    QCOMPARE(all.value()->activeDays, 6);
    QCOMPARE(all.value()->deepFocusDays, 6);
    // Six sessions of 30 minutes make the 180, and all start at nine. The window is two hours wide
    // and is told by its start and end hours.
    QCOMPARE(all.value()->peakWindow, (PeakWindow{9, 11, 180}));
    QCOMPARE(all.value()->bestWeekday, 2); // every day ties: the first, Tuesday

    KELVRA_AWAIT(treino, remote.fetchProAnalyticsRpc(QStringLiteral("treino"), from, to));
    QCOMPARE(treino.value()->activeDays, 3); // 11, 13, 15: Wednesday, Friday, Sunday
    // The weekday is 3 for Wednesday, as it was 2 for Tuesday above. The three days tie again and
    // the first one is taken.
    QCOMPARE(treino.value()->bestWeekday, 3);

    KELVRA_AWAIT(empty, remote.fetchProAnalyticsRpc(QStringLiteral("leitura"), std::nullopt, std::nullopt));
    QVERIFY(empty.value()); // an object without data, not a failure
    QCOMPARE(empty.value()->activeDays, 0);
    QVERIFY(!empty.value()->bestTag);

    // The time zone is the server's to check: only Brasília's is accepted.
    auto foreign = runTask(SupabaseBackend::client().rpc(QStringLiteral("get_timer_pro_analytics"),
                                                         Json{{"p_tz", "Europe/Lisbon"}, {"p_start", nullptr}}));
    // The service has no parameter for the zone, so the remote function is called directly. The
    // refusal arrives as a failed result that names its reason, not as an empty answer.
    QVERIFY(foreign.failed());
    QVERIFY(foreign.error().contains(QStringLiteral("invalid_tz")));
    m_session.stop();
}

KELVRA_TEST_CLASS(TestTimerBackendAccess)
#include "tst_timer_backend_access.moc"
