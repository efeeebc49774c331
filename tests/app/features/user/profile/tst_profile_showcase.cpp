// The showcase record: three whole replies read end to end (the owner's, a visitor's with
// hidden blocks, a new profile), the replies that yield no showcase, one strict failure per
// kind of member, the lenient numbers, and the getters the hero and the boards read (league
// and title by level, the streak on the study day, the ranking headline, the goal texts,
// the exam countdown) on a fixed clock.

#include "core/theme/app_theme.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/models/profile_showcase.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QHash>
#include <QTest>
#include <functional>
#include <limits>

using namespace kelvra;
using kelvra::test::parsedJson;
using kelvra::test::profileFixture;

namespace {
// Stops the whole run when there is no showcase: QVERIFY leaves with a bare return, which a
// function that returns a value can't use. Only for replies that must read; nullopt and
// ProfileParseError have their own tests.
ProfileShowcase readShowcase(const Json &reply)
{
    const std::optional<ProfileShowcase> s = ProfileShowcase::fromJson(reply);
    if (!s)
        qFatal("the reply yields no showcase");
    return *s;
}

// The least that fromJson turns into a showcase: found is true and identity is an object. Every
// other block is absent, so in a row built on it only the member under test can change the result.
Json minimalReply()
{
    return parsedJson(R"({"found": true, "identity": {"user_id": "u1", "username": "ana"}})");
}

// The JSON pointer path set to the value in a copy of the reply.
Json replyWith(Json reply, const char *pointer, const Json &value)
{
    // Indexing by pointer creates what is missing on the way, so "/visibility" adds a block and
    // "/identity/level" a member. The reply is taken by value, so the caller's copy isn't touched.
    reply[Json::json_pointer(pointer)] = value;
    return reply;
}
} // namespace

// QtTest finds the tests through the private slots: one that isn't declared here never runs, and a
// table is tied to its test only by the same name plus _data. init, cleanup and the _data slots
// are not run as tests themselves.
class TestProfileShowcase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and again before each row of a table, but after the _data slot has
    // filled that table. A _data slot that needs the time must therefore take it from
    // profileNow(), not from Clock.
    void init() { Clock::setFixed(kelvra::test::profileNow()); }
    // Runs after each row even when a check failed, so a clock moved inside a test doesn't reach
    // the next one.
    void cleanup() { Clock::reset(); }

    void ownerReplyReadsEveryBlock();
    void visitorReplyKeepsItsHiddenBlocksAbsent();
    void newProfileTakesTheDefaults();
    void repliesWithoutAShowcase_data();
    void repliesWithoutAShowcase();
    void mistypedMembersFailTheReply_data();
    void mistypedMembersFailTheReply();
    void numbersAreTruncatedOrDefaulted_data();
    void numbersAreTruncatedOrDefaulted();
    void visibilitySwitches_data();
    void visibilitySwitches();
    void leagueAndTitleFollowTheLevel_data();
    void leagueAndTitleFollowTheLevel();
    void memberSinceUsesTheParsedFields_data();
    void memberSinceUsesTheParsedFields();
    void streakLivesOnTheStudyDay_data();
    void streakLivesOnTheStudyDay();
    void rankHeadlinePrefersTheBetterShare_data();
    void rankHeadlinePrefersTheBetterShare();
    void goalTexts_data();
    void goalTexts();
    void examCountdown_data();
    void examCountdown();
    void copyWithReplacesIdentityAndMissionsOnly();
};

