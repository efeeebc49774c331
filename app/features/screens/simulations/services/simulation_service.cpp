/*
 * Carries the simulation rooms, exams, invites, rankings and question catalogues between the app
 * and the backend. Operations that report an error code go through callResult, which makes the
 * call, sorts the reply into success or a code and drops cached list pages where needed;
 * simPayload then builds the typed value. Other lookups call the backend directly and answer none,
 * empty or zero on failure, while getRoomChecked and getUserSimulations let the exception out.
 * Several replies also feed the server's time to SimulationClock, and the catalogues stay in
 * members until they age out or clearCatalogueCaches runs.
 */
#include "features/screens/simulations/services/simulation_service.h"

#include "core/app/log_categories.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/models/sim_json.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "core/models/simulation_parse_error.h"
#include "features/screens/simulations/models/start_room_data.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <QSet>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

// Also the code for a reply that arrived but could not be read, so callers cannot take it as proof
// that the connection failed.
const QString kNetworkError = QStringLiteral("network_error");
// Used when a call succeeded but the timestamp its caller needs is absent from the reply.
const QString kInvalidResponse = QStringLiteral("invalid_response");

backend_client::BackendClient &simClient()
{
    return SupabaseBackend::client();
}

// The payload built from a successful reply; a payload that does not build is a
// network failure, as the reply could not be read.
template<typename T, typename Build>
SimulationResult<T> simPayload(const SimulationResult<Json> &reply, Build &&build)
{
    // The error code passes through unchanged. The data is dereferenced only past this check, so
    // build never runs on a failed reply.
    if (!reply.isSuccess())
        return SimulationResult<T>::failure(*reply.error);
    try {
        return SimulationResult<T>::success(build(*reply.data));
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ simulation reply unreadable:" << e.what();
        return SimulationResult<T>::failure(kNetworkError);
    }
}

// The procedures whose success changes the student's set of simulations or a room's
// place in it (made, joined, started, left, closed): the hub's pages are dropped and the
// hubs still open read them again. Hand-ins and deletions drop them where they are made.
bool simChangesTheLists(const QString &procedure)
{
    // Names are matched exactly. A new procedure that alters the lists has to be added here, or
    // its success leaves the cached pages in place until they expire.
    static const QSet<QString> names{QStringLiteral("create_room"), QStringLiteral("join_room"),
                                     QStringLiteral("start_room"), QStringLiteral("close_room"),
                                     QStringLiteral("leave_room"), QStringLiteral("create_practice_from_room"),
                                     QStringLiteral("rematch_room"), QStringLiteral("create_practice_now"),
                                     QStringLiteral("start_weekly_challenge")};
    return names.contains(procedure);
}

std::optional<QDateTime> simServerNow(const Json &reply)
{
    return sim_json::timestamp(reply, "server_now");
}

// A list of records under key, every element an object.
template<typename T>
QList<T> simListOf(const Json &reply, const char *key)
{
    // An element that does not build raises out of here, so the caller's handler discards the
    // whole list and not just that element.
    QList<T> out;
    for (const Json &item : sim_json::list(reply, key))
        out.append(T::fromJson(item));
    return out;
}

} // namespace

SimulationService &SimulationService::instance()
{
    static SimulationService service;
    return service;
}

QCoro::Task<SimulationResult<Json>> SimulationService::callResult(QString name, Json params, ReplyTest test,
                                                                  std::chrono::milliseconds timeout)
{
    // Declared outside the try block so that the checks below can use it once the call has
    // returned.
    Json reply;
    try {
        // The name is passed without being moved, because the log line and the list checks after
        // the call still need it. The parameters are not used again and are given away.
        reply = co_await simClient().rpc(name, std::move(params), timeout);
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ simulation call failed:" << name << e.what();
        co_return SimulationResult<Json>::failure(kNetworkError);
    }
    // The test matters only for a reply that is not an object: ReplyTest::map reports "unknown",
    // the other value a network error. An object without success is treated alike in both cases.
    if (!reply.is_object())
        co_return SimulationResult<Json>::failure(test == ReplyTest::map ? QStringLiteral("unknown") : kNetworkError);
    if (sim_json::exactlyTrue(reply, "success")) {
        // The pages are dropped before the result reaches the caller, so a hub opened in response
        // reads fresh lists. Saved answers touch only the ongoing page, hence the separate branch.
        if (simChangesTheLists(name))
            SimulationListCache::instance().onSimulationFinished();
        else if (name == QLatin1String("save_simulation_answers"))
            SimulationListCache::instance().onAnswersSaved();
        co_return SimulationResult<Json>::success(std::move(reply));
    }
    co_return SimulationResult<Json>::failure(simulationErrorCode(reply));
}

