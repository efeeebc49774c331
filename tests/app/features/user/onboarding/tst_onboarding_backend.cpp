// The onboarding's backend side on the local backend: the states list, the checks of
// "complete_onboarding" in page order, what a completion keeps, what a later call may no
// longer change, the chosen olympiads of an older data file, the rate limit, and one
// username rule for the identity page, the availability check and the completion.

#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "features/user/onboarding/steps/identity_rules.h"
#include "features/user/onboarding/onboarding_data_service.h"
#include "features/user/onboarding/onboarding_service.h"
#include "local_backend/server/database.h"
#include "platform/async/clock.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

constexpr char kMandacaru[] = "3f1c2b9e-0d4a-5e77-9a61-2b8c4d5e6f01";
constexpr char kObmep[] = "1ab92876-6a05-5151-a10d-2dcd9699ec01";

// Answers that pass every check; each refusal case changes one thing.
Json validAnswers()
{
    return Json{{"name", "Nina Souza"},       {"username", "nina_s"},
                {"bio", "Gosto de números."}, {"birth_month", 5},
                {"birth_year", 2010},         {"state", "Pará"},
                {"state_code", "PA"},         {"selected_olympics", {kMandacaru, kObmep}},
                {"experience", "self"},       {"main_goals", {"medal", "learn"}},
                {"daily_time", "30-60"}};
}

// The refusal code of a completion, empty when it was accepted.
QString outcomeOf(const Json &answers)
{
    OnboardingService service;
    auto r = runTask(service.completeOnboarding(answers));
    if (!r.finished())
        return QStringLiteral("(no answer)");
    if (!r.failed())
        return {};
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const OnboardingException &e) {
        return e.code();
    } catch (const std::exception &e) {
        return QStringLiteral("(other failure: %1)").arg(QString::fromUtf8(e.what()));
    }
}

} // namespace

class TestOnboardingBackend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void statesComeInPortugueseOrder();
    void eachRefusalInPageOrder_data();
    void eachRefusalInPageOrder();
    void completionKeepsProfileAndChosenOlympiads();
    void aLaterCallKeepsTheIdentity();
    void aLaterCallsBioLandsOrIsRefused_data();
    void aLaterCallsBioLandsOrIsRefused();
    void anOlderDataFileKeepsTheChosenOlympiads();
    void savesAreRateLimited();
    void oneUsernameRuleEverywhere_data();
    void oneUsernameRuleEverywhere();
    void oneBioRuleEverywhere_data();
    void oneBioRuleEverywhere();

private:
    LocalSession m_session;
};

void TestOnboardingBackend::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
}

void TestOnboardingBackend::cleanup()
{
    m_session.stop();
}

void TestOnboardingBackend::statesComeInPortugueseOrder()
{
    OnboardingDataService service;
    auto r = runTask(service.getStates());
    QVERIFY2(r.finished() && !r.failed(), qPrintable(r.error()));
    const QList<BrazilianState> states = r.value();
    QCOMPARE(states.size(), 27);
    QStringList names;
    for (const BrazilianState &s : states)
        names << s.nome;
    const qsizetype para = names.indexOf(QStringLiteral("Pará"));
    QVERIFY(para >= 0);
    QCOMPARE(names.mid(para, 3), (QStringList{"Pará", "Paraíba", "Paraná"}));
    QCOMPARE(names.first(), QStringLiteral("Acre"));
    QCOMPARE(names.last(), QStringLiteral("Tocantins"));
    const BrazilianState &pa = states[para];
    QCOMPARE(pa.sigla, QStringLiteral("PA"));
    QCOMPARE(pa.regiaoNome, std::optional<QString>(QStringLiteral("Norte")));
    bool number = false;
    QVERIFY(pa.id.toInt(&number) > 0 && number); // an integer column, kept as its text
}