// Reads the fullest reply once and checks a few values per block. The optional blocks are
// dereferenced without a check of their own, so a block lost from the fixture breaks the test
// rather than failing a comparison.
void TestProfileShowcase::ownerReplyReadsEveryBlock()
{
    const ProfileShowcase s = readShowcase(profileFixture("showcase_owner"));
    QVERIFY(s.isOwner);
    const ShowcaseIdentity &id = s.identity;
    QCOMPARE(id.displayName(), QStringLiteral("  Ana Souza ")); // kept untrimmed
    QCOMPARE(id.xp, 3100);
    QCOMPARE(id.avatarConfig, parsedJson(R"({"style": "lorelei", "seed": "ana"})"));
    QCOMPARE(id.frame, AvatarFrame::cometa);
    QCOMPARE(id.frameTone, FrameTone::gelo);
    QCOMPARE(id.nameStyle.style, NameStyle::gold);
    QCOMPARE(id.titleLabel(), std::optional(QStringLiteral("Veterano")));
    QCOMPARE(id.title->tier, std::optional(EmblemTier::lendario));
    QVERIFY(!s.visibility.heatmap && s.visibility.records && s.visibility.medals);

    // Heatmap: odd elements skipped, undated ones on 1 January 2000.
    const QList<XpDayPoint> expectedHeatmap{{QDate(2026, 3, 9), 120}, {QDate(2026, 3, 10), 80},
                                            {QDate(2000, 1, 1), 15}, {QDate(2000, 1, 1), 7}};
    // The lists are compared position by position, so the undated points must keep their place
    // after the dated ones and may not be merged, although both carry the same day.
    QCOMPARE(*s.heatmap, expectedHeatmap);

    // Six days are shown although nothing was studied today: the last activity was yesterday, and
    // that keeps a streak alive until the study day ends.
    QCOMPARE(s.streak->display(), 6);
    QVERIFY(!s.streak->studiedToday());
    QCOMPARE(s.rank->headline(), std::optional(RankHeadline{QStringLiteral("#3 no SP"), 3}));
    // Two QDateTime values are equal when they name the same instant, so this pins noon UTC
    // whatever time zone the machine runs in.
    QCOMPARE(s.rank->national->bestAt, std::optional(QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC)));

    const ShowcaseFocus &f = *s.focus;
    QCOMPARE(f.lastWeek->position, std::optional<qint64>(2));
    QCOMPARE(f.lastWeek->participants, std::optional<qint64>(61));
    QCOMPARE(f.podiums, 3); // from the records when the top level has none
    QCOMPARE(f.longestSession.value, 5400);
    QCOMPARE(s.records->bestWeekXp.at->date(), QDate(2026, 2, 16));

    const ShowcaseAchievements &a = *s.achievements;
    QCOMPARE(a.slots, 3);
    // The outer parentheses are needed: the comma in the template arguments would otherwise split
    // the macro call into too many arguments. The same holds for the map of medals below.
    QCOMPARE(a.byTier, (std::array<qint64, 5>{7, 3, 0, 0, 2}));
    QCOMPARE(a.showcase.size(), 1);
    QVERIFY(a.showcase.first().isUnlocked); // flagged by the list, whatever the element said
    QVERIFY(a.recent.first().isUnlocked);
    QCOMPARE(a.titles.size(), 2);
    QCOMPARE(a.titles.at(0).tier, EmblemTier::comum);
    QCOMPARE(a.titles.at(1).tier, EmblemTier::epico);
    QVERIFY(!a.near.first().isUnlocked);
    QCOMPARE(a.near.first().progressValue, 420);

    const ShowcaseOlympics &o = s.olympics;
    QCOMPARE(o.featured.size(), 1);
    QCOMPARE(o.medals->size(), 2); // an unknown result and a missing olympiad are not built
    QCOMPARE(o.medals->at(1).year, 2024);
    // The maps must match exactly, so a result without medals may not appear with a zero: two
    // bronzes give one entry.
    QCOMPARE(o.medalCount(), (std::map<MedalResult, int>{{MedalResult::bronze, 2}}));
    QCOMPARE(o.goals->size(), 2); // a metric goal without its target is not built
    // Counted from the fixed 11 March 2026, so the exam behind this line is on 23 March.
    QCOMPARE(o.goals->at(0).progressLine(), QStringLiteral("Faltam 12 dias para a prova"));
    QCOMPARE(o.goals->at(1).progressLine(), QStringLiteral("12.345 XP de 20.000 XP"));

    QCOMPARE(s.missions->missions.size(), 2);
    // Counts completed missions, not claimed ones: neither mission of this fixture is claimed, as
    // the copyWith test shows, and one still counts.
    QCOMPARE(s.missions->completedCount(), 1);
    QCOMPARE(s.missions->daysRemaining(), 4);
    const std::optional<ProfilePulse> pulse = s.pulse();
    QCOMPARE(pulse->bestDayXp, 410);
    // 200 XP short of 500 means 300 reached so far. The record in the text is not bestDayXp, which
    // is 410 here.
    QCOMPARE(pulse->support(), QStringLiteral("Faltam 200 XP pro seu recorde de 500."));
}

