// Whether a manifest entry becomes an offer: the version rules, the daily prompt slots on
// a fixed clock, the manifest read at most once a study day, an earlier day's copy when
// the service fails, and entries refused because what they name could not be trusted.

#include "core/db/app_storage.h"
#include "core/update/desktop_update_rules.h"
#include "core/update/desktop_update_service.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "update_fixture.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// 15:00 UTC, midday in Brasília: the study day is the UTC date.
const QDateTime kNoon(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);
constexpr qint64 kHourMs = 60 * 60 * 1000;

QString promptsKey()
{
    return QString::fromLatin1(kDesktopUpdatePromptsKey);
}
} // namespace

// Qt Test runs init() and cleanup() around every data row, so each row starts its own fixture with
// the clock back at kNoon, however far an earlier test advanced it.
class TestDesktopUpdateCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void versionParts_data();
    void versionParts();
    void offersAgainstPromptHistory_data();
    void offersAgainstPromptHistory();
    void aGrantedSlotIsCountedAndSpacedOut();
    void manifestIsReadOncePerStudyDay();
    void aFailedFetchFallsBackToTheSavedEntry_data();
    void aFailedFetchFallsBackToTheSavedEntry();
    void untrustedEntriesAreNeverOffered_data();
    void untrustedEntriesAreNeverOffered();
    void installerFileName_data();
    void installerFileName();

private:
    test::UpdateFixture m_f;
};

// The clock is pinned before the fixture starts, so whatever reads the application's clock from
// then on already sees the fixed day.
void TestDesktopUpdateCheck::init()
{
    Clock::setFixed(kNoon);
    QVERIFY(m_f.start());
}

void TestDesktopUpdateCheck::cleanup()
{
    m_f.stop();
    Clock::reset();
}

// The result has exactly three parts. A part that is not a number becomes 0 without shifting those
// after it, so "4.x.5" gives 4, 0, 5, and missing parts are filled with 0.
void TestDesktopUpdateCheck::versionParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("parts");
    QTest::newRow("plain") << "4.6.1" << QList<qint64>{4, 6, 1};
    QTest::newRow("build metadata dropped") << "4.5.2+17" << QList<qint64>{4, 5, 2};
    QTest::newRow("a part that is not a number") << "4.x.5" << QList<qint64>{4, 0, 5};
    QTest::newRow("short, padded") << "5" << QList<qint64>{5, 0, 0};
    QTest::newRow("empty") << "" << QList<qint64>{0, 0, 0};
}

void TestDesktopUpdateCheck::versionParts()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, parts);
    const auto got = desktopVersionParts(text);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE((QList<qint64>{got[0], got[1], got[2]}), parts);
}

