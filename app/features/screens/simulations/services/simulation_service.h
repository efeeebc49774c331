#pragma once
// The one gateway between the simulation features and the backend: room and exam
// procedures, the room tables, the completed count and the public room preview. Result
// operations never raise: a refusal carries the reply's code, anything raised on the way
// (no connection, a time-out, a reply that does not build) is "network_error".
// Null-returning and fallback operations swallow their failures.

#include "features/screens/simulations/models/create_room_data.h"
#include "features/screens/simulations/models/invitable_friend.h"
#include "features/screens/simulations/models/join_room_data.h"
#include "features/screens/simulations/models/live_member_progress.h"
#include "features/screens/simulations/models/official_exam.h"
#include "features/screens/simulations/models/olympiad_question_config.h"
#include "features/screens/simulations/models/room_invite.h"
#include "features/screens/simulations/models/room_member.h"
#include "features/screens/simulations/models/room_preview_data.h"
#include "features/screens/simulations/models/room_progress.h"
#include "features/screens/simulations/models/room_questions_data.h"
#include "features/screens/simulations/models/save_answers_data.h"
#include "features/screens/simulations/models/exam_answer_change.h"
#include "core/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_list_result.h"
#include "features/screens/simulations/models/simulation_result.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/models/submit_result_data.h"
#include "features/screens/simulations/models/weekly_challenges.h"
#include "platform/backend_client/realtime_channel.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class SimulationService {
public:
    static SimulationService &instance();

    // How a result operation tells success: "map" replies must be objects (else
    // "unknown"); "any" reads success from whatever came back (else "network_error").
    enum class ReplyTest { map, any };

    // Rooms.
    QCoro::Task<SimulationResult<CreateRoomData>> createRoom(SimulationRoomConfig config);
    QCoro::Task<SimulationResult<JoinRoomData>> joinRoom(QString code);
    // The start time; a reply without a readable started_at is "invalid_response".
    QCoro::Task<SimulationResult<QDateTime>> startRoom(QString roomId);
    QCoro::Task<SimulationResult<void>> updateRoomConfig(QString roomId, Json patch);
    QCoro::Task<SimulationResult<QString>> regenerateCode(QString roomId);
    QCoro::Task<SimulationResult<QDateTime>> extendRoom(QString roomId);
    QCoro::Task<SimulationResult<void>> closeRoom(QString roomId);
    QCoro::Task<SimulationResult<void>> leaveRoom(QString roomId);
    QCoro::Task<SimulationResult<void>> kickMember(QString roomId, QString userId);
    QCoro::Task<SimulationResult<qint64>> inviteToRoom(QString roomId, QStringList userIds);
    QCoro::Task<SimulationResult<QList<InvitableFriend>>> getInvitableFriends(QString roomId);
    QCoro::Task<SimulationResult<CreateRoomData>> createPracticeFromRoom(QString roomId);
    QCoro::Task<SimulationResult<CreateRoomData>> rematchRoom(QString roomId);
    QCoro::Task<SimulationResult<CreateRoomData>> createPracticeNow(std::optional<QString> source);
    QCoro::Task<SimulationResult<CreateRoomData>> startWeeklyChallenge(QString track);
    QCoro::Task<SimulationResult<void>> deleteSimulation(QString simulationId);

    // The exam.
    QCoro::Task<SimulationResult<RoomQuestionsData>> getRoomQuestions(QString roomId);
    QCoro::Task<SimulationResult<SaveAnswersData>> saveSimulationAnswers(QList<ExamAnswerChange> changes, QString roomId);
    QCoro::Task<SimulationResult<SubmitResultData>> finishSimulation(QList<ExamAnswerChange> changes, QString roomId,
                                                                     bool timedOut);
    QCoro::Task<SimulationResult<SimulationResultModel>> getSimulationResults(QString roomId);
    QCoro::Task<SimulationResult<SimulationAnswerKeyModel>> getSimulationAnswerKey(QString roomId);

    // Values or nothing.
    QCoro::Task<std::optional<SimulationRoom>> getRoom(QString roomId);
    // The same read telling a failure apart from a room that is not there: none when the
    // room is not there; a read that failed (no answer, a refusal, a row that does not
    // build) raises.
    QCoro::Task<std::optional<SimulationRoom>> getRoomChecked(QString roomId);
    QCoro::Task<std::optional<RoomProgress>> getRoomProgress(QString roomId);
    QCoro::Task<std::optional<QList<LiveMemberProgress>>> getRoomLiveProgress(QString roomId);
    QCoro::Task<std::optional<QList<OfficialExam>>> getOfficialExams(bool isEnem, std::optional<QString> olympiadId);
    QCoro::Task<std::optional<WeeklyChallenges>> getWeeklyChallenges();
    QCoro::Task<std::optional<WeeklyRanking>> getWeeklyRanking(QString track);

    // Fixed fallbacks.
    QCoro::Task<QList<RoomInvite>> getMyRoomInvites();
    QCoro::Task<> dismissRoomInvite(QString roomId);
    QCoro::Task<QList<RoomMember>> getRoomMembersHttp(QString roomId);
    // The same read telling a failure (no answer, a refusal, a row that does not build)
    // apart from a room without members: none on failure.
    QCoro::Task<std::optional<QList<RoomMember>>> getRoomMembersChecked(QString roomId);
    QCoro::Task<QHash<QString, Json>> fetchMemberProfiles(QString roomId);
    QCoro::Task<qint64> getUserCompletedSimulationsCount();

    // Question catalogues. An olympiad's catalogue is kept for the life of the process
    // (a failure answers the empty one, not kept); the ENEM reply map for 10 minutes (a
    // failure answers an empty fallback map); the per-olympiad counts for an hour (a
    // failure answers the stored map however old, or an empty one).
    QCoro::Task<OlympiadQuestionConfig> getOlympiadQuestionConfigs(QString olympiadId);
    QCoro::Task<Json> getEnemQuestionConfigs();
    QCoro::Task<QHash<QString, qint64>> getOlympiadQuestionCounts();
    // Counted from the cached catalogue when the olympiad's is loaded, else asked; 0 on
    // any failure. Level and stage 0 mean any.
    QCoro::Task<qint64> countAvailableQuestions(qint64 level, QString olympiadId, qint64 stage, std::optional<qint64> year);
    // Forgets the three catalogue caches (tests start from a fresh process state).
    void clearCatalogueCaches();

    // One page of a group ("ongoing" or "finished"). Raises on any failure, a mistyped
    // row included: the hub shows its own error.
    QCoro::Task<SimulationListResult> getUserSimulations(QString group, qint64 limit, qint64 offset = 0);

    // The signed-in user's answered questions, one map a row, read page by page until a
    // short page, so that no export is cut.
    QCoro::Task<SimulationResult<QList<Json>>> getRawRows();

    // The public preview by join code; an unknown code (404) is "room_not_found".
    QCoro::Task<SimulationResult<RoomPreviewData>> getRoomPreviewByCode(QString code);

    // The room's live channel on topic "sim-room:<room id>:<n>", n new for every call of
    // the process. onRoom hears each update of the room row (rows that do not build are
    // dropped); onStatus true once subscribed, false for every other report; onMember,
    // when given, every change of the room's members as it came. Returned before the
    // join completes; the caller hands it back to unsubscribe.
    using RoomChannel = std::shared_ptr<backend_client::RealtimeChannel>;
    RoomChannel subscribeRoom(const QString &roomId, std::function<void(const SimulationRoom &)> onRoom,
                              std::function<void(bool)> onStatus,
                              std::function<void(const backend_client::RealtimeChange &)> onMember = {});
    // Leaves the channel; never fails, also for a channel the server already closed.
    QCoro::Task<> unsubscribe(RoomChannel channel);

private:
    SimulationService() = default;
    // The reply's payload map on success, else its code.
    QCoro::Task<SimulationResult<Json>> callResult(QString name, Json params, ReplyTest test,
                                                   std::chrono::milliseconds timeout = {});
    QCoro::Task<SimulationResult<CreateRoomData>> createFrom(QString procedure, Json params);
    QCoro::Task<SimulationResult<void>> callPlain(QString name, Json params, ReplyTest test);

    QHash<QString, OlympiadQuestionConfig> m_olympiadConfigs;
    std::optional<Json> m_enemConfigs;
    QDateTime m_enemConfigsAt;
    std::optional<QHash<QString, qint64>> m_olympiadCounts;
    QDateTime m_olympiadCountsAt;
    qint64 m_channelCounter = 0;
};

} // namespace kelvra