void TestOnboardingBackend::eachRefusalInPageOrder_data()
{
    QTest::addColumn<Json>("changes"); // merged over the valid answers
    QTest::addColumn<QString>("code");

    QTest::newRow("name too short") << Json{{"name", "Ni"}} << "invalid_name";
    QTest::newRow("name of digits only") << Json{{"name", "12345"}} << "invalid_name";
    QTest::newRow("name with two spaces") << Json{{"name", "Nina  Souza"}} << "invalid_name";
    QTest::newRow("username starting with a digit") << Json{{"username", "1nina"}} << "invalid_username";
    QTest::newRow("username with two dots") << Json{{"username", "ni..na"}} << "invalid_username";
    QTest::newRow("reserved username") << Json{{"username", "Suporte"}} << "username_reserved";
    QTest::newRow("taken username, other case") << Json{{"username", "Tomado"}} << "username_taken";
    QTest::newRow("no birth year") << Json{{"birth_year", nullptr}} << "birth_date_required";
    QTest::newRow("month 13") << Json{{"birth_month", 13}} << "implausible_date";
    // Ages count on the Brasília date (UTC−3).
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).date();
    const QDate twelve = today.addYears(-12);
    const QDate nextMonth = today.addMonths(1);
    const QDate eleven = twelve.addMonths(1);
    QTest::newRow("born next month") << Json{{"birth_month", nextMonth.month()}, {"birth_year", nextMonth.year()}}
                                     << "implausible_date";
    QTest::newRow("a month short of twelve") << Json{{"birth_month", eleven.month()}, {"birth_year", eleven.year()}}
                                             << "age_below_minimum";
    QTest::newRow("long bio") << Json{{"bio", std::string(201, 'a')}} << "invalid_bio";
    QTest::newRow("bio of six line breaks") << Json{{"bio", "a\nb\nc\nd\ne\nf\ng"}} << "invalid_bio";
    QTest::newRow("phone in bio") << Json{{"bio", "me chama (11) 98765-4321"}} << "bio_contact_info";
    QTest::newRow("link in bio") << Json{{"bio", "veja kelvra.com.br"}} << "bio_contact_info";
    QTest::newRow("handle in bio") << Json{{"bio", "segue @nina.s"}} << "bio_contact_info";
    QTest::newRow("unknown state") << Json{{"state_code", "XX"}} << "invalid_state";
    QTest::newRow("no olympiad") << Json{{"selected_olympics", Json::array()}} << "invalid_olympics";
    QTest::newRow("unknown olympiad") << Json{{"selected_olympics", {"nope"}}} << "invalid_olympics";
    QTest::newRow("unknown experience") << Json{{"experience", "expert"}} << "invalid_experience";
    QTest::newRow("no goal") << Json{{"main_goals", Json::array()}} << "invalid_main_goals";
    QTest::newRow("unknown goal") << Json{{"main_goals", {"fame"}}} << "invalid_main_goals";
    QTest::newRow("no daily time") << Json{{"daily_time", nullptr}} << "invalid_daily_time";
    // Checked in page order: the first page's fault wins over a later one.
    QTest::newRow("name before daily time") << Json{{"name", "N"}, {"daily_time", nullptr}} << "invalid_name";
    QTest::newRow("twelve this month") << Json{{"birth_month", twelve.month()}, {"birth_year", twelve.year()}} << "";
    QTest::newRow("no state is fine") << Json{{"state", nullptr}, {"state_code", nullptr}} << "";
}

void TestOnboardingBackend::eachRefusalInPageOrder()
{
    QFETCH(Json, changes);
    QFETCH(QString, code);
    QVERIFY(!m_session.signUp(LocalSession::email("tomado")).isEmpty());
    QVERIFY(m_session.setProfileColumns(Json{{"username", "tomado"}}));
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    Json answers = validAnswers();
    answers.update(changes);
    QCOMPARE(outcomeOf(answers), code);
}

