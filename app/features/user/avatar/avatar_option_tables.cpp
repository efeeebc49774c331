/*
 * Describes the controls of each editor tab as data and translates stored option values into
 * labels, swatch colours and toggle states. pageItems() picks a builder by tab, and the builder
 * lists the items for the style in display order, each with the option key it edits and the values
 * it offers. Reading goes through firstOrNull() and toggleIsOn(); toggleWrites() only returns the
 * pairs to store, so the caller applies them. Items point to the label tables instead of copying
 * them, which is why the tables live at namespace scope.
 */
#include "features/user/avatar/avatar_option_tables.h"

#include "core/user/avatar/avatar_options.h"

#include <QRegularExpression>
#include <cmath>

namespace kelvra::avatar_editor {

namespace {

using Kind = OptionItem::Kind;

const QString kEditorTovik = QString::fromLatin1(avatar::kStyleTovik);
const QString kEditorOpenPeeps = QString::fromLatin1(avatar::kStyleOpenPeeps);
const QString kEditorLorelei = QString::fromLatin1(avatar::kStyleLorelei);

// Opaque grey, shown for a colour text that swatchColor() cannot read.
constexpr QRgb kUnparsedSwatch = 0xFF9E9E9E;
constexpr QRgb kCheckOnLight = 0xDE000000; // 87 % black
// Relative luminance runs from 0 for black to 1 for white; above this limit the check mark is
// dark.
constexpr double kLightLuminance = 0.5;

// T1: the expressions of "Peeps".
const LabelTable kPeepsFaceLabels{
    {"angryWithFang", "Brava com Presa"}, {"awe", "Admirada"}, {"blank", "Neutra"}, {"calm", "Calma"},
    {"cheeky", "Atrevida"}, {"concerned", "Preocupada"}, {"concernedFear", "Preocupada com Medo"},
    {"contempt", "Desdém"}, {"cute", "Fofa"}, {"cyclops", "Ciclope"}, {"driven", "Determinada"},
    {"eatingHappy", "Comendo Feliz"}, {"explaining", "Explicando"}, {"eyesClosed", "Olhos Fechados"},
    {"fear", "Com Medo"}, {"hectic", "Agitada"}, {"lovingGrin1", "Sorriso Apaixonado 1"},
    {"lovingGrin2", "Sorriso Apaixonado 2"}, {"monster", "Monstro"}, {"old", "Idosa"}, {"rage", "Raiva"},
    {"serious", "Séria"}, {"smile", "Sorriso"}, {"smileBig", "Sorriso Largo"}, {"smileLOL", "Gargalhada"},
    {"smileTeethGap", "Sorriso com Dente Falho"}, {"solemn", "Solene"}, {"suspicious", "Desconfiada"},
    {"tired", "Cansada"}, {"veryAngry", "Muito Brava"},
};

// T2: the face parts of "Retratos".
const LabelTable kTovikEyesLabels{{"eyes", "Olhos"}, {"eyesShadow", "Olhos com Sombra"}, {"round", "Redondos"},
                                  {"smiling", "Sorridentes"}, {"smilingShadow", "Sorridentes com Sombra"}};
// In all label tables the first text is the option value itself and only the second is for
// display. Changing the spelling of a first text changes what gets stored, and values stored
// before would lose their label.
const LabelTable kTovikEyebrowsLabels{{"down", "Baixas"}, {"eyelashesDown", "Cílios para Baixo"},
                                      {"eyelashesUp", "Cílios para Cima"}, {"up", "Altas"}};
const LabelTable kTovikNoseLabels{{"curve", "Curvo"}, {"pointed", "Pontudo"}, {"tound", "Arredondado"}};
const LabelTable kTovikMouthLabels{{"frown", "Emburrada"}, {"laughing", "Rindo"}, {"nervous", "Nervosa"},
                                   {"pucker", "Biquinho"}, {"sad", "Triste"}, {"smile", "Sorriso"},
                                   {"smirk", "Sorriso de Lado"}, {"surprised", "Surpresa"}};

// T3: the hairstyles of "Peeps".
const LabelTable kPeepsHeadLabels{
    {"afro", "Afro"}, {"bangs", "Franja"}, {"bangs2", "Franja 2"}, {"bantuKnots", "Nós Bantu"},
    {"bear", "Careca com Barba"}, {"bun", "Coque"}, {"bun2", "Coque 2"}, {"buns", "Coques"},
    {"cornrows", "Tranças Nagô"}, {"cornrows2", "Tranças Nagô 2"}, {"dreads1", "Dreads 1"}, {"dreads2", "Dreads 2"},
    {"flatTop", "Topete Reto"}, {"flatTopLong", "Topete Reto Longo"}, {"grayBun", "Coque Grisalho"},
    {"grayMedium", "Médio Grisalho"}, {"grayShort", "Curto Grisalho"}, {"hatBeanie", "Gorro"}, {"hatHip", "Boné"},
    {"hijab", "Hijab"}, {"long", "Longo"}, {"longAfro", "Afro Longo"}, {"longBangs", "Longo com Franja"},
    {"longCurly", "Longo Cacheado"}, {"medium1", "Médio 1"}, {"medium2", "Médio 2"}, {"medium3", "Médio 3"},
    {"mediumBangs", "Médio com Franja"}, {"mediumBangs2", "Médio com Franja 2"},
    {"mediumBangs3", "Médio com Franja 3"}, {"mediumStraight", "Médio Liso"}, {"mohawk", "Moicano"},
    {"mohawk2", "Moicano 2"}, {"noHair1", "Careca 1"}, {"noHair2", "Careca 2"}, {"noHair3", "Careca 3"},
    {"pomp", "Topete Alto"}, {"shaved1", "Raspado 1"}, {"shaved2", "Raspado 2"}, {"shaved3", "Raspado 3"},
    {"short1", "Curto 1"}, {"short2", "Curto 2"}, {"short3", "Curto 3"}, {"short4", "Curto 4"}, {"short5", "Curto 5"},
    {"turban", "Turbante"}, {"twists", "Tranças Torcidas"}, {"twists2", "Tranças Torcidas 2"},
};

// T4: the hair of "Retratos".
const LabelTable kTovikHairLabels{{"dannyPhantom", "Danny Phantom"}, {"dougFunny", "Doug Funny"}, {"fonze", "Fonze"},
                                  {"full", "Cheio"}, {"mrClean", "Mr. Clean"}, {"dovar", "Dovar"},
                                  {"pixie", "Pixie"}, {"turban", "Turbante"}};

// T5 and T6: the accessories and facial hair of "Peeps".
const LabelTable kPeepsAccessoryLabels{{"eyepatch", "Tapa-olho"}, {"glasses", "Óculos"}, {"glasses2", "Óculos 2"},
                                       {"glasses3", "Óculos 3"}, {"glasses4", "Óculos 4"}, {"glasses5", "Óculos 5"},
                                       {"sunglasses", "Óculos de Sol"}, {"sunglasses2", "Óculos de Sol 2"}};
// Seven fixed rows, then nine generated ones from moustache1, "Bigode 1", to moustache9, "Bigode
// 9", which makes 16 in all. The picker shows them in this order.
LabelTable peepsFacialHairLabels()
{
    LabelTable table{{"chin", "Cavanhaque"}, {"full", "Completa"}, {"full2", "Completa 2"}, {"full3", "Completa 3"},
                     {"full4", "Completa 4"}, {"goatee1", "Cavanhaque 1"}, {"goatee2", "Cavanhaque 2"}};
    for (int i = 1; i <= 9; ++i)
        table.append({QStringLiteral("moustache%1").arg(i), QStringLiteral("Bigode %1").arg(i)});
    return table;
}
// Built once and kept, because the picker items hold a pointer to it.
const LabelTable kPeepsFacialHairLabels = peepsFacialHairLabels();

const LabelTable kTovikGlassesLabels{{"round", "Redondos"}, {"square", "Quadrados"}};
const LabelTable kTovikFacialHairLabels{{"beard", "Barba"}, {"scruff", "Barba Rala"}};
const LabelTable kTovikShirtLabels{{"collared", "Com Gola"}, {"crew", "Gola Careca"}, {"open", "Aberta"}};
const LabelTable kPeepsMaskLabels{{"medicalMask", "Máscara Cirúrgica"}, {"respirator", "Respirador"}};

// The colour lists, in display order.
const QStringList kShirtColors{"000000", "6bd9e9", "9287ff", "77311d", "ac6651", "d2eff3",
                               "e0ddff", "f4d150", "fc909f", "ffeba4", "ffffff"};                        // C1
// Colours are written as six hex digits without a leading #, the only form swatchColor() accepts.
const QStringList kClothingColors{"78e185", "8fa7df", "9ddadb", "e279c7", "e78276", "fdea6b", "ffcf77"}; // C2
const QStringList kBaseColors{"614335", "ae5d29", "d08b5b", "edb98a", "f8d25c", "ffdbb4", "fd9841", "ffffff"}; // C3
const QStringList kSkinColors{"694d3d", "ae5d29", "d08b5b", "edb98a", "ffdbb4"};                          // C4
const QStringList kHairColors{"2c1b18", "4a312c", "724133", "a55728", "b58143", "c93305",
                              "e8e1ef", "f59797", "d6b370", "ffffff", "1a1a1a"};                          // C5
// Overlaps the hair colours above but is not a part of them: e8e1e1 and ecdcbf occur only here, so
// the two lists cannot be merged.
const QStringList kHeadContrastColors{"2c1b18", "4a312c", "724133", "a55728", "b58143",
                                      "c93305", "d6b370", "e8e1e1", "ecdcbf", "f59797"};                  // C6

constexpr char kLoreleiColorsNote[] =
    "O estilo Lorelei usa uma paleta fixa (preto e branco), sem cores para personalizar.";
// The "Retratos" artwork is drawn by our own avatar service, so its credit names our own
// work and nobody else's.
constexpr char kTovikCredit[] =
    "Avatares “Retratos”: ilustrações próprias do Kelvra, desenhadas pela equipe do Kelvra e geradas pelo "
    "serviço de avatares do próprio Kelvra, onde foram publicadas pela primeira vez.";

// Keeps the order of the table, so the order of its rows is the order of the choices on screen.
QStringList keysOf(const LabelTable &table)
{
    QStringList keys;
    for (const auto &entry : table)
        keys << entry.first;
    return keys;
}

// A heading carries no key, so there is no option for it to read or write.
OptionItem header(const char *title)
{
    return {.kind = Kind::header, .title = QString::fromUtf8(title)};
}

// Without labels the values are shown through the general rules of humanize(). With labels only
// the pointer is stored, so the table must outlive every item made from it.
OptionItem choices(const char *title, const char *key, QStringList values, const LabelTable *labels = nullptr)
{
    return {.kind = Kind::choices, .title = QString::fromUtf8(title), .key = QString::fromLatin1(key),
            .values = std::move(values), .labels = labels};
}

// Takes the choices from the label table itself, so a value cannot be offered without a label.
// Pass only the tables above: a temporary would leave the item with a dangling pointer.
OptionItem labelled(const char *title, const char *key, const LabelTable &labels)
{
    return choices(title, key, keysOf(labels), &labels);
}

OptionItem colors(const char *title, const char *key, const QStringList &list)
{
    return {.kind = Kind::colors, .title = QString::fromUtf8(title), .key = QString::fromLatin1(key), .values = list};
}

// A picker shown under a toggle, with the value it shows selected while unset.
OptionItem under(OptionItem item, const char *toggleKey, const char *shownWhenUnset)
{
    // The toggle key must be the one used by the toggle above the picker. Each picker here also
    // names the same value as its toggle's fallback, so what it shows as selected while unset is
    // what switching on writes; change both together.
    item.onlyWhileOn = QString::fromLatin1(toggleKey);
    item.shownWhenUnset = QString::fromLatin1(shownWhenUnset);
    return item;
}

// missing is the number assumed while the key is absent. The fallback pair gives the picker's
// option a value when the toggle is switched on: only if it has none yet, or, with always, over
// whatever is there.
OptionItem toggle(const char *label, const char *key, int missing, const char *fallbackKey = "",
                  const char *fallbackValue = "", bool always = false)
{
    return {.kind = Kind::toggle, .title = QString::fromUtf8(label), .key = QString::fromLatin1(key),
            .missingValue = missing, .fallbackKey = QString::fromLatin1(fallbackKey),
            .fallbackValue = QString::fromLatin1(fallbackValue), .fallbackAlways = always};
}

// A style without an entry gives an empty list, and so a picker with no choices.
QStringList listOf(const avatar::ValuesByStyle &table, const QString &style)
{
    return table.value(style);
}

// Two styles have their own face parts; any other style text, also an unknown one, gets the
// "Retratos" items at the end.
QList<OptionItem> facePage(const QString &style)
{
    if (style == kEditorOpenPeeps)
        return {labelled("Expressão", "face", kPeepsFaceLabels)};
    // These lists have no label tables, so humanize() makes the names, for example "Variante 1"
    // from variant01.
    if (style == kEditorLorelei)
        return {choices("Formato do rosto", "head", listOf(avatar::kHeadShapeByStyle, style)),
                choices("Olhos", "eyes", listOf(avatar::kEyesByStyle, style)),
                choices("Sobrancelhas", "eyebrows", listOf(avatar::kEyebrowsByStyle, style)),
                choices("Nariz", "nose", listOf(avatar::kNoseByStyle, style)),
                choices("Boca", "mouth", listOf(avatar::kMouthByStyle, style))};
    return {labelled("Olhos", "eyes", kTovikEyesLabels), labelled("Sobrancelhas", "eyebrows", kTovikEyebrowsLabels),
            labelled("Nariz", "nose", kTovikNoseLabels), labelled("Boca", "mouth", kTovikMouthLabels)};
}

QList<OptionItem> hairPage(const QString &style)
{
    // The meaning of a key depends on the style: head holds the hairstyle here, but the shape of
    // the face in Lorelei.
    if (style == kEditorOpenPeeps)
        return {labelled("Penteado", "head", kPeepsHeadLabels),
                colors("Cor de contraste", "headContrastColor", kHeadContrastColors)};
    // A style of its own hair list, else the "Retratos" list; its labels only for "Retratos" itself.
    const QStringList own = avatar::kHairByStyle.value(style);
    // An unknown style therefore still gets a filled picker, though its values go through
    // humanize() without the "Retratos" labels.
    const QStringList values = own.isEmpty() ? avatar::kHairByStyle.value(kEditorTovik) : own;
    return {choices("Cabelo", "hair", values, style == kEditorTovik ? &kTovikHairLabels : nullptr)};
}

// Mostly groups of three: a heading, a toggle that writes a probability, and a picker tied to that
// toggle by the same key. The order of the list is the order on the page.
QList<OptionItem> accessoriesPage(const QString &style)
{
    // The last two toggles have no picker, so they pass always: switching one on writes its single
    // value even over another one stored before.
    if (style == kEditorLorelei)
        return {header("Óculos"),
                toggle("Mostrar óculos", "glassesProbability", 0, "glasses", "variant01"),
                under(choices("Formato", "glasses", listOf(avatar::kGlassesByStyle, style)), "glassesProbability", "variant01"),
                header("Barba"),
                toggle("Mostrar barba", "beardProbability", 0, "beard", "variant01"),
                under(choices("Estilo", "beard", listOf(avatar::kBeardByStyle, style)), "beardProbability", "variant01"),
                header("Brincos"),
                toggle("Mostrar brincos", "earringsProbability", 0, "earrings", "variant01"),
                under(choices("Estilo", "earrings", listOf(avatar::kEarringsByStyle, style)), "earringsProbability",
                      "variant01"),
                header("Detalhes"),
                toggle("Flor no cabelo", "hairAccessoriesProbability", 0, "hairAccessories", "flowers", true),
                toggle("Sardas", "frecklesProbability", 0, "freckles", "variant01", true)};
    // All three toggles read as off while their key is missing. The clothing colour has no toggle
    // and so is not tied to one.
    if (style == kEditorOpenPeeps)
        return {header("Óculos / Tapa-olho"),
                toggle("Mostrar acessório", "accessoriesProbability", 0, "accessories", "glasses"),
                under(labelled("Formato", "accessories", kPeepsAccessoryLabels), "accessoriesProbability", "glasses"),
                header("Pelo Facial"),
                toggle("Mostrar pelo facial", "facialHairProbability", 0, "facialHair", "chin"),
                under(labelled("Estilo", "facialHair", kPeepsFacialHairLabels), "facialHairProbability", "chin"),
                header("Máscara"),
                toggle("Mostrar máscara", "maskProbability", 0, "mask", "medicalMask"),
                under(labelled("Tipo", "mask", kPeepsMaskLabels), "maskProbability", "medicalMask"),
                header("Roupa"),
                colors("Cor", "clothingColor", kClothingColors)};
    // The service draws "Retratos" glasses 30 % and facial hair 10 % of the time when the
    // key is missing, so the toggles read those as on.
    return {header("Óculos"),
            toggle("Mostrar óculos", "glassesProbability", 30, "glasses", "round"),
            under(labelled("Formato", "glasses", kTovikGlassesLabels), "glassesProbability", "round"),
            header("Pelo Facial"),
            toggle("Mostrar pelo facial", "facialHairProbability", 10, "facialHair", "scruff"),
            under(labelled("Estilo", "facialHair", kTovikFacialHairLabels), "facialHairProbability", "scruff"),
            header("Camiseta"),
            labelled("Modelo", "shirt", kTovikShirtLabels),
            colors("Cor", "shirtColor", kShirtColors)};
}

QList<OptionItem> colorsPage(const QString &style)
{
    // Lorelei gets a single text item, which has no key and so changes no option.
    if (style == kEditorLorelei)
        return {{.kind = Kind::note, .title = QString::fromUtf8(kLoreleiColorsNote)}};
    if (style == kEditorOpenPeeps)
        return {colors("Pele", "skinColor", kSkinColors)};
    return {colors("Pele", "baseColor", kBaseColors), colors("Cabelo", "hairColor", kHairColors)};
}

// The same for every style. The credit item carries no text of its own; creditFor() supplies it by
// style and gives an empty one for all but "Retratos".
QList<OptionItem> backgroundPage()
{
    OptionItem background = colors("Cor de fundo", "backgroundColor", avatar::backgroundColors());
    background.large = true;
    return {background, {.kind = Kind::radius, .title = QStringLiteral("Arredondamento"), .key = QStringLiteral("radius")},
            {.kind = Kind::credit}};
}

// Rule 5: a space before every capital and every run of digits, pieces split at spaces
// and underscores, each capitalised.
QString spacedWords(const QString &value)
{
    // For example, shortHair02_big first becomes "short Hair 02_big" and then "Short Hair 02 Big".
    // Each capital counts by itself, so smileLOL would become "Smile L O L". An empty value stays
    // empty.
    QString spaced;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Only the first digit of a run gets a space, so 02 stays together. Testing i == 0 first
        // keeps at(i - 1) from reading before the start.
        const bool digitRunStarts = c.isDigit() && (i == 0 || !value.at(i - 1).isDigit());
        if (c.isUpper() || digitRunStarts)
            spaced += QLatin1Char(' ');
        spaced += c;
    }
    static const QRegularExpression separators(QStringLiteral("[ _]"));
    QStringList words;
    // Skipping empty parts matters: a leading capital or a doubled separator would otherwise give
    // an empty piece, which has no first character to capitalise.
    for (QString piece : spaced.split(separators, Qt::SkipEmptyParts)) {
        piece[0] = piece.at(0).toUpper();
        words << piece;
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

// The position of a title is the index of its tab, so the order must follow EditorTab and there
// must be one title for each tab.
const QStringList &tabTitles()
{
    static const QStringList titles{QStringLiteral("Rosto"), QStringLiteral("Cabelo"), QStringLiteral("Acessórios"),
                                    QStringLiteral("Cores"), QStringLiteral("Fundo")};
    return titles;
}

// The switch has no default, so a compiler can warn when a new tab lacks a case. The empty list
// after it covers a number cast to EditorTab that names no tab.
QList<OptionItem> pageItems(EditorTab tab, const QString &style)
{
    switch (tab) {
    case EditorTab::face: return facePage(style);
    case EditorTab::hair: return hairPage(style);
    case EditorTab::accessories: return accessoriesPage(style);
    case EditorTab::colors: return colorsPage(style);
    case EditorTab::background: return backgroundPage();
    }
    return {};
}

// Tries three ways in turn: the label table, the numbered names, and last the splitting into
// words. A value missing from its table is therefore still shown in a readable form instead of
// failing.
QString humanize(const QString &value, const LabelTable *labels)
{
    if (labels) {
        for (const auto &entry : *labels) {
            if (entry.first == value)
                return entry.second;
        }
    }
    // The pattern covers the whole text, so sad alone or variant01b do not match and go on to
    // spacedWords().
    static const QRegularExpression numbered(QStringLiteral("^(variant|happy|sad)(\\d+)$"));
    if (const auto m = numbered.match(value); m.hasMatch()) {
        const QString prefix = m.captured(1);
        const QString word = prefix == QLatin1String("variant") ? QStringLiteral("Variante")
                             : prefix == QLatin1String("happy") ? QStringLiteral("Feliz")
                                                                : QStringLiteral("Triste");
        // Leading zeros dropped; a number too long for an integer keeps its digits.
        QString digits = m.captured(2);
        // For example, variant01 becomes "Variante 1" and happy10 "Feliz 10". The size test keeps
        // the last digit, so 00 becomes 0 and not an empty text.
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        return word + QLatin1Char(' ') + digits;
    }
    return spacedWords(value);
}

// The check comes first because toUInt() gives 0 for text it cannot read, which would show as
// black. A leading #, a short form or a colour name all end in grey.
QColor swatchColor(const QString &hex)
{
    static const QRegularExpression sixHex(QStringLiteral("^[0-9a-fA-F]{6}$"));
    if (!sixHex.match(hex).hasMatch())
        return QColor::fromRgba(kUnparsedSwatch);
    // For example, 6bd9e9 gives 0xFF6BD9E9, that is red 107, green 217 and blue 233, fully opaque.
    return QColor::fromRgb(QRgb(0xFF000000u | hex.toUInt(nullptr, 16)));
}

// Chooses the colour of the check mark on a swatch. The sRGB channels are made linear and
// weighted, green most, as in the WCAG formula for relative luminance. For example, edb98a comes
// to about 0.55 and gets the dark mark, ae5d29 to about 0.17 and gets white.
QColor contrastColor(const QColor &swatch)
{
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * linear(swatch.redF()) + 0.7152 * linear(swatch.greenF()) + 0.0722 * linear(swatch.blueF());
    return luminance > kLightLuminance ? QColor::fromRgba(kCheckOnLight) : QColor(Qt::white);
}

// Reads an option that may be stored as a bare text or as a list, of which only the first entry
// counts. A missing key, an empty list, or an entry that is not text all give no value.
std::optional<QString> firstOrNull(const Json &options, const QString &key)
{
    if (!options.is_object())
        return std::nullopt;
    const auto it = options.find(key.toStdString());
    if (it == options.end())
        return std::nullopt;
    if (it->is_string())
        return it->get<QString>();
    if (it->is_array() && !it->empty() && it->front().is_string())
        return it->front().get<QString>();
    return std::nullopt;
}

// Any number above 0 counts as on, not just 100. A missing key, or one that holds no number, falls
// back to missingValue: the "Retratos" glasses then read as on through their 30, while a stored 0
// reads as off.
bool toggleIsOn(const Json &options, const OptionItem &toggle)
{
    double value = toggle.missingValue;
    if (options.is_object()) {
        const auto it = options.find(toggle.key.toStdString());
        if (it != options.end() && it->is_number())
            value = it->get<double>();
    }
    return value > 0;
}

// Returns the pairs to store when a toggle is switched and leaves options untouched. Switching off
// writes only the 0, so the chosen shape stays stored and returns when it is switched on again.
QList<QPair<QString, Json>> toggleWrites(const Json &options, const OptionItem &toggle, bool on)
{
    QList<QPair<QString, Json>> writes{{toggle.key, Json(on ? 100 : 0)}};
    if (on && !toggle.fallbackKey.isEmpty()) {
        // For the "Retratos" glasses, switching on with no shape stored writes glassesProbability
        // 100 and glasses ["round"]; with ["square"] stored it writes only the 100. An empty list
        // counts as unset too. The value is wrapped in a list, the form a choice key takes.
        const bool unset = !firstOrNull(options, toggle.fallbackKey).has_value();
        if (toggle.fallbackAlways || unset)
            writes.append({toggle.fallbackKey, Json::array({toggle.fallbackValue})});
    }
    return writes;
}

// Any style other than "Retratos" gets an empty text, so a caller can test for that before showing
// a credit.
QString creditFor(const QString &style)
{
    return style == kEditorTovik ? QString::fromUtf8(kTovikCredit) : QString();
}

} // namespace kelvra::avatar_editor
