// The editor's option pages as data and as a page: chip labels (the tables and the
// labelling rules), what every style's pages offer and whether the request accepts it,
// the toggles' defaults, fallbacks and remembered values, the swatch check colour, and a
// page that updates its pickers in place until the style changes.

#include "core/user/avatar/avatar_options.h"
#include "features/user/avatar/avatar_option_tables.h"
#include "features/user/avatar/widgets/avatar_accessory_toggle.h"
#include "features/user/avatar/widgets/avatar_color_swatch.h"
#include "features/user/avatar/widgets/avatar_option_chip.h"
#include "features/user/avatar/widgets/avatar_option_page.h"
#include "features/user/avatar/widgets/avatar_radius_slider.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::avatar_editor;

namespace {

// Points into the list passed in, so the caller must keep that list alive while using the result.
// Null when the page has no toggle with this key.
const OptionItem *findToggle(const QList<OptionItem> &items, const QString &key)
{
    for (const OptionItem &item : items) {
        if (item.kind == OptionItem::Kind::toggle && item.key == key)
            return &item;
    }
    return nullptr;
}

} // namespace

// Most tests here are tables over pageItems(), which turns a tab and a style into the list of
// headers, toggles and pickers a page shows; labels, counts, accepted values and toggle writes are
// all read from those items. The last test puts the same data behind a real AvatarOptionPage. No
// backend takes part.
class TestAvatarOptionTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipLabels_data();
    void chipLabels();
    void pagesPerStyle_data();
    void pagesPerStyle();
    void everyOfferedValueIsAcceptedByTheRequest();
    void togglesPerStyle_data();
    void togglesPerStyle();
    void checkMarkContrast_data();
    void checkMarkContrast();
    void aPageUpdatesInPlaceUntilTheStyleChanges();
};

// Tabs travel as int columns and are turned back into EditorTab by the test. Each value has to be
// one the page really offers under that key, as chipLabels() looks it up there before asking for
// its label.
void TestAvatarOptionTables::chipLabels_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");
    const int face = int(EditorTab::face), hair = int(EditorTab::hair), acc = int(EditorTab::accessories);
    QTest::newRow("T1 face") << "openPeeps" << face << "face" << "smileTeethGap" << "Sorriso com Dente Falho";
    QTest::newRow("T1 LOL") << "openPeeps" << face << "face" << "smileLOL" << "Gargalhada";
    // The odd spelling is the value itself and has to stay, since it is matched literally against
    // the page's values.
    QTest::newRow("T2 tound is not round") << "tovik" << face << "nose" << "tound" << "Arredondado";
    QTest::newRow("T2 eyebrows") << "tovik" << face << "eyebrows" << "eyelashesDown" << "Cílios para Baixo";
    QTest::newRow("T3 head") << "openPeeps" << hair << "head" << "bear" << "Careca com Barba";
    // This row and the next share a value: tovik has its own label with the full stop, while
    // another style falls back to the general rule and gets "Mr Clean".
    QTest::newRow("T4 hair, exactly tovik") << "tovik" << hair << "hair" << "mrClean" << "Mr. Clean";
    QTest::newRow("T4 not for another style") << "pixel" << hair << "hair" << "mrClean" << "Mr Clean";
    QTest::newRow("rule: full under another style") << "pixel" << hair << "hair" << "full" << "Full";
    // The rule for values without a label of their own: split before each capital and start with a
    // capital, so dannyPhantom becomes "Danny Phantom".
    QTest::newRow("rule: camel case") << "pixel" << hair << "hair" << "dannyPhantom" << "Danny Phantom";
    QTest::newRow("T5 accessories") << "openPeeps" << acc << "accessories" << "sunglasses2" << "Óculos de Sol 2";
    QTest::newRow("T6 moustache") << "openPeeps" << acc << "facialHair" << "moustache7" << "Bigode 7";
    QTest::newRow("T6 chin") << "openPeeps" << acc << "facialHair" << "chin" << "Cavanhaque";
    QTest::newRow("mask") << "openPeeps" << acc << "mask" << "medicalMask" << "Máscara Cirúrgica";
    QTest::newRow("shirt") << "tovik" << acc << "shirt" << "crew" << "Gola Careca";
    // Numbered values are read as a word and a number, so the leading zero goes: variant01 gives
    // "Variante 1", and happy07 below gives "Feliz 7".
    QTest::newRow("variant, zeros dropped") << "lorelei" << hair << "hair" << "variant01" << "Variante 1";
    QTest::newRow("variant 48") << "lorelei" << hair << "hair" << "variant48" << "Variante 48";
    QTest::newRow("happy") << "lorelei" << face << "mouth" << "happy07" << "Feliz 7";
    QTest::newRow("sad") << "lorelei" << face << "mouth" << "sad09" << "Triste 9";
}