// A hidden block must come out as an empty optional, not as a block full of zeros, so that a
// reader can tell "not shown" from "nothing yet".
void TestProfileShowcase::visitorReplyKeepsItsHiddenBlocksAbsent()
{
    const ProfileShowcase s = readShowcase(profileFixture("showcase_visitor"));
    QVERIFY(!s.isOwner);
    // The reply gives no usable name, so the username with an @ stands in for it.
    QCOMPARE(s.identity.displayName(), QStringLiteral("@bia"));
    QCOMPARE(s.identity.level, 1); // sent as a text
    QCOMPARE(s.identity.league(), LeagueTier::bronze);
    QCOMPARE(s.identity.frame, AvatarFrame::nivel);
    // A code of the wrong type only drops the title and the reply still reads. A label of the
    // wrong type fails the whole reply, as the table of mistyped members shows.
    QVERIFY(!s.identity.title); // a code that is not a text
    QVERIFY(s.identity.isFollowing);
    QVERIFY(!s.visibility.stats && !s.visibility.records && !s.visibility.medals && !s.visibility.goals);
    QVERIFY(s.visibility.achievements && s.visibility.rankings);
    QVERIFY(!s.heatmap && !s.stats && !s.week && !s.records && !s.missions && !s.focus);
    // The pulse is worked out from other blocks, so with those hidden there is nothing to build it
    // from and the result is empty.
    QVERIFY(!s.pulse());
    // The streak block itself is present here, but it is no longer alive, so it displays 0. That
    // differs from the new profile, which has no streak block at all.
    QVERIFY(!s.streak->isAlive());
    QCOMPARE(s.streak->display(), 0);
    QCOMPARE(s.rank->headline(), std::optional(RankHeadline{QStringLiteral("#500 no Brasil"), 500}));
    QVERIFY(s.achievements->recent.isEmpty());
    QVERIFY(s.olympics.isEmpty());
    // isEmpty() is true for absent lists too, so it can't tell hidden medals from none won. These
    // two checks pin that the lists are absent.
    QVERIFY(!s.olympics.medals && !s.olympics.goals);
}

// Covers a reply with little more than an identity: scalar members take defaults, blocks stay
// absent, and the getters must cope with both.
void TestProfileShowcase::newProfileTakesTheDefaults()
{
    const ProfileShowcase s = readShowcase(profileFixture("showcase_new"));
    QVERIFY(!s.isOwner);
    QCOMPARE(s.identity.displayName(), QStringLiteral("@novato"));
    QCOMPARE(s.identity.level, 1);
    QCOMPARE(s.identity.coverTheme, QStringLiteral("malha"));
    QCOMPARE(s.identity.memberSince(), QString());
    // A default-built ShowcaseVisibility has to mean the same as a reply that says nothing about
    // visibility, so the defaults in the type and in its parser must be changed together.
    QCOMPARE(s.visibility, ShowcaseVisibility{});
    QVERIFY(s.olympics.isEmpty());
    QVERIFY(s.olympics.medalCount().empty());
    QVERIFY(!s.heatmap && !s.streak && !s.rank && !s.achievements && !s.missions);
}

// These replies end in nullopt, the quiet outcome. A missing found counts as not found, while a
// found of the wrong type throws, so that case belongs in the next table.
void TestProfileShowcase::repliesWithoutAShowcase_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("found without identity") << QByteArray(R"({"found": true})");
    QTest::newRow("identity but not found") << QByteArray(R"({"found": false, "identity": {"username": "a"}})");
    QTest::newRow("found missing") << QByteArray(R"({"identity": {"username": "a"}})");
    QTest::newRow("identity not an object") << QByteArray(R"({"found": true, "identity": ["a"]})");
    QTest::newRow("reply not an object") << QByteArray(R"([{"found": true}])");
}

void TestProfileShowcase::repliesWithoutAShowcase()
{
    QFETCH(QByteArray, reply);
    // An exception fails this test as well: for these shapes fromJson must return nullopt and not
    // throw.
    QVERIFY(!ProfileShowcase::fromJson(parsedJson(reply.constData())));
}

