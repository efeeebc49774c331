#pragma once
// The reply shapes of the cycle engine's reads: the whole state, the round's blocks, one
// block, the top priority, and a group's deadline (study_cycle_replies.cpp). Every value
// has the JSON type the client's records read: ids and texts as text, counts as integers,
// null only where a record allows it.

#include "local_backend/rpc/study_cycle_plan.h"

namespace kelvra::backend::cycle {

// Appends key after key into an object reserved for them, without the look-up an object
// insertion does: the large cycle writes thousands of objects per reply, and an object
// that grows copies the values it already holds (its keys are const), subtrees included.
// The keys given must be distinct.
class FieldWriter {
public:
    explicit FieldWriter(size_t keys) { fields().reserve(keys); }
    template<typename V>
    FieldWriter &put(const char *key, V &&value)
    {
        fields().emplace_back(key, Json(std::forward<V>(value)));
        return *this;
    }
    [[nodiscard]] Json take() { return std::move(m_object); }

private:
    Json::object_t::Container &fields() { return m_object.get_ref<Json::object_t &>(); }
    Json m_object = Json::object();
};

struct Deadline {
    QDate effective;
    bool estimated = false;
    std::optional<int> daysLeft;
    bool passed = false;
    QString phase = QStringLiteral("sem_data");
    bool askStage = false;
    std::optional<int> nextStage;
};
[[nodiscard]] Deadline deadlineOf(const Cycle &c, const Group &g);

// room: the keys the caller adds afterwards, reserved with the block's own.
[[nodiscard]] Json blockJson(const Cycle &c, const Block &b, size_t room = 0);
[[nodiscard]] Json topPriorityJson(const Cycle &c);
[[nodiscard]] Json roundBlocksJson(const Cycle &c);
// The state, its fingerprint first.
[[nodiscard]] Json stateJson(const Cycle &c, const PlanFlags &flags, const QString &fp);
// The digest of what the state is made of: the student's cycle version and the study day.
[[nodiscard]] QString stateFingerprint(const Cycle &c);

} // namespace kelvra::backend::cycle