// Labels come from the item that offers the value, not from one global table, so the same value
// may read differently under another key or style.
void TestAvatarOptionTables::chipLabels()
{
    QFETCH(QString, style);
    QFETCH(int, tab);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, label);
    for (const OptionItem &item : pageItems(EditorTab(tab), style)) {
        // Both conditions are needed: the key picks the option, and the value must be among those
        // it offers. Reaching the end of the loop is a failure, so a row cannot pass by matching
        // nothing.
        if (item.key == key && item.values.contains(value)) {
            QCOMPARE(humanize(value, item.labels), label);
            return;
        }
    }
    QFAIL("the value is not offered on that page");
}

// Each entry is an item's title followed by the number of values it offers. Headers stand in
// capitals without a number, and toggles show 0 because they offer no values.
void TestAvatarOptionTables::pagesPerStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("groups"); // "title: first label … (count)"
    const int face = int(EditorTab::face), hair = int(EditorTab::hair), colors = int(EditorTab::colors),
              acc = int(EditorTab::accessories);
    QTest::newRow("tovik face") << "tovik" << face
                                << QStringList{"Olhos 5", "Sobrancelhas 4", "Nariz 3", "Boca 8"};
    QTest::newRow("lorelei face") << "lorelei" << face
                                  << QStringList{"Formato do rosto 4", "Olhos 24", "Sobrancelhas 13", "Nariz 6", "Boca 27"};
    QTest::newRow("peeps face") << "openPeeps" << face << QStringList{"Expressão 30"};
    // The expected groups repeat the tovik row exactly; a style the tables do not know must still
    // give a usable page.
    QTest::newRow("an unknown style gets tovik") << "pixel" << face
                                                 << QStringList{"Olhos 5", "Sobrancelhas 4", "Nariz 3", "Boca 8"};
    QTest::newRow("peeps hair") << "openPeeps" << hair << QStringList{"Penteado 48", "Cor de contraste 10"};
    QTest::newRow("lorelei hair") << "lorelei" << hair << QStringList{"Cabelo 48"};
    QTest::newRow("tovik colours") << "tovik" << colors << QStringList{"Pele 8", "Cabelo 11"};
    QTest::newRow("peeps colours") << "openPeeps" << colors << QStringList{"Pele 5"};
    // The closing 0 is the count the test appends, not part of the sentence: the note is an item
    // without values.
    QTest::newRow("lorelei colours: the note alone")
        << "lorelei" << colors
        << QStringList{"O estilo Lorelei usa uma paleta fixa (preto e branco), sem cores para personalizar. 0"};
    // Toggles and their pickers are both listed, whatever is switched on, because pageItems()
    // knows only the tab and the style. Hiding a picker is the page's work, tested at the end of
    // the file.
    QTest::newRow("tovik accessories")
        << "tovik" << acc
        << QStringList{"ÓCULOS", "Mostrar óculos 0", "Formato 2", "PELO FACIAL", "Mostrar pelo facial 0", "Estilo 2",
                       "CAMISETA", "Modelo 3", "Cor 11"};
    // The last two toggles have no picker after them; switching them on writes a fixed value, as
    // the "always set" rows of togglesPerStyle_data() show.
    QTest::newRow("lorelei accessories")
        << "lorelei" << acc
        << QStringList{"ÓCULOS", "Mostrar óculos 0", "Formato 5", "BARBA", "Mostrar barba 0", "Estilo 2", "BRINCOS",
                       "Mostrar brincos 0", "Estilo 3", "DETALHES", "Flor no cabelo 0", "Sardas 0"};
    QTest::newRow("peeps accessories")
        << "openPeeps" << acc
        << QStringList{"ÓCULOS / TAPA-OLHO", "Mostrar acessório 0", "Formato 8", "PELO FACIAL", "Mostrar pelo facial 0",
                       "Estilo 16", "MÁSCARA", "Mostrar máscara 0", "Tipo 2", "ROUPA", "Cor 7"};
}

