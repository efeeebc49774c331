// The achievement record as every reply carries it: strict parsing with its defaults,
// the JSON form written back, the icon table both ways, the rarity sentence, and the
// screen's sort order and progress text.

#include "core/models/achievement.h"
#include "features/user/achievements/achievement_controller.h"
#include "core/services/achievements/achievement_icons.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {
// Holds just the three texts the parser has no default for: id, code and name. Every parsing test
// builds on this row, either bare, with one field set through rowWith, or as the good neighbour of
// a bad row in a list. A field added here would no longer be covered by
// minimalRowTakesEveryDefault.
Json baseRow()
{
    return Json{{"id", "a1"}, {"code", "c1"}, {"name", "Primeiro"}};
}

// Sets a single field on the base row, adding it or replacing what is there, so a test result can
// be traced to that one value.
Json rowWith(const char *key, Json value)
{
    Json row = baseRow();
    row[key] = std::move(value);
    return row;
}
} // namespace

// Runs on plain values only, with no session, window or shared state, so the slots do not depend
// on their order. QTest pairs a slot with the one of the same name ending in _data and runs it
// once for each row of that table.
class TestAchievementRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minimalRowTakesEveryDefault();
    void valuesParse_data();
    void valuesParse();
    void wrongTypesFailTheRowAndItsList_data();
    void wrongTypesFailTheRowAndItsList();
    void toJsonWritesTableOrderAndRoundTrips();
    void iconNamesMapBothWays();
    void rarityPhrase_data();
    void rarityPhrase();
    void progressPercentClamps_data();
    void progressPercentClamps();
    void sortPutsFreshUnlocksThenNearestFirst();
    void progressText_data();
    void progressText();
};

void TestAchievementRecords::minimalRowTakesEveryDefault()
{
    const Achievement a = Achievement::fromJson(baseRow());
    QCOMPARE(a.category, AchievementCategory::focus);
    QCOMPARE(a.description, QString());
    QVERIFY(a.icon == kDefaultAchievementIcon);
    // QColor built from a QRgb number ignores its alpha byte, so the expected default is the
    // opaque colour.
    QCOMPARE(a.iconColor, QColor(0xFFECC855));
    QCOMPARE(a.xpReward, 0);
    // The requirement defaults to 1, unlike the other numbers here: a requirement of 0 would hold
    // progressPercent at 0 whatever the progress.
    QCOMPARE(a.requirementValue, 1);
    QCOMPARE(a.tier, EmblemTier::comum);
    QCOMPARE(a.rarity, 0.0);
    QVERIFY(!a.isUnlocked && !a.unlockedAt && !a.notificationShown && !a.isSecret);
    QVERIFY(!a.subtitle && !a.title);
    QCOMPARE(a.progressValue, 0);
}