// Each row puts one bad value into the minimal reply. The values are parsed while the table is
// built, so broken JSON in a row shows up here and not as the expected exception.
void TestProfileShowcase::mistypedMembersFailTheReply_data()
{
    QTest::addColumn<QByteArray>("pointer");
    QTest::addColumn<Json>("value");
    const auto row = [](const char *name, const char *pointer, const char *value) {
        QTest::newRow(name) << QByteArray(pointer) << parsedJson(value);
    };
    row("found as text", "/found", R"("true")");
    row("owner flag as text", "/is_owner", R"("yes")");
    row("name as number", "/identity/name", "5");
    // A 1 is not accepted as true; flags must be real JSON booleans.
    row("following flag as number", "/identity/is_following", "1");
    row("frame as number", "/identity/frame", "2");
    row("name style as number", "/identity/name_style", "1");
    row("title label as number", "/identity/title", R"({"code": "x", "label": 3})");
    row("visibility switch as text", "/visibility", R"({"records": "no"})");
    row("state code as number", "/rank", R"({"state": {"code": 35, "pos": 1, "of": 9}})");
    row("pinned as text", "/achievements", R"({"pinned": "true"})");
    // The one row where the member is missing rather than mistyped: an emblem needs its name, and
    // an element without it fails the reply instead of being skipped.
    row("emblem name missing", "/achievements", R"({"showcase": [{"id": "a", "code": "c"}]})");
    row("featured id as number", "/olympics", R"({"featured": [{"id": 5}]})");
    // Not all numbers are lenient: a medal year sent as text throws, while an absent one reads as
    // 0 and a level sent as text reads as 1.
    row("medal year as text", "/olympics",
        R"({"medals": [{"olympiad": {"id": "o1"}, "year": "2025", "result": "ouro"}]})");
    // A metric goal whose target is absent is left out of the list, as in the owner's reply; a
    // target of the wrong type throws.
    row("goal target as text", "/olympics", R"({"goals": [{"kind": "metric", "metric": "xp", "target_value": "100"}]})");
    // Progress may be absent, as in the goal with target zero below, but if it is sent it must be
    // a number.
    row("goal progress as bool", "/olympics",
        R"({"goals": [{"kind": "metric", "metric": "xp", "target_value": 100, "progress": true}]})");
    row("mission flag as text", "/missions", R"({"missions": [{"code": "m", "is_claimed": "no"}]})");
    row("mission target as text", "/missions", R"({"missions": [{"code": "m", "target_value": "5"}]})");
}

void TestProfileShowcase::mistypedMembersFailTheReply()
{
    QFETCH(QByteArray, pointer);
    QFETCH(Json, value);
    // One bad member deep inside an optional block fails the whole reply, not only its block. The
    // macro wants exactly this exception type, so an error of the JSON library that escapes
    // unconverted fails the row.
    QVERIFY_THROWS_EXCEPTION(ProfileParseError,
                             (void)ProfileShowcase::fromJson(replyWith(minimalReply(), pointer.constData(), value)));
}

void TestProfileShowcase::numbersAreTruncatedOrDefaulted_data()
{
    QTest::addColumn<QByteArray>("pointer");
    QTest::addColumn<Json>("value");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<qint64>("expected");
    // A row names its getter as text because it can't hold a member access; the test looks that
    // name up in its table of functions.
    const auto row = [](const char *name, const char *pointer, const char *value, const char *getter, qint64 expected) {
        QTest::newRow(name) << QByteArray(pointer) << parsedJson(value) << QString::fromLatin1(getter) << expected;
    };
    // Text is never converted, even when it holds digits: "12" gives the default, and for the
    // level that is 1, not 0.
    row("level as text is 1", "/identity/level", R"("12")", "level", 1);
    row("xp 12.9 is 12", "/identity/xp", "12.9", "xp", 12);
    // Truncation, not rounding down: -3.7 gives -3, where a floor would give -4.
    row("negative real toward zero", "/identity/followers", "-3.7", "followers", -3);
    // 1e300 doesn't fit in 64 bits, and casting such a double to an integer is undefined in C++,
    // so the range has to be checked before the cast.
    row("huge real clamps", "/identity/xp", "1e300", "xp", std::numeric_limits<qint64>::max());
    row("slots default 3", "/achievements", R"({"slots": null})", "slots", 3);
    row("by-tier text is 0", "/achievements", R"({"by_tier": {"2": "4"}})", "raro", 0);
    row("week text is 0", "/week", R"({"xp": "300"})", "weekXp", 0);
    row("medal year absent is 0", "/olympics", R"({"medals": [{"olympiad": {"id": "o"}, "result": "ouro"}]})",
        "medalYear", 0);
    // The default comes from the clock, not from a constant: with the clock fixed in March 2026
    // the goal gets 2026.
    row("goal year absent is this study year", "/olympics",
        R"({"goals": [{"kind": "metric", "metric": "xp", "target_value": 1}]})", "goalYear", 2026);
}

