#pragma once
// A room's questions and the facts its exam opens with, kept from the lobby until
// shortly after the exam can last: in memory and in the settings store under
// "sim_q_cache_", "sim_q_expiry_" and "sim_q_meta_" followed by the room id. The lobby
// fills it while the members wait, so the exam opens without a round trip. Expired
// entries are never served; each write also drops other rooms' expired entries, so the
// settings file (saved whole on every change) does not grow with every room ever opened.

#include "features/screens/simulations/models/room_questions_data.h"
#include "core/models/simulation_question.h"
#include "features/screens/simulations/models/simulation_question_cache_meta.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

class SimulationQuestionCache {
public:
    static constexpr char kQuestionsPrefix[] = "sim_q_cache_";
    static constexpr char kExpiryPrefix[] = "sim_q_expiry_";
    static constexpr char kMetaPrefix[] = "sim_q_meta_";
    // Kept this long past the exam's length from the moment of writing.
    static constexpr std::chrono::seconds kKeptBeyondExam{600};

    struct Facts {
        std::chrono::milliseconds clockSkew{0};
        std::optional<QString> code;
        qint64 durationSeconds = 3600;
        std::optional<qint64> maxMembers;
        std::optional<bool> showProgress;
        std::optional<QDateTime> startedAt;
        std::optional<QString> title;

        // What a room-questions reply tells of the exam.
        [[nodiscard]] static Facts of(const RoomQuestionsData &reply);
    };

    static SimulationQuestionCache &instance();

    // An absent title or code keeps the one of the meta held in memory for the room.
    void set(const QString &roomId, const QList<SimulationQuestion> &questions, const Facts &facts);
    [[nodiscard]] std::optional<QList<SimulationQuestion>> get(const QString &roomId);
    [[nodiscard]] std::optional<SimulationQuestionCacheMeta> getMeta(const QString &roomId);
    void evict(const QString &roomId);

    // Absent text, text that is not a JSON object, or a key of the wrong kind: none.
    [[nodiscard]] static std::optional<SimulationQuestionCacheMeta> decodeMeta(const std::optional<QString> &text);

    // The memory layer only (the sign-out wipe clears the settings store itself).
    void clearMemory();

private:
    SimulationQuestionCache() = default;
    void dropExpiredExcept(const QString &roomId);
    [[nodiscard]] bool liveInMemory(const QString &roomId) const;
    [[nodiscard]] std::optional<QDateTime> storedExpiry(const QString &roomId) const;

    QHash<QString, QList<SimulationQuestion>> m_memCache;
    QHash<QString, QDateTime> m_memExpiry;
    QHash<QString, SimulationQuestionCacheMeta> m_memMeta;
};

} // namespace kelvra
