// The maintenance wording on the Brasília clock, the same whatever the machine's zone
// (each case runs in UTC and in a zone fourteen hours ahead), and the notice bands with
// the tracker's marks against a real settings store.

#include "core/db/app_storage.h"
#include "core/services/maintenance_notice.h"
#include "core/services/maintenance_notice_tracker.h"
#include "core/services/maintenance_text.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace kelvra;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Works to whole seconds, which is enough for wording on a clock that shows minutes at the finest.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// Fills the window directly, without the JSON parser, so a fault in parsing cannot disturb these
// tests. The body and contact keep whatever the type gives them by default.
MaintenanceWindow windowAt(const QString &id, const QDateTime &start, const QDateTime &end,
                           std::optional<QDateTime> noticeFrom = std::nullopt)
{
    MaintenanceWindow w;
    w.id = id;
    w.startsAt = start;
    w.endsAt = end;
    w.noticeFrom = noticeFrom;
    w.title = QStringLiteral("Estamos arrumando uma coisa");
    w.summary = QStringLiteral("Voltamos em breve. Seu progresso está salvo.");
    return w;
}

// The call is kept as a function so that the text is produced inside the test loop, when the zone
// under test is already set, and a failure can be reported under the name of its case.
struct TextCase {
    const char *name;
    std::function<QString()> actual;
    QString expected;
};

