#pragma once
// What the focus history's painted parts share: one-line text elided to a box, the
// session clock times and the three duration texts of the session views (kept apart from
// formatStudyDuration, which reads «1h05»).

#include "core/db/timer_session_entry.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace kelvra::histpaint {

// Paints text on one line inside box (vertically centred), elided at the end; returns the
// width it took.
qreal line(QPainter &p, const QRectF &box, const QString &text, qreal px, ui::FontWeight weight, const QColor &color,
           Qt::Alignment align = Qt::AlignLeft);
[[nodiscard]] qreal textWidth(const QString &text, qreal px, ui::FontWeight weight);

// «14:05» of a local date-time.
[[nodiscard]] QString hm(const QDateTime &t);
// The session's start and its end (start + duration), local clock times.
[[nodiscard]] QString span(const TimerSessionEntry &e, const QString &separator);

// Whole minutes: «45min», «2h», «1h5m» (the phone list's pill).
[[nodiscard]] QString compactMinutes(int minutes);
// Whole minutes: «45min», «2h», «1h 5min» (the details sheet).
[[nodiscard]] QString spacedMinutes(int minutes);

} // namespace kelvra::histpaint
