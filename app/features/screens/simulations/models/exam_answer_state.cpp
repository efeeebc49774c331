/*
 * Holds the value operations of one answer and its two JSON readings. The stored form and the
 * server's form differ only in their key names, so both go through readState. Comparison comes in
 * two strengths: sameAnswer leaves out the sequence number, and equality adds it.
 */
#include "features/screens/simulations/models/exam_answer_state.h"

#include "core/models/sim_json.h"
#include "core/models/simulation_parse_error.h"

#include <algorithm>

namespace kelvra {

namespace {

bool sameMembers(const OrderedSet<QString> &a, const OrderedSet<QString> &b)
{
    // Sets hold no duplicates, so with equal sizes a one-way containment test is enough.
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&b](const QString &id) { return b.contains(id); });
}

std::optional<QString> choiceOf(const Json &json, const char *key)
{
    const auto it = json.find(key);
    // An absent key and a null both mean that no alternative is chosen.
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string() && !it->is_number())
        throw SimulationParseError(QStringLiteral("\"%1\" must be an id or null").arg(QLatin1String(key)));
    return sim_json::textForm(*it);
}

OrderedSet<QString> idSet(const Json &json, const char *key)
{
    OrderedSet<QString> out;
    // Nulls are dropped, since their text form would otherwise be struck as if it were an id.
    for (const Json &id : sim_json::list(json, key)) {
        if (!id.is_null())
            out.insert(sim_json::textForm(id));
    }
    return out;
}

// Sequence numbers and seconds are never below 0.
qint64 count(const Json &json, const char *key)
{
    // A stored -3 reads as 0, and so does an absent key.
    return std::max<qint64>(0, sim_json::integer(json, key, 0));
}

// The key names are five plain strings in a row, so swapping two at a call compiles and silently
// reads the wrong fields; seq comes before seconds.
ExamAnswerState readState(const Json &json, const char *choice, const char *eliminated, const char *flagged,
                          const char *seq, const char *seconds)
{
    sim_json::requireObject(json, "an answer");
    ExamAnswerState s;
    s.choice = choiceOf(json, choice);
    s.eliminated = idSet(json, eliminated);
    s.flagged = sim_json::exactlyTrue(json, flagged);
    s.seq = count(json, seq);
    s.seconds = count(json, seconds);
    return s;
}

} // namespace

const ExamAnswerState &ExamAnswerState::empty()
{
    // Built on the first call and shared afterwards, so the returned reference does not dangle
    // when the caller keeps it.
    static const ExamAnswerState none;
    return none;
}

ExamAnswerState ExamAnswerState::copyWith(const Changes &c) const
{
    ExamAnswerState n = *this;
    // An empty choice in the changes means keep the current one, so dropping it needs its own
    // flag, tested first.
    if (c.clearChoice)
        n.choice.reset();
    else if (c.choice)
        n.choice = c.choice;
    if (c.eliminated)
        n.eliminated = *c.eliminated;
    if (c.flagged)
        n.flagged = *c.flagged;
    if (c.seconds)
        n.seconds = *c.seconds;
    if (c.seq)
        n.seq = *c.seq;
    return n;
}

bool ExamAnswerState::sameAnswer(const ExamAnswerState &other) const
{
    // Seconds count as part of the answer, so a state that differs only in its time is a change to
    // the answer book's apply and gets a new number.
    return choice == other.choice && flagged == other.flagged && seconds == other.seconds
        && sameMembers(eliminated, other.eliminated);
}

Json ExamAnswerState::toJson() const
{
    Json struck = Json::array();
    for (const QString &id : eliminated)
        struck.push_back(id);
    Json out = Json::object();
    // These letters must match the ones fromJson passes to readState, or stored answers would not
    // read back.
    out["c"] = choice ? Json(*choice) : Json(nullptr);
    out["e"] = std::move(struck);
    out["f"] = flagged;
    out["s"] = seq;
    out["t"] = seconds;
    return out;
}

ExamAnswerState ExamAnswerState::fromJson(const Json &json)
{
    return readState(json, "c", "e", "f", "s", "t");
}

ExamAnswerState ExamAnswerState::fromServer(const Json &json)
{
    return readState(json, "choice", "eliminated", "flagged", "seq", "seconds");
}

bool operator==(const ExamAnswerState &a, const ExamAnswerState &b)
{
    // The hash must stay in step: it mixes the struck set without regard to order, as the
    // comparison does.
    return a.seq == b.seq && a.sameAnswer(b);
}


} // namespace kelvra