void TestProfileShowcase::numbersAreTruncatedOrDefaulted()
{
    QFETCH(QByteArray, pointer);
    QFETCH(Json, value);
    QFETCH(QString, getter);
    QFETCH(qint64, expected);
    const ProfileShowcase s = readShowcase(replyWith(minimalReply(), pointer.constData(), value));
    // The functions hold references to s and only the chosen one is called. That matters because
    // most of them dereference blocks which the other rows leave absent, such as week in the
    // "level" row.
    const QHash<QString, std::function<qint64()>> getters{
        {QStringLiteral("level"), [&] { return s.identity.level; }},
        {QStringLiteral("xp"), [&] { return s.identity.xp; }},
        {QStringLiteral("followers"), [&] { return s.identity.followers; }},
        {QStringLiteral("slots"), [&] { return s.achievements->slots; }},
        {QStringLiteral("raro"), [&] { return s.achievements->unlockedIn(EmblemTier::raro); }},
        {QStringLiteral("weekXp"), [&] { return s.week->xp; }},
        {QStringLiteral("medalYear"), [&] { return s.olympics.medals->first().year; }},
        {QStringLiteral("goalYear"), [&] { return qint64(s.olympics.goals->first().year); }},
    };
    // A name that isn't in the table yields an empty std::function, and calling it throws
    // std::bad_function_call, so a typo in a row can't pass unnoticed.
    QCOMPARE(getters.value(getter)(), expected);
}

void TestProfileShowcase::visibilitySwitches_data()
{
    QTest::addColumn<QByteArray>("visibility");
    QTest::addColumn<bool>("stats");
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("bio");
    QTest::newRow("empty object shows all") << QByteArray("{}") << true << true << true;
    // Records are shown only while stats are: with stats off, an explicit true for records still
    // reads as false. The next row shows that the rule doesn't work the other way round.
    QTest::newRow("records need stats") << QByteArray(R"({"records": true, "stats": false})") << false << false << true;
    QTest::newRow("records off alone") << QByteArray(R"({"records": false})") << true << false << true;
    // A null counts like a missing switch and leaves it on; only an explicit false turns it off.
    QTest::newRow("nulls are on") << QByteArray(R"({"records": null, "bio": null})") << true << true << true;
    QTest::newRow("bio off") << QByteArray(R"({"bio": false})") << true << true << false;
}

void TestProfileShowcase::visibilitySwitches()
{
    QFETCH(QByteArray, visibility);
    QFETCH(bool, stats);
    QFETCH(bool, records);
    QFETCH(bool, bio);
    const ShowcaseVisibility v = ShowcaseVisibility::fromJson(parsedJson(visibility.constData()));
    QCOMPARE(v.stats, stats);
    QCOMPARE(v.records, records);
    QCOMPARE(v.bio, bio);
}

// The rows sit on both sides of every threshold, so a limit moved by one fails: the league changes
// at 5, 10, 18, 30 and 50. Levels below 1 fall into the lowest league.
void TestProfileShowcase::leagueAndTitleFollowTheLevel_data()
{
    QTest::addColumn<qint64>("level");
    QTest::addColumn<int>("tier");
    QTest::addColumn<QString>("leagueTitle");
    const auto row = [](qint64 level, LeagueTier tier, const char *title) {
        QTest::addRow("level %lld", static_cast<long long>(level)) << level << int(tier) << QString::fromUtf8(title);
    };
    row(-3, LeagueTier::bronze, "Aspirante");
    row(4, LeagueTier::bronze, "Aspirante");
    row(5, LeagueTier::prata, "Desafiante");
    row(9, LeagueTier::prata, "Desafiante");
    row(10, LeagueTier::ouro, "Veterano");
    row(17, LeagueTier::ouro, "Veterano");
    row(18, LeagueTier::platina, "Implacável");
    row(29, LeagueTier::platina, "Implacável");
    row(30, LeagueTier::diamante, "Fera");
    row(49, LeagueTier::diamante, "Fera");
    row(50, LeagueTier::mestre, "Lenda");
    // 2^40 is larger than 32 bits hold, and its low 32 bits are all zero: cut down to an int it
    // would become level 0 and land in bronze.
    row(qint64(1) << 40, LeagueTier::mestre, "Lenda");
}

void TestProfileShowcase::leagueAndTitleFollowTheLevel()
{
    QFETCH(qint64, level);
    QFETCH(int, tier);
    QFETCH(QString, leagueTitle);
    ShowcaseIdentity id;
    id.level = level;
    QCOMPARE(int(id.league()), tier);
    QVERIFY(!id.titleLabel());
    // The code "liga" makes the title follow the level: the stored label "Qualquer" is ignored and
    // level 10, for example, gives "Veterano". Any other code tested here shows its own label.
    id.title = ShowcaseTitle{QStringLiteral("liga"), QStringLiteral("Qualquer"), EmblemTier::raro};
    QCOMPARE(id.titleLabel(), std::optional(leagueTitle));
    id.title = ShowcaseTitle{QStringLiteral("maratonista"), QStringLiteral("Maratonista"), std::nullopt};
    QCOMPARE(id.titleLabel(), std::optional(QStringLiteral("Maratonista")));
    // A title without a label shows nothing; neither the code nor the league title takes its
    // place.
    id.title->label.reset();
    QVERIFY(!id.titleLabel());
}

