/*
 * Reads and writes one ranking row and builds the texts a board shows for it. fromJson and toJson
 * mirror each other key by key, so a row survives the trip through the cache. The label functions
 * are pure: the static and free ones take plain values, and the members pass their own fields to
 * them.
 */
#include "core/services/ranking/ranking_entry.h"

#include "core/services/ranking/ranking_json.h"

#include <algorithm>

namespace kelvra {

namespace rj = ranking_json;

QString formatXpExact(qint64 value)
{
    // The magnitude as unsigned, so the most negative value keeps its digits.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString out;
    // A dot goes before each digit that has a multiple of three digits from itself to the end. For
    // 1234567, with 7 digits, that is at index 1 (6 left) and index 4 (3 left), giving 1.234.567.
    // The test i > 0 keeps 123456 from starting with a dot.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    if (value < 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

RankingEntry RankingEntry::fromJson(const Json &json)
{
    rj::requireObject(json, "a ranking row");
    RankingEntry e;
    e.position = int(rj::number(json, "position"));
    e.userId = rj::text(json, "user_id");
    e.name = rj::text(json, "name");
    e.username = rj::text(json, "username");
    e.avatarUrl = rj::optText(json, "avatar_url");
    // Without a config the field keeps its default, an empty object, and never becomes null.
    if (const Json *config = rj::optObject(json, "avatar_config"))
        e.avatarConfig = *config;
    e.xpTotal = rj::number(json, "xp_total");
    e.accountXp = rj::number(json, "account_xp");
    // Clamped while still 64 bits wide, so a huge number cannot wrap in the cast: 9 becomes 5 and
    // -1 becomes 0.
    e.tier = int(std::clamp<qint64>(rj::number(json, "tier"), 0, 5));
    e.currentStreak = int(rj::number(json, "current_streak"));
    e.isCurrentUser = rj::flag(json, "is_current_user", false);
    e.stateCode = rj::optText(json, "state_code");
    // The name style has no object of its own; its keys lie flat in the row, so it is given the
    // whole row.
    e.nameStyle = NameStyleConfig::fromJson(json);
    return e;
}

Json RankingEntry::toJson() const
{
    Json j{{"position", position},
           {"user_id", userId},
           {"name", name},
           {"username", username},
           {"avatar_url", rj::textOrNull(avatarUrl)},
           {"avatar_config", avatarConfig},
           {"xp_total", xpTotal},
           {"account_xp", accountXp},
           {"tier", tier},
           {"current_streak", currentStreak},
           {"is_current_user", isCurrentUser},
           {"state_code", rj::textOrNull(stateCode)}};
    // Merges the style's keys into the row, where fromJson looks for them. A style key with the
    // same name as one above would overwrite it.
    j.update(nameStyle.toJson());
    return j;
}

// A name of spaces alone counts as empty and falls through to the username, which is tested and
// shown untrimmed.
QString rankingDisplayName(const QString &name, const QString &username)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (!username.isEmpty())
        return QLatin1Char('@') + username;
    return QStringLiteral("Usuário");
}

QString RankingEntry::displayName() const
{
    return rankingDisplayName(name, username);
}

QString RankingEntry::xpLabel() const
{
    return xpLabelFor(xpTotal);
}

// One decimal from a thousand up: 1234 gives 1.2K XP and 3400000 gives 3.4M XP. Below 1000 the
// figure is exact, and negative values take that branch too.
QString RankingEntry::xpLabelFor(qint64 xp)
{
    if (xp > 999'999)
        return QString::number(double(xp) / 1'000'000.0, 'f', 1) + QStringLiteral("M XP");
    if (xp < 1000)
        return QString::number(xp) + QStringLiteral(" XP");
    return QString::number(double(xp) / 1000.0, 'f', 1) + QStringLiteral("K XP");
}

QString RankingEntry::xpExactLabel() const
{
    return formatXpExact(xpTotal) + QStringLiteral(" XP");
}

} // namespace kelvra
