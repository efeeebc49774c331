// The profile record as the backend sends it and as the settings store keeps it: the
// defaults of a sparse row, which numbers must be integers, the cached form's order and
// the two ages on a fixed clock.

#include "core/user/models/user_profile.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

// Each test builds a record through UserProfile::fromJson and then checks its fields, its toJson
// form or its age predicates. The tests share no members, so none relies on another having run,
// and those whose result depends on the current time fix the clock themselves. Qt Test runs a
// _data slot before the test of the same name and calls that test once per row.
class TestUserProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sparseRowReadsWithDefaults();
    void numberRules_data();
    void numberRules();
    void cachedFormKeepsColumnOrderAndRoundTrips();
    void ages_data();
    void ages();
    void copyWithChangesOnlyWhatItNames();
};

void TestUserProfile::sparseRowReadsWithDefaults()
{
    // The clock must be fixed before the row is read: the row has no _cached_at, so the record
    // takes the current time, and the exact comparison at the end could miss by milliseconds on a
    // running clock.
    const ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    // An explicit null level must give the same default as a missing one, and the number 3 among
    // the goals must come out as the text "3" instead of being dropped or failing the record.
    const auto p = UserProfile::fromJson(Json{{"user_id", "u-1"}, {"level", nullptr}, {"main_goals", Json::array({"medal", 3})}});
    QVERIFY(p);
    QCOMPARE(p->level, 1);
    QCOMPARE(p->userPermissions, QStringList{QStringLiteral("user")});
    QVERIFY(p->showInRankings);
    QVERIFY(p->avatarConfig.is_object() && p->avatarConfig.empty());
    QCOMPARE(p->mainGoals, (QStringList{QStringLiteral("medal"), QStringLiteral("3")}));
    QVERIFY(!p->bio && !p->birthMonth);
    QVERIFY(!p->onboardingCompletedAt.isValid());
    QCOMPARE(p->cachedAt, Clock::now()); // a row from the backend is cached now
}

void TestUserProfile::numberRules_data()
{
    // A birthMonth of 0 means that the month is not compared, either because the record fails or
    // because the row is about another field.
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("birthMonth");

    // The birth month accepts a fraction and cuts it, so 7.9 gives 7, while xp refuses even the
    // whole-valued 7.0. Making the two consistent would break these rows.
    QTest::newRow("birth month as 7.0 is 7") << QByteArray(R"({"birth_month": 7.0})") << true << 7;
    QTest::newRow("birth month 7.9 truncates") << QByteArray(R"({"birth_month": 7.9})") << true << 7;
    QTest::newRow("xp as 7.0 fails the record") << QByteArray(R"({"xp": 7.0})") << false << 0;
    QTest::newRow("level as text fails") << QByteArray(R"({"level": "3"})") << false << 0;
    QTest::newRow("streak as 2.5 fails") << QByteArray(R"({"current_streak": 2.5})") << false << 0;
    // A bad date is fatal only in _cached_at; in created_at the same text leaves the record
    // readable.
    QTest::newRow("unparsable _cached_at fails") << QByteArray(R"({"_cached_at": "ontem"})") << false << 0;
    QTest::newRow("unparsable created_at is null") << QByteArray(R"({"created_at": "ontem"})") << true << 0;
    QTest::newRow("avatar_config as a list fails") << QByteArray(R"({"avatar_config": []})") << false << 0;
}

void TestUserProfile::numberRules()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, reads);
    QFETCH(int, birthMonth);
    // The parse result is dereferenced unchecked, so every row in the table has to be well-formed
    // JSON, even those whose record must fail.
    const auto p = UserProfile::fromJson(*parseJson(row));
    QCOMPARE(bool(p), reads);
    if (p && birthMonth)
        QCOMPARE(p->birthMonth, std::optional<int>(birthMonth));
}

