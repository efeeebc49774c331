#pragma once
// The badge of a topic, worked out from its fields on every call and never stored.

#include "features/screens/study_cycle/models/study_cycle_enums.h"

#include <QString>

namespace kelvra {

struct TopicStatus {
    TopicStatusKind kind = TopicStatusKind::waiting;
    QString title;
    QString detail;

    friend bool operator==(const TopicStatus &, const TopicStatus &) = default;
};

} // namespace kelvra
