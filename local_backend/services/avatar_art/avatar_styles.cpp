/*
 * Holds the value tables of three portrait styles and turns a set of picked values into SVG
 * elements. styleForSegment finds a table by its path segment; the caller picks a value per choice
 * key and hands the picks to drawPortrait, which selects a draw function by the table's address.
 * That function looks up the position of a pick in the table, passes it to a painter as the
 * variant index and appends the result to a Canvas. The order of the draw calls decides what
 * covers what, since SVG paints later elements over earlier ones.
 */
#include "local_backend/services/avatar_art/avatar_styles.h"

#include "local_backend/services/avatar_art/avatar_parts.h"

namespace kelvra::backend::avatar_art {

namespace {

// Numbers start at 1 and are padded to two digits: the prefix "variant" with a count of 3 gives
// variant01, variant02 and variant03.
QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Words must be parted by exactly one space, as a doubled or trailing one would add an empty value
// that could then be picked. Where a table breaks a list over several literals, each but the last
// ends in a space, or two names would fuse.
QStringList split(const char *words)
{
    return QString::fromLatin1(words).split(QLatin1Char(' '));
}

// Built once and kept until the program ends, so its address can stand for the style in
// drawPortrait. Reordering the values changes both the shape behind a name and what a seed picks.
const StyleSpec &tovik()
{
    static const StyleSpec s{
        QStringLiteral("tovik"), QStringLiteral("tovik"),
        {{"eyes", split("eyes eyesShadow round smiling smilingShadow")},
         {"eyebrows", split("down eyelashesDown eyelashesUp up")},
         {"nose", split("curve pointed tound")},
         {"mouth", split("frown laughing nervous pucker sad smile smirk surprised")},
         {"hair", split("dannyPhantom dougFunny fonze full mrClean dovar pixie turban")},
         {"glasses", split("round square")},
         {"facialHair", split("beard scruff")},
         {"shirt", split("collared crew open")},
         {"shirtColor", split("000000 6bd9e9 9287ff 77311d ac6651 d2eff3 e0ddff f4d150 fc909f ffeba4 ffffff")},
         {"baseColor", split("614335 ae5d29 d08b5b edb98a f8d25c ffdbb4 fd9841 ffffff")},
         {"hairColor", split("2c1b18 4a312c 724133 a55728 b58143 c93305 e8e1ef f59797 d6b370 ffffff 1a1a1a")}},
        {{"glassesProbability", 30}, {"facialHairProbability", 10}}};
    return s;
}

// A chance of 0 means that the generator's draw leaves the part out; the part then shows only when
// the request turns it on.
const StyleSpec &openPeeps()
{
    static const StyleSpec s{
        QStringLiteral("open-peeps"), QStringLiteral("openPeeps"),
        {{"face", split("angryWithFang awe blank calm cheeky concerned concernedFear contempt cute cyclops driven eatingHappy "
                        "explaining eyesClosed fear hectic lovingGrin1 lovingGrin2 monster old rage serious smile smileBig "
                        "smileLOL smileTeethGap solemn suspicious tired veryAngry")},
         {"head", split("afro bangs bangs2 bantuKnots bear bun bun2 buns cornrows cornrows2 dreads1 dreads2 flatTop flatTopLong "
                        "grayBun grayMedium grayShort hatBeanie hatHip hijab long longAfro longBangs longCurly medium1 medium2 "
                        "medium3 mediumBangs mediumBangs2 mediumBangs3 mediumStraight mohawk mohawk2 noHair1 noHair2 noHair3 "
                        "pomp shaved1 shaved2 shaved3 short1 short2 short3 short4 short5 turban twists twists2")},
         {"headContrastColor", split("2c1b18 4a312c 724133 a55728 b58143 c93305 d6b370 e8e1e1 ecdcbf f59797")},
         {"accessories", split("eyepatch glasses glasses2 glasses3 glasses4 glasses5 sunglasses sunglasses2")},
         {"facialHair", split("chin full full2 full3 full4 goatee1 goatee2 moustache1 moustache2 moustache3 moustache4 "
                              "moustache5 moustache6 moustache7 moustache8 moustache9")},
         {"mask", split("medicalMask respirator")},
         {"clothingColor", split("78e185 8fa7df 9ddadb e279c7 e78276 fdea6b ffcf77")},
         {"skinColor", split("694d3d ae5d29 d08b5b edb98a ffdbb4")}},
        {{"accessoriesProbability", 0}, {"facialHairProbability", 0}, {"maskProbability", 0}}};
    return s;
}

// A list with a single value, such as freckles, still costs the generator one draw, so removing it
// would shift the draws that come after it.
const StyleSpec &lorelei()
{
    static const StyleSpec s{
        QStringLiteral("lorelei"), QStringLiteral("lorelei"),
        {{"eyes", numbered(QStringLiteral("variant"), 24)},
         {"eyebrows", numbered(QStringLiteral("variant"), 13)},
         {"nose", numbered(QStringLiteral("variant"), 6)},
         {"mouth", numbered(QStringLiteral("happy"), 18) + numbered(QStringLiteral("sad"), 9)},
         {"hair", numbered(QStringLiteral("variant"), 48)},
         {"head", numbered(QStringLiteral("variant"), 4)},
         {"glasses", numbered(QStringLiteral("variant"), 5)},
         {"beard", numbered(QStringLiteral("variant"), 2)},
         {"earrings", numbered(QStringLiteral("variant"), 3)},
         {"hairAccessories", {QStringLiteral("flowers")}},
         {"freckles", {QStringLiteral("variant01")}}},
        {{"glassesProbability", 0}, {"beardProbability", 0}, {"earringsProbability", 0},
         {"hairAccessoriesProbability", 0}, {"frecklesProbability", 0}}};
    return s;
}

// Matches parts of a name in either case, so one stem covers several values: fear catches
// concernedFear and angry catches veryAngry. A name without a listed stem, such as blank or
// monster, counts as not sad.
bool looksSad(const QString &value)
{
    static const QStringList moods = split("sad frown angry rage fear concern tired serious solemn contempt");
    for (const QString &m : moods) {
        if (value.contains(m, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Gathers the markup of one portrait. It refers to the caller's style and hashes without copying
// them, so it must not outlive the call that received them.
struct Canvas {
    const StyleSpec &style;
    const QHash<QString, QString> &picks;
    const QHash<QString, bool> &shown;
    QString out;

    // The pick's position in the style's own list. It is -1 when the style lacks the key or the
    // pick is not among its values, so picks must be checked against the table before drawing.
    [[nodiscard]] int indexOf(const QString &key) const
    {
        for (const auto &[k, values] : style.choices) {
            if (k == key)
                return static_cast<int>(values.indexOf(picks.value(key)));
        }
        return -1;
    }
    [[nodiscard]] QString value(const QString &key) const { return picks.value(key); }
    [[nodiscard]] QString colour(const QString &key) const { return QLatin1Char('#') + picks.value(key); }
    // A part with no entry counts as visible; hiding it takes an explicit false.
    [[nodiscard]] bool shows(const QString &part) const { return shown.value(part, true); }
    void group(const QString &key, const QString &elements)
    {
        // The three texts go in with one arg call, because chained calls would take a %1 inside an
        // already inserted text for a place marker.
        out += QStringLiteral("<g id=\"%1-%2\">%3</g>").arg(key, picks.value(key), elements);
    }
    // A colour key wraps the part it paints.
    void colourGroup(const QString &key, const QString &inner)
    {
        out += QStringLiteral("<g id=\"%1-%2\">%3</g>").arg(key, picks.value(key), inner);
    }
    // Returns the group instead of appending it, so that it can be nested: the picks crew and
    // ffffff give a group shirtColor-ffffff around a group shirt-crew.
    [[nodiscard]] QString wrap(const QString &key, const QString &elements) const
    {
        return QStringLiteral("<g id=\"%1-%2\">%3</g>").arg(key, picks.value(key), elements);
    }
};

// Works from back to front: body, head and hair, then the features of the face, with facial hair
// over the mouth and glasses on top.
void drawTovik(Canvas &c)
{
    const Ink ink{QStringLiteral("#2b2b2b"), 0, false};
    c.colourGroup(QStringLiteral("shirtColor"), c.wrap(QStringLiteral("shirt"), body(c.indexOf(QStringLiteral("shirt")), c.colour(QStringLiteral("shirtColor")), ink)));
    // The style has no choice key for the form of the head, so the variant is fixed.
    c.colourGroup(QStringLiteral("baseColor"), headShape(1, c.colour(QStringLiteral("baseColor")), ink));
    c.colourGroup(QStringLiteral("hairColor"), c.wrap(QStringLiteral("hair"), hair(c.indexOf(QStringLiteral("hair")), c.colour(QStringLiteral("hairColor")), ink)));
    // The index comes to six times the position: round, at 2, gives 2 * 5 + 2 = 12. The few values
    // thus ask for variants that lie apart instead of neighbouring ones.
    c.group(QStringLiteral("eyes"), eyes(c.indexOf(QStringLiteral("eyes")) * 5 + c.indexOf(QStringLiteral("eyes")), ink));
    // The four values ask for variants 0, 3, 6 and 9.
    c.group(QStringLiteral("eyebrows"), eyebrows(c.indexOf(QStringLiteral("eyebrows")) * 3, ink));
    c.group(QStringLiteral("nose"), nose(c.indexOf(QStringLiteral("nose")), ink));
    c.group(QStringLiteral("mouth"), mouth(c.indexOf(QStringLiteral("mouth")), looksSad(c.value(QStringLiteral("mouth"))), ink));
    // Facial hair has no colour key of its own and takes the pick for the hair.
    if (c.shows(QStringLiteral("facialHair")))
        c.group(QStringLiteral("facialHair"), beard(c.indexOf(QStringLiteral("facialHair")) * 3, c.colour(QStringLiteral("hairColor")), ink));
    if (c.shows(QStringLiteral("glasses")))
        c.group(QStringLiteral("glasses"), glasses(c.indexOf(QStringLiteral("glasses")), ink));
}

void drawOpenPeeps(Canvas &c)
{
    const Ink ink{QStringLiteral("#1b1b1b"), 2.2, false};
    const int face = c.indexOf(QStringLiteral("face"));
    c.colourGroup(QStringLiteral("clothingColor"), body(2, c.colour(QStringLiteral("clothingColor")), ink));
    c.colourGroup(QStringLiteral("skinColor"), headShape(2, c.colour(QStringLiteral("skinColor")), ink));
    // One value sets both eyes and mouth, the mouth three variants further on: calm, at 3, gives
    // eyes 3 and mouth 6. Its name also decides whether the mouth turns down.
    c.group(QStringLiteral("face"), eyes(face, ink) + mouth(face + 3, looksSad(c.value(QStringLiteral("face"))), ink));
    c.colourGroup(QStringLiteral("headContrastColor"), c.wrap(QStringLiteral("head"), hair(c.indexOf(QStringLiteral("head")), c.colour(QStringLiteral("headContrastColor")), ink)));
    if (c.shows(QStringLiteral("facialHair")))
        c.group(QStringLiteral("facialHair"), beard(c.indexOf(QStringLiteral("facialHair")), c.colour(QStringLiteral("headContrastColor")), ink));
    // Follows the facial hair so that the mask lies over it.
    if (c.shows(QStringLiteral("mask")))
        c.group(QStringLiteral("mask"), mask(c.indexOf(QStringLiteral("mask")), ink));
    if (c.shows(QStringLiteral("accessories"))) {
        const int a = c.indexOf(QStringLiteral("accessories"));
        // Position 0 is the eyepatch, which has its own painter. The others keep their position,
        // so glasses starts at variant 1 here; moving eyepatch in the table would break this test.
        c.group(QStringLiteral("accessories"), a == 0 ? eyepatch(ink) : glasses(a, ink));
    }
}

// Cloth, skin, hair and beard are all handed plain white, since the style has no colour keys and
// its ink is monochrome.
void drawLorelei(Canvas &c)
{
    const Ink ink{QStringLiteral("#111111"), 1.6, true};
    const QString white = QStringLiteral("#ffffff");
    // No choice key belongs to the body in this style, so it is appended without a group.
    c.out += body(1, white, ink);
    c.group(QStringLiteral("head"), headShape(c.indexOf(QStringLiteral("head")), white, ink));
    c.group(QStringLiteral("hair"), hair(c.indexOf(QStringLiteral("hair")), white, ink));
    c.group(QStringLiteral("eyes"), eyes(c.indexOf(QStringLiteral("eyes")), ink));
    c.group(QStringLiteral("eyebrows"), eyebrows(c.indexOf(QStringLiteral("eyebrows")), ink));
    c.group(QStringLiteral("nose"), nose(c.indexOf(QStringLiteral("nose")), ink));
    const QString m = c.value(QStringLiteral("mouth"));
    // The index runs through both mouth series, happy first: sad01 comes after 18 happy values and
    // has index 18. The prefix alone tells the painter which way the mouth turns.
    c.group(QStringLiteral("mouth"), mouth(c.indexOf(QStringLiteral("mouth")), m.startsWith(QLatin1String("sad")), ink));
    if (c.shows(QStringLiteral("freckles")))
        c.group(QStringLiteral("freckles"), freckles(ink));
    if (c.shows(QStringLiteral("beard")))
        c.group(QStringLiteral("beard"), beard(c.indexOf(QStringLiteral("beard")), white, ink));
    if (c.shows(QStringLiteral("earrings")))
        c.group(QStringLiteral("earrings"), earrings(c.indexOf(QStringLiteral("earrings")), ink));
    if (c.shows(QStringLiteral("glasses")))
        c.group(QStringLiteral("glasses"), glasses(c.indexOf(QStringLiteral("glasses")), ink));
    if (c.shows(QStringLiteral("hairAccessories")))
        c.group(QStringLiteral("hairAccessories"), flowers(ink));
}

} // namespace

// The comparison is exact, case included. The result points to a static table, so callers may keep
// it but must not delete it.
const StyleSpec *styleForSegment(const QString &segment)
{
    for (const StyleSpec *s : allStyles()) {
        if (s->segment == segment)
            return s;
    }
    return nullptr;
}

// styleForSegment searches this list. A new style needs an entry here and a branch in
// drawPortrait, whose last case would otherwise draw it as lorelei.
QList<const StyleSpec *> allStyles()
{
    return {&tovik(), &openPeeps(), &lorelei()};
}

QString drawPortrait(const StyleSpec &style, const QHash<QString, QString> &picks, const QHash<QString, bool> &shown)
{
    Canvas canvas{style, picks, shown, {}};
    // Styles are told apart by address, so the reference must come from styleForSegment or
    // allStyles; a copy of a table would match neither test and be drawn as lorelei.
    if (&style == &tovik())
        drawTovik(canvas);
    else if (&style == &openPeeps())
        drawOpenPeeps(canvas);
    else
        drawLorelei(canvas);
    return canvas.out;
}

} // namespace kelvra::backend::avatar_art