void TestProfileShowcase::memberSinceUsesTheParsedFields_data()
{
    QTest::addColumn<Json>("createdAt");
    QTest::addColumn<QString>("text");
    QTest::newRow("local text") << Json("2024-03-05T10:00:00") << "mar 2024";
    // 23:30 on 31 March at -03:00 is 02:30 UTC on 1 April, so the month shown is April. Text
    // without an offset keeps the month as written.
    QTest::newRow("zoned text keeps its UTC fields") << Json("2024-03-31T23:30:00-03:00") << "abr 2024";
    QTest::newRow("December") << Json("2023-12-01") << "dez 2023";
    QTest::newRow("unparsable") << Json("ontem") << "";
    // Unlike a name of the wrong type, a created_at that is not text doesn't throw; it only leaves
    // the line empty.
    QTest::newRow("not a text") << Json(1700000000) << "";
}

void TestProfileShowcase::memberSinceUsesTheParsedFields()
{
    QFETCH(Json, createdAt);
    QFETCH(QString, text);
    QCOMPARE(ShowcaseIdentity::fromJson(Json{{"created_at", createdAt}}).memberSince(), text);
}

// A streak is alive when its count is above zero and the last activity was today or yesterday on
// the study day. Otherwise display() gives 0, whatever count was sent.
void TestProfileShowcase::streakLivesOnTheStudyDay_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("streak");
    QTest::addColumn<bool>("alive");
    QTest::addColumn<qint64>("display");
    QTest::addColumn<bool>("today");
    const QDateTime noon = kelvra::test::profileNow();
    QTest::newRow("studied today") << noon << QByteArray(R"({"current": 5, "last_activity": "2026-03-11"})") << true
                                   << qint64(5) << true;
    QTest::newRow("yesterday is alive") << noon << QByteArray(R"({"current": 5, "last_activity": "2026-03-10"})")
                                        << true << qint64(5) << false;
    QTest::newRow("day before yesterday is gone") << noon
                                                  << QByteArray(R"({"current": 5, "last_activity": "2026-03-09"})")
                                                  << false << qint64(0) << false;
    // studiedToday() looks at the date alone, so it is true here although the count of 0 keeps the
    // streak from being alive.
    QTest::newRow("zero count is not alive") << noon << QByteArray(R"({"current": 0, "last_activity": "2026-03-11"})")
                                             << false << qint64(0) << true;
    QTest::newRow("no date") << noon << QByteArray(R"({"current": 5})") << false << qint64(0) << false;
    // 02:30 UTC is still the 10th in Brasília: yesterday's activity is today's.
    QTest::newRow("Brasília night") << QDateTime(QDate(2026, 3, 11), QTime(2, 30), Qt::UTC)
                                    << QByteArray(R"({"current": 2, "last_activity": "2026-03-10"})") << true
                                    << qint64(2) << true;
}

void TestProfileShowcase::streakLivesOnTheStudyDay()
{
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, streak);
    QFETCH(bool, alive);
    QFETCH(qint64, display);
    QFETCH(bool, today);
    // Replaces the time set by init() and has to come before the getters, which compare the last
    // activity with the current study day.
    Clock::setFixed(now);
    const ShowcaseStreak s = ShowcaseStreak::fromJson(parsedJson(streak.constData()));
    QCOMPARE(s.isAlive(), alive);
    QCOMPARE(s.display(), display);
    QCOMPARE(s.studiedToday(), today);
}

