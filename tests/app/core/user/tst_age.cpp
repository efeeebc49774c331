// The age bracket: its wire texts, the change messages and the unlock dialog texts as
// tables; against the local backend, the bracket counted on the Brasília date from the
// last day of the birth month, the unlocks reported on crossing 14 and 16, and the
// student's birth-date changes with every refusal and the cooldown after the free one.

#include "core/user/age/age_notifier.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "user_test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;

namespace {
AgeService &ages()
{
    return AgeService::instance();
}

// The rows give instants in UTC because the strings end in Z. Brasília is three hours behind, so
// 03:00Z is midnight there.
QDateTime ageTestUtc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}
} // namespace

class TestAge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void bracketFromWire_data();
    void bracketFromWire();
    void updateAlwaysNotifies();
    void errorMessages_data();
    void errorMessages();
    void unlockCopy_data();
    void unlockCopy();
    void bracketOnTheBrasiliaDate_data();
    void bracketOnTheBrasiliaDate();
    void unlocksReportedOnCrossing_data();
    void unlocksReportedOnCrossing();
    void birthDateChangesThroughTheCooldown();
    void failuresReadAsError();

private:
    bool startAt(const QDateTime &now, int birthMonth, int birthYear);

    // Null in the tables that never call startAt(), and resetting a null pointer in cleanup() does
    // nothing. Being declared before m_world, it is also destroyed after it.
    std::unique_ptr<ScopedFixedClock> m_clock;
    test::UserWorld m_world;
};

// Runs after every row. The age service is one shared instance, so unlocks left pending by one row
// would otherwise be handed to the next; the last statement takes them away.
void TestAge::cleanup()
{
    // The world stops while the clock is still fixed, the reverse of the order in startAt().
    m_world.stop();
    m_clock.reset();
    (void)ages().consumePendingUnlocks();
}

// Signs up a fresh student at the given moment. A birthMonth of 0 leaves the profile without a
// birth date and still counts as success; on false, the callers print m_world.error().
bool TestAge::startAt(const QDateTime &now, int birthMonth, int birthYear)
{
    // The clock is fixed before the backend starts and the account is made, so nothing in the row
    // happens at the real time.
    m_clock = std::make_unique<ScopedFixedClock>(now);
    if (!m_world.start() || m_world.signUp("idade").isEmpty())
        return false;
    // The birth date is written straight into the profile columns, not through updateBirthDate(),
    // so it does not use up the student's free change.
    return birthMonth == 0 || m_world.session().setProfileColumns(Json{{"birth_month", birthMonth}, {"birth_year", birthYear}});
}

void TestAge::bracketFromWire_data()
{
    QTest::addColumn<QString>("wire");
    QTest::addColumn<AgeBracket>("bracket");
    QTest::newRow("under_14") << "under_14" << AgeBracket::under14;
    QTest::newRow("14_15") << "14_15" << AgeBracket::age14to15;
    QTest::newRow("16_17") << "16_17" << AgeBracket::age16to17;
    QTest::newRow("18_plus") << "18_plus" << AgeBracket::adult;
    // The enumerator is called adult but its wire text is 18_plus, so this text is unknown and
    // falls to the youngest bracket, as empty and null texts do.
    QTest::newRow("a member's name") << "adult" << AgeBracket::under14;
    QTest::newRow("empty") << "" << AgeBracket::under14;
    QTest::newRow("none") << QString() << AgeBracket::under14;
}

void TestAge::bracketFromWire()
{
    QFETCH(QString, wire);
    QFETCH(AgeBracket, bracket);
    QCOMPARE(ageBracketFromWire(wire), bracket);
    // The way back is checked only for real wire texts. An empty text or "adult" reads as under14,
    // whose wire text is under_14, so those rows could not return to what they started from.
    if (!wire.isEmpty() && wire != QLatin1String("adult"))
        QCOMPARE(ageBracketWire(bracket), wire);
}

// The first update, made before the spy exists, makes adult the current value. The second
// therefore changes nothing and must still signal, and reset() signals too, which gives the count
// of 2.
void TestAge::updateAlwaysNotifies()
{
    AgeNotifier::instance().update(AgeBracket::adult);
    QSignalSpy spy(&AgeNotifier::instance(), &AgeNotifier::changed);
    AgeNotifier::instance().update(AgeBracket::adult);
    AgeNotifier::instance().reset();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(AgeNotifier::instance().value(), AgeBracket::under14);
}

