#pragma once
// "get_timer_pro_analytics": the focus history's advanced figures over the caller's
// sessions that start within [p_start, p_end) (UTC texts; null: open), of one activity
// (p_activity) or all focus, on Brasília days. p_tz names the calendar and only
// "America/Sao_Paulo" (or null) is accepted ("invalid_tz"). Always an object, zeros
// without data; best_weekday counts 1 = Monday … 7 = Sunday (0 without data); best_tag
// only when a focus session had tags.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend {

class Database;

namespace focus {

[[nodiscard]] Json proAnalyticsReply(Database &db, const QString &uid, const Json &params, const QDateTime &now);

} // namespace focus
} // namespace kelvra::backend
