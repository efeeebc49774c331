#include "core/utils/iso_date_time.h"

namespace kelvra {

QString isoLocalText(const QDateTime &time)
{
    return time.toLocalTime().toString(Qt::ISODateWithMs);
}

QString isoUtcText(const QDateTime &time)
{
    // Qt writes a UTC value with the suffix "Z".
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime parseIsoLocal(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}

} // namespace kelvra
