/*
 * Makes the self-update's decisions from its arguments alone. An entry is read by
 * readDesktopUpdateEntry, weighed by desktopOfferRule against the running build and checked by
 * isTrustedDesktopUpdate; takeDesktopPromptSlot then limits the offers that are not mandatory. The
 * caller supplies the day, the time and the saved prompt record, and must store the record it gets
 * back, or the next call grants the same slot again.
 */
#include "core/update/desktop_update_rules.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <cmath>

namespace kelvra {

namespace {

// A number given as an integer or a decimal, truncated; none for any other type. Absent: 0.
std::optional<qint64> lenientInteger(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return qint64(0);
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        // 12.9 gives 12 and -12.9 gives -12. The bound lies just under 2^53, up to which a double
        // holds whole numbers exactly, and it keeps the cast within qint64.
        const double d = it->get<double>();
        if (!std::isfinite(d) || std::abs(d) > 9.0e15)
            return std::nullopt;
        return qint64(std::trunc(d));
    }
    return std::nullopt;
}

std::optional<QString> updateEntryText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return QString();
    if (!it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses address literals and looks no name up, so any other host name gives a
    // null address here.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<DesktopUpdateEntry> readDesktopUpdateEntry(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto version = updateEntryText(value, "version");
    const auto code = lenientInteger(value, "versionCode");
    const auto url = updateEntryText(value, "url");
    const auto sha = updateEntryText(value, "sha256");
    const auto size = lenientInteger(value, "size");
    // One field of the wrong type discards the whole entry. A missing digest passes here and is
    // refused later by isTrustedDesktopUpdate.
    if (!version || !code || !url || !sha || !size)
        return std::nullopt;
    return DesktopUpdateEntry{*version, *code, *url, *sha, *size};
}

Json desktopUpdateEntryJson(const DesktopUpdateEntry &entry)
{
    return Json{{"version", entry.version},
                {"versionCode", entry.versionCode},
                {"url", entry.url},
                {"sha256", entry.sha256},
                {"size", entry.size}};
}

std::array<qint64, 3> desktopVersionParts(const QString &version)
{
    std::array<qint64, 3> parts{0, 0, 0};
    // "4.x.2" gives {4, 0, 2}, and a fourth part is ignored. A number too large for qint64 also
    // reads 0.
    const QStringList pieces = version.section(QLatin1Char('+'), 0, 0).split(QLatin1Char('.'));
    for (int i = 0; i < 3 && i < pieces.size(); ++i) {
        bool ok = false;
        const qint64 n = pieces.at(i).trimmed().toLongLong(&ok, 10);
        parts[size_t(i)] = ok ? n : 0;
    }
    return parts;
}

// The build number must rise first; the version text then decides how insistent the offer is. From
// 4.6.1, 5.0.0 is mandatory, 4.7.0 gets one prompt a day, 4.9.0 gets three, 4.6.3 gets one and
// 4.6.2 none.
DesktopOfferRule desktopOfferRule(const DesktopUpdateEntry &entry, const QString &runningVersion, qint64 runningCode)
{
    if (entry.versionCode <= runningCode)
        return {};
    const auto offered = desktopVersionParts(entry.version);
    const auto running = desktopVersionParts(runningVersion);
    if (offered[0] > running[0])
        return {true, true, 0};
    if (offered[0] < running[0])
        return {};
    const qint64 minorAhead = offered[1] - running[1];
    if (minorAhead > 0)
        return {true, false, minorAhead >= 3 ? 3 : 1};
    // A patch counts only on the same minor: an older minor with a high patch is a
    // downgrade, never an update.
    if (minorAhead == 0 && offered[2] - running[2] >= 2)
        return {true, false, 1};
    return {};
}

std::optional<DesktopPromptRecord> readDesktopPromptRecord(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto day = updateEntryText(value, "day");
    const auto count = lenientInteger(value, "count");
    const auto at = lenientInteger(value, "at");
    if (!day || !count || !at)
        return std::nullopt;
    return DesktopPromptRecord{*day, *count, *at};
}

Json desktopPromptRecordJson(const DesktopPromptRecord &record)
{
    return Json{{"day", record.day}, {"count", record.count}, {"at", record.atMs}};
}

std::optional<DesktopPromptRecord> takeDesktopPromptSlot(const std::optional<DesktopPromptRecord> &saved,
                                                         const QString &today, qint64 nowMs, int dailyLimit)
{
    // A record from another day counts as none, so both the count and the gap start afresh. With a
    // limit of 3 and one prompt at 09:00, a call at 11:00 is refused and one at 12:00 granted.
    const bool sameDay = saved && saved->day == today;
    const qint64 count = sameDay ? saved->count : 0;
    const qint64 at = sameDay ? saved->atMs : 0;
    if (count >= dailyLimit)
        return std::nullopt;
    if (count > 0 && nowMs - at < kDesktopPromptGapMs)
        return std::nullopt;
    return DesktopPromptRecord{today, count + 1, nowMs};
}

bool isSha256Hex(const QString &text)
{
    // Lower case only, since runDesktopUpdate compares this text directly with the lower-case
    // output of toHex.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern.match(text).hasMatch();
}

bool isTrustedDesktopUpdate(const DesktopUpdateEntry &entry, const QUrl &serviceBase)
{
    if (!isSha256Hex(entry.sha256))
        return false;
    const QUrl url(entry.url, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (!serviceBase.isValid() || serviceBase.host().isEmpty())
        return false;
    if (url.host().compare(serviceBase.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // The two hosts are equal by now, so testing this one also settles that the service runs on
    // this machine.
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

QString desktopInstallerFileName(const QString &url, const QString &version)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // The segment as written: an escaped separator or dot-dot never passes as a plain name.
    const QString segment = QUrl(url).path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    if (plain.match(segment).hasMatch() && !segment.contains(QLatin1String("..")))
        return segment;
    // Only the numeric parts enter the name: 4.7.0+18 gives KelvraSetup-4.7.0.exe, and no other
    // character of the version text reaches the path.
    const auto parts = desktopVersionParts(version);
    return QStringLiteral("KelvraSetup-%1.%2.%3.exe").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}

QStringList desktopInstallerArguments()
{
    return {QStringLiteral("/SILENT"), QStringLiteral("/CLOSEAPPLICATIONS"), QStringLiteral("/RESTARTAPPLICATIONS")};
}

} // namespace kelvra
