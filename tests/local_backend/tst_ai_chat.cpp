// The local AI host's chat route over loopback, read through the application's stream
// reader: each refusal before the stream, each in-body error, each script, one turn per
// student, a client that goes away freeing its slot, and pings keeping a slow turn alive.

#include "backend_fixture.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"
#include "platform/net/http_stream.h"
#include "platform/net/sse_block_assembler.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"

#include <QCoroAsyncGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// What one turn delivered, filled in by readTurn() while the test waits. A status of 0 means the
// stream never opened, and nothing here is final until done is true.
struct Turn {
    int status = 0;
    QByteArray errorBody;
    QList<net::SseBlock> blocks;         // compact framing
    QList<net::SseBlock> standardBlocks; // the standard framing over the same lines
    int pings = 0;
    net::StreamError error = net::StreamError::None;
    bool done = false;

    [[nodiscard]] QStringList names() const
    {
        QStringList out;
        for (const auto &b : blocks)
            out << b.name;
        return out;
    }
    // The payload of the first event with this name; later ones of the same name are not looked
    // at. A missing event and unreadable data both give a null Json.
    [[nodiscard]] Json data(const QString &name) const
    {
        for (const auto &b : blocks)
            if (b.name == name)
                return parseJson(b.data.toUtf8()).value_or(Json());
        return Json();
    }
};

// Both pointers are taken by value, so the coroutine's frame keeps the stream and the result alive
// even if the test function returns before the turn ends.
QCoro::Task<> readTurn(std::shared_ptr<net::HttpStream> stream, std::shared_ptr<Turn> turn)
{
    net::SseBlockAssembler compact(net::SseFraming::compactJson());
    net::SseBlockAssembler standard(net::SseFraming::standard());
    if (co_await stream->open()) {
        turn->status = stream->status();
        turn->errorBody = stream->errorBody();
        QCORO_FOREACH(const QString &line, stream->lines()) {
            // A line that starts with a colon is a comment in the event stream format. It is
            // counted here and still handed to both assemblers, which have to cope with it between
            // events.
            if (line.startsWith(QLatin1Char(':')))
                ++turn->pings;
            if (auto b = compact.addLine(line))
                turn->blocks << *b;
            if (auto b = standard.addLine(line))
                turn->standardBlocks << *b;
        }
        // A block still open at the end is kept only when the stream ended without error, so a cut
        // connection does not add half an event. The standard assembler is not flushed: its last
        // event has to be closed by the stream itself, or the two lists differ in scripts().
        if (stream->error() == net::StreamError::None) {
            if (auto b = compact.finish())
                turn->blocks << *b;
        }
    }
    // done goes last because the waiting code looks at it alone and then reads the other fields.
    turn->error = stream->error();
    turn->done = true;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row gets
// its own backend, database and students. Tests shape the backend through the controls that init()
// declares and then compare the events of a turn.
class TestAiChat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusalsBeforeTheStream_data();
    void refusalsBeforeTheStream();
    void inBodyErrors_data();
    void inBodyErrors();
    void scripts_data();
    void scripts();
    void tutorReadsTheStudentsOwnRows();
    void attachedFiguresLoad();
    void oneTurnPerStudentAndAClientThatLeavesFreesIt();
    void pingsKeepASlowTurnAlive();

private:
    QString student(const QString &name, Json profile);
    std::pair<std::shared_ptr<net::HttpStream>, std::shared_ptr<Turn>> startTurn(const QString &token, Json body,
                                                                                 std::chrono::milliseconds idle = 5s);
    Turn runTurn(const QString &token, Json body, std::chrono::milliseconds idle = 5s);
    int setPace(const Json &pace);

    std::unique_ptr<test::BackendFixture> m_fixture;
    // Shared with the me_guardian_status handler inside the backend, so an id added in the middle
    // of a test counts from the next call on.
    std::shared_ptr<QSet<QString>> m_guardianDenies = std::make_shared<QSet<QString>>();
    QHash<QString, QString> m_userIds; // token -> user id
};

