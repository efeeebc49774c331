/*
 * Checks how the olympiad catalogue and its detail entries travel between the local backend, the
 * copies in settings and the service's memory. Every test starts with a new session, a fixed clock
 * and a service whose memory has been reset, because the service is a shared instance. A copy's
 * age comes from a timestamp stored beside it, so tests either backdate that timestamp or advance
 * the clock. The backend's request log tells an answer from a copy apart from a fetched one. The
 * study list takes another route: it queries the REST table directly and fails when offline, where
 * the catalogue falls back.
 */
#include "core/db/app_storage.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// Ages are measured from this instant. With time standing still, saved timestamps can be compared
// for equality.
const QDateTime kOlympiadsServiceNow(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC);
// The time of saving is kept under the same key with "_ts_" in front, in the milliseconds of
// Clock::nowMs.
const QString kListKey = QLatin1String(OlympiadsService::kListKey);

// Keeps the order of the list, so comparing the result also checks sorting.
QStringList slugsOf(const QList<Olympiad> &list)
{
    QStringList out;
    for (const Olympiad &o : list)
        out << o.slug;
    return out;
}

// A settings copy of the catalogue holding one recognisable olympiad, saved age ago.
void saveListCopy(const QString &slug, std::chrono::milliseconds age)
{
    Olympiad o;
    o.id = QStringLiteral("id-") + slug;
    o.slug = slug;
    o.name = QStringLiteral("Cópia ") + slug;
    o.shortName = slug.toUpper();
    // Written in the light form inside an array, the shape the service itself saves after a fetch.
    AppStorage::settings().setString(kListKey, toJsonText(Json::array({o.toJsonLight()})));
    // Backdates the copy instead of moving the clock: an age of 361 minutes stores now minus
    // 21,660,000 ms.
    AppStorage::settings().setInt(QStringLiteral("_ts_") + kListKey, Clock::nowMs() - age.count());
}
} // namespace

class TestOlympiadsService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void catalogueCopyAge_data();
    void catalogueCopyAge();
    void offlineFallsBackToCopiesOfAnyAge();
    void detailsBySlug();
    void missingBooleansTakeTheirDefaultsAndKeysKeepTheirOrder();
    void studyListQueriesTheBackendTable();