// Rows are measured against 4.5.0 with build number 79. A patch has to be 2 ahead and gets one
// prompt a day; one minor ahead also gets one; three minors ahead gets three, at least 3 h apart;
// a higher major is mandatory and ignores the prompt record. In every case the build number must
// be ahead as well.
void TestDesktopUpdateCheck::offersAgainstPromptHistory_data()
{
    QTest::addColumn<Json>("fields");
    QTest::addColumn<Json>("prompts"); // the saved prompt record, null for none
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("mandatory");

    const Json none;
    // Builds a prompt record for the fixed day: today(1, 3) means one prompt so far, made at 12:00
    // UTC, 3 h before kNoon.
    const auto today = [](int count, qint64 hoursAgo) {
        return Json{{"day", StudyDay::iso(QDate(2026, 3, 10))}, {"count", count}, {"at", kNoon.toMSecsSinceEpoch() - hoursAgo * kHourMs}};
    };
    // 20 h before kNoon is 16:00 in Brasília on the 9th. Its count of 3 would use up any daily
    // limit if it were carried over to the 10th.
    const Json yesterday{{"day", "2026-03-09"}, {"count", 3}, {"at", kNoon.toMSecsSinceEpoch() - 20 * kHourMs}};

    QTest::newRow("patch 1 ahead") << Json{{"version", "4.5.1"}, {"versionCode", 80}} << none << false << false;
    QTest::newRow("patch 2 ahead") << Json{{"version", "4.5.2"}, {"versionCode", 80}} << none << true << false;
    // The fractional build number 80.9 is accepted and still counts as ahead of 79.
    QTest::newRow("patch 2 ahead, metadata") << Json{{"version", "4.5.2+17"}, {"versionCode", 80.9}} << none << true << false;
    QTest::newRow("patch 2 ahead, already prompted today") << Json{{"version", "4.5.2"}, {"versionCode", 80}} << today(1, 5) << false << false;
    QTest::newRow("patch, yesterday's prompts do not count") << Json{{"version", "4.5.2"}, {"versionCode", 80}} << yesterday << true << false;
    // Patches count only within the same minor: 9 against 0 would pass the patch rule if 4 against
    // 5 had not already settled it.
    QTest::newRow("lower minor, high patch: never a downgrade") << Json{{"version", "4.4.9"}, {"versionCode", 80}} << none << false << false;
    QTest::newRow("minor 1 ahead") << Json{{"version", "4.6.0"}, {"versionCode", 80}} << none << true << false;
    QTest::newRow("minor 1 ahead, prompted once") << Json{{"version", "4.6.0"}, {"versionCode", 80}} << today(1, 5) << false << false;
    // Exactly 3 h is enough, so the spacing limit is inclusive; the next row, at 2 h, is refused.
    QTest::newRow("minor 3 ahead, second prompt after 3 h") << Json{{"version", "4.8.0"}, {"versionCode", 80}} << today(1, 3) << true << false;
    QTest::newRow("minor 3 ahead, within 3 h") << Json{{"version", "4.8.0"}, {"versionCode", 80}} << today(1, 2) << false << false;
    QTest::newRow("minor 3 ahead, third of three") << Json{{"version", "4.8.0"}, {"versionCode", 80}} << today(2, 4) << true << false;
    QTest::newRow("minor 3 ahead, limit reached") << Json{{"version", "4.8.0"}, {"versionCode", 80}} << today(3, 6) << false << false;
    // Both the count of 3 and the spacing of 0 h would refuse an optional offer here.
    QTest::newRow("major ahead: mandatory whatever the prompts") << Json{{"version", "5.0.0"}, {"versionCode", 80}} << today(3, 0) << true << true;
    QTest::newRow("build number not ahead") << Json{{"version", "5.0.0"}, {"versionCode", 79}} << none << false << false;
    QTest::newRow("no build number") << Json{{"version", "9.0.0"}, {"versionCode", nullptr}} << none << false << false;
    // A build number that is ahead (99) does not make up for a lower major.
    QTest::newRow("lower major") << Json{{"version", "3.9.0"}, {"versionCode", 99}} << none << false << false;
    QTest::newRow("wrong type") << Json{{"version", 5}, {"versionCode", 80}} << none << false << false;
}

// Publishes the row's entry, writes the prompt record if there is one, then runs a real check. The
// record has to be stored before the check, which reads it to decide.
void TestDesktopUpdateCheck::offersAgainstPromptHistory()
{
    QFETCH(Json, fields);
    QFETCH(Json, prompts);
    QFETCH(bool, offered);
    QFETCH(bool, mandatory);

    QVERIFY(m_f.offer(fields));
    if (!prompts.is_null())
        AppStorage::settings().setString(promptsKey(), toJsonText(prompts));
    KELVRA_AWAIT(check, checkForDesktopUpdate());
    const std::optional<DesktopUpdateInfo> &offer = check.value();
    QCOMPARE(offer.has_value(), offered);
    if (!offer)
        return;
    QCOMPARE(offer->mandatory, mandatory);
    // The version is passed on as written: "4.5.2+17" keeps the metadata that the comparison
    // drops.
    QCOMPARE(offer->version, readString(fields, "version"));
    // The rows set only the version and build number, so address, digest and size must arrive
    // exactly as in the fixture's seed entry.
    const Json seed = m_f.seedEntry();
    QCOMPARE(offer->url, readString(seed, "url"));
    QCOMPARE(offer->sha256, readString(seed, "sha256"));
    QCOMPARE(offer->size, readInt(seed, "size"));
}