void TestAiChat::init()
{
    m_guardianDenies->clear();
    // The handler captures this copy of the pointer rather than the test object, so the set lives
    // as long as the handler does.
    auto denies = m_guardianDenies;
    m_fixture = std::make_unique<test::BackendFixture>(test::BackendFixture::defaultOptions(), [denies](backend::ApiCatalogue &c) {
        using namespace backend;
        // Returns a null Json, for which the suspended row expects status 204; the controls below
        // that return an object are expected to answer 200. The start lies far in the past so that
        // the suspension is already in force.
        c.addTestControl(QStringLiteral("suspend"), [](Database &db, const Json &body, const QDateTime &) {
            db.exec(QStringLiteral("INSERT INTO account_suspensions(id, user_id, code, starts_at) VALUES (?, ?, 'spam', '2000-01-01T00:00:00.000Z')"),
                    {QStringLiteral("case-1"), readString(body, "user_id")});
            return Json();
        });
        // Rows of a student for the tutor to read: five answers this week, a focus
        // session, and, when asked, a permission granted for good.
        c.addTestControl(QStringLiteral("tutor_rows"), [](Database &db, const Json &body, const QDateTime &now) {
            const QString uid = readString(body, "user_id");
            // A call with a grant writes only the permission and leaves early. The tutor test
            // makes such a call after the rows exist, and going on would insert the fixed ids
            // tutor-1 to tutor-5 a second time.
            if (const QString grant = readString(body, "grant"); !grant.isEmpty()) {
                db.exec(QStringLiteral("INSERT OR REPLACE INTO ai_user_settings(user_id, fl_log_enabled, granted_permissions, updated_at) "
                                       "VALUES (?, 1, ?, ?)"),
                        {uid, toJsonText(Json::array({grant})), timestampText(now)});
                return Json::object();
            }
            // Ordering by id makes the choice the same on each run. Questions without a correct
            // alternative are left out, since the answers and the solved letter below need one;
            // the bank must hold three of mathematics and two of physics.
            const auto pick = [&](const char *subject, int n) {
                return db.rows(QStringLiteral("SELECT q.id, q.correct_alternative_id FROM questions q JOIN subjects s ON s.id = q.subject_id "
                                              "WHERE s.name = ? AND q.correct_alternative_id IS NOT NULL ORDER BY q.id LIMIT ?"),
                               {QString::fromUtf8(subject), qint64(n)});
            };
            int n = 0;
            const auto answer = [&](const Json &q, bool right) {
                const QString alternative = right ? readString(q, "correct_alternative_id") : QStringLiteral("errada");
                db.exec(QStringLiteral("INSERT INTO question_attempts(id, user_id, question_id, alternative_id, is_correct, time_spent, "
                                       "xp_earned, reply, answered_at) VALUES (?, ?, ?, ?, ?, 30, 0, '{}', ?)"),
                        {QStringLiteral("tutor-%1").arg(++n), uid, readString(q, "id"), alternative, qint64(right ? 1 : 0),
                         timestampText(now.addSecs(-60))});
            };
            const Json math = pick("Matemática", 3);
            const Json physics = pick("Física", 2);
            // One right of three in mathematics (33%), two of two in physics (100%) and three of
            // five overall (60%): the insight cards are compared with exactly these figures, so a
            // change here has to be carried over to the expected strings.
            answer(math.at(0), true);
            answer(math.at(1), false);
            answer(math.at(2), false);
            answer(physics.at(0), true);
            answer(physics.at(1), true);
            // The session starts 1800 seconds ago and is saved 300 seconds ago, which agrees with
            // the stored 1500 seconds, the 25 minutes the focus card must show.
            db.exec(QStringLiteral("INSERT INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds) VALUES (?, ?, ?, ?, 1500)"),
                    {QStringLiteral("tutor-focus"), uid, timestampText(now.addSecs(-1800)), timestampText(now.addSecs(-300))});
            const QString qid = readString(math.at(0), "id");
            const auto q = db.one(QStringLiteral("SELECT statement, correct_alternative_id FROM questions WHERE id = ?"), {qid});
            // Counts the alternatives before the correct one in display order: if it is third,
            // letter ends at 2 and the result is 'C'. The ORDER BY matters, because the letter
            // depends on position and not on the id.
            int letter = 0;
            for (const Json &a : db.rows(QStringLiteral("SELECT id FROM question_alternatives WHERE question_id = ? ORDER BY order_index"), {qid})) {
                if (readString(a, "id") == readString(*q, "correct_alternative_id"))
                    break;
                ++letter;
            }
            return Json{{"question_id", qid}, {"statement", readString(*q, "statement")},
                        {"correct_letter", QString(QChar(u'A' + letter))}};
        });
        // Bank questions with pictured alternatives and with assets, for an attachment.
        c.addTestControl(QStringLiteral("figured_questions"), [](Database &db, const Json &, const QDateTime &) {
            Json ids = Json::array();
            // One query per kind of figure, each giving at most one id. The list has two entries
            // only if the bank holds both kinds, which attachedFiguresLoad() checks before it goes
            // on.
            for (const char *figures : {"EXISTS (SELECT 1 FROM question_alternatives a WHERE a.question_id = q.id "
                                        "AND coalesce(a.image_url, '') <> '')",
                                        "EXISTS (SELECT 1 FROM question_assets s WHERE s.question_id = q.id)"})
                for (const Json &r : db.rows(QStringLiteral("SELECT q.id FROM questions q WHERE %1 ORDER BY q.id LIMIT 1")
                                                 .arg(QLatin1String(figures))))
                    ids.push_back(r.at("id"));
            return Json{{"ids", ids}};
        });
        // The guardian's controls as the guardian subsystem reports them.
        c.addProcedure(QStringLiteral("me_guardian_status"), {}, [denies](RpcCall &call) -> Json {
            const QString uid = call.requireUser();
            // A student who is not in the set has no guardian requirement at all, so the other
            // tests pass this gate without any setup.
            if (!denies->contains(uid))
                return Json{{"required", false}};
            return Json{{"required", true}, {"controls", Json{{"supervised", true}, {"ai", false}}}};
        });
    });
    // Has to come before setPace(), which needs a backend that answers.
    QVERIFY2(m_fixture->started, qPrintable(m_fixture->backend->errorString()));
    // Short steps keep the ordinary turns quick, and pings are set too far apart to show up in
    // them. The 0 also confirms that the control answered and that no turn is running yet.
    QCOMPARE(setPace(Json{{"step_ms", 1}, {"ping_ms", 15000}, {"slow_ms", 20000}}), 0);
}

