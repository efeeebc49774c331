/*
 * Keeps the member list of a live exam current from two sources: row changes pushed over the
 * room's channel, which edit one member, and full reads, which replace the list. onStatus switches
 * the fallback poll off and on with the channel, and every cause for a read goes through readSoon.
 * There m_reading and m_readAgain hold the feed to one request at a time. Replies and channel
 * callbacks can arrive after the feed is gone, so they check a QPointer first.
 */
#include "features/screens/simulations/controllers/exam_live_progress_feed.h"

#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"

#include <algorithm>

namespace kelvra {

ExamLiveProgressFeed::ExamLiveProgressFeed(QString roomId, ExamLiveProgress *progress, TimerSource &timers, QObject *parent)
    : QObject(parent), m_roomId(std::move(roomId)), m_progress(progress), m_timers(timers)
{
    QPointer<ExamLiveProgressFeed> self(this);
    // The first read does not wait for the channel: the strip fills while it joins.
    readSoon();
    // m_live is still false here, so this starts the poll, which runs until the channel reports
    // itself subscribed.
    applyPollRule();
    m_channel = SimulationService::instance().subscribeRoom(
        m_roomId, {},
        [self](bool subscribed) {
            if (self)
                self->onStatus(subscribed);
        },
        [self](const backend_client::RealtimeChange &change) {
            if (self)
                self->onMember(change);
        });
}

ExamLiveProgressFeed::~ExamLiveProgressFeed()
{
    // The poll's callback holds a plain this, so the timer goes first.
    m_poll.reset();
    if (m_channel)
        fireAndForget(SimulationService::instance().unsubscribe(std::move(m_channel)), "exam live progress unsubscribe");
}

void ExamLiveProgressFeed::onStatus(bool subscribed)
{
    const bool was = m_live;
    m_live = subscribed;
    applyPollRule();
    // Changes made while the channel was down never come: read what they left.
    if (subscribed && !was)
        readSoon();
}

void ExamLiveProgressFeed::onMember(const backend_client::RealtimeChange &change)
{
    if (!m_progress)
        return;
    const Json &row = change.newRecord;
    const QString userId = readString(row, "user_id");
    const auto count = row.find("answered_count");
    // This is a copy: the edit below shows only once set() hands the whole list back.
    QList<LiveMemberProgress> members = m_progress->members();
    const auto member = std::find_if(members.begin(), members.end(), [&](const LiveMemberProgress &m) { return m.userId == userId; });
    if (change.kind == backend_client::ChangeEvent::Delete || userId.isEmpty() || member == members.end() || count == row.end()
        || !count->is_number_integer() || readString(row, "status") == QLatin1String("kicked")) {
        readSoon(); // a member came, went or was removed: the read names them
        return;
    }
    member->answered = count->get<qint64>();
    member->finished = row.value("submitted_at", Json()).is_string();
    if (m_reading)
        m_readAgain = true; // the read on its way may answer from before this change
    m_progress->set(std::move(members));
}

void ExamLiveProgressFeed::applyPollRule()
{
    if (m_live) {
        m_poll.reset();
        return;
    }
    // A poll already running is kept, so repeated reports of a lost channel do not restart its
    // interval.
    if (m_poll)
        return;
    m_poll = m_timers.repeating(kFallbackPoll, [this] { readSoon(); });
}

void ExamLiveProgressFeed::readSoon()
{
    // Requests made during a read fold into one flag: three changes while it is on its way cause
    // one further read, not three.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    fireAndForget(read(), "exam live progress");
}

QCoro::Task<> ExamLiveProgressFeed::read()
{
    QPointer<ExamLiveProgressFeed> self(this);
    m_reading = true;
    do {
        // Cleared before the wait, so a change that comes during it sets the flag again and earns
        // another pass.
        m_readAgain = false;
        const QString roomId = m_roomId;
        std::optional<QList<LiveMemberProgress>> members = co_await SimulationService::instance().getRoomLiveProgress(roomId);
        // The feed may have been destroyed during the wait; no member may be touched before this
        // check.
        if (!self)
            co_return;
        if (members && m_progress)
            m_progress->set(std::move(*members));
    } while (m_readAgain);
    m_reading = false;
}

} // namespace kelvra

#include "moc_exam_live_progress_feed.cpp"