void TestUserProfile::cachedFormKeepsColumnOrderAndRoundTrips()
{
    // Five columns are left out on purpose: avatar_url, state, experience, daily_time and
    // updated_at. They must still appear in the cached form.
    const Json row{{"user_id", "u-2"},          {"name", "Ana"},
                   {"username", "ana"},         {"avatar_config", Json{{"style", "lorelei"}, {"seed", "x"}}},
                   {"bio", "Oi"},               {"state_code", "PE"},
                   {"main_goals", {"medal"}},   {"birth_month", 4},
                   {"birth_year", 2010},        {"level", 3},
                   {"xp", 105},                 {"current_streak", 2},
                   {"longest_streak", 9},       {"total_questions_answered", 40},
                   {"correct_answers", 31},     {"onboarding_completed", true},
                   {"onboarding_completed_at", "2026-03-01T10:00:00.000Z"},
                   {"user_permissions", {"user", "beta"}},
                   {"show_in_rankings", false}, {"created_at", "2026-02-01T09:30:00.000Z"},
                   {"_cached_at", "2026-03-02T12:00:00.000Z"}};
    const auto p = UserProfile::fromJson(row);
    QVERIFY(p);
    const Json cached = p->toJson();
    // Keys are collected in iteration order and compared as a list, so a moved key fails just like
    // a missing or extra one.
    std::vector<std::string> keys;
    for (auto it = cached.begin(); it != cached.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> columns{"user_id", "name", "username", "avatar_url", "avatar_config", "bio", "state",
                                           "state_code", "experience", "main_goals", "daily_time", "birth_month",
                                           "birth_year", "level", "xp", "current_streak", "longest_streak",
                                           "total_questions_answered", "correct_answers", "onboarding_completed",
                                           "onboarding_completed_at", "user_permissions", "show_in_rankings",
                                           "created_at", "updated_at", "_cached_at"};
    QCOMPARE(keys, columns);
    QVERIFY(cached["avatar_url"].is_null() && cached["updated_at"].is_null());

    // Going through text also checks that the values survive being written and parsed again, the
    // dates with their milliseconds included.
    const auto back = UserProfile::fromJson(*parseJson(toJsonText(cached)));
    QVERIFY(back);
    QCOMPARE(back->toJson(), cached);
    QCOMPARE(back->cachedAt, p->cachedAt);
    QCOMPARE(back->onboardingCompletedAt, p->onboardingCompletedAt);
}

void TestUserProfile::ages_data()
{
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<bool>("valid");

    // Both limits are exclusive: at exactly 120 s the record is no longer fresh, and at exactly 24
    // h (86,400,000 ms) it is no longer valid, though one minute earlier it still is.
    QTest::newRow("119 s") << qint64(119'000) << true << true;
    QTest::newRow("120 s") << qint64(120'000) << false << true;
    QTest::newRow("23 h 59 min") << qint64((23 * 60 + 59) * 60'000LL) << false << true;
    QTest::newRow("24 h") << qint64(24 * 3600'000LL) << false << false;
}

void TestUserProfile::ages()
{
    QFETCH(qint64, ageMs);
    QFETCH(bool, fresh);
    QFETCH(bool, valid);
    const QDateTime cachedAt(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    // The clock starts at the instant written to _cached_at, so after the advance the record's age
    // is exactly ageMs. Advancing after the read shows that the age is worked out when asked for,
    // not stored.
    ScopedFixedClock clock(cachedAt);
    auto p = UserProfile::fromJson(Json{{"user_id", "u"}, {"_cached_at", cachedAt.toString(Qt::ISODateWithMs)}});
    QVERIFY(p);
    clock.advance(std::chrono::milliseconds(ageMs));
    QCOMPARE(p->isFresh(), fresh);
    QCOMPARE(p->isCacheValid(), valid);
}

void TestUserProfile::copyWithChangesOnlyWhatItNames()
{
    const auto p = UserProfile::fromJson(Json{{"user_id", "u"}, {"current_streak", 2}, {"xp", 50},
                                              {"_cached_at", "2026-03-02T08:00:00.000Z"}});
    QVERIFY(p);
    const UserProfile q = p->copyWith({.currentStreak = 5});
    QCOMPARE(q.currentStreak, 5);
    QCOMPARE(q.cachedAt, p->cachedAt);
    // Only the streak is altered in the expected JSON, so a copy that lost or changed another
    // written field, such as the xp of 50, would fail here.
    Json expected = p->toJson();
    expected["current_streak"] = 5;
    QCOMPARE(q.toJson(), expected);
}

KELVRA_TEST_CLASS(TestUserProfile)
#include "tst_user_profile.moc"