// Expected texts follow Brasília, three hours behind UTC, so 12:05Z reads "09:05". The lambdas
// capture the two reference times by value because they are run after this function has returned,
// when a captured reference would no longer be valid.
std::vector<TextCase> textCases()
{
    using F = MaintenanceFeature;
    // The case at 03:30Z falls at 00:30 on the 6th in Brasília, only an hour later, and must still
    // read "amanhã". On a UTC calendar both instants are on the 6th, so counting days there would
    // wrongly give "hoje".
    const QDateTime late = utc("2026-03-06T02:30:00Z"); // 23:30 of the 5th in Brasília
    // Seen from here, 02:59Z on the 6th is still 23:59 on the 5th and reads "hoje".
    const QDateTime noon = utc("2026-03-05T15:00:00Z"); // 12:00 in Brasília
    // Relative times round down: 47 hours is "1 dia". Approximate lengths round to the nearest
    // quarter of an hour, with 15 minutes as the least, so 22 gives 15 and 23 gives 30. From 45
    // minutes on they turn to hours: 38 minutes reads "45 minutos", but 45 itself reads "1 hora".
    // Hours go to the nearest, so 89 minutes is one and 90 is two, and 30 hours reads as 24.
    return {
        {"clock pads", [] { return MaintenanceText::clock(utc("2026-03-05T12:05:00Z")); }, "09:05"},
        {"spoken whole hour", [] { return MaintenanceText::spokenClock(utc("2026-03-05T12:00:00Z")); }, "9h"},
        {"spoken with minutes", [] { return MaintenanceText::spokenClock(utc("2026-03-05T17:05:00Z")); }, "14h05"},
        {"spoken at midnight", [] { return MaintenanceText::spokenClock(utc("2026-03-06T03:00:00Z")); }, "0h"},
        {"day today", [noon] { return MaintenanceText::dayLabel(utc("2026-03-06T02:59:00Z"), noon); }, "hoje"},
        {"day tomorrow at 23:30", [late] { return MaintenanceText::dayLabel(utc("2026-03-06T03:30:00Z"), late); }, "amanhã"},
        {"day yesterday", [noon] { return MaintenanceText::dayLabel(utc("2026-03-04T20:00:00Z"), noon); }, "ontem"},
        {"day far", [noon] { return MaintenanceText::dayLabel(utc("2026-03-07T15:00:00Z"), noon); }, "07/03"},
        {"absolute", [noon] { return MaintenanceText::absolute(utc("2026-03-06T17:00:00Z"), noon); }, "amanhã às 14h"},
        {"range", [noon] {
             // The day is named once for the whole range: 17:00Z and 19:00Z become 14:00 and 16:00
             // of the same day.
             return MaintenanceText::range(windowAt("w", utc("2026-03-05T17:00:00Z"), utc("2026-03-05T19:00:00Z")), noon);
         }, "hoje, 14:00 → 16:00"},
        {"relative negative", [] { return MaintenanceText::relative(-1ms); }, "agora"},
        {"relative under a minute", [] { return MaintenanceText::relative(59'999ms); }, "em instantes"},
        {"relative one minute", [] { return MaintenanceText::relative(60s); }, "daqui a 1 minuto"},
        {"relative 59:59", [] { return MaintenanceText::relative(59min + 59s); }, "daqui a 59 minutos"},
        {"relative 60 min", [] { return MaintenanceText::relative(60min); }, "daqui a 1 hora"},
        {"relative 23 h 59", [] { return MaintenanceText::relative(23h + 59min); }, "daqui a 23 horas"},
        {"relative 47 h", [] { return MaintenanceText::relative(47h); }, "daqui a 1 dia"},
        {"relative 3 days", [] { return MaintenanceText::relative(72h); }, "daqui a 3 dias"},
        {"countdown hours", [] { return MaintenanceText::countdown(1h + 2min + 3s); }, "01:02:03"},
        {"countdown seconds", [] { return MaintenanceText::countdown(59s); }, "00:59"},
        {"countdown long", [] { return MaintenanceText::countdown(100h); }, "100:00:00"},
        {"countdown past", [] { return MaintenanceText::countdown(-5s); }, "00:00"},
        {"about 22 min", [] { return MaintenanceText::approximateLength(22min); }, "cerca de 15 minutos"},
        {"about 23 min", [] { return MaintenanceText::approximateLength(23min); }, "cerca de 30 minutos"},
        {"about 38 min", [] { return MaintenanceText::approximateLength(38min); }, "cerca de 45 minutos"},
        {"about 5 min", [] { return MaintenanceText::approximateLength(5min); }, "cerca de 15 minutos"},
        {"about 45 min", [] { return MaintenanceText::approximateLength(45min); }, "cerca de 1 hora"},
        {"about 89 min", [] { return MaintenanceText::approximateLength(89min); }, "cerca de 1 hora"},
        {"about 90 min", [] { return MaintenanceText::approximateLength(90min); }, "cerca de 2 horas"},
        {"about 30 h", [] { return MaintenanceText::approximateLength(30h); }, "cerca de 24 horas"},
        {"features none", [] { return MaintenanceText::featureList({}); }, "o Kelvra"},
        {"features all", [] { return MaintenanceText::featureList(allMaintenanceFeatures()); }, "o Kelvra"},
        {"features one", [] { return MaintenanceText::featureList({F::simulations}); }, "os Simulados"},
        {"features three", [] { return MaintenanceText::featureList({F::questions, F::simulations, F::timer}); },
         "o Banco de Questões, os Simulados e o Modo Foco"},
        {"title none", [] { return MaintenanceText::defaultTitle({}); }, "Estamos arrumando uma coisa"},
        {"title plural", [] { return MaintenanceText::defaultTitle({F::simulations}); }, "Os Simulados estão em manutenção"},
        {"title singular", [] { return MaintenanceText::defaultTitle({F::timer}); }, "O Modo Foco está em manutenção"},
        {"title some", [] { return MaintenanceText::defaultTitle({F::ai, F::timer}); }, "Algumas partes do app estão em manutenção"},
        {"summary whole", [] { return MaintenanceText::defaultSummary(utc("2026-03-05T19:00:00Z"), true); },
         "O Kelvra volta às 16h. Seu progresso está salvo."},
        {"summary feature", [] { return MaintenanceText::defaultSummary(utc("2026-03-05T19:30:00Z"), false); },
         "Volta às 16h30. O resto do app continua funcionando."},
        {"summary whole, no end", [] { return MaintenanceText::defaultSummary(std::nullopt, true); },
         "Voltamos em breve. Seu progresso está salvo."},
        {"summary feature, no end", [] { return MaintenanceText::defaultSummary(std::nullopt, false); },
         "Volta em breve. O resto do app continua funcionando."},
        {"headline", [noon] { return MaintenanceNotice::headline(windowAt("w", utc("2026-03-06T17:00:00Z"), utc("2026-03-06T19:00:00Z")), noon); },
         "Manutenção amanhã às 14h"},
        {"scope plural", [] {
             // The verb agrees with the label, so the plural "os Simulados" needs "ficam". The
             // length is the window's own, 17:00 to 19:00, or about two hours.
             return MaintenanceNotice::scopeLine(windowAt("w", utc("2026-03-06T17:00:00Z"), utc("2026-03-06T19:00:00Z")), {F::simulations});
         }, "os Simulados ficam fora do ar por cerca de 2 horas. O resto do app continua funcionando."},
        {"scope singular", [] {
             // The singular counterpart: one feature with a singular label takes "fica", and half
             // an hour stays in minutes.
             return MaintenanceNotice::scopeLine(windowAt("w", utc("2026-03-06T17:00:00Z"), utc("2026-03-06T17:30:00Z")), {F::ai});
         }, "a Kelvra AI fica fora do ar por cerca de 30 minutos. O resto do app continua funcionando."},
        {"scope everything", [] {
             // When every feature is affected the text names the application itself, and the
             // sentence about the rest still working is left out because nothing remains.
             return MaintenanceNotice::scopeLine(windowAt("w", utc("2026-03-06T17:00:00Z"), utc("2026-03-06T18:00:00Z")),
                                                 allMaintenanceFeatures());
         }, "o Kelvra fica fora do ar por cerca de 1 hora."},
    };
}

} // namespace

// The wording tests need no storage, but the tracker tests do, and init() and cleanup() run around
// each data row as well as each plain test. Every row therefore begins with an empty store.
class TestMaintenanceText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void wordingOnTheBrasiliaClock_data();
    void wordingOnTheBrasiliaClock();
    void bandsByTimeLeft();
    void trackerScenarios_data();
    void trackerScenarios();
    void pruneForgetsWindowsGone();

private:
    // Held by pointer so that each row can get a new directory and cleanup() can delete it at a
    // chosen moment.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The directory must exist before the storage is pointed at it. The tracker's per-run set is
// static and outlives any tracker object, so it is cleared here too, or marks from an earlier row
// would hide notices.
void TestMaintenanceText::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    AppStorage::configure(m_dir->path());
    MaintenanceNoticeTracker::forgetRunForTests();
}

void TestMaintenanceText::cleanup()
{
    MaintenanceNoticeTracker::forgetRunForTests();
    // The storage is shut down before its directory is deleted, so no settings file is still in
    // use when the files are removed.
    AppStorage::shutdown();
    m_dir.reset();
}

// Kiritimati and Honolulu show the same time of day on dates one day apart, so a text that took
// the machine's local date would differ between them.
void TestMaintenanceText::wordingOnTheBrasiliaClock_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
    QTest::newRow("UTC-10") << QByteArray("Pacific/Honolulu");
}