void TestOnboardingBackend::completionKeepsProfileAndChosenOlympiads()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    Json answers = validAnswers();
    answers["state"] = "para"; // the name kept is the table's
    answers["username"] = "Nina_S";
    QCOMPARE(outcomeOf(answers), QString());

    auto &client = SupabaseBackend::client();
    auto profile = runTask(client.from(QStringLiteral("user_profiles")).select(QStringLiteral("*"))
                               .eq(QStringLiteral("user_id"), SupabaseBackend::currentUserId()).single().execute());
    QVERIFY2(profile.finished() && !profile.failed(), qPrintable(profile.error()));
    const Json row = profile.value().data;
    QCOMPARE(readString(row, "username"), QStringLiteral("nina_s"));
    QCOMPARE(readString(row, "state"), QStringLiteral("Pará"));
    QCOMPARE(readString(row, "state_code"), QStringLiteral("PA"));
    QCOMPARE(readInt(row, "birth_year"), 2010);
    QCOMPARE(row["main_goals"], (Json::array({"medal", "learn"})));
    QCOMPARE(readString(row, "daily_time"), QStringLiteral("30-60"));
    QVERIFY(readBool(row, "onboarding_completed"));
    QVERIFY(!readString(row, "onboarding_completed_at").isEmpty());

    auto chosen = runTask(client.from(QStringLiteral("user_olympiad_preferences")).select(QStringLiteral("olympiad_id, position"))
                              .order(QStringLiteral("position")).execute());
    QVERIFY2(chosen.finished() && !chosen.failed(), qPrintable(chosen.error()));
    QCOMPARE(chosen.value().data.size(), size_t(2));
    QCOMPARE(readString(chosen.value().data[0], "olympiad_id"), QString::fromLatin1(kMandacaru));
    // The first completion features the chosen olympiads on the profile, in their order.
    const auto featured = [&client] {
        auto settings = runTask(client.from(QStringLiteral("profile_settings")).select(QStringLiteral("featured_olympiads"))
                                    .eq(QStringLiteral("user_id"), SupabaseBackend::currentUserId()).maybeSingle().execute());
        return settings.finished() && !settings.failed() ? settings.value().data.value("featured_olympiads", Json()) : Json();
    };
    QCOMPARE(featured(), (Json::array({kMandacaru, kObmep})));

    // A later change replaces the choice rather than adding to it.
    answers["selected_olympics"] = Json::array({kObmep});
    QCOMPARE(outcomeOf(answers), QString());
    chosen = runTask(client.from(QStringLiteral("user_olympiad_preferences")).select(QStringLiteral("olympiad_id")).execute());
    QCOMPARE(chosen.value().data.size(), size_t(1));
    // The profile's own list is the student's from then on.
    QCOMPARE(featured(), (Json::array({kMandacaru, kObmep})));
}

// The profile row's identity columns and the chosen olympiads, in the order returned.
Json identityAndChoice()
{
    auto &client = SupabaseBackend::client();
    auto row = runTask(client.from(QStringLiteral("user_profiles"))
                           .select(QStringLiteral("name, username, bio, birth_month, birth_year, state_code, main_goals"))
                           .eq(QStringLiteral("user_id"), SupabaseBackend::currentUserId()).single().execute());
    auto chosen = runTask(client.from(QStringLiteral("user_olympiad_preferences")).select(QStringLiteral("olympiad_id")).execute());
    if (!row.finished() || row.failed() || !chosen.finished() || chosen.failed())
        return {};
    Json out = row.value().data;
    Json ids = Json::array();
    for (const Json &r : chosen.value().data)
        ids.push_back(readString(r, "olympiad_id"));
    out["olympiads"] = ids;
    return out;
}

// Once the onboarding is complete, neither a stale client nor a crafted call can blank
// the identity or move the birth date; the academic answers still change.
void TestOnboardingBackend::aLaterCallKeepsTheIdentity()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    QCOMPARE(outcomeOf(validAnswers()), QString());
    Json crafted = validAnswers();
    crafted.update(Json{{"name", ""}, {"username", "outro.nome"}, {"bio", nullptr}, {"birth_month", 1},
                        {"birth_year", Clock::now().toUTC().date().year() - 20}, {"state", nullptr}, {"state_code", nullptr},
                        {"selected_olympics", {kObmep, kMandacaru}}, {"main_goals", {"practice"}}});
    QCOMPARE(outcomeOf(crafted), QString());
    const Json after = identityAndChoice();
    QCOMPARE(readString(after, "name"), QStringLiteral("Nina Souza"));
    QCOMPARE(readString(after, "username"), QStringLiteral("nina_s"));
    QCOMPARE(readString(after, "bio"), QStringLiteral("Gosto de números."));
    QCOMPARE(readInt(after, "birth_month"), 5);
    QCOMPARE(readInt(after, "birth_year"), 2010);
    QCOMPARE(after["main_goals"], Json::array({"practice"}));
    QVERIFY(after["state_code"].is_null());
    QCOMPARE(after["olympiads"], (Json::array({kObmep, kMandacaru})));
    // The username a crafted call named is still free for anyone.
    auto check = runTask(UserProfileService::instance().checkUsername(QStringLiteral("outro.nome")));
    QVERIFY(check.finished() && check.value().available);
}

