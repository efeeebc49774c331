// The ranking and league records read from and written to JSON: defaults, clamping and
// truncation, the labels, the cached form read back, the invite code label, the summary's
// tier progress, the refusal messages and the state names.

#include "support/json_metatype.h"

#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/league_summary.h"
#include "core/services/ranking/br_states.h"
#include "core/services/ranking/ranking_data.h"
#include "core/services/ranking/ranking_json.h"
#include "support/multi_test.h"

#include <QTest>
#include <limits>

using namespace kelvra;

// Feeds small JSON replies to the record readers and compares the values and labels that come out
// with expected text. Most checks come in pairs: a slot ending in _data fills a table, and Qt Test
// then runs the slot of the same name once per row, with QFETCH picking up that row's cells by
// column name. The column names and types must therefore agree between the two halves. The cached
// board and the state names have no table and run once. No state is shared between slots, so their
// order does not matter.
class TestRankingRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryReadsAndLabels_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("xpLabel");
        QTest::addColumn<QString>("exact");
        QTest::newRow("defaults") << Json::object() << 0 << "Usuário" << "0 XP" << "0 XP";
        // The shown name falls back in steps: the trimmed name, then the username with an @, then
        // "Usuário". Here two blanks trim to nothing, so "@ana" is used. Tiers are held to 0 to 5,
        // so 9 becomes 5.
        QTest::newRow("tier above, blank name") << Json{{"tier", 9}, {"name", "  "}, {"username", "ana"}, {"xp_total", 999}} << 5 << "@ana"
                                                << "999 XP" << "999 XP";
        // 1000 is the first value to get the K form. The short label uses a decimal point, while
        // the exact one uses the dot to separate thousands.
        QTest::newRow("tier below, trimmed name") << Json{{"tier", -1}, {"name", " Bia "}, {"xp_total", 1000}} << 0 << "Bia" << "1.0K XP"
                                                  << "1.000 XP";
        // Reals are cut, not rounded: 2.9 gives tier 2, and 12345.9 gives 12345 rather than 12346.
        QTest::newRow("reals truncate") << Json{{"tier", 2.9}, {"xp_total", 12345.9}} << 2 << "Usuário" << "12.3K XP" << "12.345 XP";
        // The unit is chosen before rounding. 999999 is below a million, so it is divided by 1000,
        // and 999.999 rounds to "1000.0K" instead of moving up to "1.0M".
        QTest::newRow("just under a million") << Json{{"xp_total", 999999}} << 0 << "Usuário" << "1000.0K XP" << "999.999 XP";
        QTest::newRow("millions") << Json{{"xp_total", 2500000}} << 0 << "Usuário" << "2.5M XP" << "2.500.000 XP";
    }
    void entryReadsAndLabels()
    {
        QFETCH(Json, row);
        QFETCH(int, tier);
        QFETCH(QString, display);
        QFETCH(QString, xpLabel);
        QFETCH(QString, exact);
        const RankingEntry e = RankingEntry::fromJson(row);
        QCOMPARE(e.tier, tier);
        QCOMPARE(e.displayName(), display);
        QCOMPARE(e.xpLabel(), xpLabel);
        QCOMPARE(e.xpExactLabel(), exact);
    }

    void exactFormatting_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("negative") << qint64(-1234567) << "-1.234.567";
        // The smallest qint64 has no positive counterpart, so a formatter that simply negated the
        // value before grouping its digits would overflow here.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9.223.372.036.854.775.808";
    }
    void exactFormatting()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(formatXpExact(value), text);
    }

    // Each reply has one value of the wrong JSON type, at the top level, inside a row or in the
    // current user. The whole reply is refused; a bad row is not skipped, and "3" is not converted
    // to a number.
    void malformedRepliesAreRefused_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::newRow("not an object") << Json::array();
        QTest::newRow("a row that is not an object") << Json{{"entries", Json::array({1})}};
        QTest::newRow("entries not a list") << Json{{"entries", Json::object()}};
        QTest::newRow("a number as text") << Json{{"participants", "3"}};
        QTest::newRow("a row's flag as a number") << Json{{"entries", Json::array({Json{{"is_current_user", 1}}})}};
        QTest::newRow("a current user that is not an object") << Json{{"current_user", "eu"}};
    }
    void malformedRepliesAreRefused()
    {
        QFETCH(Json, reply);
        QVERIFY_THROWS_EXCEPTION(RankingParseError, (void)RankingData::fromJson(reply));
    }

    // The cached form reproduces every field but the league and the movement.
    void boardReadsBackFromItsCachedForm()
    {
        // The current user sits outside the entries, at position 7, and the only entry does not
        // carry the is_current_user flag. This lets the me() check below show that the user is
        // found from current_user.
        const Json reply{{"entries", Json::array({Json{{"position", 1}, {"user_id", "u1"}, {"name", "Ana"}, {"username", "ana"},
                                                       {"avatar_url", "https://x/a.png"}, {"avatar_config", Json{{"style", "lorelei"}}},
                                                       {"xp_total", 300}, {"account_xp", 900}, {"tier", 1}, {"current_streak", 4},
                                                       {"state_code", "SP"}, {"name_style", "gold"}, {"name_speed", "fast"}}})},
                         {"current_user", Json{{"position", 7}, {"user_id", "me"}, {"is_current_user", true}, {"xp_next_position", 21},
                                               {"ahead_username", "bia"}}},
                         {"scope", "estadual"}, {"period", "week"}, {"state_code", "SP"}, {"tier", 2}, {"participants", 31},
                         {"viewer_hidden", true}, {"week_ends_at", "2026-03-16T03:00:00.000Z"},
                         {"league", Json{{"id", "l1"}, {"name", "Turma"}}}};
        RankingData data = RankingData::fromJson(reply);
        // Set by hand so that there is a movement to lose; otherwise the later check that it is
        // absent would prove nothing. The league is checked as present for the same reason.
        data.positionDelta = -3;
        QVERIFY(data.league);
        QCOMPARE(data.scope, QStringLiteral("estadual"));
        const RankingData back = RankingData::fromJson(data.toJson());
        // A field that toJson leaves out is missing on both sides, so this comparison alone cannot
        // reveal its loss. The checks below look at single fields for that reason.
        QCOMPARE(back.toJson(), data.toJson());
        QVERIFY(!back.league);
        QVERIFY(!back.positionDelta);
        QCOMPARE(back.xpNextPosition, std::optional<qint64>(21));
        QCOMPARE(back.aheadUsername, std::optional<QString>(QStringLiteral("bia")));
        QCOMPARE(back.weekEndsAt->toUTC(), QDateTime(QDate(2026, 3, 16), QTime(3, 0), Qt::UTC));
        QCOMPARE(back.entries.front().nameStyle.style, NameStyle::gold);
        QCOMPARE(back.me()->userId, QStringLiteral("me"));
        // An empty object is a valid reply and yields the default scope and period, whereas a
        // wrongly typed value throws.
        const RankingData defaults = RankingData::fromJson(Json::object());
        QCOMPARE(defaults.scope, QStringLiteral("nacional"));
        QCOMPARE(defaults.period, QStringLiteral("all"));
        QVERIFY(!defaults.weekEndsAt);
        // Text that does not parse as a date leaves the week's end empty without refusing the
        // reply.
        QVERIFY(!RankingData::fromJson(Json{{"week_ends_at", "amanhã"}}).weekEndsAt);
    }

    void leagueCodeLabels_data()
    {
        QTest::addColumn<Json>("league");
        QTest::addColumn<QString>("label");
        QTest::newRow("eight characters") << Json{{"code", "K7Q2M9XA"}} << "K7Q2-M9XA";
        QTest::newRow("six characters") << Json{{"code", "K7Q2M9"}} << "K7Q2M9";
        // A null code is accepted and gives no label. The "(none)" text comes from the test's own
        // value_or, not from the record.
        QTest::newRow("no code") << Json{{"code", nullptr}} << "(none)";
    }
    void leagueCodeLabels()
    {
        QFETCH(Json, league);
        QFETCH(QString, label);
        QCOMPARE(PrivateLeague::fromJson(league).codeLabel().value_or(QStringLiteral("(none)")), label);
        // Does not depend on the row: a number sent as text is refused for a league too.
        QVERIFY_THROWS_EXCEPTION(RankingParseError, (void)PrivateLeague::fromJson(Json{{"week_xp", "12"}}));
    }

    void summarySlotsAndProgress_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("slots"); // the six slots, week then all: "-" or "pos/total"
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("toNext");
        QTest::addColumn<double>("progress");
        // Progress is the share of the way between the two floors: (1350 - 1000) / (2000 - 1000) =
        // 0.35, with 2000 - 1350 = 650 XP left.
        QTest::newRow("no rank") << Json{{"xp", 1350}, {"tier_floor", 1000}, {"next_tier_floor", 2000}} << "- - - - - -" << 0 << "650" << 0.35;
        // A slot can have a total without a position, hence "null/12". XP already past the next
        // floor gives 0 left, not -400, and progress stops at 1.0. Tier 7 is lowered to 5.
        QTest::newRow("a week's liga only") << Json{{"rank", Json{{"week", Json{{"liga", Json{{"total", 12}}}}}}}, {"tier", 7}, {"xp", 2400},
                                                    {"tier_floor", 1000}, {"next_tier_floor", 2000}}
                                            << "- - null/12 - - -" << 5 << "0" << 1.0;
        // A null next floor means there is no tier to reach: the XP left is absent rather than 0,
        // and progress is full. The tier reads 0 because the reply has no tier key.
        QTest::newRow("top tier") << Json{{"xp", 70000}, {"tier_floor", 60025}, {"next_tier_floor", nullptr}} << "- - - - - -" << 0 << "none"
                                  << 1.0;
    }
    void summarySlotsAndProgress()
    {
        QFETCH(Json, reply);
        QFETCH(QString, slots);
        QFETCH(int, tier);
        QFETCH(QString, toNext);
        QFETCH(double, progress);
        const LeagueSummary s = LeagueSummary::fromJson(reply);
        QStringList got;
        // The order of this list must match the slots column, the three week slots before the
        // three for all time.
        for (const auto &slot : {s.weekNacional, s.weekEstadual, s.weekLiga, s.allNacional, s.allEstadual, s.allLiga})
            got << (slot ? QStringLiteral("%1/%2").arg(slot->pos ? QString::number(*slot->pos) : QStringLiteral("null")).arg(slot->total)
                         : QStringLiteral("-"));
        QCOMPARE(got.join(QLatin1Char(' ')), slots);
        QCOMPARE(s.tier, tier);
        QCOMPARE(s.xpToNextTier() ? QString::number(*s.xpToNextTier()) : QStringLiteral("none"), toNext);
        QCOMPARE(s.tierProgress(), progress);
        // No row sends a ranked key, so this checks that it defaults to true, even when the reply
        // has no rank.
        QVERIFY(s.ranked);
    }

    void refusalMessages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("full") << "league_full" << "Essa liga está cheia.";
        QTest::newRow("not owner") << "not_owner" << "Você não pode fazer isso nessa liga.";
        QTest::newRow("not member") << "not_member" << "Você não pode fazer isso nessa liga.";
        QTest::newRow("guardian") << "not_allowed" << "Sua conta não pode usar ligas agora.";
        QTest::newRow("unknown") << "unknown" << "Não deu certo agora. Tenta de novo daqui a pouco.";
        // A code without its own message gets the same general text as "unknown".
        QTest::newRow("any other") << "42P01" << "Não deu certo agora. Tenta de novo daqui a pouco.";
    }
    void refusalMessages()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        const LeagueException e(code);
        QCOMPARE(e.message(), message);
        // The raw code stays in toString even when the message is the general one, so "42P01" can
        // still be told apart from "unknown".
        QCOMPARE(e.toString(), QStringLiteral("LeagueException(%1)").arg(code));
    }

    void stateNames()
    {
        QCOMPARE(brStateName(QStringLiteral("SP")), QStringLiteral("São Paulo"));
        // The lookup is case-sensitive, and a code it does not find comes back unchanged.
        QCOMPARE(brStateName(QStringLiteral("sp")), QStringLiteral("sp"));
        QCOMPARE(brStateName(QStringLiteral("TO")), QStringLiteral("Tocantins"));
    }
};

#include "tst_ranking_records.moc"
KELVRA_TEST_CLASS(TestRankingRecords)
