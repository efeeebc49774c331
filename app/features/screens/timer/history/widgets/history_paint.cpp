/*
 * Text helpers for the focus history's painted views: one measures a string, one draws it elided
 * and reports its width, and the rest word clock times and durations. line() and textWidth() build
 * the font the same way, so a box sized with one fits what the other draws.
 */
#include "features/screens/timer/history/widgets/history_paint.h"

#include "core/utils/study_day.h"

#include <QFontMetricsF>

namespace kelvra::histpaint {

qreal line(QPainter &p, const QRectF &box, const QString &text, qreal px, ui::FontWeight weight, const QColor &color,
           Qt::Alignment align)
{
    const QFont f = ui::font(ui::TextStyle{px, weight});
    const QFontMetricsF fm(f);
    // A layout that runs out of room can pass a negative width, which counts as 0 here.
    const QString shown = fm.elidedText(text, Qt::ElideRight, std::max<qreal>(0, box.width()));
    p.save();
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    p.restore();
    // Callers use this width to place what follows the text.
    return std::min(box.width(), fm.horizontalAdvance(shown));
}

qreal textWidth(const QString &text, qreal px, ui::FontWeight weight)
{
    return QFontMetricsF(ui::font(ui::TextStyle{px, weight})).horizontalAdvance(text);
}

QString hm(const QDateTime &t)
{
    const QTime time = StudyDay::timeOf(t);
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString span(const TimerSessionEntry &e, const QString &separator)
{
    // Only clock times are shown, so a session of 30 minutes from 23:50 reads 23:50 to 00:20
    // without a sign of the new day.
    return hm(e.startedAt) + separator + hm(e.startedAt.addSecs(e.durationSeconds));
}

QString compactMinutes(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("min");
    // Hours are not carried into days: 1500 minutes read «25h», and 65 read «1h5m».
    const int h = minutes / 60, r = minutes % 60;
    if (r == 0)
        return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QLatin1Char('h') + QString::number(r) + QLatin1Char('m');
}

QString spacedMinutes(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("min");
    const int h = minutes / 60, r = minutes % 60;
    if (r == 0)
        return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QStringLiteral("h ") + QString::number(r) + QStringLiteral("min");
}

} // namespace kelvra::histpaint