void TestAiChat::cleanup()
{
    m_fixture.reset();
    // The tokens belong to the backend that was just destroyed, so their ids must not carry over
    // into the next row.
    m_userIds.clear();
}

// Returns the number of turns running now, or -1 when the request fails or the count is missing,
// so a comparison with 0 or 1 catches both. Tests pass an empty object when they only want the
// count.
int TestAiChat::setPace(const Json &pace)
{
    const auto reply = test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/ai"), pace);
    return reply.status == 200 ? int(readInt(reply.json, "active_turns", -1)) : -1;
}

// A signed-up student with the given profile columns; the access token.
QString TestAiChat::student(const QString &name, Json profile)
{
    // The address is built from the name, so two students in one test need different names.
    const Json session = m_fixture->signUp(name + QStringLiteral("@kelvra.test"));
    const QString token = test::BackendFixture::accessToken(session);
    const QString uid = test::BackendFixture::userId(session);
    profile["user_id"] = uid;
    // A profile that could not be stored gives a null token, which is why callers check for an
    // empty one before they go on.
    if (test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/user_profile"), profile).status != 204)
        return {};
    m_userIds.insert(token, uid);
    return token;
}

// Starts a turn and hands back both ends while it may still be running: the stream, so the caller
// can cancel it, and the result to watch. What runTask() returns is discarded, because the end of
// a turn is told by done.
std::pair<std::shared_ptr<net::HttpStream>, std::shared_ptr<Turn>> TestAiChat::startTurn(const QString &token, Json body,
                                                                                         std::chrono::milliseconds idle)
{
    net::StreamRequest request;
    request.url = QUrl(m_fixture->backend->aiUrl().toString() + QStringLiteral("/ai/chat/stream"));
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "text/event-stream"}};
    // An empty token leaves the header out altogether, which is how the row without a session is
    // made.
    if (!token.isEmpty())
        request.headers.append(net::Header{"Authorization", "Bearer " + token.toUtf8()});
    request.body = toJsonBytes(body);
    // The longest silence the reader accepts. It concerns gaps between arriving data, so a turn
    // may last longer than this as long as something keeps coming.
    request.idleTimeout = idle;
    auto stream = std::make_shared<net::HttpStream>(request);
    auto turn = std::make_shared<Turn>();
    (void)test::runTask(readTurn(stream, turn), 0);
    return {stream, turn};
}

// Runs a turn to its end and returns a copy. After 10 seconds without an end the result is a
// default Turn with done false and status 0, so tests check done first to tell a hang from a wrong
// answer.
Turn TestAiChat::runTurn(const QString &token, Json body, std::chrono::milliseconds idle)
{
    auto [stream, turn] = startTurn(token, std::move(body), idle);
    if (!kelvra::test::waitUntil([t = turn] { return t->done; }, 10000))
        return {};
    return *turn;
}

namespace {
const Json kGrown{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2008}}; // level 7, of age
// The defaults describe a student's first message, with no history, context reading on and the
// quality left to the host. Passing a history makes it a later turn, which changes the expected
// events.
Json chat(const char *message, Json history = Json::array(), const char *quality = "auto")
{
    return Json{{"message", message}, {"history", std::move(history)}, {"aiConfig", Json{{"flLogEnabled", true}, {"quality", quality}}}};
}
// The size is that of the decoded picture; the text is about a third longer, 16 base64 characters
// for 10 bytes. The content is only repeated 'x', so rows using it test counting and sizes, not
// image decoding.
QString picture(qsizetype bytes)
{
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(QByteArray(bytes, 'x').toBase64());
}
} // namespace

