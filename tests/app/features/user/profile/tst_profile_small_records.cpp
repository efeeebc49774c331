// The small profile records: the settings row (defaults, strict columns, lists by their
// text form, the JSON written back, the rename lock on a fixed clock), the follow row, the
// olympic marks with their exact keys, ranks and sentences, the two number formats and
// the frame and tone catalogues.

#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/models/follow_user_model.h"
#include "features/user/profile/models/olympic_marks.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/models/profile_number_format.h"
#include "features/user/profile/models/profile_settings_model.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::parsedJson;

class TestProfileSmallRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsRowOfNullsReadsAsTheDefaultLook();
    void settingsToJsonWritesItsOrderWithNulls();
    void settingsListsTakeTheTextForm();
    void mistypedMembersFailTheRead_data();
    void mistypedMembersFailTheRead();
    void renameLockCountsWholeHours_data();
    void renameLockCountsWholeHours();
    void followRowReadsAndCopies();
    void markKeysMatchExactly_data();
    void markKeysMatchExactly();
    void resultMeetsTargetByRank_data();
    void resultMeetsTargetByRank();
    void numberFormats_data();
    void numberFormats();
    void goalMetricPhrase_data();
    void goalMetricPhrase();
    void frameAndToneKeysFallBackToTheFirst_data();
    void frameAndToneKeysFallBackToTheFirst();
};

void TestProfileSmallRecords::settingsRowOfNullsReadsAsTheDefaultLook()
{
    // Members are present but null, which is a different case from leaving them out; user_id is
    // the one real value, so both sides can be compared for the same user.
    const Json row = parsedJson(R"({"user_id": "u1", "show_state": null, "show_goals": null, "show_stats": null,
        "show_streak": null, "show_bio": null, "show_heatmap": null, "show_achievements": null,
        "show_performance": null, "show_records": null, "show_medals": null, "last_name_change": null,
        "previous_name": null, "accent_color": null, "name_style": null, "name_speed": null, "cover_theme": null,
        "avatar_frame": null, "avatar_frame_tone": null, "showcase_achievements": null, "equipped_title": null,
        "featured_olympiads": null})");
    QCOMPARE(ProfileSettingsModel::fromJson(row), ProfileSettingsModel::defaults(QStringLiteral("u1")));
    // The equality above would still hold if reader and defaults changed together, so the default
    // values are pinned by name here as well.
    const ProfileSettingsModel d = ProfileSettingsModel::defaults(QStringLiteral("u1"));
    QVERIFY(d.showState && d.showMedals && d.showRecords);
    QCOMPARE(d.coverTheme, QStringLiteral("malha"));
    QCOMPARE(d.avatarFrame, QStringLiteral("nivel"));
    QCOMPARE(d.avatarFrameTone, QStringLiteral("padrao"));
    QVERIFY(d.showcaseAchievements.isEmpty() && d.featuredOlympiads.isEmpty() && !d.equippedTitle);
}

void TestProfileSmallRecords::settingsToJsonWritesItsOrderWithNulls()
{
    ProfileSettingsModel m = ProfileSettingsModel::defaults(QStringLiteral("u1"));
    // Both rename members get a value because toJson() leaves them out: with nothing set, their
    // absence from the text below would prove little.
    m.previousName = QStringLiteral("Velho");
    m.lastNameChange = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    // The comparison is on text, so the member order counts too, as does the difference between
    // null for an unset text and [] for an empty list. The user id is not written either.
    QCOMPARE(toJsonText(m.toJson()),
             QStringLiteral(R"({"show_state":true,"show_goals":true,"show_stats":true,"show_streak":true,)"
                            R"("show_bio":true,"show_heatmap":true,"show_achievements":true,"show_performance":true,)"
                            R"("show_records":true,"show_medals":true,"accent_color":null,"cover_theme":"malha",)"
                            R"("avatar_frame":"nivel","avatar_frame_tone":"padrao","showcase_achievements":[],)"
                            R"("equipped_title":null,"featured_olympiads":[],"name_style":"none","name_speed":"normal"})"));
    // What the edit screen changed reads back the same.
    m.showBio = false;
    m.accentColor = QStringLiteral("#29B6F6");
    // The ids are out of alphabetical order on purpose of the check: a reader or writer that
    // sorted the list would break the final comparison.
    m.showcaseAchievements = {QStringLiteral("a2"), QStringLiteral("a1")};
    Json written = m.toJson();
    // toJson() writes no user_id, so it is put back before the read; otherwise the model read
    // could not match the user "u1".
    written["user_id"] = "u1";
    ProfileSettingsModel back = ProfileSettingsModel::fromJson(written);
    // The two rename members are not in the JSON either, so they are copied by hand. What remains
    // to differ is what the JSON carried.
    back.previousName = m.previousName;
    back.lastNameChange = m.lastNameChange;
    QCOMPARE(back, m);
}