QCoro::Task<SimulationResult<void>> SimulationService::callPlain(QString name, Json params, ReplyTest test)
{
    const SimulationResult<Json> r = co_await callResult(std::move(name), std::move(params), test);
    // Drops the reply and keeps only the outcome, for procedures whose answer carries nothing the
    // caller uses. The error is read only on failure.
    co_return r.isSuccess() ? SimulationResult<void>::success() : SimulationResult<void>::failure(*r.error);
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationService::createFrom(QString procedure, Json params)
{
    // Chosen before the next statement moves the procedure name away. Only create_room takes
    // ReplyTest::any; the practice, rematch and weekly challenge calls take ReplyTest::map.
    const ReplyTest test = procedure == QLatin1String("create_room") ? ReplyTest::any : ReplyTest::map;
    const SimulationResult<Json> r = co_await callResult(std::move(procedure), std::move(params), test);
    co_return simPayload<CreateRoomData>(r, [](const Json &j) { return CreateRoomData::fromJson(j); });
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationService::createRoom(SimulationRoomConfig config)
{
    Json params{{"p_config", config.toRpcJson()}};
    co_return co_await createFrom(QStringLiteral("create_room"), std::move(params));
}

QCoro::Task<SimulationResult<JoinRoomData>> SimulationService::joinRoom(QString code)
{
    Json params{{"p_code", code}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("join_room"), std::move(params), ReplyTest::any);
    co_return simPayload<JoinRoomData>(r, [](const Json &j) { return JoinRoomData::fromJson(j); });
}

QCoro::Task<SimulationResult<QDateTime>> SimulationService::startRoom(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("start_room"), std::move(params), ReplyTest::any);
    // Handled here and not by simPayload, because this method separates two failures: a body that
    // cannot be built and a missing start time.
    if (!r.isSuccess())
        co_return SimulationResult<QDateTime>::failure(*r.error);
    try {
        // The server clock is observed first, so it is updated even if the rest of the reply turns
        // out unusable. The StartRoomData built next is thrown away: building it only checks the
        // reply, and an exception from it becomes a network error.
        SimulationClock::observe(simServerNow(*r.data));
        (void)StartRoomData::fromJson(*r.data);
        const auto startedAt = sim_json::timestamp(*r.data, "started_at");
        // Reached when the body builds but has no usable started_at. The caller receives a plain
        // QDateTime, so the absence has to become an error here.
        if (!startedAt)
            co_return SimulationResult<QDateTime>::failure(kInvalidResponse);
        co_return SimulationResult<QDateTime>::success(*startedAt);
    } catch (const std::exception &) {
        co_return SimulationResult<QDateTime>::failure(kNetworkError);
    }
}

QCoro::Task<SimulationResult<void>> SimulationService::updateRoomConfig(QString roomId, Json patch)
{
    Json params{{"p_room_id", roomId}, {"p_patch", std::move(patch)}};
    co_return co_await callPlain(QStringLiteral("update_room_config"), std::move(params), ReplyTest::map);
}

QCoro::Task<SimulationResult<QString>> SimulationService::regenerateCode(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("regenerate_room_code"), std::move(params), ReplyTest::any);
    co_return simPayload<QString>(r, [](const Json &j) { return sim_json::requiredText(j, "new_code"); });
}

QCoro::Task<SimulationResult<QDateTime>> SimulationService::extendRoom(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("extend_room"), std::move(params), ReplyTest::map);
    if (!r.isSuccess())
        co_return SimulationResult<QDateTime>::failure(*r.error);
    SimulationClock::observe(simServerNow(*r.data));
    const auto expiresAt = sim_json::timestamp(*r.data, "expires_at");
    // Success without a new expiry is reported as a failure, since the caller would have no time
    // to show or count down to.
    if (!expiresAt)
        co_return SimulationResult<QDateTime>::failure(kInvalidResponse);
    co_return SimulationResult<QDateTime>::success(*expiresAt);
}

QCoro::Task<SimulationResult<void>> SimulationService::closeRoom(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    co_return co_await callPlain(QStringLiteral("close_room"), std::move(params), ReplyTest::any);
}