// Walks one day in Brasília time: offers at 12:00, 15:00 and 18:00, a refusal at 21:00 because
// three were granted, and an offer again at 00:00 under the new study day. 4.8.0 is used because
// three minors ahead is what allows three prompts a day.
void TestDesktopUpdateCheck::aGrantedSlotIsCountedAndSpacedOut()
{
    QVERIFY(m_f.offer(Json{{"version", "4.8.0"}, {"versionCode", 81}}));
    // True only when the check finished, did not fail and produced an offer.
    const auto check = [] {
        auto r = test::runTask(checkForDesktopUpdate());
        return r.finished() && !r.failed() && r.value().has_value();
    };
    QVERIFY(check());
    const auto saved = parseJson(AppStorage::settings().getString(promptsKey()).value_or(QString()));
    QVERIFY(saved);
    // A granted check saves the study day, the running count and the time of the grant, which the
    // next check uses for the limit and the spacing.
    QCOMPARE(*saved, (Json{{"day", "2026-03-10"}, {"count", 1}, {"at", kNoon.toMSecsSinceEpoch()}}));
    QVERIFY(!check()); // at once again: refused, and nothing saved
    QCOMPARE(readInt(*parseJson(*AppStorage::settings().getString(promptsKey())), "count"), 1);
    Clock::advance(3h);
    QVERIFY(check());
    Clock::advance(3h);
    QVERIFY(check());
    Clock::advance(3h); // the day's three are used up
    QVERIFY(!check());
    Clock::advance(3h); // 00:00 in Brasília: a new day, a new count
    QVERIFY(check());
    QCOMPARE(readString(*parseJson(*AppStorage::settings().getString(promptsKey())), "day"), QStringLiteral("2026-03-11"));
}

void TestDesktopUpdateCheck::manifestIsReadOncePerStudyDay()
{
    // The day's first answer has no Windows entry at all: remembered as such.
    QVERIFY(m_f.answerManifestOnce(200, Json{{"platforms", Json::object()}}));
    // This offer waits behind the one-off answer: a second request would fetch it and give the
    // second check a value. Being mandatory, it could not be held back by the prompt limits
    // either.
    QVERIFY(m_f.offer(Json{{"version", "5.0.0"}, {"versionCode", 90}}));
    KELVRA_AWAIT(first, checkForDesktopUpdate());
    QVERIFY(!first.value());
    KELVRA_AWAIT(second, checkForDesktopUpdate());
    QVERIFY(!second.value());
    QCOMPARE(m_f.manifestRequests(), 1);

    // A day later the remembered absence no longer applies, so the manifest is read again and the
    // waiting offer is found.
    Clock::advance(24h);
    KELVRA_AWAIT(nextDay, checkForDesktopUpdate());
    QVERIFY(nextDay.value());
    QCOMPARE(m_f.manifestRequests(), 2);
}

// Two kinds of failure must count alike: an error status, and a 200 whose body cannot be parsed.
void TestDesktopUpdateCheck::aFailedFetchFallsBackToTheSavedEntry_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("raw");
    QTest::newRow("server error") << 500 << QString();
    QTest::newRow("not JSON") << 200 << QStringLiteral("<html>manutenção</html>");
}