void TestProfileSmallRecords::settingsListsTakeTheTextForm()
{
    // List entries are converted one by one and keep their order: 3 becomes "3" and 4.5 becomes
    // "4.5". A bare text in place of a list gives an empty list and no exception, unlike the
    // mistyped single members in the next table.
    const ProfileSettingsModel m = ProfileSettingsModel::fromJson(
        parsedJson(R"({"showcase_achievements": [3, "a7", 4.5], "featured_olympiads": "o1"})"));
    QCOMPARE(m.showcaseAchievements, QStringList({QStringLiteral("3"), QStringLiteral("a7"), QStringLiteral("4.5")}));
    QVERIFY(m.featuredOlympiads.isEmpty());
}

void TestProfileSmallRecords::mistypedMembersFailTheRead_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    const auto row = [](const char *name, const char *record, const char *json) {
        QTest::newRow(name) << QString::fromLatin1(record) << QByteArray(json);
    };
    // The settings rows hold just the member under test. The list test above reads a settings row
    // without user_id and without error, so the exception has to come from the mistyped member.
    row("settings bool as text", "settings", R"({"show_state": "true"})");
    row("settings text as number", "settings", R"({"accent_color": 5})");
    row("settings date as number", "settings", R"({"last_name_change": 1700000000})");
    row("settings previous name as bool", "settings", R"({"previous_name": true})");
    // Strictness runs one way here: a list where a text belongs throws, while a text where a list
    // belongs reads as an empty list.
    row("settings cover as list", "settings", R"({"cover_theme": []})");
    row("settings name style as number", "settings", R"({"name_style": 1})");
    // 3.0 is whole in value but written as a fractional number, and the level takes only an
    // integer, so the read throws rather than rounding.
    row("follow level fractional", "follow", R"({"level": 3.0})");
    row("follow level as text", "follow", R"({"level": "3"})");
    row("follow flag as text", "follow", R"({"is_following": "yes"})");
    row("follow name as number", "follow", R"({"name": 7})");
    row("follow name speed as bool", "follow", R"({"name_speed": true})");
}

void TestProfileSmallRecords::mistypedMembersFailTheRead()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    const Json value = parsedJson(json.constData());
    // The macro passes only when exactly this kind of exception (or one derived from it) is
    // thrown; the cast to void drops the result that is not needed. Every record name other than
    // "settings" goes to the follow reader, so a new kind of row needs its own branch.
    if (record == QLatin1String("settings"))
        QVERIFY_THROWS_EXCEPTION(ProfileParseError, (void)ProfileSettingsModel::fromJson(value));
    else
        QVERIFY_THROWS_EXCEPTION(ProfileParseError, (void)FollowUserModel::fromJson(value));
}

void TestProfileSmallRecords::renameLockCountsWholeHours_data()
{
    QTest::addColumn<qint64>("minutesAgo"); // -1: never renamed
    QTest::addColumn<int>("hours");
    QTest::addColumn<bool>("canChange");
    QTest::newRow("never") << qint64(-1) << 0 << true;
    // The lock lasts 24 hours and the remainder rounds up: 30 minutes after a rename 23.5 hours
    // are left, shown as 24. At 23 h 59 min one minute is left, shown as 1, so 0 appears only once
    // the name can change.
    QTest::newRow("30 minutes ago") << qint64(30) << 24 << false;
    QTest::newRow("23 h 59 min ago") << qint64(23 * 60 + 59) << 1 << false;
    QTest::newRow("exactly 24 h ago") << qint64(24 * 60) << 0 << true;
    QTest::newRow("a week ago") << qint64(7 * 24 * 60) << 0 << true;
    // A stamp in the future is treated as a rename made now. Plain subtraction would give 26
    // hours, more than the lock itself.
    QTest::newRow("stamped 2 h ahead counts as now") << qint64(-120) << 24 << false;
}

void TestProfileSmallRecords::renameLockCountsWholeHours()
{
    QFETCH(qint64, minutesAgo);
    QFETCH(int, hours);
    QFETCH(bool, canChange);
    // The clock must be fixed before the model is asked, and stay so for both questions at the
    // end, since the hours left are measured from the current time.
    ScopedFixedClock clock(kelvra::test::profileNow());
    ProfileSettingsModel m = ProfileSettingsModel::defaults(QStringLiteral("u1"));
    // -1 leaves the default, a model with no rename date. Other values count back from the fixed
    // time, so -120 gives a stamp 7200 seconds ahead. Going to local time changes how the date is
    // expressed but not the instant, and the lock must count by the instant.
    if (minutesAgo != -1)
        m.lastNameChange = kelvra::test::profileNow().addSecs(-minutesAgo * 60).toLocalTime();
    QCOMPARE(m.hoursUntilNameChange(), hours);
    QCOMPARE(m.canChangeName(), canChange);
}