void TestMaintenanceText::wordingOnTheBrasiliaClock()
{
    QFETCH(QByteArray, zone);
    // Set before textCases() is called and kept for the whole loop, so the cases are built and
    // evaluated under the same zone.
    test::ScopedTimeZone tz(zone.constData());
    for (const TextCase &c : textCases()) {
        const QString actual = c.actual();
        // A plain comparison would not tell which entry of the long list failed, so the message
        // carries its name and both texts. The first failure ends the row.
        QVERIFY2(actual == c.expected, qPrintable(QStringLiteral("%1: «%2», expected «%3»")
                                                      .arg(QString::fromLatin1(c.name), actual, c.expected)));
    }
}

// The upper limit of each band belongs to it: exactly 15 minutes is imminent, 2 hours is soon and
// 24 hours is today, and the least step beyond moves to the next band. At 0 ms the notice is still
// imminent, while a window that has started has no band.
void TestMaintenanceText::bandsByTimeLeft()
{
    const std::vector<std::pair<milliseconds, std::optional<NoticeBand>>> cases{
        {-1ms, std::nullopt},       {0ms, NoticeBand::imminent},   {15min, NoticeBand::imminent},
        {15min + 1s, NoticeBand::soon}, {2h, NoticeBand::soon},    {2h + 1s, NoticeBand::today},
        {24h, NoticeBand::today},   {24h + 1ms, NoticeBand::distant}};
    for (const auto &[left, band] : cases)
        QVERIFY2(noticeBandForRemaining(left) == band, qPrintable(QString::number(left.count())));
}

