// Timer activities without a backend: the list the service shows for each stored list (with
// canAddMore and resolve), colour texts, the icon table against the packed line-icon font, and
// the box copy keeping a colour's alpha.

#include "core/db/activity_item.h"
#include "core/db/activity_item_hive_adapter.h"
#include "core/services/user_activity_service.h"
#include "platform/ui/fonts.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "timer_store_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {
// Fills the fields in order: key, label, icon name, colour, built-in flag. Colours are 0xAARRGGBB,
// so the default is opaque. The icon is the same for all, as the list tests compare only keys and
// labels.
ActivityItem activity(const char *key, const char *label, QRgb color = 0xFF123456, bool builtin = false)
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), QStringLiteral("target"), color, builtin};
}

// "key:label" of each entry, in order.
QString listText(const QList<ActivityItem> &items)
{
    // Entries are joined by a space and counted by their spaces in the test, so labels used here
    // must not contain one.
    QStringList out;
    for (const ActivityItem &i : items)
        out << i.key + QLatin1Char(':') + i.label;
    return out.join(QLatin1Char(' '));
}

// Writes the stored list straight into the box, past the service, so a test can prepare lists the
// service itself might not produce.
void storeInBox(const QList<ActivityItem> &items)
{
    BoxList list;
    for (const ActivityItem &i : items)
        list.push_back(BoxValue::record(i));
    HiveDB::instance().activities().put(QStringLiteral("items"), BoxValue(std::move(list)));
}
} // namespace

using ActivityList = QList<ActivityItem>;
Q_DECLARE_METATYPE(ActivityList)

class TestUserActivities : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The service is one shared instance and does not read the box again once loaded. Without the
    // reset, each row would still see the list of the row before.
    void cleanup() { UserActivityService::instance().reset(); }

    void listForStoredItems_data();
    void listForStoredItems();
    void colourTexts_data();
    void colourTexts();
    void iconTableIsTheFormsGridInTheLineFont();
    void boxCopyKeepsAlphaAndUnreadableCopyIsIgnored();
};

void TestUserActivities::listForStoredItems_data()
{
    QTest::addColumn<ActivityList>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("canAddMore");
    QTest::addColumn<QString>("resolveKey");
    QTest::addColumn<QString>("resolvedLabel");

    // Four built-ins, always in this order. With a limit of six, two own items fit.
    const QString builtins = QStringLiteral("estudo:Estudo treino:Treino descanso:Descanso pausa:Pausa");
    QTest::newRow("nothing stored") << ActivityList{} << builtins << true << "treino" << "Treino";
    QTest::newRow("override in place, not again at the end")
        << ActivityList{activity("descanso", "Soneca", 0xFF4CAF50, true)}
        << "estudo:Estudo treino:Treino descanso:Soneca pausa:Pausa" << true << "descanso" << "Soneca";
    // The stored override of pausa sits between the two own items, yet it takes the built-in's
    // place and uses up no extra room: 4 + 2 = 6, so nothing more can be added.
    QTest::newRow("own items after the built-ins, in stored order")
        << ActivityList{activity("xadrez", "Xadrez"), activity("pausa", "Café", 0xFF29B6F6, true), activity("leitura", "Leitura")}
        << "estudo:Estudo treino:Treino descanso:Descanso pausa:Café xadrez:Xadrez leitura:Leitura" << false << "leitura"
        << "Leitura";
    QTest::newRow("two own items fill the six") << ActivityList{activity("xadrez", "Xadrez"), activity("leitura", "Leitura")}
                                                << builtins + QStringLiteral(" xadrez:Xadrez leitura:Leitura") << false
                                                << "xadrez" << "Xadrez";
    QTest::newRow("one own item leaves room") << ActivityList{activity("xadrez", "Xadrez")}
                                              << builtins + QStringLiteral(" xadrez:Xadrez") << true << "xadrez" << "Xadrez";
    // Repeated keys do not add entries; the second treino is ignored both in the list and by
    // resolve().
    QTest::newRow("the first stored item of a key wins")
        << ActivityList{activity("treino", "Corrida", 0xFFF97316, true), activity("treino", "Natação", 0xFFF97316, true)}
        << "estudo:Estudo treino:Corrida descanso:Descanso pausa:Pausa" << true << "treino" << "Corrida";
    QTest::newRow("a key gone resolves to study") << ActivityList{activity("xadrez", "Xadrez")}
                                                  << builtins + QStringLiteral(" xadrez:Xadrez") << true << "violao"
                                                  << "Estudo";
    // The list shows the override Matemática, but the fallback for an unknown key, here an empty
    // one, is the built-in Estudo.
    QTest::newRow("a gone key resolves to the built-in study, not its override")
        << ActivityList{activity("estudo", "Matemática", 0xFF9D6EAD, true)}
        << "estudo:Matemática treino:Treino descanso:Descanso pausa:Pausa" << true << "" << "Estudo";
}