void TestOnboardingBackend::aLaterCallsBioLandsOrIsRefused_data()
{
    QTest::addColumn<QString>("stored"); // the profile's bio before the call, as stored
    QTest::addColumn<Json>("bio");
    QTest::addColumn<QString>("code"); // the refusal, empty when the call succeeds
    QTest::addColumn<QString>("kept"); // the profile's bio afterwards
    const QString before = QStringLiteral("Gosto de números.");
    const QString older = QStringLiteral("me acha no insta"); // let through before the rule named networks
    const QString near = QStringLiteral("Treino OBMEP e OBF toda noite. ").repeated(4) + QStringLiteral("Geometria é comigo.\n")
                         + QStringLiteral("Rumo ao ouro neste ano, calma e o foco!");
    QTest::newRow("183 characters") << before << Json(near) << "" << near;
    QTest::newRow("none") << before << Json(nullptr) << "" << before;
    QTest::newRow("the stored one again") << before << Json(before) << "" << before;
    QTest::newRow("a phone") << before << Json("me chama (11) 98765-4321") << "bio_contact_info" << before;
    QTest::newRow("201 characters") << before << Json(QString(201, QLatin1Char('a'))) << "invalid_bio" << before;
    QTest::newRow("an older stored one sent back") << older << Json(older) << "" << older;
}

// A first run's completion that comes again once the profile is complete (a second
// device, a retry whose first reply was lost): its bio is kept, or refused with the
// identity page's reason, never dropped behind a success.
void TestOnboardingBackend::aLaterCallsBioLandsOrIsRefused()
{
    QFETCH(QString, stored);
    QFETCH(Json, bio);
    QFETCH(QString, code);
    QFETCH(QString, kept);
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    QCOMPARE(outcomeOf(validAnswers()), QString());
    QVERIFY(m_session.setProfileColumns(Json{{"bio", stored}}));
    Json again = validAnswers();
    again["bio"] = bio;
    QCOMPARE(outcomeOf(again), code);
    QCOMPARE(readString(identityAndChoice(), "bio"), kept);
}

// A data file written while the chosen olympiads had their former table: read under the
// new name, in the order chosen, and the former table gone.
void TestOnboardingBackend::anOlderDataFileKeepsTheChosenOlympiads()
{
    m_session.stop();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kelvra.sqlite"));
    m_session.useDataFile(file);
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    Json answers = validAnswers();
    answers["selected_olympics"] = Json::array({kObmep, kMandacaru});
    QCOMPARE(outcomeOf(answers), QString());
    m_session.stop();
    {
        // Back to the older file's shape: the former table, the move not yet run.
        backend::Database db;
        QString error;
        QVERIFY2(db.open(file, &error), qPrintable(error));
        db.execScript(QStringLiteral("ALTER TABLE user_olympiad_preferences RENAME TO user_olympiads"));
        db.exec(QStringLiteral("DELETE FROM backend_settings WHERE key = 'seed:chosen_olympiads_renamed'"));
        QVERIFY(db.tableExists(QStringLiteral("user_olympiads")));
    }
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(m_session.signIn(LocalSession::email("nina")));
    QCOMPARE(identityAndChoice()["olympiads"], (Json::array({kObmep, kMandacaru})));
    m_session.stop();
    backend::Database db;
    QString error;
    QVERIFY2(db.open(file, &error), qPrintable(error));
    QVERIFY(!db.tableExists(QStringLiteral("user_olympiads")));
    db.close();
    m_session.useDataFile(QString()); // the next cases run in memory again
    QVERIFY2(m_session.start(), qPrintable(m_session.error())); // for cleanup()
}

void TestOnboardingBackend::savesAreRateLimited()
{
    m_session.control(QStringLiteral("onboarding_rate_limit"), Json{{"saves", 2}});
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    QCOMPARE(outcomeOf(Json{{"name", "N"}}), QStringLiteral("invalid_name"));
    QCOMPARE(outcomeOf(validAnswers()), QString());
    QCOMPARE(outcomeOf(validAnswers()), QStringLiteral("rate_limited"));
    // Another student has saves of their own.
    QVERIFY(!m_session.signUp(LocalSession::email("bia")).isEmpty());
    Json bia = validAnswers();
    bia["username"] = "bia_s";
    QCOMPARE(outcomeOf(bia), QString());
}


