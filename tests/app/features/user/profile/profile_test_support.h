#pragma once
// What the profile record and kit tests share: the fixed "now" they run at (a Wednesday,
// midday in Brasília, study day 2026-03-11) and the reply fixtures in tests/data/profile.

#include "features/user/profile/models/showcase_rank.h"
#include "features/user/profile/models/xp_comparison_data.h"
#include "platform/json/json.h"
#include "support/test_paths.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMetaType>
#include <QTest>

namespace kelvra::test {

inline QDateTime profileNow()
{
    return QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);
}

inline Json profileFixture(const char *name)
{
    QFile file(testDataPath(QStringLiteral("profile/%1.json").arg(QLatin1String(name))));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    const std::optional<Json> json = parseJson(file.readAll());
    if (!json)
        qFatal("fixture %s is not JSON", name);
    return *json;
}

inline Json parsedJson(const char *text)
{
    const std::optional<Json> json = parseJson(QByteArray(text));
    if (!json)
        qFatal("test JSON does not parse: %s", text);
    return *json;
}

} // namespace kelvra::test

// Readable failures for the records compared whole.
namespace kelvra {
inline QDebug operator<<(QDebug debug, const XpDayPoint &p)
{
    return debug.nospace() << p.day.toString(Qt::ISODate) << ':' << p.xp;
}
inline QDebug operator<<(QDebug debug, const RankHeadline &h)
{
    return debug.nospace() << h.text << " (" << h.position << ')';
}
} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::XpDayPoint)
