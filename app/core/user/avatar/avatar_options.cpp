/*
 * Holds the values a portrait configuration can use, per style. The tables by style are built at
 * program start from the style names and the variant helpers; buildAllowed then joins them with
 * fixed lists into a map from style to key to set of values, made once on the first
 * allowedChoices() call. A value added to a table is therefore accepted by that map as well,
 * provided the table is listed in buildAllowed for that style.
 */
#include "core/user/avatar/avatar_options.h"

namespace kelvra::avatar {

QStringList loreleiPrefixedVariants(const QString &prefix, int count)
{
    QStringList out;
    // Numbers start at 1 and are padded to two digits: prefix "happy" with count 18 gives happy01
    // to happy18. A count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i)
        out << prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

QStringList loreleiVariants(int count)
{
    return loreleiPrefixedVariants(QStringLiteral("variant"), count);
}

namespace {
// These names must stay above the tables: objects at namespace level in one file are initialised
// in order of definition, and the tables copy them as keys.
const QString kTovik = QString::fromLatin1(kStyleTovik);
const QString kOpenPeeps = QString::fromLatin1(kStyleOpenPeeps);
const QString kLorelei = QString::fromLatin1(kStyleLorelei);

QStringList openPeepsFacialHair()
{
    QStringList values{"chin", "full", "full2", "full3", "full4", "goatee1", "goatee2"};
    // Not padded, unlike the variant helpers: moustache1 to moustache9, which with the seven above
    // makes 16 values.
    for (int i = 1; i <= 9; ++i)
        values << QStringLiteral("moustache%1").arg(i);
    return values;
}
} // namespace

// Open Peeps has no row here, so a lookup with value() gives an empty list for it; its expressions
// are the "face" values in buildAllowed.
const ValuesByStyle kEyesByStyle{
    {kTovik, {"eyes", "eyesShadow", "round", "smiling", "smilingShadow"}},
    {kLorelei, loreleiVariants(24)},
};
const ValuesByStyle kEyebrowsByStyle{
    {kTovik, {"down", "eyelashesDown", "eyelashesUp", "up"}},
    {kLorelei, loreleiVariants(13)},
};
const ValuesByStyle kNoseByStyle{
    {kTovik, {"curve", "pointed", "tound"}},
    {kLorelei, loreleiVariants(6)},
};
// Lorelei gets 27 mouths, happy01 to happy18 followed by sad01 to sad09.
const ValuesByStyle kMouthByStyle{
    {kTovik, {"frown", "laughing", "nervous", "pucker", "sad", "smile", "smirk", "surprised"}},
    {kLorelei, loreleiPrefixedVariants(QStringLiteral("happy"), 18) + loreleiPrefixedVariants(QStringLiteral("sad"), 9)},
};
// The Open Peeps row is offered under the key "head", not "hair"; see buildAllowed.
const ValuesByStyle kHairByStyle{
    {kTovik, {"dannyPhantom", "dougFunny", "fonze", "full", "mrClean", "dovar", "pixie", "turban"}},
    {kOpenPeeps,
     {"afro",        "bangs",        "bangs2",       "bantuKnots",   "bear",           "bun",      "bun2",     "buns",
      "cornrows",    "cornrows2",    "dreads1",      "dreads2",      "flatTop",        "flatTopLong", "grayBun", "grayMedium",
      "grayShort",   "hatBeanie",    "hatHip",       "hijab",        "long",           "longAfro", "longBangs", "longCurly",
      "medium1",     "medium2",      "medium3",      "mediumBangs",  "mediumBangs2",   "mediumBangs3", "mediumStraight",
      "mohawk",      "mohawk2",      "noHair1",      "noHair2",      "noHair3",        "pomp",     "shaved1",  "shaved2",
      "shaved3",     "short1",       "short2",       "short3",       "short4",         "short5",   "turban",   "twists",
      "twists2"}},
    {kLorelei, loreleiVariants(48)},
};
const ValuesByStyle kGlassesByStyle{
    {kTovik, {"round", "square"}},
    {kOpenPeeps, {"eyepatch", "glasses", "glasses2", "glasses3", "glasses4", "glasses5", "sunglasses", "sunglasses2"}},
    {kLorelei, loreleiVariants(5)},
};
const ValuesByStyle kHeadShapeByStyle{
    {kLorelei, loreleiVariants(4)},
};
// Serves two keys: "facialHair" for Tovik and Open Peeps, "beard" for Lorelei.
const ValuesByStyle kBeardByStyle{
    {kTovik, {"beard", "scruff"}},
    {kOpenPeeps, openPeepsFacialHair()},
    {kLorelei, loreleiVariants(2)},
};
const ValuesByStyle kEarringsByStyle{
    {kLorelei, loreleiVariants(3)},
};

const QStringList &styles()
{
    static const QStringList list{kTovik, kOpenPeeps, kLorelei};
    return list;
}

const QStringList &backgroundColors()
{
    // Hex colours without a leading #. They are kept apart from allowedChoices(), which has no
    // background key.
    static const QStringList list{"b6e3f4", "c0aede", "d1d4f9", "ffd5dc", "ffdfbf", "f0f4f8", "3d1e4d", "1a1a2e", "242424"};
    return list;
}

namespace {
QSet<QString> setOf(const QStringList &values)
{
    // Order is lost here, which is fine for membership tests; the lists in the tables keep it.
    return QSet<QString>(values.begin(), values.end());
}

QHash<QString, QHash<QString, QSet<QString>>> buildAllowed()
{
    QHash<QString, QHash<QString, QSet<QString>>> allowed;
    // A style without a row in the table would get an empty set, so the key would exist but accept
    // nothing. The calls below pair styles with tables that have a row for them.
    auto fromTable = [&](const QString &style, const char *key, const ValuesByStyle &table) {
        allowed[style][QLatin1String(key)] = setOf(table.value(style));
    };
    // For values that have no table of their own and are written out here.
    auto fixed = [&](const QString &style, const char *key, const QStringList &values) {
        allowed[style][QLatin1String(key)] = setOf(values);
    };

    fromTable(kTovik, "eyes", kEyesByStyle);
    fromTable(kTovik, "eyebrows", kEyebrowsByStyle);
    fromTable(kTovik, "nose", kNoseByStyle);
    fromTable(kTovik, "mouth", kMouthByStyle);
    fromTable(kTovik, "hair", kHairByStyle);
    fromTable(kTovik, "glasses", kGlassesByStyle);
    fromTable(kTovik, "facialHair", kBeardByStyle);
    fixed(kTovik, "shirt", {"collared", "crew", "open"});
    fixed(kTovik, "shirtColor",
          {"000000", "6bd9e9", "9287ff", "77311d", "ac6651", "d2eff3", "e0ddff", "f4d150", "fc909f", "ffeba4", "ffffff"});
    fixed(kTovik, "baseColor", {"614335", "ae5d29", "d08b5b", "edb98a", "f8d25c", "ffdbb4", "fd9841", "ffffff"});
    fixed(kTovik, "hairColor",
          {"2c1b18", "4a312c", "724133", "a55728", "b58143", "c93305", "e8e1ef", "f59797", "d6b370", "ffffff", "1a1a1a"});

    fixed(kOpenPeeps, "face",
          {"angryWithFang", "awe",        "blank",      "calm",        "cheeky",      "concerned",    "concernedFear",
           "contempt",      "cute",       "cyclops",    "driven",      "eatingHappy", "explaining",   "eyesClosed",
           "fear",          "hectic",     "lovingGrin1", "lovingGrin2", "monster",    "old",          "rage",
           "serious",       "smile",      "smileBig",   "smileLOL",    "smileTeethGap", "solemn",     "suspicious",
           "tired",         "veryAngry"});
    // The same key means different things by style: here it takes the hair table, for Lorelei the
    // head shapes. Swapping the tables would reject valid configurations.
    fromTable(kOpenPeeps, "head", kHairByStyle);
    fixed(kOpenPeeps, "headContrastColor",
          {"2c1b18", "4a312c", "724133", "a55728", "b58143", "c93305", "d6b370", "e8e1e1", "ecdcbf", "f59797"});
    // Glasses go under "accessories" in this style, so the eyepatch and sunglasses values are
    // accepted there.
    fromTable(kOpenPeeps, "accessories", kGlassesByStyle);
    fromTable(kOpenPeeps, "facialHair", kBeardByStyle);
    fixed(kOpenPeeps, "mask", {"medicalMask", "respirator"});
    fixed(kOpenPeeps, "clothingColor", {"78e185", "8fa7df", "9ddadb", "e279c7", "e78276", "fdea6b", "ffcf77"});
    fixed(kOpenPeeps, "skinColor", {"694d3d", "ae5d29", "d08b5b", "edb98a", "ffdbb4"});

    fromTable(kLorelei, "eyes", kEyesByStyle);
    fromTable(kLorelei, "eyebrows", kEyebrowsByStyle);
    fromTable(kLorelei, "nose", kNoseByStyle);
    fromTable(kLorelei, "mouth", kMouthByStyle);
    fromTable(kLorelei, "hair", kHairByStyle);
    fromTable(kLorelei, "head", kHeadShapeByStyle);
    fromTable(kLorelei, "glasses", kGlassesByStyle);
    fromTable(kLorelei, "beard", kBeardByStyle);
    fromTable(kLorelei, "earrings", kEarringsByStyle);
    fixed(kLorelei, "hairAccessories", {"flowers"});
    // A set of one value: the part can be present in this form or left out.
    fixed(kLorelei, "freckles", {"variant01"});
    return allowed;
}
} // namespace

const QHash<QString, QHash<QString, QSet<QString>>> &allowedChoices()
{
    // Built once on first use and kept until exit, so callers may hold the reference. The first
    // call must come after this file's tables are initialised, not from another file's static
    // initialiser.
    static const auto allowed = buildAllowed();
    return allowed;
}

const QHash<QString, QSet<QString>> &switchKeys()
{
    // Each key is the name of a part in allowedChoices() plus "Probability", as maskProbability
    // for mask. They are absent from that map, so a check of a whole configuration has to consult
    // both.
    static const QHash<QString, QSet<QString>> keys{
        {kTovik, {"glassesProbability", "facialHairProbability"}},
        {kOpenPeeps, {"accessoriesProbability", "facialHairProbability", "maskProbability"}},
        {kLorelei,
         {"glassesProbability", "beardProbability", "earringsProbability", "hairAccessoriesProbability", "frecklesProbability"}},
    };
    return keys;
}

QString pathSegmentOf(const QString &style)
{
    // Open Peeps gets a fixed, hyphenated segment; the other two styles use their own names.
    if (style == kOpenPeeps)
        return QStringLiteral("open-peeps");
    // An unknown or empty style falls back to Tovik, so the result is a segment of one of the
    // three styles.
    return style == kLorelei ? kLorelei : kTovik;
}

} // namespace kelvra::avatar