void TestAvatarOptionTables::pagesPerStyle()
{
    QFETCH(QString, style);
    QFETCH(int, tab);
    QFETCH(QStringList, groups);
    QStringList got;
    for (const OptionItem &item : pageItems(EditorTab(tab), style)) {
        // Only headers are put in capitals before comparing; the other titles must match in case
        // as well.
        if (item.kind == OptionItem::Kind::header)
            got << item.title.toUpper();
        else
            got << item.title + QLatin1Char(' ') + QString::number(item.values.size());
    }
    // Compares the whole list, so the order of the groups counts as much as their contents.
    QCOMPARE(got, groups);
}

void TestAvatarOptionTables::everyOfferedValueIsAcceptedByTheRequest()
{
    // A chip the request builder would drop changes nothing in the picture: every value
    // on every page must be one the style accepts.
    const auto &allowed = avatar::allowedChoices();
    // Walks the styles the request knows, so the fallback for unknown ones is left to
    // pagesPerStyle().
    for (const QString &style : avatar::styles()) {
        for (int tab = 0; tab < kTabCount; ++tab) {
            for (const OptionItem &item : pageItems(EditorTab(tab), style)) {
                // Background colours are one list shared by all styles, so they are compared with
                // it directly, order included, and not looked up per style.
                if (item.key == QLatin1String("backgroundColor")) {
                    QCOMPARE(item.values, avatar::backgroundColors());
                    continue;
                }
                if (item.kind == OptionItem::Kind::toggle) {
                    // A toggle offers no values to check. Its key must be one the style knows as a
                    // switch, and the value it falls back to must be accepted under the key it
                    // fills in.
                    QVERIFY2(avatar::switchKeys().value(style).contains(item.key), qPrintable(style + item.key));
                    if (!item.fallbackKey.isEmpty())
                        QVERIFY2(allowed[style][item.fallbackKey].contains(item.fallbackValue), qPrintable(item.fallbackKey));
                    continue;
                }
                for (const QString &value : item.values)
                    QVERIFY2(allowed[style][item.key].contains(value), qPrintable(style + ' ' + item.key + ' ' + value));
                // The reverse check: once every offered value is accepted, equal counts mean that
                // the page leaves none out, provided it lists no value twice. Headers and notes
                // have no values and are skipped.
                if (!item.values.isEmpty())
                    QCOMPARE(allowed[style][item.key].size(), qsizetype(item.values.size()));
            }
        }
    }
}