void TestAiChat::refusalsBeforeTheStream_data()
{
    QTest::addColumn<QString>("who"); // "none": no session; "suspended"; else a profile below
    QTest::addColumn<Json>("profile");
    QTest::addColumn<Json>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");

    QTest::newRow("no session") << "none" << kGrown << chat("oi") << 401 << "";
    QTest::newRow("suspended") << "suspended" << kGrown << chat("oi") << 403 << "account_suspended";
    // 399 XP sits just under the threshold and the next row's 400 just on it, so the pair pins the
    // boundary from both sides.
    QTest::newRow("below level 5") << "" << Json{{"xp", 399}, {"birth_month", 1}, {"birth_year", 2008}} << chat("oi") << 403
                                   << "level_required";
    QTest::newRow("level from the XP, not the stored level")
        << "" << Json{{"xp", 400}, {"level", 1}, {"birth_month", 1}, {"birth_year", 2008}} << chat("oi") << 200 << "";
    // Together with the row above, this says that either source is enough: 400 XP passes with a
    // stored level of 1, and a stored level of 5 passes with 0 XP.
    QTest::newRow("level stored above the XP's") << "" << Json{{"xp", 0}, {"level", 5}, {"birth_month", 1}, {"birth_year", 2008}}
                                                 << chat("oi") << 200 << "";
    Json five = chat("veja");
    // Five pictures of 10 bytes each, so that only their number can be the reason for the 413.
    five["images"] = Json::array({picture(10), picture(10), picture(10), picture(10), picture(10)});
    QTest::newRow("five pictures") << "" << kGrown << five << 413 << "";
    Json big = chat("veja");
    // Three bytes over the limit add one whole base64 group, 2796208 characters instead of
    // 2796204, so the excess shows even if the size is worked out from the length of the text.
    big["images"] = Json::array({picture(2 * 1024 * 1024 + 3)});
    QTest::newRow("a picture above 2 MB") << "" << kGrown << big << 413 << "";
    Json fine = chat("veja");
    // Guards against refusing too much: the two pictures come to 2796208 base64 characters in one
    // request body, which still has to be accepted.
    fine["images"] = Json::array({picture(1024 * 1024), picture(1024 * 1024)});
    QTest::newRow("two pictures of 1 MB") << "" << kGrown << fine << 200 << "";
    QTest::newRow("blank message") << "" << kGrown << chat("   ") << 400 << "";
}

void TestAiChat::refusalsBeforeTheStream()
{
    QFETCH(QString, who);
    QFETCH(Json, profile);
    QFETCH(Json, body);
    QFETCH(int, status);
    QFETCH(QString, code);

    // The student is created even for the row without a session; the token is cleared only
    // afterwards, so setup is the same for all rows.
    QString token = student(QStringLiteral("ana"), profile);
    QVERIFY(!token.isEmpty());
    if (who == QLatin1String("none"))
        token.clear();
    if (who == QLatin1String("suspended"))
        QCOMPARE(test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/suspend"),
                                   Json{{"user_id", m_userIds.value(token)}}).status, 204);

    const Turn turn = runTurn(token, body);
    QVERIFY(turn.done);
    QCOMPARE(turn.status, status);
    if (status == 200) {
        QCOMPARE(turn.names().last(), QStringLiteral("complete"));
        return;
    }
    const Json reply = parseJson(turn.errorBody).value_or(Json());
    // Each refusal needs a readable message, whether or not it has a code. Rows with an empty code
    // expect the field to be absent or empty.
    QVERIFY2(!readString(reply, "error").trimmed().isEmpty(), turn.errorBody.constData());
    QCOMPARE(readString(reply, "code"), code);
    if (code == QLatin1String("level_required"))
        QCOMPARE(readInt(reply, "requiredLevel"), 5);
    // A refusal is an ordinary JSON body read through errorBody; no event may have been parsed
    // from it.
    QVERIFY(turn.blocks.isEmpty());
}

void TestAiChat::inBodyErrors_data()
{
    QTest::addColumn<Json>("profile");
    QTest::addColumn<bool>("guardianDenies");
    QTest::addColumn<QString>("code");

    // Birth years are fixed, so these rows depend on the date the backend works with: 2016 has to
    // be under 14 and 2011 must have reached it.
    QTest::newRow("under 14") << Json{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2016}} << false << "age_restricted";
    QTest::newRow("no birth date reads as under 14") << Json{{"xp", 1000}} << false << "age_restricted";
    // Old enough to pass the age check, so the guardian's answer is the only thing left that can
    // stop the turn.
    QTest::newRow("the guardian turned the AI off") << Json{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2011}} << true
                                                    << "guardian_blocked";
}

void TestAiChat::inBodyErrors()
{
    QFETCH(Json, profile);
    QFETCH(bool, guardianDenies);
    QFETCH(QString, code);
    const QString token = student(QStringLiteral("bia"), profile);
    QVERIFY(!token.isEmpty());
    if (guardianDenies)
        m_guardianDenies->insert(m_userIds.value(token));

    const Turn turn = runTurn(token, chat("oi"));
    QVERIFY(turn.done);
    // These errors travel inside a stream that opened normally, so the HTTP status is 200 and the
    // code has to be read from the single error event.
    QCOMPARE(turn.status, 200);
    QCOMPARE(turn.error, net::StreamError::None); // the body ends after the error
    QCOMPARE(turn.names(), QStringList{QStringLiteral("error")});
    QCOMPARE(readString(turn.data(QStringLiteral("error")), "code"), code);
    QVERIFY(!readString(turn.data(QStringLiteral("error")), "error").isEmpty());
    // A turn that ended in an error must not keep the student's slot.
    QCOMPARE(setPace(Json::object()), 0);
}

