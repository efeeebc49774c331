/*
 * Writes times as ISO-8601 text with milliseconds and reads them back. Reading first tries a
 * fixed-position parser for the 23-character local form, and whatever it declines goes to Qt's
 * general parser. An invalid QDateTime is the signal for both that fallback and final failure.
 */
#include "core/utils/iso_date_time.h"

namespace kelvra {

namespace {
// "2026-03-01T08:00:00.250": the digits at their places, or -1.
int isoDigits(QStringView t, qsizetype at, int count)
{
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + int(c - u'0');
    }
    return v;
}

QDateTime fastLocalIso(QStringView t)
{
    // The length is tested first, so the fixed indexes stay inside the text. A trailing "Z" makes
    // 24 characters and is left to Qt.
    if (t.size() != 23 || t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' || t[16] != u':' || t[19] != u'.')
        return {};
    const int parts[] = {isoDigits(t, 0, 4),  isoDigits(t, 5, 2),  isoDigits(t, 8, 2), isoDigits(t, 11, 2),
                         isoDigits(t, 14, 2), isoDigits(t, 17, 2), isoDigits(t, 20, 3)};
    for (int p : parts) {
        if (p < 0)
            return {};
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5], parts[6]);
    // Digits alone do not make a date: "2026-02-30" gets this far and is refused here.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}
} // namespace

QString isoLocalText(const QDateTime &time)
{
    return time.toLocalTime().toString(Qt::ISODateWithMs);
}

QString isoUtcText(const QDateTime &time)
{
    // Qt writes a UTC value with the suffix "Z".
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime parseIsoText(const QString &text)
{
    const QDateTime fast = fastLocalIso(text);
    return fast.isValid() ? fast : QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

QDateTime parseIsoLocal(const QString &text)
{
    const QDateTime time = parseIsoText(text);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}

} // namespace kelvra