void TestAge::errorMessages_data()
{
    QTest::addColumn<QString>("code"); // "-": none
    QTest::addColumn<int>("days");     // -1: none
    QTest::addColumn<QString>("message");
    QTest::newRow("cooldown with days") << "cooldown" << 12
                                        << "Você já alterou sua data de nascimento. Tente de novo em 12 dias.";
    // With no day count from the caller, the message falls back to the full cooldown of 35 days.
    QTest::newRow("cooldown without days") << "cooldown" << -1
                                           << "Você já alterou sua data de nascimento. Tente de novo em 35 dias.";
    QTest::newRow("downgrade") << "downgrade_not_allowed" << -1
                               << "Não é possível trocar por uma data que diminua sua faixa etária.";
    QTest::newRow("implausible") << "implausible_date" << -1 << "Data de nascimento inválida.";
    QTest::newRow("supervised") << "guardian_supervised" << -1
                                << "Sua conta é supervisionada: quem corrige a data é o seu responsável, no painel dele.";
    QTest::newRow("too young") << "age_below_minimum" << -1 << "O Kelvra é para quem tem 12 anos ou mais.";
    QTest::newRow("signed out") << "not_authenticated" << -1 << "Sessão expirada. Entre novamente.";
    QTest::newRow("the client's own failure") << "error" << -1 << "Não foi possível salvar a data. Tente novamente.";
    // Days without a code are ignored: the general message comes back although 3 was given.
    QTest::newRow("none") << "-" << 3 << "Não foi possível salvar a data. Tente novamente.";
}

void TestAge::errorMessages()
{
    QFETCH(QString, code);
    QFETCH(int, days);
    QFETCH(QString, message);
    // The columns hold plain values, so "-" and negative days are turned into empty optionals
    // here. A day count of 0 would still be passed on as a value.
    const std::optional<QString> c = code == QLatin1String("-") ? std::nullopt : std::optional<QString>(code);
    const std::optional<int> d = days < 0 ? std::nullopt : std::optional<int>(days);
    QCOMPARE(AgeService::birthDateErrorMessage(c, d), message);
}

void TestAge::unlockCopy_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("title"); // empty: no dialog
    // The list holds the keys of both ages, yet only one dialog is returned, the one for the older
    // age.
    QTest::newRow("both: the 16-year dialog wins") << QStringList{"ai_chat", "public_name"} << "Você completou 16 anos!";
    QTest::newRow("AI only") << QStringList{"ai_chat"} << "Você completou 14 anos!";
    QTest::newRow("other keys") << QStringList{"state", "bio"} << "";
    QTest::newRow("none") << QStringList{} << "";
}

void TestAge::unlockCopy()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, title);
    const auto copy = AgeService::unlockCopy(keys);
    // No dialog gives a null QString, which Qt compares equal to the empty title of the table.
    QCOMPARE(copy ? copy->title : QString(), title);
    // The body must match the title: the 16-year dialog speaks of the privacy settings, the
    // 14-year one of the AI chat.
    if (copy)
        QVERIFY(copy->body.contains(title.contains(QLatin1String("16")) ? QStringLiteral("Privacidade")
                                                                         : QStringLiteral("Kelvra AI")));
}

void TestAge::bracketOnTheBrasiliaDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("month"); // 0: no birth date
    QTest::addColumn<int>("year");
    QTest::addColumn<AgeBracket>("bracket");
    // Born in March 2012: 14 on 31 March 2026, Brasília time.
    QTest::newRow("the day before the month's last") << ageTestUtc("2026-03-30T15:00:00Z") << 3 << 2012 << AgeBracket::under14;
    // 02:59Z on the 31st is 23:59 on the 30th in Brasília. A count on the UTC date would already
    // give 14, and one minute later, in the next row, both dates agree.
    QTest::newRow("23:59 in Brasília, already the 31st in UTC") << ageTestUtc("2026-03-31T02:59:00Z") << 3 << 2012
                                                                << AgeBracket::under14;
    QTest::newRow("midnight in Brasília") << ageTestUtc("2026-03-31T03:00:00Z") << 3 << 2012 << AgeBracket::age14to15;
    // 2026 is not a leap year, so the 28th is the month's last day and 2026 - 2010 = 16 already
    // counts.
    QTest::newRow("February ends on the 28th") << ageTestUtc("2026-02-28T12:00:00Z") << 2 << 2010 << AgeBracket::age16to17;
    // 2028 - 2010 = 18, but this February ends on the 29th, so on the 28th the student is still 17
    // and not yet an adult.
    QTest::newRow("February 29th counts in a leap year") << ageTestUtc("2028-02-28T12:00:00Z") << 2 << 2010
                                                         << AgeBracket::age16to17 /* 17 from the 29th, still 16_17 */;
    // 2026 - 2008 = 18 is reached on the 31st itself; the next row, one day earlier, still counts
    // 17.
    QTest::newRow("18 on the last day of December") << ageTestUtc("2026-12-31T12:00:00Z") << 12 << 2008 << AgeBracket::adult;
    QTest::newRow("17 the day before") << ageTestUtc("2026-12-30T12:00:00Z") << 12 << 2008 << AgeBracket::age16to17;
    QTest::newRow("no birth date") << ageTestUtc("2026-03-30T15:00:00Z") << 0 << 0 << AgeBracket::under14;
}