void TestAiChat::scripts_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<Json>("extra");          // merged into the request body
    QTest::addColumn<QString>("statusKeys");  // each status event's key, in order
    QTest::addColumn<QString>("others");      // the other events but deltas and complete, in order
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QStringList>("completeKeys"); // beside reply, sessionSummary and quality

    // A non-empty history makes the turn a later one, so no title event is expected, unlike in the
    // first row. The assistant's line also matters: the redo row looks for "Bhaskara" in the new
    // reply.
    const Json earlier{{"history", Json::array({Json{{"role", "user"}, {"content", "Como resolvo uma equação do segundo grau?"}},
                                                Json{{"role", "assistant"}, {"content", "Use Bhaskara."}}})}};
    // The two usual sets of extra keys in the complete event: a lesson brings only routes, while
    // an answer drawn from the student's data brings cards as well.
    const QStringList routes{"suggestedRoutes"};
    const QStringList data{"insightCards", "suggestedRoutes"};
    QTest::newRow("a first short question: a lesson, titled, fast") << "Me explica frações?" << Json::object()
        << "contexto,contexto,explicacao,revisao" << "title" << "fast" << routes;
    QTest::newRow("a later long question keeps the asked level")
        << "Pode me explicar com calma como funcionam os vetores na física e por que a soma não é só somar os números?"
        << earlier << "contexto,contexto,explicacao,revisao" << "" << "balanced" << routes;
    QTest::newRow("a formula asks for depth") << "Quanto é $\\frac{1}{2} + \\frac{1}{3}$?" << earlier
        << "contexto,contexto,explicacao,revisao" << "" << "deep" << routes;
    // "reset" tells the client to throw away the text so far. scripts() does the same, so this row
    // fails if the draft is counted as part of the reply.
    QTest::newRow("redo: a draft, a reset, the new text") << "refaz de novo, por favor" << earlier
        << "contexto,contexto,explicacao,revisao" << "reset" << "fast" << routes;
    QTest::newRow("week") << "Como está meu desempenho nesta semana e quais prioridades devo atacar agora?" << earlier
        << "contexto,contexto,semana,revisao" << "" << "balanced" << data;
    QTest::newRow("today's plan") << "Monte um plano rápido de estudo para hoje com foco no que mais preciso melhorar." << earlier
        << "contexto,contexto,plano,revisao" << "" << "balanced" << data;
    QTest::newRow("weakest areas") << "Onde estou perdendo mais pontos e como corrijo isso?" << earlier
        << "contexto,contexto,areas,revisao" << "" << "fast" << data;
    QTest::newRow("focus") << "Como anda minha consistência de foco e o que devo ajustar na rotina?" << earlier
        << "contexto,contexto,foco,revisao" << "" << "balanced" << data;
    Json off = earlier;
    // extra replaces whole top-level keys of the body, so the quality has to be repeated here or
    // it would be lost along with the default aiConfig.
    off["aiConfig"] = Json{{"flLogEnabled", false}, {"quality", "auto"}};
    QTest::newRow("context off: not looked at") << "Como está meu desempenho nesta semana?" << off
        << "contexto,contexto,privacidade,revisao" << "" << "fast" << routes;
    QTest::newRow("a simulation of a named subject") << "quero um simulado de física" << earlier
        << "contexto,contexto,banco,revisao" << "" << "fast" << QStringList{"simulationDraft", "simulationState"};
    QTest::newRow("a simulation without subject") << "monta um simulado pra mim" << earlier
        << "contexto,contexto,banco,revisao" << "" << "fast" << QStringList{"simulationDraft", "simulationState"};
    QTest::newRow("a cycle change asks its permission") << "Ajusta meu ciclo" << earlier
        << "contexto,contexto,ciclo,revisao" << "" << "fast" << QStringList{"studyCyclePlan", "permission"};
    QTest::newRow("archiving") << "Quero arquivar um grupo" << earlier
        << "contexto,contexto,arquivo,revisao" << "" << "fast" << QStringList{"studyCyclePlan", "permission"};
    Json pictures = earlier;
    // Two pictures, to match the count in the "Recebi 2 imagens" opening that scripts() expects.
    pictures["images"] = Json::array({picture(10), picture(10)});
    QTest::newRow("pictures are counted, and ask for depth") << "O que tem nessa foto?" << pictures
        << "contexto,contexto,explicacao,revisao" << "" << "deep" << routes;
    QTest::newRow("a slow turn") << "responde lento" << earlier << "contexto,contexto,explicacao,revisao" << "" << "fast" << routes;
}