void TestAchievementRecords::valuesParse_data()
{
    QTest::addColumn<QByteArray>("key");
    // The value is raw JSON text, so a JSON string carries its own escaped quotes while numbers
    // and null stand bare.
    QTest::addColumn<QByteArray>("value");
    // The expected text starts with a word such as "xp" or "colour" that valuesParse puts before
    // the field it reads back.
    QTest::addColumn<QString>("read");
    const auto row = [](const char *name, const char *key, const char *value, const char *read) {
        QTest::newRow(name) << QByteArray(key) << QByteArray(value) << QString::fromUtf8(read);
    };
    row("real xp truncates", "xp_reward", "12.9", "xp 12");
    // Rounding down would give -4 here; cutting the fraction gives -3.
    row("negative real truncates toward zero", "progress_value", "-3.7", "progress -3");
    row("tier 5", "tier", "5", "tier 5");
    row("tier 1", "tier", "1", "tier 1");
    // Tier numbers outside 1 to 5 do not fail the row: 7 and 0 both fall back to comum, whose
    // level is 1.
    row("tier 7 is comum", "tier", "7", "tier 1");
    row("tier 0 is comum", "tier", "0", "tier 1");
    row("lower-case colour", "icon_color_hex", "\"#4fb3f6\"", "colour #ff4fb3f6");
    row("colour without number sign", "icon_color_hex", "\"26A69A\"", "colour #ff26a69a");
    // The alpha pair comes first, as in Qt's HexArgb: 80 is the alpha and FF0000 the red.
    row("eight digits carry alpha", "icon_color_hex", "\"#80FF0000\"", "colour #80ff0000");
    // Three digits are not doubled as in CSS. They are read as the number 0xFFF with no alpha
    // added: alpha 0, red 0, green 0x0F, blue 0xFF. Six digits, by contrast, come out opaque.
    row("three digits are transparent", "icon_color_hex", "\"FFF\"", "colour #00000fff");
    // Text that is no hexadecimal number gives the same default colour as a missing field.
    row("not hexadecimal", "icon_color_hex", "\"#GGHHII\"", "colour #ffecc855");
    row("category key", "category", "\"rest\"", "category rest");
    row("category label is not a key", "category", "\"Foco\"", "category focus");
    row("unknown category", "category", "\"xyz\"", "category focus");
    row("category all", "category", "\"all\"", "category all");
    row("zoned time is an instant", "unlocked_at", "\"2025-03-05T01:30:00Z\"", "time 2025-03-05T01:30:00.000Z");
    // 01:30 at three hours behind UTC is 04:30 UTC, and the value is kept in UTC, not in its
    // offset.
    row("offset time is an instant", "unlocked_at", "\"2025-03-05T01:30:00-03:00\"", "time 2025-03-05T04:30:00.000Z");
    row("time without zone is local", "unlocked_at", "\"2025-03-05T01:30:00\"", "local 2025-03-05T01:30:00");
    // Text that cannot be read as a time leaves the field empty; a number in the same field fails
    // the whole row, as the wrong-type table shows.
    row("time that is no time", "unlocked_at", "\"ontem\"", "no time");
    row("null subtitle", "subtitle", "null", "no subtitle");
}

void TestAchievementRecords::valuesParse()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, read);
    const Achievement a = Achievement::fromJson(rowWith(key.constData(), parseJson(value).value()));
    QString got;
    // Each key used in the table needs a branch here. Without one, got stays empty and the
    // comparison fails, since no expected text is empty.
    if (key == "xp_reward")
        got = QStringLiteral("xp %1").arg(a.xpReward);
    else if (key == "progress_value")
        got = QStringLiteral("progress %1").arg(a.progressValue);
    else if (key == "tier")
        got = QStringLiteral("tier %1").arg(tierLevel(a.tier));
    else if (key == "icon_color_hex")
        got = QStringLiteral("colour ") + a.iconColor.name(QColor::HexArgb);
    else if (key == "category")
        got = QStringLiteral("category ") + categoryKey(a.category);
    else if (key == "unlocked_at")
        got = !a.unlockedAt ? QStringLiteral("no time")
            : a.unlockedAt->timeSpec() == Qt::UTC ? QStringLiteral("time ") + a.unlockedAt->toString(Qt::ISODateWithMs)
                                                  : QStringLiteral("local ") + a.unlockedAt->toString(Qt::ISODate);
    else if (key == "subtitle")
        got = a.subtitle ? *a.subtitle : QStringLiteral("no subtitle");
    QCOMPARE(got, read);
}