void TestDesktopUpdateCheck::aFailedFetchFallsBackToTheSavedEntry()
{
    QFETCH(int, status);
    QFETCH(QString, raw);
    // A higher major is mandatory, so no prompt limit can hide the offer in the later checks.
    QVERIFY(m_f.offer(Json{{"version", "5.0.0"}, {"versionCode", 90}}));
    KELVRA_AWAIT(first, checkForDesktopUpdate());
    QVERIFY(first.value());

    // The next day the service fails; yesterday's entry still gives the offer.
    Clock::advance(24h);
    // The live entry is now no newer than what is installed, so a 5.0.0 offer can only come from
    // the saved copy.
    QVERIFY(m_f.offer(Json{{"version", "4.5.0"}, {"versionCode", 79}}));
    QVERIFY(m_f.answerManifestOnce(status, Json(), raw));
    KELVRA_AWAIT(offline, checkForDesktopUpdate());
    QVERIFY(offline.value());
    QCOMPARE(offline.value()->version, QStringLiteral("5.0.0"));
    QCOMPARE(m_f.manifestRequests(), 2);
    // Not saved as the day's copy: the next check asks again.
    KELVRA_AWAIT(again, checkForDesktopUpdate());
    // The third request reaches the live 4.5.0 entry and finds nothing newer. Had the fallback
    // been stored under the new day, 5.0.0 would be offered again without a request.
    QVERIFY(!again.value());
    QCOMPARE(m_f.manifestRequests(), 3);
}

// Each row spoils one field of an entry that is otherwise complete; the digest must be 64
// lower-case hex digits.
void TestDesktopUpdateCheck::untrustedEntriesAreNeverOffered_data()
{
    QTest::addColumn<Json>("fields");
    QTest::newRow("another host") << Json{{"url", "https://example.com/files/Kelvra-Setup-5.0.0.exe"}};
    QTest::newRow("upper-case digest") << Json{{"sha256", QString(64, QLatin1Char('A'))}};
    QTest::newRow("short digest") << Json{{"sha256", "abc123"}};
    QTest::newRow("no digest") << Json{{"sha256", nullptr}};
    QTest::newRow("file address") << Json{{"url", "file:///tmp/Kelvra-Setup.exe"}};
}

void TestDesktopUpdateCheck::untrustedEntriesAreNeverOffered()
{
    QFETCH(Json, fields);
    // On its own this version would be a mandatory offer, so a refusal can only come from the
    // field the row replaced.
    fields["version"] = "5.0.0";
    fields["versionCode"] = 90;
    QVERIFY(m_f.offer(fields));
    KELVRA_AWAIT(check, checkForDesktopUpdate());
    QVERIFY(!check.value());
}

// The name is the last path segment after percent-decoding. If that is empty or holds a separator
// or a quote, a name built from the version replaces it.
void TestDesktopUpdateCheck::installerFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain segment") << "https://dl.kelvra.test/win/Kelvra-Setup-4.6.0.exe" << "Kelvra-Setup-4.6.0.exe";
    // Still encoded, this is a single segment; decoded it reads ../../evil.exe, so the test for
    // separators has to follow the decoding.
    QTest::newRow("climbing out") << "https://dl.kelvra.test/win/..%2F..%2Fevil.exe" << "KelvraSetup-4.6.0.exe";
    QTest::newRow("backslash") << "https://dl.kelvra.test/win/a%5Cb.exe" << "KelvraSetup-4.6.0.exe";
    QTest::newRow("quote") << "https://dl.kelvra.test/win/it's.exe" << "KelvraSetup-4.6.0.exe";
    QTest::newRow("no segment") << "https://dl.kelvra.test/" << "KelvraSetup-4.6.0.exe";
}

void TestDesktopUpdateCheck::installerFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    // The version is passed with metadata, so the fallback rows also show that "+3" does not reach
    // the file name.
    QCOMPARE(desktopInstallerFileName(url, QStringLiteral("4.6.0+3")), name);
}

KELVRA_TEST_CLASS(TestDesktopUpdateCheck)
#include "tst_desktop_update_check.moc"