void TestAiChat::scripts()
{
    QFETCH(QString, message);
    QFETCH(Json, extra);
    QFETCH(QString, statusKeys);
    QFETCH(QString, others);
    QFETCH(QString, quality);
    QFETCH(QStringList, completeKeys);
    // Removes the pauses, including the one of the slow row, which would otherwise last the 20
    // seconds set in init() and outlive the 10 seconds runTurn() waits.
    QCOMPARE(setPace(Json{{"step_ms", 0}, {"slow_ms", 1}}), 0);
    const QString token = student(QStringLiteral("caio"), kGrown);
    QVERIFY(!token.isEmpty());

    Json body = chat(message.toUtf8().constData());
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body[it.key()] = it.value();
    const Turn turn = runTurn(token, body);
    QVERIFY(turn.done);
    QCOMPARE(turn.status, 200);
    QCOMPARE(turn.error, net::StreamError::None);
    // One JSON object per data line: both framings read the same events.
    QCOMPARE(turn.standardBlocks, turn.blocks);

    QStringList keys, rest;
    QString streamed;
    QSet<QString> labels;
    for (const auto &b : turn.blocks) {
        const Json d = parseJson(b.data.toUtf8()).value_or(Json());
        QVERIFY2(d.is_object(), qPrintable(b.data));
        if (b.name == QLatin1String("status")) {
            keys << readString(d, "key");
            labels << readString(d, "label");
        } else if (b.name == QLatin1String("delta")) {
            streamed += readString(d, "text");
        } else if (b.name == QLatin1String("reset")) {
            rest << b.name;
            // Only text after the last reset belongs to the final answer. Without this the redo
            // row would compare the draft plus the new text with the reply.
            streamed.clear();
        } else if (b.name != QLatin1String("complete")) {
            rest << b.name;
        }
    }
    QCOMPARE(keys.join(u','), statusKeys);
    QCOMPARE(labels.size(), keys.size()); // the repeated key comes with a new label
    QCOMPARE(rest.join(u','), others);
    QCOMPARE(turn.names().last(), QStringLiteral("complete"));
    const Json complete = turn.data(QStringLiteral("complete"));
    // The deltas joined together must equal the reply exactly, so a client that shows text as it
    // streams has nothing to correct at the end.
    QCOMPARE(streamed, readString(complete, "reply"));
    QCOMPARE(readString(complete, "quality"), quality);
    QStringList got;
    for (auto it = complete.begin(); it != complete.end(); ++it)
        got << QString::fromStdString(it.key());
    got.removeAll(QStringLiteral("reply"));
    got.removeAll(QStringLiteral("sessionSummary"));
    got.removeAll(QStringLiteral("quality"));
    got.sort();
    QStringList wanted = completeKeys;
    wanted.sort();
    // An exact comparison, so an unexpected key fails as well as a missing one. It also guards the
    // lines below, which index into complete by key: complete is const, and reading an absent key
    // that way is not allowed.
    QCOMPARE(got, wanted);
    // The summary carries the earlier one over.
    QVERIFY(readString(complete, "sessionSummary").startsWith(QLatin1String("O aluno perguntou: ")));
    if (extra.contains("images"))
        QVERIFY(readString(complete, "reply").startsWith(QLatin1String("Recebi 2 imagens aqui.")));
    if (message == QLatin1String("Ajusta meu ciclo")) {
        QCOMPARE(readString(complete["permission"], "key"), QStringLiteral("cycle.adjust_availability"));
        QVERIFY(readBool(complete["permission"], "reversible"));
    }
    if (message.contains(QLatin1String("arquivar"))) {
        QCOMPARE(readString(complete["studyCyclePlan"], "kind"), QStringLiteral("archive_group"));
        QVERIFY(!readBool(complete["permission"], "reversible", true));
    }
    if (completeKeys.contains(QStringLiteral("simulationDraft"))) {
        const Json &draft = complete["simulationDraft"];
        QCOMPARE(QString::fromStdString(draft.begin().key()), QStringLiteral("mode"));
        const bool named = message.contains(QStringLiteral("física"));
        // Without a named subject a draft is still sent, but it is not ready and lists no
        // questions; with one, it is ready and its list must not be empty.
        QCOMPARE(readBool(draft, "ready"), named);
        QCOMPARE(readArray(draft, "questionIds").empty(), !named);
        QCOMPARE(readBool(complete["simulationState"], "readyToCreate"), named);
        if (named)
            QCOMPARE(readString(draft, "subject"), QStringLiteral("Física"));
    }
    if (message.startsWith(QLatin1String("refaz")))
        QVERIFY(readString(complete, "reply").contains(QLatin1String("Bhaskara")));
    if (extra.contains("aiConfig"))
        QVERIFY(readString(complete, "reply").contains(QStringLiteral("Não olhei seus dados")));

    // The same turn again answers the same way.
    const Turn again = runTurn(token, body);
    QCOMPARE(again.blocks, turn.blocks);
}