// The headline shows the spot with the smaller position divided by participants, so a lower rank
// number doesn't win by itself.
void TestProfileShowcase::rankHeadlinePrefersTheBetterShare_data()
{
    QTest::addColumn<QByteArray>("rank");
    QTest::addColumn<QString>("text"); // empty: no headline
    QTest::addColumn<qint64>("position");
    const auto row = [](const char *name, const char *rank, const char *text, qint64 position) {
        QTest::newRow(name) << QByteArray(rank) << QString::fromUtf8(text) << position;
    };
    row("small state loses", R"({"national": {"pos": 40, "of": 1000}, "state": {"code": "SP", "pos": 3, "of": 4}})",
        "#40 no Brasil", 40);
    // 3 of 120 is 2.5%, better than 40 of 1000 at 4%, so the state is shown.
    row("better state share wins", R"({"national": {"pos": 40, "of": 1000}, "state": {"code": "SP", "pos": 3, "of": 120}})",
        "#3 no SP", 3);
    // 10 of 1000 and 1 of 100 are both 1%. The state has to be strictly better to win, so a tie
    // goes to the nation.
    row("equal shares show the nation", R"({"national": {"pos": 10, "of": 1000}, "state": {"code": "MG", "pos": 1, "of": 100}})",
        "#10 no Brasil", 10);
    row("nation without of", R"({"national": {"pos": 40}, "state": {"code": "BA", "pos": 7, "of": 50}})", "#7 no BA", 7);
    // 1 of 5 is 20% against 90% for the nation, so a state with only five participants can still
    // win.
    row("state of exactly 5", R"({"national": {"pos": 900, "of": 1000}, "state": {"code": "AC", "pos": 1, "of": 5}})",
        "#1 no AC", 1);
    // Without a number of participants the state has no share to compare, so even first place
    // loses to 900 of 1000.
    row("state without of", R"({"national": {"pos": 900, "of": 1000}, "state": {"code": "AC", "pos": 1}})",
        "#900 no Brasil", 900);
    row("nation without position", R"({"national": {"of": 1000}})", "", 0);
    row("no spots", "{}", "", 0);
}

void TestProfileShowcase::rankHeadlinePrefersTheBetterShare()
{
    QFETCH(QByteArray, rank);
    QFETCH(QString, text);
    QFETCH(qint64, position);
    const std::optional<RankHeadline> h = ShowcaseRank::fromJson(parsedJson(rank.constData())).headline();
    if (text.isEmpty())
        QVERIFY(!h);
    else
        QCOMPARE(h, std::optional(RankHeadline{text, position}));
}

void TestProfileShowcase::goalTexts_data()
{
    QTest::addColumn<QByteArray>("goal");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("expired");
    const auto row = [](const char *name, const char *goal, double fraction, const char *headline, const char *progress,
                        bool expired) {
        QTest::newRow(name) << QByteArray(goal) << fraction << QString::fromUtf8(headline) << QString::fromUtf8(progress)
                            << expired;
    };
    // A better medal than the one aimed for fulfils the goal: the fraction is 1, and a goal that
    // is reached doesn't expire although 2024 is past.
    row("silver aimed, gold won", R"({"kind": "olympiad", "year": 2024, "olympiad": {"short_name": "OBF"}, "target_result": "prata", "result": "ouro"})",
        1, "Prata na OBF 2024", "Conquistado: Ouro", false);
    // Olympiad goals know no partial progress: bronze when silver was the aim gives 0, and with
    // the year over the goal has expired.
    row("silver aimed, bronze won, year past", R"({"kind": "olympiad", "year": 2025, "olympiad": {"short_name": "OBF"}, "target_result": "prata", "result": "bronze"})",
        0, "Prata na OBF 2025", "Saiu bronze desta vez", true);
    row("honourable mention this year", R"({"kind": "olympiad", "year": 2026, "olympiad": {"short_name": "OBA"}, "target_result": "classificar", "result": "participacao"})",
        0, "Passar de fase na OBA 2026", "Saiu participação desta vez", false);
    row("no exam date", R"({"kind": "olympiad", "year": 2026, "olympiad": {"short_name": "OBI"}, "target_result": "participar"})",
        0, "Fazer a OBI 2026", "Sem data de prova no calendário ainda", false);
    // A date that can't be parsed is treated like no exam at all and doesn't fail the goal.
    row("unparsable exam date", R"({"kind": "olympiad", "year": 2026, "olympiad": {"short_name": "OBI"}, "target_result": "mencao", "next_exam": {"date": "logo"}})",
        0, "Menção honrosa na OBI 2026", "Sem data de prova no calendário ainda", false);
    row("xp in progress", R"({"kind": "metric", "year": 2026, "metric": "xp", "target_value": 20000, "progress": 12345})",
        0.61725, "20.000 XP em 2026", "12.345 XP de 20.000 XP", false);
    row("focus hours", R"({"kind": "metric", "year": 2026, "metric": "focus_hours", "target_value": 300, "progress": 120})",
        0.4, "300h de foco em 2026", "120h de 300h", false);
    // 1499 of 1500 is about 0.9993. One question short is still not done, and since 2025 is over
    // the goal has expired.
    row("questions last year", R"({"kind": "metric", "year": 2025, "metric": "questions", "target_value": 1500, "progress": 1499})",
        0.9993333333333333, "1.500 questões em 2025", "1.499 questões de 1.500 questões", true);
    row("streak", R"({"kind": "metric", "year": 2026, "metric": "streak", "target_value": 30, "progress": 12})",
        0.4, "Ofensiva de 30 dias", "Maior ofensiva até hoje: 12 dias", false);
    row("level", R"({"kind": "metric", "year": 2026, "metric": "level", "target_value": 20, "progress": 12})",
        0.6, "Chegar ao nível 20", "Nível 12 de 20", false);
    // With a target of 0 a plain division would be 0 by 0, so the fraction is given as 0. The goal
    // still counts as done, which is why it hasn't expired after 2020.
    row("target zero is done", R"({"kind": "metric", "year": 2020, "metric": "xp", "target_value": 0})",
        0, "0 XP em 2020", "Feito: 0 de 0", false);
    // 1500 of 1000 would be 1.5; the fraction stops at 1 while the text keeps the real number.
    row("overshoot clamps", R"({"kind": "metric", "year": 2026, "metric": "xp", "target_value": 1000, "progress": 1500})",
        1, "1.000 XP em 2026", "Feito: 1.500 de 1.000", false);
}