void TestAge::bracketOnTheBrasiliaDate()
{
    QFETCH(QDateTime, now);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(AgeBracket, bracket);
    QVERIFY2(startAt(now, month, year), qPrintable(m_world.error()));
    KELVRA_AWAIT(info, ages().getBirthDateInfo());
    QVERIFY(info.value());
    QCOMPARE(info.value()->bracket, bracket);
    // Reading the birth date also brings the notifier to the same bracket, with no separate sync.
    QCOMPARE(AgeNotifier::instance().value(), bracket);
    // Without a birth date the info itself is still present, with month and year empty instead of
    // 0.
    QCOMPARE(info.value()->month, month ? std::optional<int>(month) : std::nullopt);
    QCOMPARE(info.value()->year, year ? std::optional<int>(year) : std::nullopt);
}

void TestAge::unlocksReportedOnCrossing_data()
{
    QTest::addColumn<int>("birthYear");   // born in March: each birthday falls on 31 March
    QTest::addColumn<QString>("later");   // the second sync's Brasília day
    QTest::addColumn<QStringList>("keys"); // reported then
    // Born in March 2012: 13 on 20 March 2026, 14 from 31 March, so the sync on 1 April finds the
    // step.
    QTest::newRow("turning 14") << 2012 << "2026-04-01" << QStringList{"ai_chat"};
    QTest::newRow("turning 16") << 2010 << "2026-04-01" << QStringList{"public_name"};
    // Born in March 2011: the birthday passes from 14 to 15, inside one bracket, so nothing is
    // opened.
    QTest::newRow("nothing crossed") << 2011 << "2026-04-01" << QStringList{};
    // From 13 to 16 between two syncs: both limits are passed at once, and both keys come in one
    // list, the one for 14 first.
    QTest::newRow("from under 14 to 16 at once") << 2012 << "2028-04-01" << QStringList{"ai_chat", "public_name"};
}

void TestAge::unlocksReportedOnCrossing()
{
    QFETCH(int, birthYear);
    QFETCH(QString, later);
    QFETCH(QStringList, keys);
    // 20 March lies before the birthday on the 31st, so the first sync records the younger age in
    // every row.
    QVERIFY2(startAt(ageTestUtc("2026-03-20T15:00:00Z"), 3, birthYear), qPrintable(m_world.error()));

    // The first report of a birth date opens nothing.
    KELVRA_AWAIT(first, ages().syncOnStartup());
    QVERIFY(!ages().consumePendingUnlocks());

    // 15:00 UTC is noon in Brasília, so the day is the same in both zones and the row depends on
    // the date alone.
    Clock::setFixed(QDateTime(QDate::fromString(later, Qt::ISODate), QTime(15, 0), Qt::UTC));
    KELVRA_AWAIT(second, ages().syncOnStartup());
    QCOMPARE(ages().consumePendingUnlocks().value_or(QStringList{QStringLiteral("<none>")}),
             keys.isEmpty() ? QStringList{QStringLiteral("<none>")} : keys);
    QVERIFY(!ages().consumePendingUnlocks()); // taken once

    // A sync on the same day finds the bracket already recorded, so a crossing is reported once
    // and not at each start.
    KELVRA_AWAIT(third, ages().syncOnStartup());
    QVERIFY(!ages().consumePendingUnlocks());
}

