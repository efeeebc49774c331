#pragma once
// The timer's only direct access to the backend's "timer_sessions" table and to the
// advanced focus analytics: upserts of one session or a batch (merged on the id), deletes,
// pages of the student's sessions, today's focus minutes (through the focus cockpit) and
// "get_timer_pro_analytics". Stateless: make one where it is needed.
//
// Nothing throws to the caller. Every call first takes the signed-in user's id; without
// one it answers its "no user" value at once and sends nothing. A refusal with the code
// "P0001" (one of the server's own session rules) is permanent; every other failure of an
// upload is transient and worth a retry.

#include "core/db/timer_session_entry.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvra {

struct SessionUploadResult {
    bool success = false;
    bool permanent = false;               // refused by a server rule: sending again cannot help
    std::optional<QString> message;       // the server's text, for a permanent refusal only

    [[nodiscard]] static SessionUploadResult stored() { return {true, false, std::nullopt}; }
    [[nodiscard]] static SessionUploadResult failed() { return {}; }
    [[nodiscard]] static SessionUploadResult refused(QString message) { return {false, true, std::move(message)}; }
    bool operator==(const SessionUploadResult &) const = default;
};

struct BatchUploadResult {
    int synced = 0;
    QStringList failedIds;   // transient failures: they stay queued
    QStringList rejectedIds; // refused for good
    bool operator==(const BatchUploadResult &) const = default;
};

struct SessionsPage {
    std::vector<TimerSessionEntry> entries;
    std::optional<qint64> totalCount; // only when asked for
    bool hasMore = false;             // the page came back full
};

struct SessionsPageRequest {
    std::optional<QDateTime> before; // started_at < before
    int limit = 25;
    int offset = 0;
    std::optional<QDateTime> since; // started_at >= since
    std::optional<QString> activityType;
    bool withCount = false;
};

class TimerSupabaseService {
public:
    static inline const QString kTable = QStringLiteral("timer_sessions");
    static inline const QString kAnalyticsZone = QStringLiteral("America/Sao_Paulo");

    // The thirteen columns of the row, in order; "source" is always "app", and the topic and
    // block ids come from the study link (both null without one).
    [[nodiscard]] static Json sessionRow(const TimerSessionEntry &entry, const QString &uid);

    QCoro::Task<SessionUploadResult> uploadSession(TimerSessionEntry entry) const;
    // One request for all; after its failure one by one, in order, each awaited.
    QCoro::Task<BatchUploadResult> uploadBatch(std::vector<TimerSessionEntry> entries) const;
    QCoro::Task<bool> deleteSession(QString id) const;
    QCoro::Task<SessionsPage> fetchSessionsPage(SessionsPageRequest request) const;
    // Today's focus minutes from the cockpit: a fresh fetch with force, else the held one
    // when younger than 45 s.
    QCoro::Task<std::optional<int>> fetchTodayMinutes(bool force) const;
    QCoro::Task<std::optional<AdvancedTimerAnalytics>> fetchProAnalyticsRpc(std::optional<QString> activity,
                                                                            std::optional<QDateTime> start,
                                                                            std::optional<QDateTime> end) const;

private:
    QCoro::Task<> upsertRows(Json rows) const;
};

} // namespace kelvra
