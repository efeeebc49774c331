/*
 * Answers the current time from a fixed instant when one is set, else from the shared clock plus
 * an offset, and turns times into text and back in UTC.
 */
#include "local_backend/server/server_clock.h"

#include "platform/async/clock.h"

#include <QTimeZone>

namespace kelvra::backend {

QDateTime ServerClock::now() const
{
    if (m_fixed)
        return *m_fixed;
    return Clock::now().addMSecs(m_offsetMs);
}

void ServerClock::advance(qint64 ms)
{
    // A fixed time is moved itself; otherwise the shift adds up in an offset over a clock that
    // keeps running.
    if (m_fixed)
        m_fixed = m_fixed->addMSecs(ms);
    else
        m_offsetMs += ms;
}

QString isoUtc(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString timestampText(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("+00:00");
}

QDateTime parseTimestamp(const QString &text)
{
    QString s = text.trimmed();
    if (s.size() < 10)
        return {};
    // Postgres also accepts a space between date and time.
    if (s.size() > 10 && s[10] == QLatin1Char(' '))
        s[10] = QLatin1Char('T');
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid())
        return {};
    // Text without a zone parses as local time; its digits are relabelled, so 12:00 stays 12:00.
    if (t.timeSpec() == Qt::LocalTime)
        t = QDateTime(t.date(), t.time(), Qt::UTC);
    return t.toUTC();
}

} // namespace kelvra::backend
