// The profile procedures against the in-process backend, on a fixed server clock:
// Wednesday 2026-03-11 12:00 in Brasília (15:00 UTC).
//
//   student  age  guardian                 notes
//   ana      27   -                        XP on Mon 03-09 (both sides of 03:00 UTC) and Wed
//   bia      27   -
//   gabi     15   allows profile details
//   hugo     13   allows profile details
//   iris     15   forbids profile details
//   jonas    15   none (locked controls)
//
// Every student has a bio and lives in SP.

#include "backend_fixture.h"

#include "local_backend/server/server_clock.h"

#include <QNetworkReply>
#include <QSet>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Fixed dates in the tests hang on this instant: week start 2026-03-09, medal years 2014 to 2026,
// the ages. Moving it to another week or year means working those expectations out again.
const QDateTime kProfileNow = QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);

// One row per account that build() creates. `who` is the username, the key into tokens and ids,
// and the part of the e-mail before the @.
struct ProfileStudent {
    const char *who;
    // build() gives everyone birth month 1 and the clock stands in March 2026, so the age is 2026
    // minus this year: 2011 gives 15, 2013 gives 13.
    int birthYear;
    const char *guardian; // "" none, "yes" details allowed, "no" forbidden
};

// Tests loop over this list to reach each account, and missionClaimedOnce() takes the first
// student that fits, so the order of the rows can change which student it uses.
const std::vector<ProfileStudent> &profileStudents()
{
    static const std::vector<ProfileStudent> list{
        {"ana", 1999, ""}, {"bia", 1999, ""}, {"gabi", 2011, "yes"}, {"hugo", 2013, "yes"}, {"iris", 2011, "no"}, {"jonas", 2011, ""},
    };
    return list;
}

// The state of one test: a backend, and the tokens and ids of its students by username. build()
// has to succeed before the other helpers are of use, since they look the students up in these two
// maps.
struct ProfileWorld {
    BackendFixture f;
    // The keys double as sign-in names: advance() rebuilds the e-mail from them. A key that is not
    // such a name, like "demo" in simultaneousClaimsPayOnce(), works for calls but not after an
    // advance().
    QHash<QString, QString> tokens;
    QHash<QString, QString> ids;

    // Writes backend state directly through the test routes, without a student's token, so setup
    // does not pass through the procedures under test. Both 200 and 204 count as done, and the
    // bool lets build() chain these calls.
    bool control(const QString &name, const Json &body)
    {
        const int status = f.client->send({"PUT", QStringLiteral("/__test/") + name, toJsonBytes(body)}).status;
        return status == 200 || status == 204;
    }
    // Moves the server clock and signs everyone in again (access tokens last an hour).
    bool advance(qint64 ms)
    {
        // The step is relative to the clock's present value, so successive calls add up: an hour
        // and then 23 hours make a full day.
        if (f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", ms}})}).status != 200)
            return false;
        // The clock has to move first: tokens issued before the move would already be an hour or
        // days old on the server's clock. The loop replaces values alone, so the map's keys and
        // the iterator stay valid.
        for (auto it = tokens.begin(); it != tokens.end(); ++it) {
            const Json session = f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"),
                                                Json{{"email", QString(it.key() + QStringLiteral("@kelvra.test"))}, {"password", "segredo123"}})
                                     .json();
            it.value() = BackendFixture::accessToken(session);
        }
        return true;
    }
    // The one path by which the helpers below reach a procedure. A name missing from tokens gives
    // an empty token, because value() neither fails nor inserts.
    Reply call(const QString &who, const QString &procedure, const Json &params = Json::object())
    {
        return f.client->post(QStringLiteral("/rest/v1/rpc/") + procedure, params, tokens.value(who));
    }
    // Drops the HTTP status. Use outcome() where a test has to tell a raised error from a refusal
    // inside a normal reply.
    Json rpc(const QString &who, const QString &procedure, const Json &params = Json::object())
    {
        return call(who, procedure, params).json();
    }
    // The owner is named by username, not by id, and the viewer is whoever's token is sent.
    // Passing the same student twice gives the owner's own view.
    Json showcase(const QString &viewer, const QString &owner)
    {
        return rpc(viewer, QStringLiteral("get_profile_showcase"), Json{{"p_username", owner}});
    }
    // "ok", "reply:<error>" or "raised:<code> <message>".
    QString outcome(const QString &who, const QString &procedure, const Json &params)
    {
        const Reply r = call(who, procedure, params);
        const Json j = r.json();
        // Procedures refuse in two ways: an error status with a code and a message, or a 200 whose
        // body names the error. The prefix keeps the two apart, so a test fails if a refusal moves
        // from one form to the other.
        if (r.status != 200)
            return QStringLiteral("raised:%1 %2").arg(readString(j, "code"), readString(j, "message"));
        // Claiming a mission answers with "claimed" where the other procedures answer with
        // "success"; either one counts as ok.
        if (readBool(j, "success") || readBool(j, "claimed"))
            return QStringLiteral("ok");
        return QStringLiteral("reply:") + readString(j, "error");
    }
    // Books XP at a given UTC instant, which need not be the server's present time. That is how a
    // test fills past days without moving the clock.
    bool credit(const QString &who, qint64 amount, const char *at)
    {
        return control(QStringLiteral("league_xp"), Json{{"user_id", ids.value(who)}, {"amount", amount}, {"at", at}});
    }

    // Stops at the first step that fails and returns false, so callers wrap it in QVERIFY and
    // never run on a half-built world.
    bool build()
    {
        // The clock is set before anyone signs up, so that accounts and sessions start on the
        // test's date and not on the machine's.
        if (!f.started
            || f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"now", backend::isoUtc(kProfileNow)}})}).status != 200)
            return false;
        for (const ProfileStudent &s : profileStudents()) {
            const QString who = QString::fromLatin1(s.who);
            const Json session = f.signUp(QString(who + QStringLiteral("@kelvra.test")));
            tokens[who] = BackendFixture::accessToken(session);
            ids[who] = BackendFixture::userId(session);
            // Turns the username into a display name: "ana" becomes "A" + "na" + " Souza", the
            // "Ana Souza" that the showcase rows expect.
            const QString name = who.left(1).toUpper() + who.mid(1) + QStringLiteral(" Souza");
            if (!control(QStringLiteral("user_profile"),
                         Json{{"user_id", ids[who]}, {"name", name}, {"username", who}, {"state_code", "SP"}, {"state", "São Paulo"},
                              {"bio", "Estudando para a OBMEP."}, {"birth_month", 1}, {"birth_year", s.birthYear}}))
                return false;
            // An empty string ends at its first character, so *s.guardian is false and no link is
            // made. That holds for the adults ana and bia as well as for jonas.
            if (*s.guardian
                && !control(QStringLiteral("guardian_link"),
                            Json{{"user_id", ids[who]},
                                 {"controls", Json{{"rankings", true}, {"profile_details", QLatin1String(s.guardian) == QLatin1String("yes")}}}}))
                return false;
        }
        // Monday 03-09 02:59 UTC is still Sunday in Brasília; 03:00 is Monday.
        return credit(QStringLiteral("ana"), 50, "2026-03-09T02:59:00Z") && credit(QStringLiteral("ana"), 100, "2026-03-09T03:00:00Z")
               && credit(QStringLiteral("ana"), 30, "2026-03-11T12:00:00Z");
    }
};

