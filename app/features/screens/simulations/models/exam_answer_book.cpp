/*
 * Keeps the answers of a running exam and works out which of them still have to be sent. Local
 * edits enter through apply and setSeconds, buildBatch turns them into change items, and
 * acknowledge or mergeServer raises the confirmed numbers. A question is pending while its state's
 * number is above its confirmed one. Because both sides of that comparison come from one counter,
 * the counter must stay above every number the book holds.
 */
#include "features/screens/simulations/models/exam_answer_book.h"

#include "core/models/sim_json.h"
#include "core/models/simulation_parse_error.h"

#include <algorithm>

namespace kelvra {

namespace {

// Text that is not a whole decimal number, or one too large for 64 bits, gives no key.
std::optional<qint64> orderKey(const std::string &key)
{
    bool ok = false;
    const qint64 order = QString::fromStdString(key).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(order) : std::nullopt;
}

ExamAnswerChange changeOf(qint64 order, const ExamAnswerState &s)
{
    return ExamAnswerChange{order, s.choice, s.eliminated.values(), s.flagged, s.seq, s.seconds};
}

} // namespace

ExamAnswerBook::ExamAnswerBook(const QList<Entry> &states, const QHash<qint64, qint64> &ackedSeq,
                               std::optional<qint64> nextSeq)
    : m_acked(ackedSeq)
{
    // Going through put builds the index too, and lets a later duplicate replace the earlier
    // state. The states must be in place before maxSeq is asked for the counter's start.
    for (const Entry &e : states)
        put(e.first, e.second);
    // A stored number below the ones already handed out would reuse them, and the server
    // drops a change whose number it has seen; so it never starts below maxSeq + 1.
    m_nextSeq = std::max(nextSeq.value_or(0), maxSeq() + 1);
}

void ExamAnswerBook::put(qint64 order, const ExamAnswerState &state)
{
    // The index holds positions in m_states. They stay valid because entries are only appended or
    // overwritten in place; removing or sorting entries would break every lookup.
    const auto it = m_index.constFind(order);
    if (it != m_index.constEnd()) {
        m_states[*it].second = state;
        return;
    }
    // The size before the append is the position the new entry gets, so these two lines must keep
    // their order.
    m_index.insert(order, m_states.size());
    m_states.append({order, state});
}

void ExamAnswerBook::raiseAcked(qint64 order, qint64 seq)
{
    // A late confirmation of an older batch must not lower the number, or an answer already
    // confirmed would become pending again.
    if (seq > m_acked.value(order, 0))
        m_acked.insert(order, seq);
}

ExamAnswerState ExamAnswerBook::stateOf(qint64 order) const
{
    const auto it = m_index.constFind(order);
    return it == m_index.constEnd() ? ExamAnswerState::empty() : m_states.at(*it).second;
}

ExamAnswerState ExamAnswerBook::apply(qint64 order, const ExamAnswerState &state)
{
    const ExamAnswerState current = stateOf(order);
    // Returning early spends no number, so repeating the same answer does not make the question
    // pending.
    if (current.sameAnswer(state))
        return current;
    // The caller's own seq is ignored; the book alone hands out numbers.
    const ExamAnswerState stored = state.copyWith({.seq = m_nextSeq});
    ++m_nextSeq;
    put(order, stored);
    return stored;
}

void ExamAnswerBook::setSeconds(qint64 order, qint64 seconds)
{
    const auto it = m_index.constFind(order);
    if (it == m_index.constEnd()) {
        // The new state keeps seq 0, so time alone does not make it pending; buildBatch notices it
        // by its seconds.
        if (seconds > 0)
            put(order, ExamAnswerState::empty().copyWith({.seconds = seconds}));
        return;
    }
    ExamAnswerState &current = m_states[*it].second;
    if (current.seconds < seconds)
        current.seconds = seconds;
}

QSet<qint64> ExamAnswerBook::pending() const
{
    QSet<qint64> out;
    for (const Entry &e : m_states) {
        if (e.second.seq > m_acked.value(e.first, 0))
            out.insert(e.first);
    }
    return out;
}

QList<ExamAnswerChange> ExamAnswerBook::buildBatch(const QHash<qint64, qint64> &lastSentSeconds, bool includeAllTime)
{
    const QSet<qint64> waiting = pending();
    // With 12 seconds now and 8 last sent, the growth of 4 is skipped at the usual threshold of 5
    // but sent when all time is included.
    const qint64 threshold = includeAllTime ? 1 : 5;
    QList<ExamAnswerChange> batch;
    for (Entry &e : m_states) {
        const bool isPending = waiting.contains(e.first);
        if (!isPending) {
            if (e.second.seconds - lastSentSeconds.value(e.first, 0) < threshold)
                continue;
            // Only the time grew: a fresh number keeps it pending until the server takes
            // it, even when this send fails.
            e.second.seq = m_nextSeq++;
        }
        // A question that was already pending goes out with its existing number, so sending it
        // again after a failure repeats the same change.
        batch << changeOf(e.first, e.second);
    }
    // States lie in the order they were first recorded, not in question order.
    std::sort(batch.begin(), batch.end(),
              [](const ExamAnswerChange &a, const ExamAnswerChange &b) { return a.order < b.order; });
    return batch;
}

void ExamAnswerBook::acknowledge(const QList<ExamAnswerChange> &batch)
{
    // Confirms the numbers in the batch, not the current ones: if an answer went from 7 to 8 while
    // the batch was away, 8 stays above the confirmed 7 and is still pending.
    for (const ExamAnswerChange &c : batch)
        raiseAcked(c.order, c.seq);
}

void ExamAnswerBook::mergeServer(const QMap<qint64, ExamAnswerState> &serverStates)
{
    for (auto it = serverStates.cbegin(); it != serverStates.cend(); ++it) {
        const qint64 order = it.key();
        const ExamAnswerState &server = it.value();
        const auto local = m_index.constFind(order);
        if (local == m_index.constEnd()) {
            put(order, server);
        } else {
            ExamAnswerState &mine = m_states[*local].second;
            // On equal numbers the local answer stays. With 5 here and 3 on the server, the local
            // one also stays, and remains pending unless 5 was already confirmed.
            if (mine.seq >= server.seq) {
                mine.seconds = std::max(mine.seconds, server.seconds);
            } else {
                // Taken before the assignment, which overwrites the local time.
                const qint64 seconds = std::max(mine.seconds, server.seconds);
                mine = server;
                mine.seconds = seconds;
            }
        }
        raiseAcked(order, server.seq);
    }
    // The server may hold numbers from beyond this counter; the next local change has to be
    // numbered above them or it would not count as newer.
    const qint64 highest = maxSeq();
    if (highest >= m_nextSeq)
        m_nextSeq = highest + 1;
}

int ExamAnswerBook::answeredCount() const
{
    return int(std::count_if(m_states.cbegin(), m_states.cend(), [](const Entry &e) { return e.second.choice.has_value(); }));
}

int ExamAnswerBook::flaggedCount() const
{
    return int(std::count_if(m_states.cbegin(), m_states.cend(), [](const Entry &e) { return e.second.flagged; }));
}

qint64 ExamAnswerBook::maxSeq() const
{
    qint64 highest = 0;
    for (const Entry &e : m_states)
        highest = std::max(highest, e.second.seq);
    // Confirmed numbers count as well, since a question can have one without a state in the book.
    for (const qint64 seq : m_acked)
        highest = std::max(highest, seq);
    return highest;
}

Json ExamAnswerBook::toJson() const
{
    Json states = Json::object();
    for (const Entry &e : m_states)
        states[std::to_string(e.first)] = e.second.toJson();
    // A hash has no fixed order; sorting makes the confirmed numbers go in by ascending question.
    QList<qint64> orders = m_acked.keys();
    std::sort(orders.begin(), orders.end());
    Json acked = Json::object();
    for (const qint64 order : orders)
        acked[std::to_string(order)] = m_acked.value(order);
    Json out = Json::object();
    out["states"] = std::move(states);
    out["acked"] = std::move(acked);
    out["next"] = m_nextSeq;
    return out;
}

ExamAnswerBook ExamAnswerBook::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an answer book");
    QList<Entry> states;
    const Json stored = sim_json::map(json, "states");
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const auto order = orderKey(it.key());
        if (!order)
            continue;
        states.append({*order, ExamAnswerState::fromJson(it.value())});
    }
    QHash<qint64, qint64> acked;
    const Json confirmed = sim_json::map(json, "acked");
    for (auto it = confirmed.begin(); it != confirmed.end(); ++it) {
        const auto order = orderKey(it.key());
        if (!order)
            continue;
        // A bad key is skipped, but a bad number under a good key fails the whole book.
        const auto seq = sim_json::numberValue(it.value());
        if (!seq)
            throw SimulationParseError(QStringLiteral("a confirmed sequence number must be a number"));
        acked.insert(*order, *seq);
    }
    // A stored next of 5 beside a highest number of 7 makes the book go on at 8; without a stored
    // next it also goes on at 8.
    return ExamAnswerBook(states, acked, sim_json::optionalInt(json, "next"));
}

} // namespace kelvra