// Each row has one fault. The line drawn is between type and content: a value of the right type
// but out of range or unknown falls back to a default, while a value of the wrong JSON type, or a
// missing or null required text, throws.
void TestAchievementRecords::wrongTypesFailTheRowAndItsList_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("number as id") << QByteArray(R"({"id":7,"code":"c","name":"n"})");
    QTest::newRow("missing name") << QByteArray(R"({"id":"a","code":"c"})");
    QTest::newRow("null code") << QByteArray(R"({"id":"a","code":null,"name":"n"})");
    QTest::newRow("text as xp") << QByteArray(R"({"id":"a","code":"c","name":"n","xp_reward":"50"})");
    QTest::newRow("number as unlocked flag") << QByteArray(R"({"id":"a","code":"c","name":"n","is_unlocked":1})");
    QTest::newRow("number as description") << QByteArray(R"({"id":"a","code":"c","name":"n","description":3})");
    QTest::newRow("text as rarity") << QByteArray(R"({"id":"a","code":"c","name":"n","rarity":"5%"})");
    QTest::newRow("number as time") << QByteArray(R"({"id":"a","code":"c","name":"n","unlocked_at":1700000000})");
    QTest::newRow("not an object") << QByteArray(R"("a")");
}

void TestAchievementRecords::wrongTypesFailTheRowAndItsList()
{
    QFETCH(QByteArray, row);
    const Json bad = parseJson(row).value();
    QVERIFY_THROWS_EXCEPTION(AchievementParseError, (void)Achievement::fromJson(bad));
    // Beside a good row, the whole list fails.
    QVERIFY_THROWS_EXCEPTION(AchievementParseError, (void)Achievement::listFromJson(Json::array({baseRow(), bad})));
}

void TestAchievementRecords::toJsonWritesTableOrderAndRoundTrips()
{
    Json row = baseRow();
    row.update(Json{{"category", "streak"}, {"subtitle", "Sub"}, {"icon", "lunch_dining"}, {"icon_color_hex", "#4fb3f6"},
                    {"xp_reward", 50}, {"requirement_value", 7}, {"trigger_type", "streak_days"}, {"is_secret", true},
                    {"sort_order", 3}, {"tier", 4}, {"title", "Constante"}, {"rarity", 3.25}, {"is_unlocked", true},
                    {"unlocked_at", "2025-03-05T01:30:00Z"}, {"xp_granted", 50}, {"notification_shown", true}, {"progress_value", 7}});
    // The row leaves out the description, and its fields come in another order than the one
    // expected below, so the output order must come from toJson itself.
    const Achievement a = Achievement::fromJson(row);
    const Json out = a.toJson();
    QStringList keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys << QString::fromStdString(it.key());
    // This can hold only while Json iterates in insertion order; a type that sorts its keys would
    // start with "category".
    QCOMPARE(keys.join(QLatin1Char(',')),
             QStringLiteral("id,code,category,name,subtitle,description,icon,icon_color_hex,xp_reward,requirement_value,"
                            "trigger_type,is_secret,sort_order,tier,title,rarity,is_unlocked,unlocked_at,xp_granted,"
                            "notification_shown,progress_value"));
    // The shared glyph comes back under the last of its names; the colour in upper case.
    QCOMPARE((out.at("icon")).dump(), Json("local_pizza").dump());
    QCOMPARE((out.at("icon_color_hex")).dump(), Json("#4FB3F6").dump());
    QCOMPARE((out.at("tier")).dump(), Json(4).dump());
    // Times are written in UTC with milliseconds, even when the input had none.
    QCOMPARE((out.at("unlocked_at")).dump(), Json("2025-03-05T01:30:00.000Z").dump());
    // The default tier is written out as its number, although the parsed row had no tier.
    QCOMPARE((Achievement::fromJson(baseRow()).toJson().at("tier")).dump(), Json(1).dump());
    const Achievement back = Achievement::fromJson(out);
    // The second pass is compared with out and not with row, because the first pass rewrites the
    // icon name, the colour's case and the time's form. From then on the text must stay the same.
    QCOMPARE(back.toJson().dump(), out.dump());
    QCOMPARE(back.unlockedAt.value(), a.unlockedAt.value());
    QVERIFY(back.icon == a.icon);
}