QCoro::Task<SimulationResult<void>> SimulationService::leaveRoom(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    co_return co_await callPlain(QStringLiteral("leave_room"), std::move(params), ReplyTest::map);
}

QCoro::Task<SimulationResult<void>> SimulationService::kickMember(QString roomId, QString userId)
{
    Json params{{"p_room_id", roomId}, {"p_user_id", userId}};
    co_return co_await callPlain(QStringLiteral("kick_member"), std::move(params), ReplyTest::any);
}

QCoro::Task<SimulationResult<qint64>> SimulationService::inviteToRoom(QString roomId, QStringList userIds)
{
    // Starts as an explicit array so that an empty list of ids is sent as [] and not as null,
    // which is what a default Json would be.
    Json ids = Json::array();
    for (const QString &id : std::as_const(userIds))
        ids.push_back(id);
    Json params{{"p_room_id", roomId}, {"p_user_ids", std::move(ids)}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("invite_to_room"), std::move(params), ReplyTest::map);
    co_return simPayload<qint64>(r, [](const Json &j) { return sim_json::integer(j, "invited", 0); });
}

QCoro::Task<SimulationResult<QList<InvitableFriend>>> SimulationService::getInvitableFriends(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("get_invitable_friends"), std::move(params), ReplyTest::map);
    co_return simPayload<QList<InvitableFriend>>(r, [](const Json &j) { return simListOf<InvitableFriend>(j, "friends"); });
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationService::createPracticeFromRoom(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    co_return co_await createFrom(QStringLiteral("create_practice_from_room"), std::move(params));
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationService::rematchRoom(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    co_return co_await createFrom(QStringLiteral("rematch_room"), std::move(params));
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationService::createPracticeNow(std::optional<QString> source)
{
    // An absent source is sent as an explicit null, so the parameter is present in the call either
    // way.
    Json params{{"p_source", source ? Json(*source) : Json()}};
    co_return co_await createFrom(QStringLiteral("create_practice_now"), std::move(params));
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationService::startWeeklyChallenge(QString track)
{
    Json params{{"p_track", track}};
    co_return co_await createFrom(QStringLiteral("start_weekly_challenge"), std::move(params));
}

QCoro::Task<SimulationResult<void>> SimulationService::deleteSimulation(QString simulationId)
{
    Json params{{"p_simulation_id", simulationId}};
    co_return co_await callPlain(QStringLiteral("delete_simulation"), std::move(params), ReplyTest::map);
}

QCoro::Task<SimulationResult<RoomQuestionsData>> SimulationService::getRoomQuestions(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("get_room_questions"), std::move(params), ReplyTest::any);
    // Runs only for a successful reply. The data is built before the clock is observed, so a reply
    // that does not build leaves the clock alone.
    co_return simPayload<RoomQuestionsData>(r, [](const Json &j) {
        RoomQuestionsData data = RoomQuestionsData::fromJson(j);
        SimulationClock::observe(data.serverTime);
        return data;
    });
}

QCoro::Task<SimulationResult<SaveAnswersData>> SimulationService::saveSimulationAnswers(QList<ExamAnswerChange> changes,
                                                                                       QString roomId)
{
    Json params{{"p_room_id", roomId}, {"p_changes", ExamAnswerChange::toJson(changes)}};
    // Waits up to 15 seconds in place of callResult's default. On success callResult also drops
    // the ongoing list page, so the caller need not do so.
    const SimulationResult<Json> r =
        co_await callResult(QStringLiteral("save_simulation_answers"), std::move(params), ReplyTest::map, 15s);
    co_return simPayload<SaveAnswersData>(r, [](const Json &j) {
        // Observed before the body is built, the reverse of getRoomQuestions: the server time
        // counts even when SaveAnswersData then fails to build.
        SimulationClock::observe(simServerNow(j));
        return SaveAnswersData::fromJson(j);
    });
}

QCoro::Task<SimulationResult<SubmitResultData>> SimulationService::finishSimulation(QList<ExamAnswerChange> changes,
                                                                                   QString roomId, bool timedOut)
{
    // The last unsaved changes travel in the same call as the hand-in, so no separate save has to
    // finish first. p_timed_out tells the server whether the time ran out.
    Json params{{"p_room_id", roomId}, {"p_changes", ExamAnswerChange::toJson(changes)}, {"p_timed_out", timedOut}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("finish_simulation"), std::move(params), ReplyTest::map, 20s);
    co_return simPayload<SubmitResultData>(r, [](const Json &j) { return SubmitResultData::fromJson(j); });
}

QCoro::Task<SimulationResult<SimulationResultModel>> SimulationService::getSimulationResults(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r = co_await callResult(QStringLiteral("get_simulation_results"), std::move(params), ReplyTest::any);
    co_return simPayload<SimulationResultModel>(r, [](const Json &j) { return SimulationResultModel::fromJson(j); });
}

QCoro::Task<SimulationResult<SimulationAnswerKeyModel>> SimulationService::getSimulationAnswerKey(QString roomId)
{
    Json params{{"p_room_id", roomId}};
    const SimulationResult<Json> r =
        co_await callResult(QStringLiteral("get_simulation_answer_key"), std::move(params), ReplyTest::any);
    co_return simPayload<SimulationAnswerKeyModel>(r, [](const Json &j) { return SimulationAnswerKeyModel::fromJson(j); });
}

QCoro::Task<std::optional<SimulationRoom>> SimulationService::getRoom(QString roomId)
{
    // Folds every failure of getRoomChecked into none, so a caller here cannot tell a missing room
    // from a failed request. Use getRoomChecked where that difference matters.
    try {
        std::optional<SimulationRoom> room = co_await getRoomChecked(std::move(roomId));
        co_return room;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<SimulationRoom>> SimulationService::getRoomChecked(QString roomId)
{
    backend_client::QueryBuilder query = simClient().from(QStringLiteral("simulation_rooms"));
    // The builder is changed in place, which is why the chain's result is not kept and execute is
    // called on the same variable below.
    query.select(QStringLiteral("*")).eq(QStringLiteral("id"), roomId).limit(1);
    const backend_client::QueryResult result = co_await withTimeout(query.execute(), 12s);
    // Raising keeps an unreadable reply apart from the empty list below, which means that no row
    // matched. Timeouts and parse errors leave this method as exceptions too, so callers need a
    // handler.
    if (!result.data.is_array())
        throw std::runtime_error("the room reply is not a list");
    if (result.data.empty())
        co_return std::nullopt;
    co_return SimulationRoom::fromJson(result.data.at(0));
}

QCoro::Task<std::optional<RoomProgress>> SimulationService::getRoomProgress(QString roomId)
{
    try {
        Json params{{"p_room_id", roomId}};
        const Json reply = co_await simClient().rpc(QStringLiteral("get_room_progress"), std::move(params), 12s);
        // Only a boolean false counts as a refusal here: a reply with no success key, or one that
        // is not a boolean, goes on to RoomProgress::fromJson. The other lookups that test success
        // through exactlyTrue do not accept a reply lacking it.
        const auto success = reply.is_object() ? reply.find("success") : reply.end();
        if (!reply.is_object() || (success != reply.end() && success->is_boolean() && !success->get<bool>()))
            co_return std::nullopt;
        co_return RoomProgress::fromJson(reply);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<LiveMemberProgress>>> SimulationService::getRoomLiveProgress(QString roomId)
{
    try {
        Json params{{"p_room_id", roomId}};
        const Json reply = co_await simClient().rpc(QStringLiteral("get_room_live_progress"), std::move(params), 10s);
        // Hidden progress answers none, just like a failure. An empty list therefore means the
        // progress is visible but lists nobody.
        if (!reply.is_object() || !sim_json::exactlyTrue(reply, "success") || sim_json::exactlyTrue(reply, "hidden"))
            co_return std::nullopt;
        co_return simListOf<LiveMemberProgress>(reply, "members");
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<OfficialExam>>> SimulationService::getOfficialExams(bool isEnem, std::optional<QString> olympiadId)
{
    try {
        // The olympiad id is sent in both cases, as null when absent, independently of the type
        // chosen by isEnem.
        Json params{{"p_type", isEnem ? "enem" : "olympiad"}, {"p_olympiad_id", olympiadId ? Json(*olympiadId) : Json()}};
        const Json reply = co_await simClient().rpc(QStringLiteral("get_official_exams"), std::move(params));
        if (!reply.is_object() || !sim_json::exactlyTrue(reply, "success"))
            co_return std::nullopt;
        QList<OfficialExam> exams;
        for (const Json &item : sim_json::list(reply, "exams")) {
            // Elements that are not objects are skipped, unlike in simListOf. An object that does
            // not build still raises and costs the whole list.
            if (item.is_object())
                exams.append(OfficialExam::fromJson(item));
        }
        co_return exams;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<WeeklyChallenges>> SimulationService::getWeeklyChallenges()
{
    try {
        const Json reply = co_await simClient().rpc(QStringLiteral("get_weekly_challenges"));
        // A refusal falls through to the same none as an exception swallowed by the empty handler
        // below.
        if (reply.is_object() && sim_json::exactlyTrue(reply, "success"))
            co_return WeeklyChallenges::fromJson(reply);
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<WeeklyRanking>> SimulationService::getWeeklyRanking(QString track)
{
    try {
        Json params{{"p_track", track}, {"p_limit", 50}};
        const Json reply = co_await simClient().rpc(QStringLiteral("get_weekly_challenge_ranking"), std::move(params));
        if (reply.is_object() && sim_json::exactlyTrue(reply, "success"))
            co_return WeeklyRanking::fromJson(reply);
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<QList<RoomInvite>> SimulationService::getMyRoomInvites()
{
    try {
        // The empty object is spelled out only because the timeout comes after the parameters in
        // the argument list.
        const Json reply = co_await simClient().rpc(QStringLiteral("get_my_room_invites"), Json::object(), 10s);
        if (reply.is_object() && sim_json::exactlyTrue(reply, "success"))
            co_return simListOf<RoomInvite>(reply, "invites");
    } catch (const std::exception &) {
    }
    // Refusals and errors end here as an empty list, which the caller cannot tell from having no
    // invites.
    co_return QList<RoomInvite>{};
}

QCoro::Task<> SimulationService::dismissRoomInvite(QString roomId)
{
    // Nothing is reported back: the reply is discarded and an exception ends here, so the caller
    // cannot learn whether the invite was dismissed.
    try {
        Json params{{"p_room_id", roomId}};
        (void)co_await simClient().rpc(QStringLiteral("dismiss_room_invite"), std::move(params));
    } catch (const std::exception &) {
    }
}

QCoro::Task<QList<RoomMember>> SimulationService::getRoomMembersHttp(QString roomId)
{
    try {
        // Kicked members are left out by the query itself, so they never reach the caller.
        const backend_client::QueryResult result = co_await simClient()
                                                       .from(QStringLiteral("simulation_room_members"))
                                                       .select(QStringLiteral("*"))
                                                       .eq(QStringLiteral("room_id"), roomId)
                                                       .neq(QStringLiteral("status"), QStringLiteral("kicked"))
                                                       .execute();
        // A row that does not build raises to the handler below, so the rows already gathered are
        // dropped and the answer is an empty list.
        QList<RoomMember> members;
        if (result.data.is_array()) {
            for (const Json &row : result.data)
                members.append(RoomMember::fromJson(row));
        }
        co_return members;
    } catch (const std::exception &) {
        co_return QList<RoomMember>{};
    }
}

QCoro::Task<std::optional<QList<RoomMember>>> SimulationService::getRoomMembersChecked(QString roomId)
{
    // Same rows as getRoomMembersHttp, but a failure answers none and the wait is capped at 12
    // seconds. An empty list here means the query worked and matched nobody, so a caller may act
    // on it.
    try {
        backend_client::QueryBuilder query = simClient().from(QStringLiteral("simulation_room_members"));
        query.select(QStringLiteral("*")).eq(QStringLiteral("room_id"), roomId).neq(QStringLiteral("status"), QStringLiteral("kicked"));
        const backend_client::QueryResult result = co_await withTimeout(query.execute(), 12s);
        if (!result.data.is_array())
            co_return std::nullopt;
        QList<RoomMember> members;
        for (const Json &row : result.data)
            members.append(RoomMember::fromJson(row));
        co_return members;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<QHash<QString, Json>> SimulationService::fetchMemberProfiles(QString roomId)
{
    // Declared outside the try block because it is returned on the failure path as well.
    QHash<QString, Json> profiles;
    if (roomId.isEmpty())
        co_return profiles;
    try {
        Json params{{"p_room_id", roomId}};
        const Json reply = co_await simClient().rpc(QStringLiteral("get_room_member_profiles"), std::move(params));
        // A null reply counts as a room without profiles, not as an error.
        if (!reply.is_null()) {
            for (const Json &item : reply) {
                sim_json::requireObject(item, "a member profile");
                // Each whole record is kept under its user id. If an id appears twice, the later
                // record replaces the earlier one.
                profiles.insert(sim_json::requiredText(item, "user_id"), item);
            }
        }
    } catch (const std::exception &) {
        // The loop may have stored some profiles before a bad item raised. Clearing them makes the
        // answer all or nothing.
        profiles.clear();
    }
    co_return profiles;
}

QCoro::Task<qint64> SimulationService::getUserCompletedSimulationsCount()
{
    const QString uid = SupabaseBackend::currentUserId();
    // Without a signed-in account there is no row to ask for, so no request is made.
    if (uid.isEmpty())
        co_return 0;
    try {
        const backend_client::QueryResult result = co_await simClient()
                                                       .from(QStringLiteral("user_simulation_stats"))
                                                       .select(QStringLiteral("completed_simulations"))
                                                       .eq(QStringLiteral("user_id"), uid)
                                                       .limit(1)
                                                       .execute();
        if (!result.data.is_array() || result.data.empty())
            co_return 0;
        const Json &value = result.data.at(0).value("completed_simulations", Json());
        // Only an integer is accepted: a null, a text or a fractional number counts as 0, as does
        // an account without a row.
        co_return value.is_number_integer() ? value.get<qint64>() : 0;
    } catch (const std::exception &) {
        co_return 0;
    }
}

QCoro::Task<OlympiadQuestionConfig> SimulationService::getOlympiadQuestionConfigs(QString olympiadId)
{
    // A catalogue held here has no lifetime: it is served until clearCatalogueCaches runs.
    if (const auto cached = m_olympiadConfigs.constFind(olympiadId); cached != m_olympiadConfigs.constEnd()) {
        // A copy is returned so that the one in the hash stays intact for later calls, including
        // the local count in countAvailableQuestions.
        OlympiadQuestionConfig copy = *cached;
        co_return copy;
    }
    try {
        Json params{{"p_olympiad_id", olympiadId}};
        const Json reply = co_await simClient().rpc(QStringLiteral("get_olympiad_question_configs"), std::move(params));
        OlympiadQuestionConfig config = OlympiadQuestionConfig::fromJson(reply);
        // Stored only after the reply has been built. A failure returns the empty catalogue
        // without keeping it, so the next call asks the server again.
        m_olympiadConfigs.insert(olympiadId, config);
        co_return config;
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ olympiad catalogue unavailable:" << olympiadId << e.what();
        co_return OlympiadQuestionConfig::empty();
    }
}

QCoro::Task<Json> SimulationService::getEnemQuestionConfigs()
{
    constexpr qint64 kFreshForMs = 10 * 60 * 1000;
    // Ten minutes are 600000 ms: an age of 599999 is still served, while 600000 leads to a new
    // request.
    if (m_enemConfigs && m_enemConfigsAt.msecsTo(Clock::now()) < kFreshForMs) {
        Json cached = *m_enemConfigs; // the returned value is moved from: keep the cache's own
        co_return cached;
    }
    try {
        Json reply = co_await simClient().rpc(QStringLiteral("get_enem_question_configs"));
        // Checked before the members are assigned, so a reply of the wrong kind leaves the held
        // catalogue and its time untouched.
        sim_json::requireObject(reply, "the ENEM catalogue");
        m_enemConfigs = reply;
        m_enemConfigsAt = Clock::now();
        co_return reply;
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ ENEM catalogue unavailable:" << e.what();
        // The fallback carries the keys of a catalogue with zero and empty arrays, so a reader can
        // walk it without a special case. It is not cached, so the next call tries again.
        co_return Json{{"total_questions", 0}, {"disciplines", Json::array()}, {"years", Json::array()},
                       {"by_discipline", Json::array()}};
    }
}

QCoro::Task<QHash<QString, qint64>> SimulationService::getOlympiadQuestionCounts()
{
    constexpr qint64 kFreshForMs = 60 * 60 * 1000;
    // The lifetime is one hour, 3600000 ms, measured from the last successful fetch.
    if (m_olympiadCounts && m_olympiadCountsAt.msecsTo(Clock::now()) < kFreshForMs) {
        QHash<QString, qint64> cached = *m_olympiadCounts;
        co_return cached;
    }
    try {
        const Json reply = co_await simClient().rpc(QStringLiteral("get_olympiad_question_counts"));
        sim_json::requireObject(reply, "the olympiad counts");
        QHash<QString, qint64> counts;
        for (auto it = reply.begin(); it != reply.end(); ++it) {
            const auto n = sim_json::numberValue(it.value());
            // One value that is not a number rejects the whole reply, and the counts held from
            // before remain.
            if (!n)
                throw SimulationParseError(QStringLiteral("the count of an olympiad must be a number"));
            counts.insert(QString::fromStdString(it.key()), *n);
        }
        // Assigned only after the loop has accepted each entry, so the member never holds a
        // half-read map.
        m_olympiadCounts = counts;
        m_olympiadCountsAt = Clock::now();
        co_return counts;
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ olympiad counts unavailable:" << e.what();
        // Falls back on the last counts however old they are, or an empty map if there are none.
        // The stored time is not renewed, so the following call tries the server again.
        QHash<QString, qint64> stale = m_olympiadCounts.value_or(QHash<QString, qint64>{});
        co_return stale;
    }
}

QCoro::Task<qint64> SimulationService::countAvailableQuestions(qint64 level, QString olympiadId, qint64 stage,
                                                               std::optional<qint64> year)
{
    // Once getOlympiadQuestionConfigs has loaded this olympiad, the count comes from that
    // catalogue without a request. Until then each call asks the server.
    if (const auto cached = m_olympiadConfigs.constFind(olympiadId); cached != m_olympiadConfigs.constEnd())
        co_return cached->countLocal(level, stage, year);
    try {
        Json yearValue; // null: any year
        if (year)
            yearValue = *year;
        Json params{{"p_olympiad_id", olympiadId}, {"p_level", level}, {"p_year", yearValue}, {"p_stage", stage}};
        const Json reply = co_await simClient().rpc(QStringLiteral("count_available_questions"), std::move(params));
        // No count means 0, and so does any failure below: callers cannot tell an empty selection
        // from a server that did not answer.
        if (reply.is_null())
            co_return 0;
        co_return sim_json::numberValue(reply).value_or(0);
    } catch (const std::exception &) {
        co_return 0;
    }
}

void SimulationService::clearCatalogueCaches()
{
    // Afterwards the next request for each catalogue goes to the server. This also removes the old
    // counts that getOlympiadQuestionCounts would fall back on after a failure.
    m_olympiadConfigs.clear();
    m_enemConfigs.reset();
    m_enemConfigsAt = {};
    m_olympiadCounts.reset();
    m_olympiadCountsAt = {};
}

QCoro::Task<SimulationListResult> SimulationService::getUserSimulations(QString group, qint64 limit, qint64 offset)
{
    Json params{{"p_group", group}, {"p_limit", limit}, {"p_offset", offset}};
    // There is no handler in this method: a failed call, a reply that is not an object or a row
    // that does not build reaches the caller as an exception, so an empty result is not mistaken
    // for a failure.
    const Json reply = co_await simClient().rpc(QStringLiteral("get_user_simulations"), std::move(params));
    sim_json::requireObject(reply, "the simulation list");
    SimulationListResult result;
    for (const Json &row : sim_json::list(reply, "data"))
        result.data.append(SimulationListItem::fromJson(row));
    // The total is read apart from the rows, as the page holds only what limit and offset select.
    result.total = sim_json::optionalInt(reply, "total");
    co_return result;
}

QCoro::Task<SimulationResult<QList<Json>>> SimulationService::getRawRows()
{
    constexpr qint64 kPage = 2000;
    QList<Json> rows;
    while (true) {
        // The offset is the number of rows gathered so far. With 4500 rows the requests start at
        // 0, 2000 and 4000, and the third brings 500 and ends the loop. The null p_days is sent
        // explicitly.
        Json params{{"p_limit", kPage}, {"p_offset", qint64(rows.size())}, {"p_days", nullptr}};
        Json reply;
        try {
            reply = co_await simClient().rpc(QStringLiteral("get_my_simulation_raw"), std::move(params));
        } catch (const std::exception &) {
            // A failure on a later page discards the pages already read, so the caller gets either
            // the full set or an error, never a part of it.
            co_return SimulationResult<QList<Json>>::failure(kNetworkError);
        }
        if (!reply.is_object() || !sim_json::exactlyTrue(reply, "success"))
            co_return SimulationResult<QList<Json>>::failure(simulationErrorCode(reply));
        qint64 taken = 0;
        const auto page = reply.find("rows");
        if (page != reply.end() && page->is_array()) {
            for (const Json &row : *page) {
                if (row.is_object()) {
                    rows.append(row);
                    ++taken;
                }
            }
        }
        // A short page is taken as the last one. When the total is an exact multiple, such as
        // 4000, one more request returns no rows and ends the loop. A reply without a rows array
        // ends it too.
        if (taken < kPage)
            break;
    }
    co_return SimulationResult<QList<Json>>::success(rows);
}

QCoro::Task<SimulationResult<RoomPreviewData>> SimulationService::getRoomPreviewByCode(QString code)
{
    Json reply;
    try {
        CloudflareService::Query query{{QStringLiteral("code"), code}};
        // The preview comes over the CloudflareService route and not through a procedure, so
        // callResult's handling does not apply and the outcome is sorted out below.
        reply = co_await CloudflareService::instance().getOne(QStringLiteral("/simulations/preview"), {}, std::move(query));
    } catch (const CloudflareException &e) {
        // Only a 404 means that the code matches no room; other statuses are reported as network
        // trouble. This handler comes before the general one because it needs the status code.
        co_return SimulationResult<RoomPreviewData>::failure(e.statusCode() == 404 ? QStringLiteral("room_not_found")
                                                                                   : kNetworkError);
    } catch (const std::exception &) {
        co_return SimulationResult<RoomPreviewData>::failure(kNetworkError);
    }
    if (!reply.is_object() || !sim_json::exactlyTrue(reply, "success"))
        co_return SimulationResult<RoomPreviewData>::failure(simulationErrorCode(reply));
    try {
        const auto room = reply.find("room");
        // A successful reply that lacks the room object is reported like an unreadable one.
        if (room == reply.end() || !room->is_object())
            co_return SimulationResult<RoomPreviewData>::failure(kNetworkError);
        co_return SimulationResult<RoomPreviewData>::success(RoomPreviewData::fromJson(*room));
    } catch (const std::exception &) {
        co_return SimulationResult<RoomPreviewData>::failure(kNetworkError);
    }
}

SimulationService::RoomChannel SimulationService::subscribeRoom(const QString &roomId,
                                                                std::function<void(const SimulationRoom &)> onRoom,
                                                                std::function<void(bool)> onStatus,
                                                                std::function<void(const backend_client::RealtimeChange &)> onMember)
{
    using backend_client::ChangeEvent;
    using backend_client::RealtimeStatus;
    // The counter gives each subscription its own channel name, so two screens on the same room do
    // not share one. With the counter at 4, room "r7" gets "sim-room:r7:4" and the next subscriber
    // "sim-room:r7:5".
    const qint64 n = m_channelCounter++;
    RoomChannel channel = simClient().channel(QStringLiteral("sim-room:%1:%2").arg(roomId).arg(n));
    channel->onPostgresChanges(ChangeEvent::Update, QStringLiteral("public"), QStringLiteral("simulation_rooms"),
                               QStringLiteral("id=eq.") + roomId, [onRoom = std::move(onRoom)](const backend_client::RealtimeChange &c) {
                                   // A change without a new record has nothing to build a room
                                   // from, so it is passed over without calling the caller.
                                   if (!c.newRecord.is_object() || c.newRecord.empty())
                                       return;
                                   // Built inside the try block but delivered outside it, so an
                                   // exception raised by the caller's own callback is not mistaken
                                   // for an unreadable record.
                                   std::optional<SimulationRoom> room;
                                   try {
                                       room = SimulationRoom::fromJson(c.newRecord);
                                   } catch (const std::exception &) {
                                       return; // the next change or the caller's poll corrects the view
                                   }
                                   if (onRoom)
                                       onRoom(*room);
                               });
    // Member changes are listened to only when a callback is given. The caller receives the raw
    // change, inserts, updates and deletions alike, and has to read the record itself.
    if (onMember)
        channel->onPostgresChanges(ChangeEvent::All, QStringLiteral("public"), QStringLiteral("simulation_room_members"),
                                   QStringLiteral("room_id=eq.") + roomId, std::move(onMember));
    // Comes last because the change listeners must be in place before the channel joins. The
    // caller sees true only for Subscribed; any other status arrives as false.
    channel->subscribe([onStatus = std::move(onStatus)](RealtimeStatus status, const QString &) {
        if (onStatus)
            onStatus(status == RealtimeStatus::Subscribed);
    });
    return channel;
}

QCoro::Task<> SimulationService::unsubscribe(RoomChannel channel)
{
    try {
        // The channel is handed over for removal, so the caller must not go on using it. A failure
        // is only logged, which lets a closing screen await this without a handler.
        co_await simClient().removeChannel(std::move(channel));
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ room channel not removed:" << e.what();
    }
}

} // namespace kelvra
