/*
 * Turns a stored avatar configuration into a single request URL, checking its values against the
 * option tables on the way. buildAvatarUri settles the style first, because the style decides
 * which options count, then normalises the seed, collects the parameters in a sorted map and joins
 * them at the end. A value that fails its check is dropped or replaced rather than reported, so a
 * damaged configuration still yields a request.
 */
#include "core/user/avatar/avatar_request.h"

#include "core/user/avatar/avatar_host.h"
#include "core/user/avatar/avatar_options.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace kelvra::avatar {

namespace {

constexpr int kDefaultRadius = 50;
constexpr int kRadiusStep = 5;
constexpr int kOpaqueSeedDigits = 24;
constexpr char kOpaquePrefix[] = "fobir:kumesta:";
constexpr char kEmptySeed[] = "kelvra";

// A UUID is made of hex digits and hyphens, so it would pass isValidSeed; normalisedSeed needs
// this separate test to catch it.
bool looksLikeUserId(const QString &seed)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return uuid.match(seed).hasMatch();
}

bool isValidSeed(const QString &seed)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.~-]{1,64}$"));
    return safe.match(seed).hasMatch();
}

// Hashes the prefixed seed, so one seed gives the same 24 hex digits every time. Changing the
// prefix or the length changes what is sent for every seed that takes this path.
QString opaqueSeed(const QString &seed)
{
    if (seed.isEmpty())
        return QString::fromLatin1(kEmptySeed);
    const QByteArray input = QByteArray(kOpaquePrefix) + seed.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(kOpaqueSeedDigits));
}

// Clamped to 0–50, then to the nearest multiple of 5 (halves away from zero).
int normalisedRadius(const Json &config)
{
    const auto it = config.find("radius");
    double radius = kDefaultRadius;
    if (it != config.end() && it->is_number())
        radius = it->get<double>();
    // Clamping comes before the conversion to int, so a huge number cannot overflow it. 12 gives
    // 2.4, then 2, then 10; 12.5 gives 2.5, then 3, then 15.
    radius = std::clamp(radius, 0.0, double(kDefaultRadius));
    return int(std::round(radius / kRadiusStep)) * kRadiusStep;
}

// An array counts by its first element alone, so ["a", "b"] gives "a"; an empty array or another
// type gives nothing.
std::optional<QString> chosenValue(const Json &value)
{
    if (value.is_string())
        return value.get<QString>();
    if (value.is_array() && !value.empty() && value.front().is_string())
        return value.front().get<QString>();
    return std::nullopt;
}

void addOptions(const QString &style, const Json &options, std::map<QString, QString> &query)
{
    if (!options.is_object())
        return;
    const QSet<QString> switches = switchKeys().value(style);
    const QHash<QString, QSet<QString>> choices = allowedChoices().value(style);
    for (auto it = options.begin(); it != options.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const Json &value = it.value();
        // A switch takes just 0 or 100, compared as doubles so that 100 and 100.0 give the same
        // text; 50 is dropped. The continue keeps a switch key from being tried as a choice.
        if (switches.contains(key)) {
            if (value.is_number() && (value.get<double>() == 0 || value.get<double>() == 100))
                query[key] = value.get<double>() == 0 ? QStringLiteral("0") : QStringLiteral("100");
            continue;
        }
        const auto choice = chosenValue(value);
        // An unknown key looks up an empty set, so it is dropped like an unlisted value.
        if (choice && choices.value(key).contains(*choice))
            query[key] = *choice;
    }
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

Json defaultAvatarConfig(const QString &seed)
{
    Json config = Json::object();
    config["seed"] = seed;
    config["style"] = kStyleTovik;
    config["backgroundColor"] = backgroundColors().front();
    config["radius"] = kDefaultRadius;
    config["options"] = Json::object();
    return config;
}

QString normalisedSeed(const QString &seed)
{
    if (looksLikeUserId(seed) || !isValidSeed(seed))
        return opaqueSeed(seed);
    return seed;
}

QUrl buildAvatarUri(const Json &config, const QString &userId, const QUrl &base)
{
    // An object without "style" is ignored as a whole, including any seed or radius it holds. The
    // query for {} is then radius=50 and the normalised user id as seed.
    const bool counts = config.is_object() && !config.empty() && config.contains("style");
    const Json none = Json::object();
    const Json &c = counts ? config : none;

    QString style = readString(c, "style", QString::fromLatin1(kStyleTovik));
    if (!styles().contains(style))
        style = QString::fromLatin1(kStyleTovik);

    const QString ownSeed = readString(c, "seed");
    std::map<QString, QString> query; // sorted by key in code-unit order
    query[QStringLiteral("seed")] = normalisedSeed(ownSeed.isEmpty() ? userId : ownSeed);

    const QString background = readString(c, "backgroundColor").toLower();
    if (backgroundColors().contains(background))
        query[QStringLiteral("bg")] = background;

    // Radius 0 is expressed by leaving the parameter out, whereas a configuration without a radius
    // sends 50.
    if (const int radius = normalisedRadius(c); radius != 0)
        query[QStringLiteral("radius")] = QString::number(radius);

    addOptions(style, c.value("options", Json::object()), query);

    QStringList pairs;
    for (const auto &[key, value] : query)
        pairs << encoded(key) + QLatin1Char('=') + encoded(value);
    QUrl uri = base;
    uri.setPath(QStringLiteral("/v1/avatar/") + pathSegmentOf(style));
    // The pairs are percent-encoded already, so an "&" or "=" inside a value cannot split them.
    uri.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return uri;
}

QUrl buildAvatarUri(const Json &config, const QString &userId)
{
    return buildAvatarUri(config, userId, avatarServiceBase());
}

} // namespace kelvra::avatar