// One free change, then 35 days between changes; the refusals come first, in order.
void TestAge::birthDateChangesThroughTheCooldown()
{
    // Born in June 2011, the student turns 15 only on 30 June 2026, so on 10 May the bracket is
    // 14_15.
    QVERIFY2(startAt(ageTestUtc("2026-05-10T15:00:00Z"), 6, 2011), qPrintable(m_world.error())); // 14
    const auto change = [](int month, int year) { return runTask(AgeService::instance().updateBirthDate(month, year)).value(); };
    // Makes a real attempt and puts its outcome into one text. When it gives "success", the date
    // has been changed and a new cooldown runs.
    const auto refusal = [&](int month, int year) {
        const BirthDateChangeResult r = change(month, year);
        return r.success ? QStringLiteral("success") : r.errorCode.value_or(QStringLiteral("none"));
    };

    KELVRA_AWAIT(before, ages().getBirthDateInfo());
    QCOMPARE(before.value()->freeChangesLeft, 1);
    QCOMPARE(before.value()->cooldownDaysRemaining, 0);

    QCOMPARE(refusal(13, 2011), QStringLiteral("implausible_date"));
    QCOMPARE(refusal(12, 2026), QStringLiteral("implausible_date")); // not yet born
    QCOMPARE(refusal(1, 1890), QStringLiteral("implausible_date"));
    // Ten years old in May 2026, below the minimum of 12.
    QCOMPARE(refusal(1, 2016), QStringLiteral("age_below_minimum"));
    // Twelve until 30 June 2026, so the minimum is met, but the bracket would fall from 14_15 to
    // under_14.
    QCOMPARE(refusal(6, 2013), QStringLiteral("downgrade_not_allowed"));

    // The five refusals above have cost nothing: the free change is still there, and this one
    // spends it.
    const BirthDateChangeResult moved = change(3, 2010); // 16
    QVERIFY(moved.success);
    QCOMPARE(moved.freeChangesLeft, std::optional<int>(0));
    QCOMPARE(AgeNotifier::instance().value(), AgeBracket::age16to17);

    // February 2010 also gives 16, so the bracket would stay and the cooldown is the only ground
    // for refusal.
    const BirthDateChangeResult early = change(2, 2010);
    QCOMPARE(early.errorCode, std::optional<QString>(QStringLiteral("cooldown")));
    QCOMPARE(early.daysRemaining, std::optional<int>(35));
    QCOMPARE(AgeService::birthDateErrorMessage(early.errorCode, early.daysRemaining),
             QStringLiteral("Você já alterou sua data de nascimento. Tente de novo em 35 dias."));

    // 34 of the 35 days leave 1. The refused attempt neither restarted the wait nor counted as a
    // change, so the count is 1 and the month is still March.
    Clock::advance(std::chrono::hours(24 * 34));
    KELVRA_AWAIT(waiting, ages().getBirthDateInfo());
    QCOMPARE(waiting.value()->cooldownDaysRemaining, 1);
    QCOMPARE(waiting.value()->changeCount, 1);
    QCOMPARE(waiting.value()->month, std::optional<int>(3));

    // The 35th day is enough for a change, and the next attempt on that day meets a full 35 days
    // again.
    Clock::advance(std::chrono::hours(24));
    QCOMPARE(refusal(2, 2010), QStringLiteral("success"));
    QCOMPARE(change(1, 2010).daysRemaining, std::optional<int>(35));

    // A supervised account's date is the guardian's to correct.
    const QString uid = SupabaseBackend::currentUserId();
    QVERIFY(m_world.session().control(QStringLiteral("guardian_link"), Json{{"user_id", uid}}) == 204);
    // 40 days outlast the 35-day cooldown, so the refusal below comes from the guardian link
    // alone.
    Clock::advance(std::chrono::hours(24 * 40));
    QCOMPARE(refusal(1, 2010), QStringLiteral("guardian_supervised"));
}

void TestAge::failuresReadAsError()
{
    QVERIFY2(startAt(ageTestUtc("2026-05-10T15:00:00Z"), 6, 2011), qPrintable(m_world.error()));
    AgeNotifier::instance().update(AgeBracket::age14to15);
    QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/rpc/update_birth_date")));
    KELVRA_AWAIT(failed, ages().updateBirthDate(3, 2010));
    QVERIFY(!failed.value().success);
    QCOMPARE(failed.value().errorCode, std::optional<QString>(QStringLiteral("error")));
    // A failed call carries no day count, so no cooldown can be read out of it.
    QVERIFY(!failed.value().daysRemaining);

    // Makes the next call of one RPC succeed with an empty array where an object is expected. This
    // tests the reading of the answer, while failNext() above tests the failed call; the count of
    // 1 means it must be set again for each call.
    const auto answerNotAMap = [this](const char *rpc) {
        return m_world.session().control(QStringLiteral("failures"),
                                         Json{{"path", QString(QStringLiteral("/rest/v1/rpc/") + QLatin1String(rpc))}, {"count", 1},
                                              {"status", 200}, {"body", Json::array()}},
                                         "POST")
            == 204;
    };
    QVERIFY(answerNotAMap("update_birth_date"));
    KELVRA_AWAIT(notAMap, ages().updateBirthDate(3, 2010));
    QCOMPARE(notAMap.value().errorCode, std::optional<QString>(QStringLiteral("error")));
    QVERIFY(answerNotAMap("fn_my_age_bracket"));
    KELVRA_AWAIT(info, ages().getBirthDateInfo());
    QVERIFY(!info.value());
    // The notifier gets a known bracket first: when the unlock answer cannot be read, the sync
    // must give 14_15 and not drop to the under_14 default.
    AgeNotifier::instance().update(AgeBracket::age14to15);
    QVERIFY(answerNotAMap("fn_get_age_unlocks"));
    KELVRA_AWAIT(kept, ages().syncOnStartup());
    QCOMPARE(kept.value(), AgeBracket::age14to15);
}

KELVRA_TEST_CLASS(TestAge)
#include "tst_age.moc"