void TestAiChat::tutorReadsTheStudentsOwnRows()
{
    QCOMPARE(setPace(Json{{"step_ms", 0}}), 0);
    const QString token = student(QStringLiteral("lia"), kGrown);
    // A second student without any rows, whose cards would show the first one's numbers if a query
    // forgot to filter by user.
    const QString other = student(QStringLiteral("rui"), kGrown);
    QVERIFY(!token.isEmpty() && !other.isEmpty());
    const auto rows = test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/tutor_rows"),
                                        Json{{"user_id", m_userIds.value(token)}});
    QCOMPARE(rows.status, 200);
    const Json earlier{{"history", Json::array({Json{{"role", "user"}, {"content", "oi"}}})}};
    // Runs a later turn and keeps only its complete event. If the turn fails the result is a null
    // Json, and the comparisons after it fail on empty values.
    auto turnOf = [&](const QString &who, const char *message, Json extra = Json::object()) {
        Json body = chat(message, earlier["history"]);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body[it.key()] = it.value();
        return runTurn(who, body).data(QStringLiteral("complete"));
    };
    // Puts id, value and accent of each card into one string, so a single comparison covers the
    // cards' order, content and colour.
    auto cardValues = [](const Json &complete) {
        QStringList out;
        for (const Json &c : readArray(complete, "insightCards"))
            out << readString(c, "id") + u'=' + readString(c, "value") + u'/' + readString(c, "accent");
        return out.join(u' ');
    };
    // Three answers of mathematics (one right) and two of physics (both right) this week,
    // and 25 minutes of focus: the other student's rows stay out.
    const Json week = turnOf(token, "Como está meu desempenho nesta semana?");
    QCOMPARE(cardValues(week), QStringLiteral("semana-questoes=5/blue semana-acerto=60%/green sequencia=0 dias/gold xp=1000/purple"));
    QCOMPARE(readArray(week, "suggestedRoutes").size(), size_t(3));
    // With no answers the hit rate is a dash and not 0%, because there is nothing to divide by.
    // The XP is 1000 for both students since they share kGrown.
    QCOMPARE(cardValues(turnOf(other, "Como está meu desempenho nesta semana?")),
             QStringLiteral("semana-questoes=0/blue semana-acerto=—/green sequencia=0 dias/gold xp=1000/purple"));
    const Json weak = turnOf(token, "Onde estou perdendo mais pontos?");
    // The weakest subject comes first: mathematics at 33%, then physics at 100%, followed by the
    // overall 60%.
    QCOMPARE(cardValues(weak), QStringLiteral("area-1=33%/purple area-2=100%/gold acerto-geral=60%/green"));
    QVERIFY(readString(weak, "reply").contains(QStringLiteral("| Matemática | 3 | 33% |")));
    const Json focus = turnOf(token, "Como anda minha consistência de foco e rotina?");
    QCOMPARE(cardValues(focus), QStringLiteral("foco-semana=25 min/blue sessoes=1/gold dias-foco=1 de 7/green sequencia=0 dias/purple"));
    // The attached question: its statement and alternatives from the bank, solved.
    const Json attached = turnOf(token, "Me ajuda com essa?",
                                 Json{{"questionAttachments", Json::array({Json{{"source", "olympiad"}, {"id", readString(rows.json, "question_id")}}})}});
    // Statement and letter are compared with what the tutor_rows control read from the same
    // database, so the test does not depend on which question the bank lists first.
    const QString reply = readString(attached, "reply");
    QVERIFY2(reply.contains(readString(rows.json, "statement")), qPrintable(reply));
    QVERIFY(reply.contains(QStringLiteral("### Resolução passo a passo")));
    QVERIFY(reply.contains(QStringLiteral("**Resposta:** alternativa **%1**").arg(readString(rows.json, "correct_letter"))));
    QCOMPARE(readString(attached, "quality"), QStringLiteral("deep"));
    // The first name of the app context's profile.
    const Json named = turnOf(token, "Me explica frações?", Json{{"appContext", Json{{"profile", Json{{"name", "  Lia  Prado"}}}}}});
    // A reply that opens with a heading gets the greeting as a paragraph of its own: the
    // heading's marks start a line; one that opens with a sentence gets it on that line.
    QVERIFY2(readString(named, "reply").startsWith(QLatin1String("Oi, Lia!\n\n## ")), qPrintable(readString(named, "reply").left(60)));
    const Json plainOpening = turnOf(token, "quero um simulado", Json{{"appContext", Json{{"profile", Json{{"name", "Lia"}}}}}});
    QVERIFY(readString(plainOpening, "reply").startsWith(QLatin1String("Oi, Lia! Bora montar")));
    // A permission granted for good is not asked again.
    QCOMPARE(test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/tutor_rows"),
                               Json{{"user_id", m_userIds.value(token)}, {"grant", "cycle.adjust_availability"}}).status, 200);
    // The plan itself still comes; only the request for permission is left out.
    const Json cycle = turnOf(token, "Ajusta meu ciclo");
    QVERIFY(!cycle.contains("permission"));
    QVERIFY(cycle.contains("studyCyclePlan"));
}