void TestProfileShowcase::goalTexts()
{
    QFETCH(QByteArray, goal);
    QFETCH(double, fraction);
    QFETCH(QString, headline);
    QFETCH(QString, progress);
    QFETCH(bool, expired);
    const std::optional<ProfileGoal> g = ProfileGoal::fromJson(parsedJson(goal.constData()));
    QVERIFY(g);
    // QCOMPARE compares doubles with a relative tolerance, which absorbs rounding in values such
    // as 0.9993. Around zero that tolerance vanishes, so the rows that expect 0 need exactly 0.
    QCOMPARE(g->fraction(), fraction);
    QCOMPARE(g->headline(), headline);
    QCOMPARE(g->progressLine(), progress);
    QCOMPARE(g->expired(), expired);
    QCOMPARE(g->color(), g->kind == ProfileGoal::Kind::metric ? QColor(0xFFECC855)
                                                              : AppTheme::olympiadAccent(g->olympiad.shortName));
}

void TestProfileShowcase::examCountdown_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<QString>("countdown");
    // daysLeft() goes negative once the exam is past, but the countdown text doesn't follow it and
    // stays at "É hoje".
    QTest::newRow("yesterday") << "2026-03-10" << qint64(-1) << "É hoje";
    QTest::newRow("today") << "2026-03-11" << qint64(0) << "É hoje";
    QTest::newRow("tomorrow") << "2026-03-12" << qint64(1) << "É amanhã";
    QTest::newRow("in twelve days") << "2026-03-23" << qint64(12) << "Faltam 12 dias";
}

void TestProfileShowcase::examCountdown()
{
    QFETCH(QString, date);
    QFETCH(qint64, days);
    QFETCH(QString, countdown);
    // The exam is built straight from a parsed date, so only the day count and its text are tested
    // here, not the reading of a reply.
    const NextExam exam{profile_json::parseDate(date)};
    QCOMPARE(exam.daysLeft(), days);
    QCOMPARE(exam.countdown(), countdown);
}

void TestProfileShowcase::copyWithReplacesIdentityAndMissionsOnly()
{
    const ProfileShowcase s = readShowcase(profileFixture("showcase_owner"));
    // No missions are passed, so the copy must keep those of the source. The 9 below is the
    // fixture's count of 8 plus one.
    const ProfileShowcase followed = s.copyWith(s.identity.copyWith(s.identity.followers + 1, true));
    QCOMPARE(followed.identity.followers, 9);
    QVERIFY(followed.identity.isFollowing);
    QCOMPARE(followed.identity.level, s.identity.level);
    QCOMPARE(followed.missions->missions.size(), s.missions->missions.size());
    QCOMPARE(*followed.heatmap, *s.heatmap);

    const WeeklyMission claimed = s.missions->missions.at(1).copyWith(true);
    // The claimed mission has to take the place of its old self: index 1 changes, index 0 doesn't.
    const ProfileShowcase after = s.copyWith(s.identity, s.missions->copyWithMission(claimed));
    QVERIFY(after.missions->missions.at(1).isClaimed);
    QVERIFY(!after.missions->missions.at(0).isClaimed);
    QVERIFY(!s.missions->missions.at(1).isClaimed); // the source stays as it was
}

KELVRA_TEST_CLASS(TestProfileShowcase)
#include "tst_profile_showcase.moc"