// The writes column lists key and value pairs in the order they are applied when the toggle is
// switched to the opposite of onBefore. On is written as 100 and off as 0.
void TestAvatarOptionTables::togglesPerStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("options");  // before the switch
    QTest::addColumn<bool>("onBefore");
    QTest::addColumn<QString>("writes");   // switching to the other state
    // With no entry stored, tovik counts the glasses as on, so the first switch turns them off and
    // writes a single 0.
    QTest::newRow("tovik glasses: missing reads as on")
        << "tovik" << "glassesProbability" << "{}" << true << R"([["glassesProbability",0]])";
    // Switching on with no glasses chosen needs two writes, since 100 alone would leave the choice
    // open: the switch itself and then the fallback value.
    QTest::newRow("tovik glasses on again: the fallback when unset")
        << "tovik" << "glassesProbability" << R"({"glassesProbability":0})" << false
        << R"([["glassesProbability",100],["glasses",["round"]]])";
    // With a choice already stored, the fallback is left out, so "square" survives being switched
    // off and on.
    QTest::newRow("tovik glasses on again keeps the chosen value")
        << "tovik" << "glassesProbability" << R"({"glassesProbability":0,"glasses":["square"]})" << false
        << R"([["glassesProbability",100]])";
    QTest::newRow("tovik facial hair: missing reads as on")
        << "tovik" << "facialHairProbability" << "{}" << true << R"([["facialHairProbability",0]])";
    QTest::newRow("tovik facial hair fallback")
        << "tovik" << "facialHairProbability" << R"({"facialHairProbability":0})" << false
        << R"([["facialHairProbability",100],["facialHair",["scruff"]]])";
    QTest::newRow("an unknown style reads like tovik")
        << "pixel" << "facialHairProbability" << "{}" << true << R"([["facialHairProbability",0]])";
    // Here a missing entry means off, the opposite of tovik, so the first switch writes 100 and
    // the fallback.
    QTest::newRow("peeps: missing reads as off")
        << "openPeeps" << "maskProbability" << "{}" << false << R"([["maskProbability",100],["mask",["medicalMask"]]])";
    QTest::newRow("peeps accessories fallback")
        << "openPeeps" << "accessoriesProbability" << "{}" << false
        << R"([["accessoriesProbability",100],["accessories",["glasses"]]])";
    QTest::newRow("peeps facial hair fallback")
        << "openPeeps" << "facialHairProbability" << "{}" << false
        << R"([["facialHairProbability",100],["facialHair",["chin"]]])";
    QTest::newRow("lorelei earrings fallback")
        << "lorelei" << "earringsProbability" << "{}" << false
        << R"([["earringsProbability",100],["earrings",["variant01"]]])";
    QTest::newRow("lorelei beard keeps its value")
        << "lorelei" << "beardProbability" << R"({"beard":["variant02"]})" << false << R"([["beardProbability",100]])";
    // Unlike the beard above, this toggle has no picker, so a stored value is no choice worth
    // keeping and is overwritten.
    QTest::newRow("lorelei flowers always set")
        << "lorelei" << "hairAccessoriesProbability" << R"({"hairAccessories":["other"]})" << false
        << R"([["hairAccessoriesProbability",100],["hairAccessories",["flowers"]]])";
    // The stored value is plain text here; the write still replaces it with the one-element list
    // form.
    QTest::newRow("lorelei freckles always set")
        << "lorelei" << "frecklesProbability" << R"({"freckles":"variant01"})" << false
        << R"([["frecklesProbability",100],["freckles",["variant01"]]])";
    // Switching off leaves "variant03" where it is, which is what lets it return when the toggle
    // goes on again.
    QTest::newRow("off writes the key alone")
        << "lorelei" << "glassesProbability" << R"({"glassesProbability":100,"glasses":["variant03"]})" << true
        << R"([["glassesProbability",0]])";
    // The text "0" is not read as the number 0. It falls back to the style's default, which is on
    // for tovik, so the switch writes a numeric 0.
    QTest::newRow("a value that is no number counts as missing")
        << "tovik" << "glassesProbability" << R"({"glassesProbability":"0"})" << true << R"([["glassesProbability",0]])";
}

void TestAvatarOptionTables::togglesPerStyle()
{
    QFETCH(QString, style);
    QFETCH(QString, toggle);
    QFETCH(QString, options);
    QFETCH(bool, onBefore);
    QFETCH(QString, writes);
    // Kept in a named variable because findToggle() returns a pointer into it.
    const QList<OptionItem> items = pageItems(EditorTab::accessories, style);
    const OptionItem *item = findToggle(items, toggle);
    QVERIFY(item);
    // Dereferenced without a check, so the JSON in every row has to be valid.
    const Json before = *parseJson(options);
    QCOMPARE(toggleIsOn(before, *item), onBefore);
    Json got = Json::array();
    // Collects the writes as an array of pairs, so the comparison also covers their order and any
    // write too many.
    for (const auto &[key, value] : toggleWrites(before, *item, !onBefore))
        got.push_back(Json::array({key, value}));
    QCOMPARE(toJsonText(got), toJsonText(*parseJson(writes)));
}

// Light swatches need a dark check mark and the others a light one. The mid purple row pins the
// side of the border on which a medium tone falls.
void TestAvatarOptionTables::checkMarkContrast_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("dark"); // near-black check mark
    QTest::newRow("white") << "ffffff" << true;
    QTest::newRow("light yellow") << "ffeba4" << true;
    QTest::newRow("light blue background") << "b6e3f4" << true;
    QTest::newRow("mid purple") << "9287ff" << false;
    QTest::newRow("black") << "000000" << false;
    QTest::newRow("dark background") << "3d1e4d" << false;
    // A text that is no colour gives the grey 9E9E9E, and on that grey the mark must be the light
    // one.
    QTest::newRow("unparsable shows grey") << "zz1234" << false;
}

void TestAvatarOptionTables::checkMarkContrast()
{
    QFETCH(QString, hex);
    QFETCH(bool, dark);
    const QColor swatch = swatchColor(hex);
    if (hex == QLatin1String("zz1234"))
        QCOMPARE(swatch, QColor(0x9E, 0x9E, 0x9E));
    const QColor check = contrastColor(swatch);
    // The dark mark is recognised by having no red and being partly transparent; any other colour
    // counts as light.
    QCOMPARE(check.red() == 0 && check.alpha() < 255, dark);
}