void TestProfileSmallRecords::followRowReadsAndCopies()
{
    // With level and is_following left out, the row reads as level 1 and not following.
    const FollowUserModel bare = FollowUserModel::fromJson(parsedJson(R"({"user_id": "u2", "username": "caio"})"));
    QCOMPARE(bare.level, 1);
    QVERIFY(!bare.isFollowing);
    const FollowUserModel full = FollowUserModel::fromJson(
        parsedJson(R"({"user_id": "u2", "name": "Caio", "username": "caio", "level": 14, "is_following": true,
                      "name_style": "blueWater", "name_speed": "slow"})"));
    QCOMPARE(full.level, 14);
    QCOMPARE(full.nameStyle.style, NameStyle::blueWater);
    const FollowUserModel unfollowed = full.copyWith(false);
    QVERIFY(!unfollowed.isFollowing);
    // Going to false and back to true must give the original row again, which shows that
    // copyWith() carries the other compared members over unchanged.
    QCOMPARE(unfollowed.copyWith(true), full);
}

void TestProfileSmallRecords::markKeysMatchExactly_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("key"); // "<none>" stands for no text
    QTest::addColumn<int>("member");  // -1: none
    QTest::newRow("result ouro") << "result" << "ouro" << int(MedalResult::ouro);
    // Keys are matched letter by letter: a capital, a trailing blank or the enumerator's own
    // spelling (focusHours instead of focus_hours) finds no member.
    QTest::newRow("result capitalised") << "result" << "Ouro" << -1;
    QTest::newRow("result mencao") << "result" << "mencao" << int(MedalResult::mencao);
    QTest::newRow("result of no text") << "result" << "<none>" << -1;
    QTest::newRow("target classificar") << "target" << "classificar" << int(GoalTarget::classificar);
    QTest::newRow("target with blank") << "target" << "prata " << -1;
    QTest::newRow("metric focus_hours") << "metric" << "focus_hours" << int(GoalMetric::focusHours);
    QTest::newRow("metric camel case") << "metric" << "focusHours" << -1;
}

void TestProfileSmallRecords::markKeysMatchExactly()
{
    QFETCH(QString, set);
    QFETCH(QString, key);
    QFETCH(int, member);
    // A missing text is passed as an empty optional, not as an empty string, because the key
    // readers take an optional and must answer "no member" for it.
    const std::optional<QString> text = key == QLatin1String("<none>") ? std::nullopt : std::optional(key);
    // The generic parameter lets one lambda serve three optional enum types; -1 stands apart from
    // the members, whose numbers the table takes straight from the enums.
    const auto index = [](auto found) { return found ? int(*found) : -1; };
    if (set == QLatin1String("result"))
        QCOMPARE(index(medalResultFromKey(text)), member);
    else if (set == QLatin1String("target"))
        QCOMPARE(index(goalTargetFromKey(text)), member);
    else
        QCOMPARE(index(goalMetricFromKey(text)), member);
    // Only results are written back to their key here. The guard on member matters because -1 is
    // no MedalResult and must not be cast to one.
    if (member >= 0 && set == QLatin1String("result"))
        QCOMPARE(medalResultKey(MedalResult(member)), key);
}

void TestProfileSmallRecords::resultMeetsTargetByRank_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("meets");
    QTest::newRow("gold meets silver") << "ouro" << "prata" << true;
    QTest::newRow("bronze misses silver") << "bronze" << "prata" << false;
    QTest::newRow("equal ranks meet") << "mencao" << "mencao" << true;
    // Result and target are separate enums with partly different keys, so the test is on rank and
    // not on equal text: classificado reaches classificar, participacao ranks below it.
    QTest::newRow("classified meets passing a phase") << "classificado" << "classificar" << true;
    QTest::newRow("taking part misses passing a phase") << "participacao" << "classificar" << false;
}

void TestProfileSmallRecords::resultMeetsTargetByRank()
{
    QFETCH(QString, result);
    QFETCH(QString, target);
    QFETCH(bool, meets);
    // Both optionals are dereferenced unchecked, so a row may use only keys that the two readers
    // know.
    QCOMPARE(resultMeetsTarget(*medalResultFromKey(result), *goalTargetFromKey(target)), meets);
}