private:
    // Counts what the backend logged for the olympiads endpoint. The tests read it while the
    // backend is still running.
    int edgeRequests() const { return int(test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/edge/olympiads")).size()); }
    test::LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// The session comes first because the edge address configured at the end belongs to its backend.
// If a check here fails, Qt Test skips the test function.
void TestOlympiadsService::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_clock = std::make_unique<ScopedFixedClock>(kOlympiadsServiceNow);
    OlympiadsService::instance().resetForTests();
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
}

void TestOlympiadsService::cleanup()
{
    m_clock.reset();
    m_session.stop();
}

// The limit is inclusive: at 360 minutes the copy is still used, and one minute more leads to a
// fetch.
void TestOlympiadsService::catalogueCopyAge_data()
{
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<bool>("fetches");
    QTest::newRow("5 h 59 min") << 359 << false;
    QTest::newRow("exactly 6 h") << 360 << false;
    QTest::newRow("6 h 1 min") << 361 << true;
}

// Memory is empty after init, so the first read has to choose between the saved copy and the
// backend.
void TestOlympiadsService::catalogueCopyAge()
{
    QFETCH(int, ageMinutes);
    QFETCH(bool, fetches);
    saveListCopy(QStringLiteral("copia"), std::chrono::minutes(ageMinutes));
    KELVRA_AWAIT(first, OlympiadsService::instance().getList());
    QCOMPARE(edgeRequests(), fetches ? 1 : 0);
    if (fetches) {
        QVERIFY(slugsOf(first.value()).contains(QStringLiteral("obmep")));
        // The fetched list replaced the copy, with the time it was saved.
        QCOMPARE(AppStorage::settings().getInt(QStringLiteral("_ts_") + kListKey), std::optional<qint64>(Clock::nowMs()));
        // A missing or unreadable copy turns into an empty value here, so it shows up as a wrong
        // size in the next check.
        const Json saved = parseJson(AppStorage::settings().getString(kListKey).value_or(QString())).value_or(Json());
        QCOMPARE(saved.size(), std::size_t(first.value().size()));
        // The saved list is the light form, without the long descriptions.
        QVERIFY(!saved[0].contains("description_md"));
    } else {
        QCOMPARE(slugsOf(first.value()), QStringList{QStringLiteral("copia")});
    }
    // Memory answers from now on, whatever the copy's age.
    m_clock->advance(48h);
    KELVRA_AWAIT(second, OlympiadsService::instance().getList());
    QCOMPARE(second.value(), first.value());
    QCOMPARE(edgeRequests(), fetches ? 1 : 0);
}

void TestOlympiadsService::offlineFallsBackToCopiesOfAnyAge()
{
    auto &service = OlympiadsService::instance();
    KELVRA_AWAIT(fetched, service.getList());
    QVERIFY(fetched.value().size() > 1);
    // Replaces only the settings copy; memory still holds the fetched list, so the two sources can
    // be told apart by slug.
    saveListCopy(QStringLiteral("antiga"), 96h);
    m_session.backend().stop();

    // The true argument passes over memory and tries the backend. When that fails, the 96-hour
    // copy is returned despite the six-hour limit.
    KELVRA_AWAIT(forced, service.getList(true));
    QCOMPARE(slugsOf(forced.value()), QStringList{QStringLiteral("antiga")});
    // The fallback did not overwrite memory, so an unforced read still gives the fetched list.
    KELVRA_AWAIT(memory, service.getList());
    QCOMPARE(memory.value(), fetched.value());

    AppStorage::settings().remove(kListKey);
    // With neither backend nor copy, the forced read ends in an empty list, not a failure.
    KELVRA_AWAIT(nothing, service.getList(true));
    QVERIFY(nothing.value().isEmpty());
    KELVRA_AWAIT(noDetail, service.getBySlug(QStringLiteral("obf")));
    QVERIFY(!noDetail.value().has_value());
}

void TestOlympiadsService::detailsBySlug()
{
    auto &service = OlympiadsService::instance();
    const QString key = QLatin1String(OlympiadsService::kDetailKeyPrefix) + QStringLiteral("obf");
    KELVRA_AWAIT(found, service.getBySlug(QStringLiteral("obf")));
    QVERIFY(found.value().has_value());
    QCOMPARE(found.value()->shortName, QStringLiteral("OBF"));
    QVERIFY(found.value()->descriptionMd.has_value());
    QVERIFY(found.value()->createdAt.has_value());
    QCOMPARE(AppStorage::settings().getInt(QStringLiteral("_ts_") + key), std::optional<qint64>(Clock::nowMs()));

    // An unknown slug gives an empty optional and leaves no entry in settings, so the miss is not
    // remembered there.
    KELVRA_AWAIT(missing, service.getBySlug(QStringLiteral("nao-existe")));
    QVERIFY(!missing.value().has_value());
    const QStringList keys = AppStorage::settings().keys();
    QVERIFY(!keys.contains(QLatin1String(OlympiadsService::kDetailKeyPrefix) + QStringLiteral("nao-existe")));

    // A day-old copy is still used, without a request; offline, an older one still is.
    service.resetForTests();
    m_clock->advance(24h);
    const int before = edgeRequests();
    KELVRA_AWAIT(dayOld, service.getBySlug(QStringLiteral("obf")));
    QCOMPARE(dayOld.value(), found.value());
    QCOMPARE(edgeRequests(), before);
    service.resetForTests();
    // One minute past 24 hours the copy is too old to be preferred, but with the backend stopped
    // it is still the answer.
    m_clock->advance(1min);
    m_session.backend().stop();
    KELVRA_AWAIT(stale, service.getBySlug(QStringLiteral("obf")));
    QCOMPARE(stale.value(), found.value());
}

void TestOlympiadsService::missingBooleansTakeTheirDefaultsAndKeysKeepTheirOrder()
{
    const Json bare{{"id", "x1"}, {"slug", "obx"}, {"name", "Olimpíada X"}, {"short_name", "OBX"}, {"description_md", "**X**"}};
    // Queues the same reply for two requests, one for the list and one for the detail. The 204 is
    // the answer of the control call itself.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                               Json{{"path", "/edge/olympiads"}, {"count", 2}, {"status", 200}, {"body", Json::array({bare})}})
                 .status,
             204);
    KELVRA_AWAIT(list, OlympiadsService::instance().getList());
    QCOMPARE(list.value().size(), 1);
    KELVRA_AWAIT(detail, OlympiadsService::instance().getBySlug(QStringLiteral("obx")));
    for (const Olympiad &o : {list.value().first(), *detail.value()}) {
        // A missing flag is not simply false: active and inscEscola default to true, the other
        // three to false.
        QVERIFY(o.active);
        QVERIFY(o.inscEscola);
        QVERIFY(!o.isFree);
        QVERIFY(!o.inscAluno);
        QVERIFY(!o.hasQuestions);
        QVERIFY(!o.area && !o.officialUrl);
    }
    // Both replies carried description_md, but the list drops it and the detail keeps it.
    QVERIFY(!list.value().first().descriptionMd);
    QCOMPARE(detail.value()->descriptionMd, std::optional<QString>(QStringLiteral("**X**")));

    // Comparing text fixes the key order and shows that absent optional values are written as
    // null. The light form below leaves out description_md, created_at and updated_at.
    QCOMPARE(toJsonText(detail.value()->toJson()),
             QStringLiteral(R"({"id":"x1","slug":"obx","name":"Olimpíada X","short_name":"OBX","area":null,"description_md":"**X**",)"
                            R"("official_url":null,"active":true,"is_free":false,"insc_aluno":false,"insc_escola":true,"has_questions":false,)"
                            R"("created_at":null,"updated_at":null})"));
    QCOMPARE(toJsonText(list.value().first().toJsonLight()),
             QStringLiteral(R"({"id":"x1","slug":"obx","name":"Olimpíada X","short_name":"OBX","area":null,"official_url":null,)"
                            R"("active":true,"is_free":false,"insc_aluno":false,"insc_escola":true,"has_questions":false})"));
    const Json dated{{"id", "x1"}, {"slug", "obx"}, {"name", "X"}, {"short_name", "X"}, {"created_at", "2025-01-10T12:00:00.000Z"}};
    // The date has to survive parsing and writing unchanged, including its milliseconds and the Z.
    QCOMPARE(readString(Olympiad::fromJson(dated).toJson(), "created_at"), QStringLiteral("2025-01-10T12:00:00.000Z"));
    // Missing flags have defaults, but an entry with neither name nor short_name is rejected.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Olympiad::fromJson(Json{{"id", "x1"}, {"slug", "obx"}}));
}