void TestOnboardingBackend::oneUsernameRuleEverywhere_data()
{
    QTest::addColumn<QString>("username"); // as typed
    QTest::addColumn<QString>("reason");   // the availability check's; empty: available
    QTest::addColumn<QString>("code");     // the completion's refusal; empty: saved

    const QString invalid = QStringLiteral("invalid_format");
    const QString refused = QStringLiteral("invalid_username");
    QTest::newRow("a dot inside") << "ana.silva" << "" << "";
    QTest::newRow("a dot and an underscore apart") << "a.b_c9" << "" << "";
    QTest::newRow("capitals, kept lower-cased") << "Ana.Silva" << "" << "";
    QTest::newRow("blanks around") << "  ana.s  " << "" << "";
    QTest::newRow("twenty characters") << QString(20, QLatin1Char('a')) << "" << "";
    QTest::newRow("three characters") << "a.b" << "" << "";
    QTest::newRow("two dots") << "ana..silva" << invalid << refused;
    QTest::newRow("a dot then an underscore") << "ana._silva" << invalid << refused;
    QTest::newRow("ends with a dot") << "ana.s." << invalid << refused;
    QTest::newRow("starts with a dot") << ".ana" << invalid << refused;
    QTest::newRow("starts with a digit") << "1ana" << invalid << refused;
    QTest::newRow("two characters") << "an" << invalid << refused;
    QTest::newRow("twenty-one characters") << QString(21, QLatin1Char('a')) << invalid << refused;
    QTest::newRow("a hyphen") << "ana-silva" << invalid << refused;
    QTest::newRow("an accented letter") << "anã.silva" << invalid << refused;
    QTest::newRow("reserved") << "Kelvra" << "reserved" << "username_reserved";
    QTest::newRow("taken, in another case") << "Tomado.1" << "taken" << "username_taken";
}

// A name the identity page lets through is asked about; what the check calls free the
// completion saves, and what it refuses the completion refuses for the same reason.
void TestOnboardingBackend::oneUsernameRuleEverywhere()
{
    QFETCH(QString, username);
    QFETCH(QString, reason);
    QFETCH(QString, code);
    QVERIFY(!m_session.signUp(LocalSession::email("tomado")).isEmpty());
    QVERIFY(m_session.setProfileColumns(Json{{"username", "tomado.1"}}));
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());

    QCOMPARE(IdentityRules::usernameMessage(username.trimmed()).has_value(), reason == QLatin1String("invalid_format"));
    auto check = runTask(UserProfileService::instance().checkUsername(username));
    QVERIFY2(check.finished() && !check.failed(), qPrintable(check.error()));
    QCOMPARE(check.value().available, reason.isEmpty());
    QCOMPARE(check.value().reason.value_or(QString()), reason);

    Json answers = validAnswers();
    answers["username"] = username;
    QCOMPARE(outcomeOf(answers), code);
}

void TestOnboardingBackend::oneBioRuleEverywhere_data()
{
    QTest::addColumn<QString>("bio");
    QTest::addColumn<QString>("code"); // the completion's refusal, empty when it saves
    QTest::newRow("school and year") << "3º ano, nota 980 na redação" << "";
    QTest::newRow("a year and a score") << "OBMEP 2025: 152 pontos" << "";
    QTest::newRow("200 over five lines") << QString(QString(39, QLatin1Char('x')) + QLatin1Char('\n')).repeated(5) << "";
    QTest::newRow("a phone with spaces") << "me chama no 11 98765 4321" << "bio_contact_info";
    QTest::newRow("a phone with a country code") << "+55 (21) 3456-7890" << "bio_contact_info";
    QTest::newRow("a network by name") << "me acha no insta" << "bio_contact_info";
    QTest::newRow("an app link") << "meu site: nina.app" << "bio_contact_info";
    QTest::newRow("an address") << "https://exemplo.org/nina" << "bio_contact_info";
    QTest::newRow("201 characters") << QString(201, QLatin1Char('a')) << "invalid_bio";
}

// What the identity page lets through, the completion saves; what it holds back, the
// completion refuses.
void TestOnboardingBackend::oneBioRuleEverywhere()
{
    QFETCH(QString, bio);
    QFETCH(QString, code);
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    QCOMPARE(!IdentityRules::bioMessage(bio).has_value(), code.isEmpty());
    Json answers = validAnswers();
    answers["bio"] = bio;
    QCOMPARE(outcomeOf(answers), code);
}

KELVRA_TEST_CLASS(TestOnboardingBackend)
#include "tst_onboarding_backend.moc"