void TestUserActivities::listForStoredItems()
{
    QFETCH(ActivityList, stored);
    QFETCH(QString, expected);
    QFETCH(bool, canAddMore);
    QFETCH(QString, resolveKey);
    QFETCH(QString, resolvedLabel);

    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    storeInBox(stored);
    auto &service = UserActivityService::instance();
    // Attached before load(), so that a signal sent during the load is counted.
    QSignalSpy changed(&service, &UserActivityService::changed);
    // Nobody is signed in: the list is the box copy, and the load ends loaded.
    KELVRA_AWAIT(loaded, service.load());
    QVERIFY(service.isLoaded());
    QVERIFY(!service.isLoading());
    QVERIFY(changed.count() >= 1);

    QCOMPARE(listText(service.activities()), expected);
    // Five spaces between six entries give 6; the total includes the built-ins.
    QCOMPARE(service.totalCount(), int(expected.count(QLatin1Char(' ')) + 1));
    QCOMPARE(service.canAddMore(), canAddMore);
    QCOMPARE(service.resolve(resolveKey).label, resolvedLabel);

    // A second load in the same run reads nothing again.
    storeInBox({});
    KELVRA_AWAIT(again, service.load());
    QCOMPARE(listText(service.activities()), expected);
}

void TestUserActivities::colourTexts_data()
{
    // A text counts as a colour when exactly six hexadecimal digits remain after the number sign
    // is taken out; anything else gives 0xFF9D6EAD.
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("colour");
    QTest::newRow("with number sign") << "#F97316" << 0xFFF97316u;
    QTest::newRow("lower case, no sign") << "4caf50" << 0xFF4CAF50u;
    // The sign is removed wherever it stands: 29B6#F6 becomes 29B6F6.
    QTest::newRow("sign not first") << "29B6#F6" << 0xFF29B6F6u;
    QTest::newRow("three digits") << "#abc" << 0xFF9D6EADu;
    QTest::newRow("eight digits keep no alpha") << "#80112233" << 0xFF9D6EADu;
    QTest::newRow("six characters, not all digits") << "#12345g" << 0xFF9D6EADu;
    // This row and the next two have six characters that a lenient number parser can accept, so
    // checking the length and the parse result is not enough; each character must be a digit.
    QTest::newRow("a sign passes a number parse") << "+12345" << 0xFF9D6EADu;
    QTest::newRow("a space passes a number parse") << " 12345" << 0xFF9D6EADu;
    QTest::newRow("a hexadecimal prefix") << "0x1234" << 0xFF9D6EADu;
    QTest::newRow("empty") << "" << 0xFF9D6EADu;
}