// Each step: hours before the start at which the home is entered (negative: a restart of
// the application first, which forgets the per-run set), and whether a notice is due.
void TestMaintenanceText::trackerScenarios_data()
{
    QTest::addColumn<QList<double>>("hoursBefore");
    QTest::addColumn<QList<bool>>("shown");
    // 30 and 29 hours are both distant, 20 and 19 are both today, 1 and 0.5 are both soon. The
    // first entry into each band shows the notice, even within one run, and the second does not.
    QTest::newRow("each band once") << QList<double>{30, 29, 20, 19, 1, 0.5} << QList<bool>{true, false, true, false, true, false};
    // Showing at one hour marks soon, and the farther bands at 20 and 30 hours then count as
    // passed. Going back in time, as after a clock change, must not bring them up.
    QTest::newRow("a skipped band never comes back") << QList<double>{1, 20, 30, 0.9} << QList<bool>{true, false, false, false};
    // 0.2 hours is 12 minutes, so the whole row is imminent. Unlike the other bands, this one is
    // due again after a restart, but only once in the new run.
    QTest::newRow("imminent once a run, again after a restart")
        << QList<double>{0.2, 0.15, -0.1, 0.05} << QList<bool>{true, false, true, false};
    // At 30 minutes the soon notice is shown. At 12 minutes the band has changed, yet the window
    // was already shown in this run, so the imminent notice is held back until the restart.
    QTest::newRow("shown as soon, the imminent notice waits for a restart")
        << QList<double>{0.5, 0.2, -0.2} << QList<bool>{true, false, true};
}

void TestMaintenanceText::trackerScenarios()
{
    QFETCH(QList<double>, hoursBefore);
    QFETCH(QList<bool>, shown);
    const QDateTime start = utc("2026-05-10T17:00:00Z");
    const MaintenanceWindow w = windowAt(QStringLiteral("janela-7"), start, start.addSecs(7200));
    for (int i = 0; i < hoursBefore.size(); ++i) {
        double h = hoursBefore[i];
        if (h < 0) {
            // A restart loses what is in memory but not what is on disk, so the per-run set is
            // cleared and the storage closed while the temporary directory stays. The sign has
            // done its work by then and is removed to give the real distance.
            MaintenanceNoticeTracker::forgetRunForTests(); // a new run of the application
            AppStorage::shutdown();
            h = -h;
        }
        // A new tracker at each step shows that the marks do not live in the object but in the
        // static set and the settings store.
        MaintenanceNoticeTracker tracker;
        // Turns the distance into whole seconds before the start: half an hour is 1800 seconds
        // back.
        const QDateTime now = start.addSecs(-qint64(h * 3600));
        const bool due = tracker.shouldShow(w, now);
        QVERIFY2(due == shown[i], qPrintable(QStringLiteral("step %1 (%2 h before)").arg(i).arg(h)));
        // Only a notice that was due is marked, as only that one would be seen. Without the mark
        // the next step in the same band would be due again.
        if (due)
            tracker.markShown(w, now);
    }
}

void TestMaintenanceText::pruneForgetsWindowsGone()
{
    const QDateTime now = utc("2026-05-10T12:00:00Z");
    const MaintenanceWindow kept = windowAt(QStringLiteral("a"), now.addSecs(3 * 3600), now.addSecs(4 * 3600));
    const MaintenanceWindow gone = windowAt(QStringLiteral("b"), now.addSecs(30 * 3600), now.addSecs(31 * 3600));
    // Five hours before its start this window is already in the today band, so time left alone
    // would announce it. Its notice start, three hours from now, is what holds it back.
    const MaintenanceWindow later = windowAt(QStringLiteral("c"), now.addSecs(5 * 3600), now.addSecs(6 * 3600),
                                             now.addSecs(3 * 3600));
    MaintenanceNoticeTracker tracker;
    tracker.markShown(kept, now);
    tracker.markShown(gone, now);
    AppStorage::settings().setString(QStringLiteral("other_key"), QStringLiteral("fica"));
    // The list names the windows to keep. Window c has never been marked, and naming it must not
    // create a mark.
    tracker.prune({QStringLiteral("a"), QStringLiteral("c")});
    SettingsStore &store = AppStorage::settings();
    QCOMPARE(store.getInt(MaintenanceNoticeTracker::key(QStringLiteral("a"))), std::optional<qint64>(1));
    QVERIFY(!store.contains(MaintenanceNoticeTracker::key(QStringLiteral("b"))));
    // The store is shared with other settings, so pruning must remove only the tracker's own keys.
    QVERIFY(store.contains(QStringLiteral("other_key")));
    // The forgotten window also leaves the per-run set, not just the store.
    QCOMPARE(MaintenanceNoticeTracker::shownThisRun(), QSet<QString>{QStringLiteral("a")});
    // Announced from its notice start only.
    QVERIFY(!tracker.shouldShow(later, now));
    // At this instant the notice start has just been reached and two hours remain, so the limit
    // itself already allows the notice.
    QVERIFY(tracker.shouldShow(later, now.addSecs(3 * 3600)));
}

KELVRA_TEST_CLASS(TestMaintenanceText)
#include "tst_maintenance_text.moc"