// Runs the page in a closed loop: a tap calls setOption, which stores the value in the state and
// syncs the page with it. What the page shows afterwards therefore comes from the state and not
// from the tapped widget.
void TestAvatarOptionTables::aPageUpdatesInPlaceUntilTheStyleChanges()
{
    AvatarEditorState state;
    state.style = QStringLiteral("tovik");
    // The intents must exist before the page can be built, yet they call back into it, so they go
    // through this pointer. It is set right after construction, before anything can be tapped.
    AvatarOptionPage *pagePtr = nullptr;
    AvatarEditorIntents intents;
    // Captures the locals by reference. The page is declared after them and so destroyed first,
    // which keeps the references valid for as long as it can call this.
    intents.setOption = [&](const QString &key, const Json &value) {
        state.options[key.toStdString()] = value;
        pagePtr->sync(state);
    };
    AvatarOptionPage page(EditorTab::accessories, intents);
    pagePtr = &page;
    page.resize(390, 700);
    page.sync(state);
    page.show();
    // Lists the chips in page order, with an asterisk after each selected one.
    auto shown = [&] {
        QStringList labels;
        for (AvatarOptionChip *chip : page.chips())
            labels << chip->accessibleName() + (chip->isSelected() ? QStringLiteral("*") : QString());
        return labels;
    };
    // A new tovik configuration: both toggles on, their fallbacks shown selected, nothing stored.
    QCOMPARE(page.toggles().size(), 2);
    QVERIFY(page.toggles().at(0)->isOn() && page.toggles().at(1)->isOn());
    // Seven chips: two for glasses, two for facial hair and three for the shirt. The starred ones
    // are the fallbacks the toggles would write, and no shirt is marked because nothing is chosen
    // and no toggle stands behind it.
    QCOMPARE(shown(), (QStringList{"Redondos*", "Quadrados", "Barba", "Barba Rala*", "Com Gola", "Gola Careca", "Aberta"}));
    // Showing a fallback as selected must not store it, or merely opening the page would count as
    // a change.
    QVERIFY(state.options.empty());

    AvatarOptionChip *square = page.chips().at(1);
    square->onTap(square->value());
    // Only the tapped key is stored, as a list of one value; the switch, still on by default, gets
    // no entry.
    QCOMPARE(toJsonText(state.options), QStringLiteral(R"({"glasses":["square"]})"));
    page.toggles().at(0)->onChange(false);
    // Switching off takes away the two glasses chips and leaves the other five as they were.
    QCOMPARE(shown(), (QStringList{"Barba", "Barba Rala*", "Com Gola", "Gola Careca", "Aberta"}));
    page.toggles().at(0)->onChange(true);
    QCOMPARE(shown().first(), QStringLiteral("Redondos"));
    // The choice outlived the switch, so "Quadrados" comes back selected and not the fallback
    // "Redondos", and only the probability has changed in the state.
    QCOMPARE(shown().at(1), QStringLiteral("Quadrados*"));
    QCOMPARE(toJsonText(state.options), QStringLiteral(R"({"glasses":["square"],"glassesProbability":100})"));
    // The first sync built the page. Every tap and switch since then, even those that hid and
    // showed chips, went through sync() without building it again.
    QCOMPARE(page.builds(), 1);

    // A style change builds the page for the new style: every toggle off, no picker.
    state.style = QStringLiteral("lorelei");
    // The choices belong to the former style's values, so the new style starts from an empty set.
    state.options = Json::object();
    page.sync(state);
    QCOMPARE(page.builds(), 2);
    // Glasses, beard, earrings, flower and freckles, the five toggles that pagesPerStyle_data()
    // lists for lorelei.
    QCOMPARE(page.toggles().size(), 5);
    for (AvatarAccessoryToggle *t : page.toggles())
        QVERIFY(!t->isOn());
    // For lorelei a missing entry means off, so every picker stays hidden, and this style has no
    // shirt row that would show without a toggle.
    QVERIFY(page.chips().isEmpty());
}

KELVRA_TEST_CLASS(TestAvatarOptionTables)
#include "tst_avatar_option_tables.moc"
