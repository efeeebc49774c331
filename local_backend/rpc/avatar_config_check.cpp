/*
 * Checks an avatar configuration against fixed lists of allowed keys and values and answers with
 * the first reason to refuse it, or an empty string. avatarConfigRefusal tests shape and size,
 * then resolves the style, since the style decides which option keys optionRefusal accepts.
 * Nothing is changed or stored here, so the caller has to act on the answer. The tables and
 * patterns are function statics, built on first use and only read afterwards.
 */
#include "local_backend/rpc/avatar_config_check.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace kelvra::backend {

namespace {

// Measured on the serialized JSON, so key names and punctuation count too; exactly 2048 bytes
// still passes.
constexpr qsizetype kMaxBytes = 2048;

struct StyleKeys {
    QSet<QString> choices;
    QSet<QString> switches; // the "...Probability" keys, 0 or 100
};

// Keyed by the exact, case-sensitive style name. A style without an entry here is refused as
// unknown, and its option keys must be listed before they can be used.
const QHash<QString, StyleKeys> &styleKeys()
{
    static const QHash<QString, StyleKeys> keys{
        {QStringLiteral("tovik"),
         {{"eyes", "eyebrows", "nose", "mouth", "hair", "glasses", "facialHair", "shirt", "shirtColor", "baseColor", "hairColor"},
          {"glassesProbability", "facialHairProbability"}}},
        {QStringLiteral("openPeeps"),
         {{"face", "head", "headContrastColor", "accessories", "facialHair", "mask", "clothingColor", "skinColor"},
          {"accessoriesProbability", "facialHairProbability", "maskProbability"}}},
        {QStringLiteral("lorelei"),
         {{"eyes", "eyebrows", "nose", "mouth", "hair", "head", "glasses", "beard", "earrings", "hairAccessories", "freckles"},
          {"glassesProbability", "beardProbability", "earringsProbability", "hairAccessoriesProbability",
           "frecklesProbability"}}},
    };
    return keys;
}

const QSet<QString> &backgrounds()
{
    // Entries must stay in lower case, because the value is lowered before it is looked up.
    static const QSet<QString> colours{"b6e3f4", "c0aede", "d1d4f9", "ffd5dc", "ffdfbf", "f0f4f8", "3d1e4d", "1a1a2e", "242424"};
    return colours;
}

bool plainValue(const Json &v)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]{1,32}$"));
    return v.is_string() && word.match(v.get<QString>()).hasMatch();
}

QString optionRefusal(const StyleKeys &keys, const Json &options)
{
    if (!options.is_object())
        return QStringLiteral("options must be an object");
    for (auto it = options.begin(); it != options.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const Json &v = it.value();
        // Only the whole numbers 0 and 100 pass: 50, true, "100" and 100.0 are all refused.
        if (keys.switches.contains(key)) {
            if (!v.is_number_integer() || (v.get<qint64>() != 0 && v.get<qint64>() != 100))
                return QStringLiteral("%1 must be 0 or 100").arg(key);
        } else if (keys.choices.contains(key)) {
            // A choice may come bare or in a list of one, so "x" and ["x"] both pass while [] and
            // ["x", "y"] do not. The size test must precede front(), which is undefined on an
            // empty array.
            const bool listOfOne = v.is_array() && v.size() == 1 && plainValue(v.front());
            if (!listOfOne && !plainValue(v))
                return QStringLiteral("%1 must be one short value").arg(key);
        } else {
            return QStringLiteral("unknown option %1").arg(key);
        }
    }
    return {};
}

} // namespace

QString avatarConfigRefusal(const Json &config)
{
    if (!config.is_object())
        return QStringLiteral("avatar_config must be an object");
    // This must come before the style lookup, which would refuse {} for having no style.
    if (config.empty())
        return {};
    if (toJsonBytes(config).size() > kMaxBytes)
        return QStringLiteral("avatar_config is too large");
    static const QRegularExpression seedPattern(QStringLiteral("^[A-Za-z0-9_.~-]{1,64}$"));
    const auto style = config.find("style");
    if (style == config.end() || !style->is_string() || !styleKeys().contains(style->get<QString>()))
        return QStringLiteral("unknown style");
    // operator[] on a const QHash returns a copy; binding it to a const reference keeps that copy
    // alive until the function ends. The test above has made sure the style exists, so this is
    // never a default, empty entry.
    const StyleKeys &keys = styleKeys()[style->get<QString>()];
    // Only the keys present are checked, so a style alone is enough. An unknown key refuses the
    // whole configuration instead of being dropped.
    for (auto it = config.begin(); it != config.end(); ++it) {
        const std::string &key = it.key();
        const Json &v = it.value();
        if (key == "style")
            continue;
        if (key == "seed") {
            if (!v.is_string() || !seedPattern.match(v.get<QString>()).hasMatch())
                return QStringLiteral("seed must be 1 to 64 letters, digits or _.~-");
        } else if (key == "backgroundColor") {
            if (!v.is_string() || !backgrounds().contains(v.get<QString>().toLower()))
                return QStringLiteral("unknown background colour");
        } else if (key == "radius") {
            // Both ends are allowed; 51, -1 and 12.5 are refused.
            if (!v.is_number_integer() || v.get<qint64>() < 0 || v.get<qint64>() > 50)
                return QStringLiteral("radius must be a whole number from 0 to 50");
        } else if (key == "options") {
            if (const QString refusal = optionRefusal(keys, v); !refusal.isEmpty())
                return refusal;
        } else {
            return QStringLiteral("unknown key %1").arg(QString::fromStdString(key));
        }
    }
    return {};
}

} // namespace kelvra::backend
