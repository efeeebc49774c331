/*
 * Converts achievement rows between JSON and Achievement values, and derives the progress share,
 * the colour and the rarity sentence shown for them. fromJson reads each member through the small
 * typed readers below, which treat an absent key and null alike and throw when a value has the
 * wrong type. listFromJson catches nothing, so its caller gets a full list or an exception. toJson
 * writes under the keys fromJson reads, with null for an optional member that has no value.
 */
#include "core/models/achievement.h"

#include "core/utils/br_numbers.h"
#include "core/services/achievements/achievement_icons.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kAchievementDefaultColor = 0xFFECC855;

[[noreturn]] void achWrongType(std::string_view key)
{
    throw AchievementParseError("achievement field " + std::string(key) + " has the wrong type");
}

// The member when present and not null, else nullptr.
const Json *achField(const Json &row, std::string_view key)
{
    const auto it = row.find(key);
    return it == row.end() || it->is_null() ? nullptr : &*it;
}

// Absent, null and non-text values all end in the same "wrong type" error, because achField gives
// nullptr for the first two.
QString achRequiredText(const Json &row, std::string_view key)
{
    const Json *v = achField(row, key);
    if (!v || !v->is_string())
        achWrongType(key);
    return v->get<QString>();
}

std::optional<QString> achOptionalText(const Json &row, std::string_view key)
{
    const Json *v = achField(row, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        achWrongType(key);
    return v->get<QString>();
}

qint64 achInteger(const Json &row, std::string_view key, qint64 fallback)
{
    const Json *v = achField(row, key);
    if (!v)
        return fallback;
    if (v->is_number_integer())
        return v->get<qint64>();
    // Fractions are dropped towards zero: 12.9 reads as 12 and -2.7 as -2.
    if (v->is_number_float())
        return qint64(std::trunc(v->get<double>()));
    achWrongType(key);
}

double achReal(const Json &row, std::string_view key)
{
    const Json *v = achField(row, key);
    if (!v)
        return 0;
    if (!v->is_number())
        achWrongType(key);
    return v->get<double>();
}

bool achBoolean(const Json &row, std::string_view key)
{
    const Json *v = achField(row, key);
    if (!v)
        return false;
    if (!v->is_boolean())
        achWrongType(key);
    return v->get<bool>();
}

// Lenient: text that is not a valid timestamp is no time. With a zone it is an instant,
// without one it is local time.
std::optional<QDateTime> achTimestamp(const Json &row, std::string_view key)
{
    const std::optional<QString> text = achOptionalText(row, key);
    if (!text)
        return std::nullopt;
    // Only the content is lenient here. A number or flag under the key has already thrown in
    // achOptionalText.
    const QDateTime t = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    // A time with an offset is moved to UTC, so 10:00 at -03:00 becomes 13:00 UTC. A time without
    // a zone stays local, which lets achIsoText write it back without one.
    return t.timeSpec() == Qt::LocalTime ? t : t.toUTC();
}

QString achIsoText(const QDateTime &t)
{
    // UTC times get the closing Z and others are written bare, so achTimestamp reads a UTC or
    // local time back as the same kind.
    return t.timeSpec() == Qt::UTC ? t.toString(Qt::ISODateWithMs) : t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Json achOptionalJson(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json(nullptr);
}
} // namespace

Achievement Achievement::fromJson(const Json &row)
{
    if (!row.is_object())
        throw AchievementParseError("an achievement row is not an object");
    Achievement a;
    a.id = achRequiredText(row, "id");
    a.code = achRequiredText(row, "code");
    // An absent category takes the same path as an unknown one and ends as focus.
    a.category = categoryFromKey(achOptionalText(row, "category").value_or(QString()));
    a.name = achRequiredText(row, "name");
    a.subtitle = achOptionalText(row, "subtitle");
    a.description = achOptionalText(row, "description").value_or(QString());
    const std::optional<QString> icon = achOptionalText(row, "icon");
    a.icon = icon ? achievementIconFor(*icon) : kDefaultAchievementIcon;
    const std::optional<QString> hex = achOptionalText(row, "icon_color_hex");
    a.iconColor = hex ? colorFromHex(*hex) : QColor::fromRgba(kAchievementDefaultColor);
    a.xpReward = achInteger(row, "xp_reward", 0);
    // The default of 1 keeps a row without a requirement usable in progressPercent: progress 0
    // gives 0 and progress 1 gives 1.
    a.requirementValue = achInteger(row, "requirement_value", 1);
    a.triggerType = achOptionalText(row, "trigger_type").value_or(QString());
    a.isSecret = achBoolean(row, "is_secret");
    a.sortOrder = achInteger(row, "sort_order", 0);
    a.tier = tierFromLevel(achInteger(row, "tier", 1));
    a.title = achOptionalText(row, "title");
    a.rarity = achReal(row, "rarity");
    a.isUnlocked = achBoolean(row, "is_unlocked");
    a.unlockedAt = achTimestamp(row, "unlocked_at");
    a.xpGranted = achInteger(row, "xp_granted", 0);
    a.notificationShown = achBoolean(row, "notification_shown");
    a.progressValue = achInteger(row, "progress_value", 0);
    return a;
}

std::vector<Achievement> Achievement::listFromJson(const Json &rows)
{
    if (!rows.is_array())
        throw AchievementParseError("the achievements reply is not a list");
    std::vector<Achievement> out;
    // One allocation for the whole list, since each element adds exactly one entry or ends the
    // call by throwing.
    out.reserve(rows.size());
    for (const Json &row : rows)
        out.push_back(fromJson(row));
    return out;
}

Json Achievement::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["code"] = code;
    j["category"] = categoryKey(category);
    j["name"] = name;
    j["subtitle"] = achOptionalJson(subtitle);
    j["description"] = description;
    j["icon"] = achievementIconName(icon);
    // The mask drops the alpha byte, so a translucent colour comes back opaque when read again.
    // Padding to six digits matters for dark colours: 0x0000FF must give "#0000FF", as "#FF" would
    // no longer be read as six digits.
    j["icon_color_hex"] = QStringLiteral("#%1").arg(iconColor.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    j["xp_reward"] = xpReward;
    j["requirement_value"] = requirementValue;
    j["trigger_type"] = triggerType;
    j["is_secret"] = isSecret;
    j["sort_order"] = sortOrder;
    j["tier"] = tierLevel(tier);
    j["title"] = achOptionalJson(title);
    j["rarity"] = rarity;
    j["is_unlocked"] = isUnlocked;
    j["unlocked_at"] = unlockedAt ? Json(achIsoText(*unlockedAt)) : Json(nullptr);
    j["xp_granted"] = xpGranted;
    j["notification_shown"] = notificationShown;
    j["progress_value"] = progressValue;
    return j;
}

Json Achievement::listToJson(const std::vector<Achievement> &list)
{
    Json out = Json::array();
    for (const Achievement &a : list)
        out.push_back(a.toJson());
    return out;
}

double Achievement::progressPercent() const
{
    // Guards the division below against zero and against a negative requirement, which would turn
    // the sign of the share.
    if (requirementValue < 1)
        return 0;
    // 3 of 4 gives 0.75, 30 of 20 is held at 1, and negative progress at 0.
    return std::clamp(double(progressValue) / double(requirementValue), 0.0, 1.0);
}

QColor Achievement::colorFromHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Eight digits carry the alpha first, so six get FF in front: "#FF6B35" becomes FFFF6B35.
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    // Parsed into 64 bits so that a value too large for a colour, such as 1FFFFFFFF, is still read
    // and then rejected by the range check instead of being cut to 32 bits.
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok || digits.isEmpty() || value > 0xFFFFFFFFull)
        return QColor::fromRgba(kAchievementDefaultColor);
    return QColor::fromRgba(QRgb(value));
}

// The tests run from the smallest share up, and the wording is chosen from the unrounded value.
// 12.4 gives "Só 12% dos alunos têm", while 15.2 is also rounded, to 15, but lies above the limit
// and gives "15% dos alunos têm".
QString rarityPhrase(double x)
{
    if (x <= 0)
        return QStringLiteral("Ninguém tem ainda");
    if (x < 1)
        return QStringLiteral("Menos de 1% dos alunos têm");
    QString n;
    if (x >= 10) {
        n = QString::number(qint64(std::round(x)));
    } else {
        n = brDecimal(x, 1);
        // Whole numbers lose their decimal, so 7,0 reads as 7 while 7,5 stays.
        n.replace(QStringLiteral(",0"), QString());
    }
    return x <= 15 ? QStringLiteral("Só %1% dos alunos têm").arg(n) : QStringLiteral("%1% dos alunos têm").arg(n);
}

bool rarityIsNotable(double percent)
{
    // The upper limit is the one at which rarityPhrase stops saying "Só"; change both together so
    // that colour and wording agree. Zero is excluded, as nobody holds the emblem yet.
    return percent > 0 && percent <= 15;
}

} // namespace kelvra