void TestProfileSmallRecords::numberFormats_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("compact");
    QTest::newRow("zero") << qint64(0) << "0" << "0";
    QTest::newRow("999") << qint64(999) << "999" << "999";
    QTest::newRow("1000") << qint64(1000) << "1.000" << "1.0K";
    // Below 10000 the short form keeps one decimal: 1250 is 1.25 thousand and gives 1.3K. From
    // 10000 on the decimal goes, so 12345 gives 12K and 15500 gives 16K.
    QTest::newRow("1250 rounds half up") << qint64(1250) << "1.250" << "1.3K";
    QTest::newRow("9900") << qint64(9900) << "9.900" << "9.9K";
    QTest::newRow("10000") << qint64(10000) << "10.000" << "10K";
    QTest::newRow("12345") << qint64(12345) << "12.345" << "12K";
    QTest::newRow("15500") << qint64(15500) << "15.500" << "16K";
    // The unit is chosen before rounding: 999999 is still under a million, so it counts in
    // thousands and rounds up to 1000K.
    QTest::newRow("999999") << qint64(999999) << "999.999" << "1000K";
    QTest::newRow("1000000") << qint64(1000000) << "1.000.000" << "1.0M";
    QTest::newRow("1234567") << qint64(1234567) << "1.234.567" << "1.2M";
    // Negative values get neither thousands dots nor a suffix in both formats.
    QTest::newRow("negative stays plain") << qint64(-1500) << "-1500" << "-1500";
}

void TestProfileSmallRecords::numberFormats()
{
    QFETCH(qint64, value);
    QFETCH(QString, mark);
    QFETCH(QString, compact);
    QCOMPARE(olympicMarkNumber(value), mark);
    QCOMPARE(compactXp(value), compact);
}

void TestProfileSmallRecords::goalMetricPhrase_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("focus hours") << int(GoalMetric::focusHours) << qint64(1200) << "1.200h de foco em 2025";
    QTest::newRow("xp") << int(GoalMetric::xp) << qint64(20000) << "20.000 XP em 2025";
    QTest::newRow("questions") << int(GoalMetric::questions) << qint64(500) << "500 questões em 2025";
    // Each row passes the year 2025, so a phrase without it shows that streak and level goals drop
    // the year.
    QTest::newRow("streak has no year") << int(GoalMetric::streak) << qint64(30) << "Ofensiva de 30 dias";
    QTest::newRow("level has no year") << int(GoalMetric::level) << qint64(25) << "Chegar ao nível 25";
}

void TestProfileSmallRecords::goalMetricPhrase()
{
    QFETCH(int, metric);
    QFETCH(qint64, target);
    QFETCH(QString, phrase);
    // The namespace prefix is needed: inside this slot the bare name finds the slot itself, not
    // the free function.
    QCOMPARE(kelvra::goalMetricPhrase(GoalMetric(metric), target, 2025), phrase);
}

void TestProfileSmallRecords::frameAndToneKeysFallBackToTheFirst_data()
{
    QTest::addColumn<QString>("frameKey"); // "<none>" stands for no text
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("toneKey");
    QTest::addColumn<int>("tone");
    QTest::newRow("known keys") << "cometa" << int(AvatarFrame::cometa) << "gelo" << int(FrameTone::gelo);
    QTest::newRow("last members") << "orbita" << int(AvatarFrame::orbita) << "brasa" << int(FrameTone::brasa);
    // Unknown and missing keys give the first member instead of an empty result, unlike the mark
    // keys above.
    QTest::newRow("unknown keys") << "dourada" << int(AvatarFrame::nivel) << "Ouro" << int(FrameTone::padrao);
    QTest::newRow("no keys") << "<none>" << int(AvatarFrame::nivel) << "<none>" << int(FrameTone::padrao);
}

void TestProfileSmallRecords::frameAndToneKeysFallBackToTheFirst()
{
    QFETCH(QString, frameKey);
    QFETCH(int, frame);
    QFETCH(QString, toneKey);
    QFETCH(int, tone);
    const auto text = [](const QString &k) { return k == QLatin1String("<none>") ? std::nullopt : std::optional(k); };
    QCOMPARE(int(avatarFrameFromKey(text(frameKey))), frame);
    QCOMPARE(int(frameToneFromKey(text(toneKey))), tone);
    // The catalogue lists each member at its own index, with the key that reads it back.
    const AvatarFrameInfo &info = avatarFrameInfo(AvatarFrame(frame));
    // Goes from member to catalogue entry to key and back to the member, so two swapped entries or
    // a mistyped key would show up.
    QCOMPARE(int(avatarFrameFromKey(QString::fromLatin1(info.key))), frame);
    // padrao is the one tone tested here that must have no colour of its own; comparing two truth
    // values checks both directions at once.
    QCOMPARE(frameToneInfo(FrameTone(tone)).color.has_value(), FrameTone(tone) != FrameTone::padrao);
}

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// the class definition.
KELVRA_TEST_CLASS(TestProfileSmallRecords)
#include "tst_profile_small_records.moc"