// Lists the blocks a showcase contains, in the fixed order of the keys below and not in the order
// of the reply. Expected lists must use the same order, because they are compared as lists.
QStringList blocksOf(const Json &showcase)
{
    QStringList out;
    // A block counts by the presence of its key, whatever its value. An empty heat map is still
    // shown; a hidden one has no key at all.
    for (const char *key : {"heatmap", "streak", "rank", "records", "week", "stats", "achievements"})
        if (showcase.contains(key))
            out << QString::fromLatin1(key);
    // Medals and goals sit one level down, inside "olympics", so hiding the medals can take one of
    // them away and leave the other.
    const Json olympics = readObject(showcase, "olympics");
    for (const char *key : {"medals", "goals"})
        if (olympics.contains(key))
            out << QString::fromLatin1(key);
    // Comes last, which is why the owner rows can append "missions" to the list that visitors get.
    if (showcase.contains("missions"))
        out << QStringLiteral("missions");
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, if there is one. Each test, and each row of a table, builds its own ProfileWorld, so
// nothing saved in one reaches the next.
class TestProfileRpc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What each viewer gets of each owner: the blocks, and the name, bio and state shown.
    void showcaseByViewerAndHidingRule_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("hide"); // a switch the owner turns off first, or empty
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<QString>("identity"); // "name|bio|state"
        // The blocks a visitor gets when nothing is hidden, in the order of blocksOf(). The rows
        // below take away from this list or append "missions" for an owner.
        const QStringList all{"heatmap", "streak", "rank", "records", "week", "stats", "achievements", "medals", "goals"};
        QTest::newRow("owner") << "ana" << "ana" << "" << (QStringList(all) << "missions") << "Ana Souza|Estudando para a OBMEP.|SP";
        // Switches act on visitors alone: the owner turns the heat map off and still gets the full
        // list.
        QTest::newRow("owner with a hidden heatmap still sees it")
            << "ana" << "ana" << "show_heatmap" << (QStringList(all) << "missions") << "Ana Souza|Estudando para a OBMEP.|SP";
        QTest::newRow("visitor of an adult") << "bia" << "ana" << "" << all << "Ana Souza|Estudando para a OBMEP.|SP";
        QStringList noHeatmap = all;
        noHeatmap.removeAll(QStringLiteral("heatmap"));
        QTest::newRow("hidden heatmap") << "bia" << "ana" << "show_heatmap" << noHeatmap << "Ana Souza|Estudando para a OBMEP.|SP";
        QStringList noStats = all;
        // One switch, two blocks: show_stats takes away the week's summary together with the
        // statistics.
        noStats.removeAll(QStringLiteral("week"));
        noStats.removeAll(QStringLiteral("stats"));
        QTest::newRow("hidden stats") << "bia" << "ana" << "show_stats" << noStats << "Ana Souza|Estudando para a OBMEP.|SP";
        QStringList noMedals = all;
        noMedals.removeAll(QStringLiteral("medals"));
        QTest::newRow("hidden medals") << "bia" << "ana" << "show_medals" << noMedals << "Ana Souza|Estudando para a OBMEP.|SP";
        // Bio and state are fields of the identity and not blocks, so the block list stays whole
        // and only the text after it changes to "-".
        QTest::newRow("hidden bio") << "bia" << "ana" << "show_bio" << all << "Ana Souza|-|SP";
        QTest::newRow("hidden state") << "bia" << "ana" << "show_state" << all << "Ana Souza|Estudando para a OBMEP.|-";
        // The name comes back empty while the bio is not a string at all, hence "" in the first
        // place and "-" in the second. The guardian's permission keeps the heat map but does not
        // bring back the name or the bio.
        QTest::newRow("15, details allowed: no name, no bio") << "bia" << "gabi" << "" << all << "|-|SP";
        // hugo's guardian allows details just as gabi's does, so the difference in the state comes
        // from his age, 13 against 15.
        QTest::newRow("13: no state either") << "bia" << "hugo" << "" << all << "|-|-";
        QTest::newRow("guardian forbids details") << "bia" << "iris" << "" << noHeatmap << "|-|-";
        // Having no guardian link gives the same result as a guardian who forbids details: jonas
        // loses the heat map, name, bio and state exactly as iris does.
        QTest::newRow("under 16 without a guardian") << "bia" << "jonas" << "" << noHeatmap << "|-|-";
        QTest::newRow("a minor sees their own profile whole")
            << "iris" << "iris" << "" << (QStringList(all) << "missions") << "Iris Souza|Estudando para a OBMEP.|SP";
    }
    void showcaseByViewerAndHidingRule()
    {
        QFETCH(QString, viewer);
        QFETCH(QString, owner);
        QFETCH(QString, hide);
        QFETCH(QStringList, blocks);
        QFETCH(QString, identity);
        ProfileWorld w;
        QVERIFY(w.build());
        // The owner turns the switch off through the real save procedure, so a row also fails if
        // saving the setting does not work.
        if (!hide.isEmpty()) {
            Json patch = Json::object();
            patch[hide.toStdString()] = false;
            QCOMPARE(w.outcome(owner, QStringLiteral("save_profile_edits"), Json{{"p_settings", patch}}), QStringLiteral("ok"));
        }
        const Json s = w.showcase(viewer, owner);
        // Checked first, because a reply for an unknown user has none of the blocks, and the
        // comparisons below would then fail for a misleading reason.
        QVERIFY(readBool(s, "found"));
        QCOMPARE(readBool(s, "is_owner"), viewer == owner);
        // Hidden blocks the minor rules leave out are absent, not flagged.
        QStringList got = blocksOf(s);
        // Students without board XP have no spot: the block says so, or is left out.
        if (!readObject(readObject(s, "rank"), "national").contains("pos"))
            got.removeAll(QStringLiteral("rank"));
        // The expected list is adjusted by the owner's own view, not by the viewer's. If the owner
        // has a national position and the visitor's block lacks it, "rank" stays in want but
        // leaves got, and the row fails.
        QStringList want = blocks;
        if (!readObject(readObject(w.showcase(owner, owner), "rank"), "national").contains("pos"))
            want.removeAll(QStringLiteral("rank"));
        QCOMPARE(got, want);
        const Json id = s["identity"];
        // Keeps a missing or null field apart from an empty text: the first reads "-", the second
        // "". The name goes through readString() instead, so a withheld name reads as empty.
        const auto orDash = [&](const char *key) { return id[key].is_string() ? id[key].get<QString>() : QStringLiteral("-"); };
        QCOMPARE(QStringLiteral("%1|%2|%3").arg(readString(id, "name"), orDash("bio"), orDash("state_code")), identity);
        const Json achievements = readObject(s, "achievements");
        // The achievements block itself goes to visitors too, but its "titles" and "near" parts
        // are for the owner.
        QCOMPARE(achievements.contains("titles"), viewer == owner);
        QCOMPARE(achievements.contains("near"), viewer == owner);
    }

    void unknownUsernameIsNotFound()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // The whole reply is compared, so an unknown name may not bring back any field besides
        // found.
        QCOMPARE(w.showcase(QStringLiteral("ana"), QStringLiteral("ninguem")), (Json{{"found", false}}));
        // Usernames are looked up without regard to case: "ANA" finds ana.
        QCOMPARE(readBool(w.showcase(QStringLiteral("bia"), QStringLiteral("ANA")), "found"), true);
    }

    // Heatmap, records and week count the ledger by Brasília day; the owner always has
    // "liga" among the titles.
    void ledgerBlocksCountBrasiliaDays()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        const Json s = w.showcase(QStringLiteral("ana"), QStringLiteral("ana"));
        // The credit at 02:59 UTC falls at 23:59 on Sunday 03-08 in Brasília, and the one a minute
        // later opens Monday 03-09. Days without XP, such as 03-10, are left out and not listed
        // with 0.
        QCOMPARE(s["heatmap"], (Json::array({Json::array({"2026-03-08", 50}), Json::array({"2026-03-09", 100}),
                                             Json::array({"2026-03-11", 30})})));
        QCOMPARE(s["records"]["best_day_xp"], (Json{{"xp", 100}, {"day", "2026-03-09"}}));
        // Weeks run from Monday: 100 + 30 makes 130 for the week of 03-09, which beats the 50 of
        // the week before.
        QCOMPARE(s["records"]["best_week_xp"], (Json{{"xp", 130}, {"week_start", "2026-03-09"}}));
        QCOMPARE(readInt(s["week"], "xp"), 130);
        // The 50 of Sunday night belongs to the previous week. Counting by UTC days would move it
        // into this week and give 180 and 0.
        QCOMPARE(readInt(s["week"], "prev_xp"), 50);
        // Monday and Wednesday. Sunday's credit belongs to the week before.
        QCOMPARE(readInt(s["week"], "active_days"), 2);
        QCOMPARE(readString(s["achievements"]["titles"][0], "code"), QStringLiteral("liga"));
        QCOMPARE(readString(s["missions"], "week_start"), QStringLiteral("2026-03-09"));
        QCOMPARE(s["missions"]["missions"].size(), size_t(4));
    }

    // Every refusal of a save, in the form the client reads it; nothing is kept.
    void saveRefusals_data()
    {
        // The parameters travel as JSON text in a QString column, and saveRefusals() parses them
        // back before the call.
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("outcome");
        const auto p = [](const Json &j) { return toJsonText(j); };
        // The onboarding's bio rule: 200 characters and 5 line breaks.
        QTest::newRow("bio too long") << p(Json{{"p_bio", QString(201, QLatin1Char('a'))}, {"p_settings", Json::object()}})
                                      << "reply:too_long";
        // Seven letters with six breaks between them, one over the limit, while the text is far
        // below the limit on characters.
        QTest::newRow("bio of six line breaks") << p(Json{{"p_bio", "a\nb\nc\nd\ne\nf\ng"}, {"p_settings", Json::object()}})
                                                << "reply:too_long";
        QTest::newRow("bio with a phone") << p(Json{{"p_bio", "Me chama: 11 98765-4321"}, {"p_settings", Json::object()}})
                                          << "raised:P0001 bio_contact_info";
        QTest::newRow("bio with a handle") << p(Json{{"p_bio", "Segue lá @ana.estuda"}, {"p_settings", Json::object()}})
                                           << "raised:P0001 bio_contact_info";
        QTest::newRow("bio with a link") << p(Json{{"p_bio", "Veja www.meusite.com"}, {"p_settings", Json::object()}})
                                         << "raised:P0001 bio_contact_info";
        QTest::newRow("emblem not unlocked") << p(Json{{"p_settings", Json{{"showcase_achievements", Json::array({"nao-existe"})}}}})
                                             << "raised:P0001 showcase_not_unlocked";
        // Nothing here unlocks an emblem "x", yet the answer names the repetition: duplicates are
        // reported ahead of emblems that are not unlocked.
        QTest::newRow("emblem twice") << p(Json{{"p_settings", Json{{"showcase_achievements", Json::array({"x", "x"})}}}})
                                      << "raised:P0001 showcase_duplicate";
        // Four different codes that the student has not unlocked; the count is what gets reported,
        // and as a plain reply, not as a raised error.
        QTest::newRow("more emblems than slots") << p(Json{{"p_settings", Json{{"showcase_achievements", Json::array({"a", "b", "c", "d"})}}}})
                                                 << "reply:showcase_full";
        QTest::newRow("title not owned") << p(Json{{"p_settings", Json{{"equipped_title", "mestre_foco"}}}})
                                         << "raised:P0001 title_not_owned";
        QTest::newRow("olympiad not active") << p(Json{{"p_settings", Json{{"featured_olympiads", Json::array({"nao-existe"})}}}})
                                             << "raised:P0001 invalid_olympiad";
        // Well formed as a colour, so what is refused here is its absence from the palette and not
        // its syntax.
        QTest::newRow("accent outside the palette") << p(Json{{"p_settings", Json{{"accent_color", "#123456"}}}})
                                                    << "raised:P0001 invalid_accent_color";
        // 23514 is PostgreSQL's code for a violated check constraint. The text is compared whole,
        // so the relation and constraint names are part of what the client may rely on.
        QTest::newRow("unknown frame")
            << p(Json{{"p_settings", Json{{"avatar_frame", "neon"}}}})
            << "raised:23514 new row for relation \"profile_settings\" violates check constraint \"profile_settings_avatar_frame_check\"";
        QTest::newRow("unknown tone")
            << p(Json{{"p_settings", Json{{"avatar_frame_tone", "roxo"}}}})
            << "raised:23514 new row for relation \"profile_settings\" violates check constraint \"profile_settings_avatar_frame_tone_check\"";
        QTest::newRow("a switch that is not a bool") << p(Json{{"p_settings", Json{{"show_bio", "sim"}}}}) << "reply:invalid_settings";
        // The bio in this call is acceptable and the style is not. With the comparison in
        // saveRefusals() it shows that one bad field stops the whole save: "Oi" must not be
        // stored.
        QTest::newRow("unknown name style") << p(Json{{"p_bio", "Oi"}, {"p_name_style", "neon"}, {"p_name_speed", "fast"}, {"p_settings", Json::object()}})
                                            << "reply:invalid_settings";
    }
    void saveRefusals()
    {
        QFETCH(QString, params);
        QFETCH(QString, outcome);
        ProfileWorld w;
        QVERIFY(w.build());
        // Taken through ana's own view, where no hiding rule applies, so the comparison after the
        // refusal sees the stored values.
        const Json before = w.showcase(QStringLiteral("ana"), QStringLiteral("ana"))["identity"];
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_edits"), parseJson(params).value()), outcome);
        QCOMPARE(w.showcase(QStringLiteral("ana"), QStringLiteral("ana"))["identity"], before);
    }

    void saveKeepsWhatItIsGivenAndOnlyThat()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // One call mixes good values with two keys that are not settings, "user_id" and "xp".
        // These do not make the save fail; the checks below show that they have no effect either.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_edits"),
                           Json{{"p_bio", "  Nova bio  "}, {"p_name_style", "gold"}, {"p_name_speed", "fast"},
                                {"p_settings", Json{{"accent_color", "#29b6f6"}, {"avatar_frame", "cometa"}, {"equipped_title", "liga"},
                                                    {"user_id", "someone-else"}, {"xp", 99999}}}}),
                 QStringLiteral("ok"));
        const Json id = w.showcase(QStringLiteral("ana"), QStringLiteral("ana"))["identity"];
        // The blanks around the text are trimmed before it is stored.
        QCOMPARE(readString(id, "bio"), QStringLiteral("Nova bio"));
        QCOMPARE(readString(id, "name_style"), QStringLiteral("gold"));
        // The colour is accepted in lower case and given back in upper case, so a client must not
        // compare it letter by letter with what it sent.
        QCOMPARE(readString(id, "accent_color"), QStringLiteral("#29B6F6"));
        QCOMPARE(readString(id, "frame"), QStringLiteral("cometa"));
        QCOMPARE(readString(id["title"], "label"), QStringLiteral("Aspirante"));
        // Still 50 + 100 + 30 from the ledger; the 99999 in the patch went nowhere.
        QCOMPARE(readInt(id, "xp"), 180);
        // A patch changes its keys alone; the other student's row is untouched.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_edits"), Json{{"p_settings", Json{{"show_stats", false}}}}),
                 QStringLiteral("ok"));
        const Json again = w.showcase(QStringLiteral("ana"), QStringLiteral("ana"));
        QCOMPARE(readString(again["identity"], "frame"), QStringLiteral("cometa"));
        // The default is true, so a missing "stats" key fails the check instead of passing for a
        // switch turned off.
        QCOMPARE(readBool(again["visibility"], "stats", true), false);
        // bia has saved nothing, so this is the frame a student starts with. It would read
        // "cometa" if ana's save had touched her row.
        QCOMPARE(readString(w.showcase(QStringLiteral("bia"), QStringLiteral("bia"))["identity"], "frame"), QStringLiteral("nivel"));
    }

    void followsAndRemovalsAcrossUsers()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // Targets are given by user id, while the follow list below is asked for by username.
        const auto follow = [&](const char *who, const char *whom) {
            return w.outcome(QString::fromLatin1(who), QStringLiteral("follow_user"), Json{{"p_target_user_id", w.ids.value(QString::fromLatin1(whom))}});
        };
        QCOMPARE(follow("ana", "bia"), QStringLiteral("ok"));
        QCOMPARE(follow("gabi", "bia"), QStringLiteral("ok"));
        QCOMPARE(follow("gabi", "ana"), QStringLiteral("ok"));
        // The refusal leaves nothing behind: ana's follower count is 1 further down, and that one
        // is gabi.
        QCOMPARE(follow("ana", "ana"), QStringLiteral("reply:cannot_follow_self"));
        const Json list = w.rpc(QStringLiteral("ana"), QStringLiteral("get_follow_list"), Json{{"p_username", "bia"}, {"p_type", "followers"}});
        QStringList rows;
        // One text per row: username, shown name, and whether the caller follows that student. A
        // withheld name leaves two spaces in a row, as in "gabi  -".
        for (const Json &item : readArray(list, "items"))
            rows << QStringLiteral("%1 %2 %3").arg(readString(item, "username"), readString(item, "name"), readBool(item, "is_following") ? "seguindo" : "-");
        // gabi is 15: her name stays out; ana (the caller) does not follow gabi.
        QCOMPARE(rows, (QStringList{"ana Ana Souza -", "gabi  -"})); // followed at the same instant: by username
        // ana and gabi. The count includes gabi, whose name is withheld from the list.
        QCOMPARE(readInt(w.showcase(QStringLiteral("ana"), QStringLiteral("bia"))["identity"], "followers"), 2);
        QVERIFY(readBool(w.showcase(QStringLiteral("ana"), QStringLiteral("bia"))["identity"], "is_following"));
        // bia removes her own follower; she cannot remove gabi's follow of ana.
        QCOMPARE(w.outcome(QStringLiteral("bia"), QStringLiteral("remove_follower"), Json{{"p_follower_user_id", w.ids["gabi"]}}),
                 QStringLiteral("ok"));
        // The same call again: the first one removed the row, so now there is no follower to
        // remove.
        QCOMPARE(w.outcome(QStringLiteral("bia"), QStringLiteral("remove_follower"), Json{{"p_follower_user_id", w.ids["gabi"]}}),
                 QStringLiteral("reply:not_a_follower"));
        // gabi's follow of ana outlives both calls, since remove_follower acts on the caller's own
        // followers.
        QCOMPARE(readInt(w.showcase(QStringLiteral("bia"), QStringLiteral("ana"))["identity"], "followers"), 1);
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("unfollow_user"), Json{{"p_target_user_id", w.ids["bia"]}}), QStringLiteral("ok"));
        // Two followers less the one bia removed and the one who left by herself.
        QCOMPARE(readInt(w.showcase(QStringLiteral("bia"), QStringLiteral("bia"))["identity"], "followers"), 0);
    }

    void nameChangeRulesAndCooldown()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // Gives "ok", or the error followed by the hours left to wait; a refusal that has nothing
        // to do with waiting reads 0.
        const auto rename = [&](const QString &name) {
            const Json r = w.rpc(QStringLiteral("ana"), QStringLiteral("update_profile_name"), Json{{"p_new_name", name}});
            return readBool(r, "success") ? QStringLiteral("ok")
                                          : QStringLiteral("%1 %2").arg(readString(r, "error")).arg(readInt(r, "hours_remaining"));
        };
        QCOMPARE(rename(QStringLiteral("A")), QStringLiteral("invalid_name 0"));
        // One character over the longest name accepted. Neither refusal starts the waiting time,
        // as the valid name right after them goes through.
        QCOMPARE(rename(QString(51, QLatin1Char('a'))), QStringLiteral("invalid_name 0"));
        QCOMPARE(rename(QStringLiteral("  Ana Clara  ")), QStringLiteral("ok"));
        QVERIFY(w.advance(3600'000));
        // One of 24 hours has passed, so 23 remain.
        QCOMPARE(rename(QStringLiteral("Ana C.")), QStringLiteral("cooldown 23"));
        // Brings the total to exactly 24 hours, at which point the change is allowed again. The
        // refused attempt in between did not restart the wait.
        QVERIFY(w.advance(23 * 3600'000));
        QCOMPARE(rename(QStringLiteral("Ana C.")), QStringLiteral("ok"));
        const Json settings = w.f.client->get(QStringLiteral("/rest/v1/profile_settings?select=previous_name"), w.tokens["ana"]).json();
        // Holds the name before the latest change, not the first one: "Ana Souza" was replaced by
        // "Ana Clara", and that in turn by "Ana C.".
        QCOMPARE(readString(settings[0], "previous_name"), QStringLiteral("Ana Clara"));
    }

    void usernameChangeKeepsTheSignInRecordInStep()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // Gives "ok", or the error and the days left to wait, 0 where the refusal is about the
        // name itself.
        const auto change = [&](const QString &name) {
            const Json r = w.rpc(QStringLiteral("ana"), QStringLiteral("update_profile_username"), Json{{"p_new_username", name}});
            return readBool(r, "success") ? QStringLiteral("ok")
                                          : QStringLiteral("%1 %2").arg(readString(r, "error")).arg(readInt(r, "days_remaining"));
        };
        // bia's name in another case still counts as taken.
        QCOMPARE(change(QStringLiteral("BIA")), QStringLiteral("username_taken 0"));
        QCOMPARE(change(QStringLiteral("admin")), QStringLiteral("username_reserved 0"));
        QCOMPARE(change(QStringLiteral("ana/../x")), QStringLiteral("invalid_username 0"));
        // Trimmed and put in lower case before it is stored, hence "ana_nova" in the checks that
        // follow.
        QCOMPARE(change(QStringLiteral(" Ana_Nova ")), QStringLiteral("ok"));
        // Reads the account from the sign-in side, which keeps its own copy of the username. The
        // map key stays "ana" after the rename: the e-mail has not changed, and advance() signs in
        // with it.
        const Json user = w.f.client->get(QStringLiteral("/auth/v1/user"), w.tokens["ana"]).json();
        QCOMPARE(readString(readObject(user, "user_metadata"), "username"), QStringLiteral("ana_nova"));
        QVERIFY(readBool(w.showcase(QStringLiteral("bia"), QStringLiteral("ana_nova")), "found"));
        // The cast makes the product 64-bit. Three days would fit an int, but 25 days of
        // 86,400,000 ms would not.
        QVERIFY(w.advance(qint64(86400'000) * 3));
        // Three of seven days have passed, so four remain.
        QCOMPARE(change(QStringLiteral("ana_outra")), QStringLiteral("cooldown 4"));
        // Back to the name just left at once, and forth again: each time the other one.
        QCOMPARE(change(QStringLiteral("ana")), QStringLiteral("ok"));
        QCOMPARE(change(QStringLiteral("ana_nova")), QStringLiteral("ok"));
        // The two swaps were let through inside the waiting time, but they started it anew: a
        // third name now waits 7 days and not the 4 from before.
        QCOMPARE(change(QStringLiteral("ana_outra")), QStringLiteral("cooldown 7"));
        QVERIFY(w.advance(qint64(86400'000) * 7));
        QCOMPARE(change(QStringLiteral("ana_outra")), QStringLiteral("ok"));
    }

    // A simulation counts as finished once it is handed in: the week's simulation missions
    // of every student who drew one and the showcase count the same records.
    void aHandedInSimulationCountsEverywhere()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // Picks an olympiad that has questions to build a room from; the fixed order makes it the
        // same one on each run.
        const Json olympiads = w.f.client->get(QStringLiteral("/rest/v1/olympiads?select=id&has_questions=eq.true&order=id.asc"),
                                               w.tokens.value(QStringLiteral("ana"))).json();
        QVERIFY(olympiads.is_array() && !olympiads.empty());
        for (const ProfileStudent &s : profileStudents()) {
            const QString who = QString::fromLatin1(s.who);
            // The first entry is the statistics' count, followed by the progress of each
            // simulation mission this student drew. The list is longer for some students than for
            // others, so it is compared with itself before and after.
            const auto simulationsCounted = [&] {
                const Json showcase = w.showcase(who, who);
                QStringList out{QString::number(readInt(showcase["stats"], "simulations"))};
                for (const Json &m : readArray(showcase["missions"], "missions"))
                    if (readString(m, "trigger_type") == QLatin1String("simulations_completed"))
                        out << QString::number(readInt(m, "progress"));
                return out;
            };
            const QStringList before = simulationsCounted();
            // A room opened and never started is no finished simulation.
            Json config{{"simulation_type", "olympiad"}, {"title", "Treino"}, {"question_count", 3}, {"duration_seconds", 600},
                        {"max_members", 1}, {"mode", "classic"}, {"olympiad_id", olympiads[0]["id"]}};
            // An empty id means the room was refused, which the next line catches before the id is
            // used.
            const QString opened = readString(w.rpc(who, QStringLiteral("create_room"), Json{{"p_config", config}}), "room_id");
            QVERIFY(!opened.isEmpty());
            QCOMPARE(simulationsCounted(), before);
            // Closes the unstarted room before the second one is opened, so the student goes on
            // with a single room.
            QVERIFY(readBool(w.rpc(who, QStringLiteral("close_room"), Json{{"p_room_id", opened}}), "success"));
            const QString room = readString(w.rpc(who, QStringLiteral("create_room"), Json{{"p_config", config}}), "room_id");
            QVERIFY(readBool(w.rpc(who, QStringLiteral("start_room"), Json{{"p_room_id", room}}), "success"));
            // Eleven seconds of the room's 600 go by, so the hand-in comes before time runs out.
            // Over six students that adds up to 66 seconds, and the clock stays in the same week.
            QVERIFY(w.advance(11000));
            // Handed in with no answers at all; it counts as finished just the same.
            const Json done = w.rpc(who, QStringLiteral("finish_simulation"),
                                    Json{{"p_room_id", room}, {"p_changes", Json::array()}, {"p_timed_out", false}});
            QVERIFY2(readBool(done, "success"), done.dump().c_str());
            QStringList expected;
            // Each count must rise by exactly one. For a student without a simulation mission this
            // checks the statistics alone.
            for (const QString &n : before)
                expected << QString::number(n.toInt() + 1);
            QCOMPARE(simulationsCounted(), expected);
        }
    }

    // A mission is claimed once it is complete, and only once; its XP goes through the ledger.
    void missionClaimedOnce()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // Whoever of the students was given the active-days mission this week.
        QString who;
        Json mission;
        for (const ProfileStudent &s : profileStudents()) {
            // The missions come from each student's own view, as visitors do not get that block.
            // The test on who keeps the first match and ignores later ones.
            for (const Json &m : readArray(w.showcase(QString::fromLatin1(s.who), QString::fromLatin1(s.who))["missions"], "missions"))
                if (readString(m, "trigger_type") == QLatin1String("active_days") && who.isEmpty()) {
                    who = QString::fromLatin1(s.who);
                    mission = m;
                }
        }
        // The draw decides whether anyone has this mission, so its absence is no failure.
        if (who.isEmpty())
            QSKIP("no student drew the active-days mission this week");
        const Json claim{{"p_template_code", mission["code"]}};
        // Tried before the credits below. Ana already has two active days by now, so even for her
        // the mission is not complete yet.
        QCOMPARE(w.outcome(who, QStringLiteral("claim_weekly_mission"), claim), QStringLiteral("reply:not_completed"));
        QCOMPARE(w.outcome(who, QStringLiteral("claim_weekly_mission"), Json{{"p_template_code", "foco_99h"}}), QStringLiteral("reply:unknown_mission"));
        // Three active days from four credits: the two on 03-11 fall on the same day. All lie
        // before the clock's 15:00 UTC.
        for (const char *at : {"2026-03-09T12:00:00Z", "2026-03-10T12:00:00Z", "2026-03-11T12:00:00Z", "2026-03-11T13:00:00Z"})
            QVERIFY(w.credit(who, 5, at));
        // A higher target needs more days, and these must not lie ahead of the clock. Saturday
        // 03-14 is still in the week that began on 03-09, so the mission stays the same and up to
        // six days are active.
        if (readInt(mission, "target_value") > 3) {
            QVERIFY(w.advance(qint64(86400'000) * 3)); // Saturday
            for (const char *at : {"2026-03-12T12:00:00Z", "2026-03-13T12:00:00Z", "2026-03-14T12:00:00Z"})
                QVERIFY(w.credit(who, 5, at));
        }
        // Read after the credits, so that the difference further down is the reward and nothing
        // else.
        const qint64 before = readInt(w.showcase(who, who)["identity"], "xp");
        const Json first = w.rpc(who, QStringLiteral("claim_weekly_mission"), claim);
        QCOMPARE(first, (Json{{"claimed", true}, {"xp_gained", mission["xp_reward"]}}));
        const Json after = w.showcase(who, who);
        QCOMPARE(readInt(after["identity"], "xp"), before + readInt(mission, "xp_reward"));
        // The claim must show on the mission itself, because the client draws its button from this
        // list.
        for (const Json &m : readArray(after["missions"], "missions"))
            if (m["code"] == mission["code"])
                QVERIFY(readBool(m, "is_claimed"));
        QCOMPARE(w.outcome(who, QStringLiteral("claim_weekly_mission"), claim), QStringLiteral("reply:already_claimed"));
    }

    // The write rules of medals and goals as one table run in order on one world (study
    // day 2026-03-11): year windows, active olympiads, preset targets, duplicates, the
    // limits of 3 goals and 40 results, and another student's ids.
    void medalAndGoalRefusals()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        const Json olympiads = w.f.client->get(QStringLiteral("/rest/v1/olympiads?select=id&active=eq.true&order=id")).json();
        // The limit check below uses keys[38] and so needs 39 free pairs. Thirteen years times 4
        // olympiads less the 2 already taken gives 50; three olympiads would give only 37.
        QVERIFY(olympiads.size() >= 4);
        const QString a = readString(olympiads[0], "id");
        const QString b = readString(olympiads[1], "id");
        const auto medal = [](const QString &olympiad, int year, const char *result) {
            return Json{{"p_olympiad_id", olympiad}, {"p_year", year}, {"p_result", result}};
        };
        const auto olympiadGoal = [](const QString &olympiad, int year, const char *target) {
            return Json{{"p_goal", Json{{"kind", "olympiad"}, {"year", year}, {"olympiad_id", olympiad}, {"target_result", target}}}};
        };
        const auto metricGoal = [](const char *metric, int year, qint64 value) {
            return Json{{"p_goal", Json{{"kind", "metric"}, {"year", year}, {"metric", metric}, {"target_value", value}}}};
        };
        // The texts point at string literals, which outlive the table; the parameters are held by
        // value.
        struct Row {
            const char *what;
            const char *who;
            const char *procedure;
            Json params;
            const char *outcome;
        };
        // The order matters: accepted rows leave data that later rows rely on. They show results
        // from 2014 to 2026, olympiad goals up to 2029 and XP goals up to 2027, while a streak
        // goal's year is not checked (2019 passes). A second XP goal for 2027 is a duplicate even
        // with another target. The fourth goal is refused because three were accepted above it.
        const std::vector<Row> rows{
            {"medal of next year", "ana", "save_olympic_result", medal(a, 2027, "ouro"), "reply:invalid_year"},
            {"medal 13 years back", "ana", "save_olympic_result", medal(a, 2013, "ouro"), "reply:invalid_year"},
            {"medal year as text", "ana", "save_olympic_result", Json{{"p_olympiad_id", a}, {"p_year", "2025"}, {"p_result", "ouro"}},
             "reply:invalid_year"},
            {"medal 12 years back", "ana", "save_olympic_result", medal(a, 2014, "bronze"), "ok"},
            {"medal of this year", "ana", "save_olympic_result", medal(a, 2026, "prata"), "ok"},
            {"unknown olympiad", "ana", "save_olympic_result", medal(QStringLiteral("nao-existe"), 2025, "ouro"), "reply:invalid_olympiad"},
            {"olympiad goal last year", "ana", "save_profile_goal", olympiadGoal(a, 2025, "ouro"), "reply:invalid_year"},
            {"olympiad goal 4 years ahead", "ana", "save_profile_goal", olympiadGoal(a, 2030, "ouro"), "reply:invalid_year"},
            {"olympiad goal unknown target", "ana", "save_profile_goal", olympiadGoal(a, 2026, "platina"), "reply:invalid_target"},
            {"olympiad goal unknown olympiad", "ana", "save_profile_goal", olympiadGoal(QStringLiteral("x"), 2026, "ouro"),
             "reply:invalid_olympiad"},
            {"xp goal 2 years ahead", "ana", "save_profile_goal", metricGoal("xp", 2028, 5000), "reply:invalid_year"},
            {"xp goal off the presets", "ana", "save_profile_goal", metricGoal("xp", 2026, 1000), "reply:invalid_target"},
            {"streak goal off the presets", "ana", "save_profile_goal", metricGoal("streak", 2026, 8), "reply:invalid_target"},
            {"olympiad goal 3 years ahead", "ana", "save_profile_goal", olympiadGoal(a, 2029, "ouro"), "ok"},
            {"the same olympiad goal", "ana", "save_profile_goal", olympiadGoal(a, 2029, "ouro"), "reply:goal_duplicate"},
            {"xp goal next year", "ana", "save_profile_goal", metricGoal("xp", 2027, 20000), "ok"},
            {"xp goal of that year again", "ana", "save_profile_goal", metricGoal("xp", 2027, 50000), "reply:goal_duplicate"},
            {"streak goal with an old year", "ana", "save_profile_goal", metricGoal("streak", 2019, 30), "ok"},
            {"a fourth goal", "ana", "save_profile_goal", metricGoal("level", 2026, 20), "reply:goal_limit"},
            {"another student's first goal", "bia", "save_profile_goal", metricGoal("level", 2026, 20), "ok"},
        };
        // The row's description is the failure message. A failure ends the test at once, which
        // suits rows that build on one another.
        for (const Row &row : rows)
            QVERIFY2(w.outcome(QString::fromLatin1(row.who), QString::fromLatin1(row.procedure), row.params) == QLatin1String(row.outcome),
                     row.what);
        // Edits keep to the caller's goals and refuse making one a copy of another.
        const Json goals = w.showcase(QStringLiteral("ana"), QStringLiteral("ana"))["olympics"]["goals"];
        // The olympiad, XP and streak goals accepted above; the refused ones left nothing.
        QCOMPARE(goals.size(), size_t(3));
        QString xpGoal, streakGoal;
        // The ids are known to the server alone, so they are found by metric. The olympiad goal
        // matches neither test.
        for (const Json &g : goals) {
            if (readString(g, "metric") == QLatin1String("xp"))
                xpGoal = readString(g, "id");
            if (readString(g, "metric") == QLatin1String("streak"))
                streakGoal = readString(g, "id");
        }
        const QString biaGoal = readString(w.showcase(QStringLiteral("bia"), QStringLiteral("bia"))["olympics"]["goals"][0], "id");
        // Same shape as metricGoal() plus an id, which turns the save into an edit of that goal.
        const auto edit = [](const QString &id, const char *metric, int year, qint64 value) {
            return Json{{"p_goal", Json{{"id", id}, {"kind", "metric"}, {"year", year}, {"metric", metric}, {"target_value", value}}}};
        };
        // Same metric and year, new target: a goal is not counted as a duplicate of itself.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_goal"), edit(xpGoal, "xp", 2027, 100000)), QStringLiteral("ok"));
        // ana's streak goal has year 2019 and target 30, this one 2026 and 7, and they still
        // clash: there can be one streak goal, whatever its year.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_goal"), edit(xpGoal, "streak", 2026, 7)),
                 QStringLiteral("reply:goal_duplicate"));
        // Another student's goal is answered as if it did not exist, so the reply does not reveal
        // that the id is real.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_goal"), edit(biaGoal, "xp", 2026, 5000)),
                 QStringLiteral("reply:not_found"));
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("delete_profile_goal"), Json{{"p_id", biaGoal}}), QStringLiteral("reply:not_found"));
        // The target is still the 20 bia saved, so neither the edit nor the deletion got through.
        QCOMPARE(readInt(w.showcase(QStringLiteral("bia"), QStringLiteral("bia"))["olympics"]["goals"][0], "target_value"), 20);
        // Confirms that the streak goal the clash above depends on was really there.
        QVERIFY(!streakGoal.isEmpty());

        // Results: at most 40; a saved (olympiad, year) changes in place even at the limit.
        std::vector<std::pair<QString, int>> keys;
        // Lists the (olympiad, year) pairs still free, over the 13 years a result may have. The
        // two pairs of olympiad a saved by the table are left out: saving them again would change
        // a row instead of adding one.
        for (const Json &o : olympiads)
            for (int year = 2014; year <= 2026; ++year)
                if (!(readString(o, "id") == a && (year == 2014 || year == 2026)))
                    keys.emplace_back(readString(o, "id"), year);
        // Two results from the table plus these 38 make exactly 40.
        for (std::size_t i = 0; i < 38; ++i)
            QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_olympic_result"), medal(keys[i].first, keys[i].second, "participacao")),
                     QStringLiteral("ok"));
        // The 41st pair, new and valid in itself, is refused for the count alone.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_olympic_result"), medal(keys[38].first, keys[38].second, "ouro")),
                 QStringLiteral("reply:result_limit"));
        // Already saved as "prata" by the table, so this replaces it and adds no row.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_olympic_result"), medal(a, 2026, "ouro")), QStringLiteral("ok"));
        const Json medals = w.showcase(QStringLiteral("ana"), QStringLiteral("ana"))["olympics"]["medals"];
        QCOMPARE(medals.size(), size_t(40));
        QCOMPARE(w.outcome(QStringLiteral("bia"), QStringLiteral("delete_olympic_result"), Json{{"p_id", readString(medals[0], "id")}}),
                 QStringLiteral("reply:not_found"));
        Q_UNUSED(b)
    }

    void medalsAndGoalsOnOwnRowsOnly()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        const Json olympiads = w.f.client->get(QStringLiteral("/rest/v1/olympiads?select=id&active=eq.true&limit=1")).json();
        QVERIFY(!olympiads.empty());
        const QString olympiad = readString(olympiads[0], "id");
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_olympic_result"),
                           Json{{"p_olympiad_id", olympiad}, {"p_year", 2025}, {"p_result", "bronze"}}),
                 QStringLiteral("ok"));
        // Same olympiad and year as the saved bronze, so a value let through here would overwrite
        // it.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_olympic_result"),
                           Json{{"p_olympiad_id", olympiad}, {"p_year", 2025}, {"p_result", "platina"}}),
                 QStringLiteral("reply:invalid_result"));
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_goal"),
                           Json{{"p_goal", Json{{"kind", "metric"}, {"year", 2026}, {"metric", "xp"}, {"target_value", 5000}}}}),
                 QStringLiteral("ok"));
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_goal"),
                           Json{{"p_goal", Json{{"kind", "metric"}, {"year", 2026}, {"metric", "senha"}, {"target_value", 1}}}}),
                 QStringLiteral("reply:invalid_metric"));
        // bia reads the ids from what a visitor is shown. Her deletions below are therefore
        // refused with real ids, not mistyped ones.
        const Json olympics = w.showcase(QStringLiteral("bia"), QStringLiteral("ana"))["olympics"];
        QCOMPARE(olympics["medals"].size(), size_t(1));
        // All of ana's XP falls in 2026, the goal's year: 50 + 100 + 30.
        QCOMPARE(readInt(olympics["goals"][0], "progress"), 180);
        const QString medal = readString(olympics["medals"][0], "id");
        const QString goal = readString(olympics["goals"][0], "id");
        QCOMPARE(w.outcome(QStringLiteral("bia"), QStringLiteral("delete_olympic_result"), Json{{"p_id", medal}}), QStringLiteral("reply:not_found"));
        QCOMPARE(w.outcome(QStringLiteral("bia"), QStringLiteral("delete_profile_goal"), Json{{"p_id", goal}}), QStringLiteral("reply:not_found"));
        // The same id that failed for bia works for ana, so the refusal came from ownership.
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("delete_olympic_result"), Json{{"p_id", medal}}), QStringLiteral("ok"));
        QCOMPARE(w.showcase(QStringLiteral("bia"), QStringLiteral("ana"))["olympics"]["medals"].size(), size_t(0));
    }

    // An olympiad goal carries the olympiad's next exam on the calendar; none when the
    // calendar has no exam of it ahead.
    void olympiadGoalsCarryTheNextExam()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // OBMEP has exams on the calendar; OBG has none.
        for (const char *slug : {"obmep", "obg"}) {
            const Json olympiad = w.f.client->get(QStringLiteral("/rest/v1/olympiads?select=id&slug=eq.%1").arg(QLatin1String(slug))).json();
            QVERIFY(!olympiad.empty());
            QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_goal"),
                               Json{{"p_goal", Json{{"kind", "olympiad"}, {"year", 2026}, {"olympiad_id", readString(olympiad[0], "id")},
                                                    {"target_result", "ouro"}}}}),
                     QStringLiteral("ok"));
        }
        // Today is asked of the server, whose clock is set by the test; the machine's own date may
        // lie before or after the exams.
        const QDate today = QDateTime::fromString(readString(w.f.client->get(QStringLiteral("/__test/clock")).json(), "now"),
                                                  Qt::ISODate).date();
        QSet<QString> seen;
        for (const Json &goal : readArray(w.showcase(QStringLiteral("ana"), QStringLiteral("ana"))["olympics"], "goals")) {
            const QString slug = readString(goal["olympiad"], "slug");
            // The default is null, so a goal without the key and one with an explicit null are
            // treated alike.
            const Json exam = goal.value("next_exam", Json());
            if (slug == QLatin1String("obmep")) {
                QVERIFY2(exam.is_object(), exam.dump().c_str());
                const QDateTime when = QDateTime::fromString(readString(exam, "date"), Qt::ISODate);
                QVERIFY(when.isValid() && when.date() >= today);
                QVERIFY(readString(exam, "title").contains(QStringLiteral("OBMEP")));
                QVERIFY(exam["stage"].is_number_integer());
            } else if (slug == QLatin1String("obg")) {
                QVERIFY2(exam.is_null(), exam.dump().c_str());
            }
            seen.insert(slug);
        }
        // Without this, a showcase that lists no goals would skip the loop and pass.
        QVERIFY(seen.contains(QStringLiteral("obmep")) && seen.contains(QStringLiteral("obg")));
    }

    // The demo account's first own read gives it XP this week and a completed mission;
    // two claims of it sent at the same moment pay once.
    void simultaneousClaimsPayOnce()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // An account outside the student list, with the e-mail the backend treats as the demo.
        const Json session = w.f.signUp(QStringLiteral("ana.lima@kelvra.test"));
        const QString token = BackendFixture::accessToken(session);
        const QString uid = BackendFixture::userId(session);
        QVERIFY(w.control(QStringLiteral("user_profile"), Json{{"user_id", uid}, {"name", "Ana Beatriz Lima"}, {"username", "ana.lima"},
                                                               {"birth_month", 1}, {"birth_year", 2000}}));
        w.tokens[QStringLiteral("demo")] = token;
        const Json own = w.showcase(QStringLiteral("demo"), QStringLiteral("ana.lima"));
        QVERIFY(readInt(own["week"], "xp") > 0);
        QString code;
        qint64 reward = 0;
        // Takes the first mission that is complete and not yet claimed; code and reward have to
        // come from the same one.
        for (const Json &m : readArray(own["missions"], "missions"))
            if (readBool(m, "is_completed") && !readBool(m, "is_claimed") && code.isEmpty()) {
                code = readString(m, "code");
                reward = readInt(m, "xp_reward");
            }
        QVERIFY2(!code.isEmpty(), own["missions"].dump().c_str());
        // Taken from the read that already gave the demo its XP, so that gift does not show up in
        // the difference below.
        const qint64 before = readInt(own["identity"], "xp");

        // The client's post() hands back a finished reply, so two calls through it would run one
        // after the other. A separate network manager sends the second request while the first is
        // still open, which means the headers have to be set here by hand.
        QNetworkAccessManager nam;
        QList<QNetworkReply *> replies;
        for (int i = 0; i < 2; ++i) {
            QNetworkRequest request(QUrl(w.f.client->base().toString() + QStringLiteral("/rest/v1/rpc/claim_weekly_mission")));
            request.setRawHeader("apikey", w.f.client->key().toLatin1());
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            replies << nam.post(request, toJsonBytes(Json{{"p_template_code", code}}));
        }
        // Runs the event loop until both replies are in, so neither is read before its answer has
        // arrived.
        QTRY_VERIFY(replies[0]->isFinished() && replies[1]->isFinished());
        int paid = 0;
        for (QNetworkReply *r : replies) {
            // A body that is not JSON becomes null and counts as unpaid.
            const Json j = parseJson(r->readAll()).value_or(Json());
            paid += readBool(j, "claimed") ? 1 : 0;
            r->deleteLater();
        }
        // Fails on two payments and also on none, as when both requests refuse each other.
        QCOMPARE(paid, 1);
        // The total is checked as well as the replies, so a second payment that was booked but not
        // reported would still be found.
        QCOMPARE(readInt(w.showcase(QStringLiteral("demo"), QStringLiteral("ana.lima"))["identity"], "xp"), before + reward);
        // The demo's week is given once: later reads add only the reward.
        QCOMPARE(readInt(w.showcase(QStringLiteral("demo"), QStringLiteral("ana.lima"))["week"], "xp"), readInt(own["week"], "xp") + reward);
    }

    // Another student's days are refused under each of the rules that hide the heat map or
    // the statistics; the student's own comparison is not.
    void comparisonRefusedWhenHidden_data()
    {
        QTest::addColumn<QString>("target");
        // A switch the target turns off first, or empty to leave the settings alone. iris is
        // refused with none turned off, through her guardian's setting.
        QTest::addColumn<QString>("switchOff");
        QTest::addColumn<bool>("available");
        QTest::newRow("all shown") << "ana" << "" << true;
        QTest::newRow("stats switched off") << "ana" << "show_stats" << false;
        QTest::newRow("heat map switched off") << "ana" << "show_heatmap" << false;
        QTest::newRow("guardian forbids details") << "iris" << "" << false;
        QTest::newRow("guardian allows details") << "gabi" << "" << true;
    }
    void comparisonRefusedWhenHidden()
    {
        QFETCH(QString, target);
        QFETCH(QString, switchOff);
        QFETCH(bool, available);
        ProfileWorld w;
        QVERIFY(w.build());
        // The target changes the setting with their own token; bia then asks as the visitor.
        if (!switchOff.isEmpty())
            QCOMPARE(w.outcome(target, QStringLiteral("save_profile_edits"), Json{{"p_settings", Json{{switchOff, false}}}}),
                     QStringLiteral("ok"));
        const Json cmp = w.rpc(QStringLiteral("bia"), QStringLiteral("get_xp_comparison"), Json{{"p_target_user_id", w.ids[target]}});
        QCOMPARE(readBool(cmp, "available"), available);
        // The key itself has to be missing, so a refusal may not carry the other student's days,
        // not even as an empty list.
        QCOMPARE(cmp.contains("theirs"), available);
        // The owner's own series stays available whatever the switches.
        QVERIFY(readBool(w.rpc(target, QStringLiteral("get_xp_comparison"), Json{{"p_target_user_id", w.ids[target]}}), "available"));
    }

    void breakdownAndComparisonFollowTheSwitches()
    {
        ProfileWorld w;
        QVERIFY(w.build());
        // Looked up by username, whereas the comparison below takes the user id.
        const Json visible = w.rpc(QStringLiteral("bia"), QStringLiteral("get_profile_performance_breakdown"), Json{{"p_username", "ana"}});
        QVERIFY(readBool(visible, "visible"));
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_edits"), Json{{"p_settings", Json{{"show_performance", false}}}}),
                 QStringLiteral("ok"));
        QVERIFY(!readBool(w.rpc(QStringLiteral("bia"), QStringLiteral("get_profile_performance_breakdown"), Json{{"p_username", "ana"}}), "visible"));
        // The owner keeps seeing their own breakdown with the switch off.
        QVERIFY(readBool(w.rpc(QStringLiteral("ana"), QStringLiteral("get_profile_performance_breakdown"), Json{{"p_username", "ana"}}), "visible"));
        const Json cmp = w.rpc(QStringLiteral("bia"), QStringLiteral("get_xp_comparison"), Json{{"p_target_user_id", w.ids["ana"]}});
        // Turning show_performance off closes the breakdown but not the comparison. The days are
        // Brasília days again, and 03-10 is missing because it has no XP.
        QCOMPARE(cmp["theirs"], (Json::array({Json{{"day", "2026-03-08"}, {"xp", 50}}, Json{{"day", "2026-03-09"}, {"xp", 100}},
                                              Json{{"day", "2026-03-11"}, {"xp", 30}}})));
        QCOMPARE(w.outcome(QStringLiteral("ana"), QStringLiteral("save_profile_edits"), Json{{"p_settings", Json{{"show_stats", false}}}}),
                 QStringLiteral("ok"));
        // Compared as a whole: besides the flag the reply carries nothing, neither ana's days nor
        // the caller's own.
        QCOMPARE(w.rpc(QStringLiteral("bia"), QStringLiteral("get_xp_comparison"), Json{{"p_target_user_id", w.ids["ana"]}}),
                 (Json{{"available", false}}));
    }
};

namespace kelvra::test {
// The class is declared in this source file, so a test runner gets at it through this function and
// owns the object it receives.
std::unique_ptr<QObject> makeProfileRpcTests()
{
    return std::make_unique<TestProfileRpc>();
}
} // namespace kelvra::test

#include "tst_profile_rpc.moc"
