#pragma once
// The other members' progress in a live exam, followed on the room's realtime channel and
// held in the exam's ExamLiveProgress. A change of a member's row (an answer moves its
// "answered_count", a hand-in sets its "submitted_at") updates that member at once; a read
// of the room's live progress catches up each time the channel (re)subscribes and whenever
// a change names a member the list does not hold or carries no count. Only while the
// channel is down does a read every 20 s stand in for it. A read that gives nothing
// (progress hidden, a failure) keeps the list as it is.

#include "features/screens/simulations/services/simulation_service.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

namespace kelvra {

class ExamLiveProgress;
class ScheduledCall;
class TimerSource;

class ExamLiveProgressFeed : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFallbackPoll{20000};

    // Subscribes at once; progress outlives the feed or is its parent.
    ExamLiveProgressFeed(QString roomId, ExamLiveProgress *progress, TimerSource &timers, QObject *parent = nullptr);
    ~ExamLiveProgressFeed() override;

    // The channel reported itself subscribed last.
    [[nodiscard]] bool isLive() const { return m_live; }

private:
    void onStatus(bool subscribed);
    void onMember(const backend_client::RealtimeChange &change);
    void applyPollRule();
    void readSoon();
    QCoro::Task<> read();

    QString m_roomId;
    QPointer<ExamLiveProgress> m_progress;
    TimerSource &m_timers;
    SimulationService::RoomChannel m_channel;
    std::unique_ptr<ScheduledCall> m_poll;
    bool m_live = false;
    bool m_reading = false;
    bool m_readAgain = false; // a change came while a read was on its way: read once more
};

} // namespace kelvra
