#pragma once
// Credits and check-ins (study_cycle_credits.cpp): study time credited to a topic and its
// block, the pass it completes, the round it may close and the daily streak it counts.

#include "local_backend/server/database.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend::cycle {

// Credits seconds measured by the focus timer to the student's topic and, when blockId is
// not empty, to that block of the open round (done once its planned time is reached).
// Answers the credit reply; refuses "topic_not_found" or "block_not_found" for ids that
// are not the student's. The timer's session upload calls it for a linked session.
Json creditLinkedStudy(Database &db, const QString &uid, const QString &topicId, const QString &blockId, qint64 seconds,
                       const QDateTime &now);

// Credits seconds registered by hand at `at` (no block), as "mark_topic_studied_manual"
// does once its limits are checked; the demo cycle's history is written through it.
Json creditManualStudy(Database &db, const QString &uid, const QString &topicId, qint64 seconds, const QDateTime &at,
                       const QDateTime &now);

// The study cycle counters the achievement triggers compare with their thresholds:
// "study_cycle_topics_completed" (topics with a pass done or ticked off),
// "study_cycle_weeks_completed" (rounds closed) and "study_cycle_linked_seconds" (time
// measured by the timer on cycle topics). Another trigger type counts 0.
[[nodiscard]] qint64 studyCycleCounter(Database &db, const QString &uid, const QString &triggerType);

} // namespace kelvra::backend::cycle