void TestUserActivities::colourTexts()
{
    QFETCH(QString, text);
    QFETCH(uint, colour);
    QCOMPARE(uint(ActivityItem::parseColor(text)), colour);
    // The row reader takes the same rule, and its colour is always opaque.
    const ActivityItem item = ActivityItem::fromJson(
        Json{{"key", "k"}, {"label", "L"}, {"icon_name", "star"}, {"color_hex", text}});
    QCOMPARE(uint(item.color), colour);
    // The colour is written from the parsed value, not from the original text, so an unreadable
    // text goes out as the fallback colour. The order is the argument, 3, and a row without a
    // built-in flag counts as the user's own.
    QCOMPARE(item.toSupabaseJson(3),
             (Json{{"key", "k"}, {"label", "L"}, {"icon_name", "star"}, {"color_hex", item.colorHex()},
                   {"is_builtin", false}, {"display_order", 3}}));
}

void TestUserActivities::iconTableIsTheFormsGridInTheLineFont()
{
    // The glyph checks below look into the packed font, so it has to be loaded first.
    QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    const auto &table = ActivityItem::iconTable();
    QCOMPARE(table.size(), 36);
    QCOMPARE(table.constFirst().first, QStringLiteral("bookOpen"));
    // Checking the first, a middle and the last position catches a reordering that the size alone
    // would miss.
    QCOMPARE(table.at(27).first, QStringLiteral("star"));
    QCOMPARE(table.constLast().first, QStringLiteral("flag"));
    QSet<char32_t> seen;
    for (const auto &[name, icon] : table) {
        QCOMPARE(ActivityItem::iconFromName(name), icon);
        QVERIFY2((ui::IconGlyph::of(icon, 24, Qt::white).exists()), qPrintable(name));
        seen.insert(icon.codePoint);
    }
    // As many distinct code points as entries, so no two names draw the same icon.
    QCOMPARE(seen.size(), 36);
    // A built-in whose icon name was not in the table would quietly show the default icon.
    for (const ActivityItem &builtin : ActivityItem::defaults())
        QVERIFY(std::any_of(table.cbegin(), table.cend(), [&](const auto &entry) { return entry.first == builtin.iconName; }));
    // Names are matched with their case: BookOpen is not bookOpen and gets the default icon, as an
    // empty name does.
    QCOMPARE(ActivityItem::iconFromName(QStringLiteral("BookOpen")).codePoint, ActivityItem::kDefaultIcon);
    QCOMPARE(ActivityItem::iconFromName(QString()).codePoint, char32_t(0xE176));
}

void TestUserActivities::boxCopyKeepsAlphaAndUnreadableCopyIsIgnored()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    auto &service = UserActivityService::instance();
    const ActivityItem translucent = activity("vidro", "Vidro", 0x80112233);
    // Border and background keep the red, green and blue but have alphas 89 and 38 in place of the
    // item's own 128.
    QCOMPARE(translucent.borderColor().rgba(), qRgba(0x11, 0x22, 0x33, 89));
    QCOMPARE(translucent.backgroundColor().rgba(), qRgba(0x11, 0x22, 0x33, 38));
    QCOMPARE(translucent.toString(), QStringLiteral("ActivityItem(key: vidro, label: Vidro)"));

    storeInBox({translucent});
    // The restart comes between writing and loading, so the colour has to survive in the stored
    // copy.
    QVERIFY(stores.restart());
    KELVRA_AWAIT(loaded, service.load());
    // Unlike colours read from text, which are always opaque, the box copy keeps the alpha 0x80.
    QCOMPARE(uint(service.resolve(QStringLiteral("vidro")).color), 0x80112233u);

    // A copy that is not a list of activity records leaves the built-ins.
    service.reset();
    HiveDB::instance().activities().put(QStringLiteral("items"), BoxValue(QStringLiteral("estudo")));
    KELVRA_AWAIT(damaged, service.load());
    // An unusable copy does not count as a failed load: the service ends loaded, with the
    // built-ins alone.
    QVERIFY(service.isLoaded());
    QCOMPARE(service.activities(), ActivityItem::defaults());
}

KELVRA_TEST_CLASS(TestUserActivities)
#include "tst_user_activities.moc"