void TestOlympiadsService::studyListQueriesTheBackendTable()
{
    KELVRA_AWAIT(list, OlympiadsService::instance().getStudyList());
    const QStringList slugs = slugsOf(list.value());
    // Active olympiads with questions only (not the closed "obsma" nor those without questions), by name.
    QCOMPARE(slugs, (QStringList{QStringLiteral("oba"), QStringLiteral("obb"), QStringLiteral("obf"), QStringLiteral("obi"),
                                 QStringLiteral("obm"), QStringLiteral("obmep"), QStringLiteral("obq"), QStringLiteral("obr"), QStringLiteral("ojl"),
                                 QStringLiteral("mandacaru"), QStringLiteral("onc"), QStringLiteral("ocg")}));
    const Json seen = test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/rest/v1/olympiads"));
    QCOMPARE(seen.size(), 1u);
    QCOMPARE(readString(seen[0], "method"), QStringLiteral("GET"));
    QCOMPARE(readString(seen[0], "query"),
             QStringLiteral("select=id,slug,name,short_name,area,official_url,active,is_free,insc_aluno,insc_escola,has_questions"
                            "&active=eq.true&has_questions=eq.true&order=name.asc"));

    m_session.backend().stop();
    // There is no fallback copy for this list, so the failure reaches the caller; runTask keeps it
    // as a result that can be inspected.
    auto offline = test::runTask(OlympiadsService::instance().getStudyList());
    QVERIFY(offline.failed());
}

KELVRA_TEST_CLASS(TestOlympiadsService)
#include "tst_olympiads_service.moc"