void TestAchievementRecords::iconNamesMapBothWays()
{
    using ui::IconFace;
    // Two names may stand for one glyph, so the way back from glyph to name cannot always return
    // the name that was read.
    QVERIFY(achievementIconFor(QStringLiteral("local_pizza")) == achievementIconFor(QStringLiteral("lunch_dining")));
    // The lookup is case-sensitive; a name it does not find gives the default icon.
    QVERIFY(achievementIconFor(QStringLiteral("Local_Pizza")) == kDefaultAchievementIcon);
    // Same code point in two faces: the face decides.
    QVERIFY((achievementIconFor(QStringLiteral("star")) == ui::IconRef{0xF005, IconFace::faRegular}));
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    QVERIFY((achievementIconFor(QStringLiteral("cloud")) == ui::IconRef{0xF0C2, IconFace::faSolid}));
    // Each pair is the name looked up and the name written back for its glyph. For example,
    // workspace_premium and stars both return as crown.
    const std::pair<const char *, const char *> lastWins[] = {
        {"local_library", "auto_stories"}, {"whatshot", "local_fire_department"}, {"help_center", "quiz"},
        {"workspace_premium", "crown"}, {"stars", "crown"}, {"emoji_events", "emoji_events"}};
    for (const auto &[name, written] : lastWins)
        QCOMPARE(achievementIconName(achievementIconFor(QString::fromLatin1(name))), QString::fromLatin1(written));
    // The solid face of the code point that "star" uses in the regular face is written as
    // emoji_events, so the way back must compare the face as well.
    QCOMPARE(achievementIconName(ui::IconRef{0xF005, IconFace::faSolid}), QStringLiteral("emoji_events"));
}

// Below 10 the figure keeps one decimal with a comma, and a zero decimal is dropped: 2.46 gives
// 2,5 and 9.96 gives 10. From 10 on it is a whole number with halves rounded up, so 62.5 gives 63,
// where rounding half to even would give 62.
void TestAchievementRecords::rarityPhrase_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("0") << 0.0 << QStringLiteral("Ninguém tem ainda");
    QTest::newRow("negative") << -2.0 << QStringLiteral("Ninguém tem ainda");
    QTest::newRow("0.4") << 0.4 << QStringLiteral("Menos de 1% dos alunos têm");
    QTest::newRow("0.99") << 0.99 << QStringLiteral("Menos de 1% dos alunos têm");
    QTest::newRow("1") << 1.0 << QStringLiteral("Só 1% dos alunos têm");
    QTest::newRow("2.46") << 2.46 << QStringLiteral("Só 2,5% dos alunos têm");
    QTest::newRow("3.24") << 3.24 << QStringLiteral("Só 3,2% dos alunos têm");
    QTest::newRow("5.0") << 5.0 << QStringLiteral("Só 5% dos alunos têm");
    QTest::newRow("9.96") << 9.96 << QStringLiteral("Só 10% dos alunos têm");
    QTest::newRow("10.5 rounds half away") << 10.5 << QStringLiteral("Só 11% dos alunos têm");
    QTest::newRow("15") << 15.0 << QStringLiteral("Só 15% dos alunos têm");
    // The figure prints as 15 as well, but "Só" is gone: the limit of 15 is checked against the
    // unrounded percentage.
    QTest::newRow("15.4 above the line") << 15.4 << QStringLiteral("15% dos alunos têm");
    QTest::newRow("62.5") << 62.5 << QStringLiteral("63% dos alunos têm");
}

void TestAchievementRecords::rarityPhrase()
{
    QFETCH(double, percent);
    QFETCH(QString, phrase);
    // The namespace is spelled out because this slot has the same name and would hide the free
    // function.
    QCOMPARE(kelvra::rarityPhrase(percent), phrase);
}

void TestAchievementRecords::progressPercentClamps_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("requirement");
    QTest::addColumn<double>("percent");
    // A requirement of 0 must give 0 and not divide by it.
    QTest::newRow("requirement 0") << 5 << 0 << 0.0;
    QTest::newRow("over") << 30 << 20 << 1.0;
    QTest::newRow("negative") << -5 << 10 << 0.0;
    // Despite its name, progressPercent returns a share from 0 to 1: 3 of 12 is 0.25.
    QTest::newRow("part") << 3 << 12 << 0.25;
}