// The figures of attached questions (the statement's assets, pictured alternatives) reach
// the reply as this run's addresses, and each one loads over loopback.
void TestAiChat::attachedFiguresLoad()
{
    QCOMPARE(setPace(Json{{"step_ms", 0}}), 0);
    const QString token = student(QStringLiteral("iris"), kGrown);
    QVERIFY(!token.isEmpty());
    const auto picked = test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/figured_questions"), Json::object());
    QCOMPARE(picked.status, 200);
    Json attachments = Json::array();
    for (const Json &id : readArray(picked.json, "ids"))
        attachments.push_back(Json{{"source", "olympiad"}, {"id", id}});
    QCOMPARE(attachments.size(), size_t(2));
    Json body = chat("Me ajuda com essas?", Json::array({Json{{"role", "user"}, {"content", "oi"}}}));
    body["questionAttachments"] = attachments;
    const QString reply = readString(runTurn(token, body).data(QStringLiteral("complete")), "reply");
    static const QRegularExpression markdownFigure(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    QStringList addresses;
    for (const auto &m : markdownFigure.globalMatch(reply))
        addresses << m.captured(1);
    // At least one figure is due from each of the two questions, but a question may have several,
    // so this is a lower bound.
    QVERIFY2(addresses.size() >= 2, qPrintable(reply));
    const QUrl base = m_fixture->backend->baseUrl();
    for (const QString &address : std::as_const(addresses)) {
        const QUrl url(address);
        // The port has to match too, so an address kept from a backend on another port fails here
        // before anything is requested.
        QVERIFY2(url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port(), qPrintable(address));
        // The client adds its own base address and expects an encoded path, so only the path is
        // passed, with its percent signs kept.
        const test::Reply r = m_fixture->client->get(url.path(QUrl::FullyEncoded));
        QVERIFY2(r.status == 200 && !r.body.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(address).arg(r.status)));
        QVERIFY2(r.header("content-type").startsWith("image/"), qPrintable(address));
    }
}

void TestAiChat::oneTurnPerStudentAndAClientThatLeavesFreesIt()
{
    // The 5 second pause holds the first turn open long enough for the refused turn and the other
    // student's turn to run beside it.
    QCOMPARE(setPace(Json{{"slow_ms", 5000}, {"ping_ms", 50}}), 0);
    const QString token = student(QStringLiteral("duda"), kGrown);
    const QString other = student(QStringLiteral("eva"), kGrown);
    QVERIFY(!token.isEmpty() && !other.isEmpty());

    auto [slowStream, slow] = startTurn(token, chat("responde lento"));
    QTRY_VERIFY(slow->blocks.size() >= 2); // status and title, then the pause
    // Proves that the first turn still holds its slot, so the refusal that follows has the
    // intended cause.
    QCOMPARE(setPace(Json::object()), 1);

    const Turn second = runTurn(token, chat("outra pergunta"));
    QCOMPARE(second.names(), QStringList{QStringLiteral("error")});
    QCOMPARE(readString(second.data(QStringLiteral("error")), "code"), QStringLiteral("too_many_active_turns"));
    // Another student is not held back.
    QCOMPARE(runTurn(other, chat("oi")).names().last(), QStringLiteral("complete"));

    slowStream->cancel();
    QVERIFY(slow->done || kelvra::test::waitUntil([s = slow] { return s->done; }, 2000));
    QCOMPARE(slow->error, net::StreamError::Cancelled);
    // The host may notice the closed connection later than the client does, so the count is asked
    // for again until it drops. The macro evaluates its expression on each try, which sends a new
    // request every time.
    QTRY_COMPARE(setPace(Json::object()), 0);
    QCOMPARE(runTurn(token, chat("agora vai")).names().last(), QStringLiteral("complete"));
}

void TestAiChat::pingsKeepASlowTurnAlive()
{
    // A 400 ms pause with a ping every 40 ms gives about ten pings; the check below asks for five,
    // which leaves room for a slow machine.
    QCOMPARE(setPace(Json{{"slow_ms", 400}, {"ping_ms", 40}}), 0);
    const QString token = student(QStringLiteral("fabi"), kGrown);
    QVERIFY(!token.isEmpty());
    // The limit has to lie between the ping interval and the pause: above 40 ms so that pings
    // arrive in time, below 400 ms so that the turn would time out without them.
    const Turn turn = runTurn(token, chat("pode ser lento"), 150ms); // far less than the pause
    QVERIFY(turn.done);
    QCOMPARE(turn.error, net::StreamError::None);
    QVERIFY2(turn.pings >= 5, qPrintable(QString::number(turn.pings)));
    QCOMPARE(turn.names().last(), QStringLiteral("complete"));
}

namespace kelvra::test {
// Returns the tests as a plain QObject, because the class is defined only in this source file and
// a test runner needs no more than that to execute its slots.
std::unique_ptr<QObject> makeAiChatTests()
{
    return std::make_unique<TestAiChat>();
}
} // namespace kelvra::test

#include "tst_ai_chat.moc"