void TestAchievementRecords::progressPercentClamps()
{
    QFETCH(int, progress);
    QFETCH(int, requirement);
    QFETCH(double, percent);
    Achievement a;
    a.progressValue = progress;
    a.requirementValue = requirement;
    QCOMPARE(a.progressPercent(), percent);
}

void TestAchievementRecords::sortPutsFreshUnlocksThenNearestFirst()
{
    const auto make = [](const char *id, bool unlocked, std::optional<QDateTime> at, int progress, int order) {
        Achievement a;
        a.id = QString::fromLatin1(id);
        a.isUnlocked = unlocked;
        a.unlockedAt = at;
        a.progressValue = progress;
        // With a fixed requirement of 10, a progress of 8 is 80 % and of 1 is 10 %, as the ids
        // say.
        a.requirementValue = 10;
        a.sortOrder = order;
        return a;
    };
    const QDateTime utc(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    // The input is out of order on purpose for each rule: undated stands before old, and locked80a
    // before locked80b, so a stable sort that treated them as equal would leave them wrong. Among
    // the locked ones progress counts first, which puts locked10 last despite its sort order of 1;
    // the tie at 80 % goes to the lower sort order, 2 before 9.
    std::vector<Achievement> list{
        make("locked10", false, {}, 1, 1), make("undated", true, {}, 0, 0),     make("locked80a", false, {}, 8, 9),
        make("old", true, utc.addYears(-20), 0, 0), make("new", true, utc, 0, 0), make("locked80b", false, {}, 8, 2)};
    std::stable_sort(list.begin(), list.end(), AchievementController::sortsBefore);
    QStringList ids;
    for (const Achievement &a : list)
        ids << a.id;
    // 2005 is after 2000, so even an old date beats a missing one.
    QCOMPARE(ids.join(QLatin1Char(',')), QStringLiteral("new,old,undated,locked80b,locked80a,locked10"));
}

void TestAchievementRecords::progressText_data()
{
    QTest::addColumn<qint64>("progress");
    QTest::addColumn<qint64>("requirement");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("text");
    // The numbers are cast because QTest wants the streamed type to match the column's type
    // exactly.
    QTest::newRow("count") << qint64(7) << qint64(10) << "total_questions" << "7 / 10";
    QTest::newRow("minutes") << qint64(600) << qint64(1800) << "focus_session_seconds" << "10min / 30min";
    // 5400 s is one hour and 30 minutes; 36000 s is ten full hours, so the minutes are left out.
    QTest::newRow("hours and minutes") << qint64(5400) << qint64(36000) << "focus_total_seconds" << "1h30m / 10h";
    // 3599 s is 59 full minutes and 59 seconds. The seconds are cut, not rounded up to 1h, and the
    // hour is still written as 0h.
    QTest::newRow("just under an hour") << qint64(3599) << qint64(7200) << "focus_total_seconds" << "0h59m / 2h";
    QTest::newRow("whole") << qint64(7200) << qint64(7200) << "focus_total_seconds" << "2h / 2h";
    // Progress of zero reads "0h", with no minutes, while the requirement beside it keeps its own.
    QTest::newRow("requirement with minutes") << qint64(0) << qint64(5400) << "study_cycle_linked_seconds" << "0h / 1h30m";
}

void TestAchievementRecords::progressText()
{
    QFETCH(qint64, progress);
    QFETCH(qint64, requirement);
    QFETCH(QString, trigger);
    QFETCH(QString, text);
    QCOMPARE(AchievementController::formatProgress(progress, requirement, trigger), text);
}

#include "tst_achievement_records.moc"
KELVRA_TEST_CLASS(TestAchievementRecords)
