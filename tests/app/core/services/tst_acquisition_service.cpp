// The acquisition survey against the local backend (a row found, none, the backend down,
// a skip sent as null, the procedure's own checks and row rule) and the tour flags that
// outlive a sign-out.

#include "core/db/app_storage.h"
#include "core/services/acquisition_service.h"
#include "core/services/app_tour_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/backend_client/backend_error.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

// QTest columns store their values in a QVariant, which needs the type known to Qt's meta-type
// system. The macro has to stand outside any namespace and before the first use as a column.
Q_DECLARE_METATYPE(std::optional<kelvra::AcquisitionSource>)

namespace {
// The caller's own rows of the table, as the REST API gives them.
Json ownRows()
{
    // No filter on the user is set: the backend's row rule alone limits the answer to the
    // signed-in student, and the check with a second student further down depends on that.
    auto query = SupabaseBackend::client().from(QStringLiteral("user_acquisition"));
    query.select(QStringLiteral("user_id,source,answered_at"));
    auto r = runTask(query.execute());
    return r.finished() && !r.failed() ? r.value().data : Json();
}

// Reads the stored setting directly, not through the service, so it shows what was really saved. A
// key that was never written counts as undecided.
bool decidedLocally(const QString &uid)
{
    return AppStorage::settings().getBool(AcquisitionService::decidedKey(uid)).value_or(false);
}
} // namespace

class TestAcquisitionService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup()
    {
        // The service is a single instance shared by all tests, so what it remembers in memory has
        // to go before the next student signs up.
        AcquisitionService::instance().clear();
        m_session.stop();
    }
    void nobodySignedInIsNeverAsked();
    void thePromptFollowsTheBackend_data();
    void thePromptFollowsTheBackend();
    void submitRecordsTheAnswerOnce_data();
    void submitRecordsTheAnswerOnce();
    void theProcedureRefusesUnknownAnswers_data();
    void theProcedureRefusesUnknownAnswers();
    void toursShowUntilSeenAndOutliveSignOut();

private:
    LocalSession m_session;
};

// Without a session both calls must finish with false instead of throwing.
void TestAcquisitionService::nobodySignedInIsNeverAsked()
{
    auto asked = runTask(AcquisitionService::instance().needsPrompt());
    QVERIFY(asked.finished());
    QVERIFY(!asked.value());
    auto sent = runTask(AcquisitionService::instance().submit(AcquisitionSource::google));
    QVERIFY(sent.finished());
    QVERIFY(!sent.value());
}

void TestAcquisitionService::thePromptFollowsTheBackend_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("decidedAfter");
    QTest::newRow("no row: asked, and asked again later") << "none" << true << false;
    QTest::newRow("answered on another device") << "row" << false << true;
    // The failed lookup hides the prompt but must not be saved as a decision, or a student who was
    // offline once would never be asked again.
    QTest::newRow("backend unreachable: nobody is asked") << "down" << false << false;
}

void TestAcquisitionService::thePromptFollowsTheBackend()
{
    QFETCH(QString, world);
    QFETCH(bool, asked);
    QFETCH(bool, decidedAfter);
    const QString uid = m_session.signUp(LocalSession::email("ana"));
    QVERIFY(!uid.isEmpty());
    if (world == QLatin1String("row")) {
        // Calling the procedure directly leaves the service and the local setting untouched, as an
        // answer from another device would. needsPrompt() then has to find the row itself and save
        // the decision.
        auto direct = runTask(SupabaseBackend::client().rpc(QStringLiteral("submit_acquisition_source"), Json{{"p_source", "school"}}));
        QVERIFY2(!direct.failed(), qPrintable(direct.error()));
    } else if (world == QLatin1String("down")) {
        // Stopped only now because the sign-up above needs the backend.
        m_session.backend().stop();
    }
    // Twice: a missing row is not remembered as looked up, so the second call asks again.
    for (int call = 0; call < 2; ++call) {
        auto r = runTask(AcquisitionService::instance().needsPrompt());
        QVERIFY(r.finished());
        QCOMPARE(r.value(), asked);
    }
    QCOMPARE(decidedLocally(uid), decidedAfter);
}

void TestAcquisitionService::submitRecordsTheAnswerOnce_data()
{
    QTest::addColumn<std::optional<AcquisitionSource>>("source");
    QTest::addColumn<Json>("stored");
    // The enumerator carries an underscore because friend is a C++ keyword; the stored word is
    // plain "friend".
    QTest::newRow("an answer") << std::optional(AcquisitionSource::friend_) << Json("friend");
    QTest::newRow("a skip is sent as null") << std::optional<AcquisitionSource>() << Json(nullptr);
}

void TestAcquisitionService::submitRecordsTheAnswerOnce()
{
    QFETCH(std::optional<AcquisitionSource>, source);
    QFETCH(Json, stored);
    const QString uid = m_session.signUp(LocalSession::email("bia"));
    QVERIFY(!uid.isEmpty());
    // Asking first makes the service look up and find no row, so submit() also has to override
    // that earlier result.
    auto before = runTask(AcquisitionService::instance().needsPrompt());
    QVERIFY(before.value());

    auto sent = runTask(AcquisitionService::instance().submit(source));
    QVERIFY(sent.finished());
    QVERIFY(sent.value());
    const Json rows = ownRows();
    // A skip leaves a row as well, with a null source and a filled answered_at. That row is what
    // separates "skipped" from "never asked".
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0]["user_id"], Json(uid.toStdString()));
    QCOMPARE(rows[0]["source"], stored);
    QVERIFY(rows[0]["answered_at"].is_string());
    QVERIFY(decidedLocally(uid));

    // Not asked again: in this run, and after a restart that kept the settings.
    auto after = runTask(AcquisitionService::instance().needsPrompt());
    QVERIFY(!after.value());
    AcquisitionService::instance().clear();
    m_session.backend().stop();
    auto nextRun = runTask(AcquisitionService::instance().needsPrompt());
    QVERIFY(!nextRun.value());
}

void TestAcquisitionService::theProcedureRefusesUnknownAnswers_data()
{
    QTest::addColumn<Json>("source");
    QTest::newRow("unknown text") << Json("instagram");
    QTest::newRow("a wire value in capitals") << Json("Google");
    QTest::newRow("a number") << Json(3);
}

void TestAcquisitionService::theProcedureRefusesUnknownAnswers()
{
    QFETCH(Json, source);
    const QString ana = m_session.signUp(LocalSession::email("caio"));
    QVERIFY(!ana.isEmpty());
    // Sent past the service, because submit() takes an enum value and cannot express these
    // answers.
    auto refused = runTask(SupabaseBackend::client().rpc(QStringLiteral("submit_acquisition_source"), Json{{"p_source", source}}));
    // This check must come before the rethrow: std::rethrow_exception needs a non-null exception,
    // and a call that succeeded has none to give.
    QVERIFY(refused.failed());
    try {
        std::rethrow_exception(refused.outcome->error);
    } catch (const backend_client::BackendError &e) {
        // P0001 is PostgreSQL's code for an exception raised by the procedure itself, so this
        // tells its own check from a constraint or permission error.
        QCOMPARE(e.code(), QStringLiteral("P0001"));
    }
    QCOMPARE(ownRows().size(), std::size_t(0));

    // A later answer replaces the earlier one; another student sees neither.
    auto first = runTask(AcquisitionService::instance().submit(AcquisitionSource::tiktok));
    QVERIFY(first.value());
    auto second = runTask(AcquisitionService::instance().submit(AcquisitionSource::other));
    QVERIFY(second.value());
    const Json mine = ownRows();
    QCOMPARE(mine.size(), std::size_t(1));
    QCOMPARE(mine[0]["source"], Json("other"));
    // The sign-up makes the new student the current user, so the next ownRows() runs with that
    // session and must not see the row stored above.
    QVERIFY(!m_session.signUp(LocalSession::email("duda")).isEmpty());
    QCOMPARE(ownRows().size(), std::size_t(0));
}

void TestAcquisitionService::toursShowUntilSeenAndOutliveSignOut()
{
    QVERIFY(!m_session.signUp(LocalSession::email("eva")).isEmpty());
    const QString tour = QString::fromLatin1(AppTourService::kSimSubmit);
    // Needs the flag to be unset at the start; a tour without a stored flag counts as not seen.
    QVERIFY(AppTourService::shouldShowFeatureTour(tour));
    AppTourService::markFeatureTourSeen(tour);
    QVERIFY(!AppTourService::shouldShowFeatureTour(tour));
    // Flags are kept per tour: marking one as seen leaves the others to be shown.
    QVERIFY(AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kTimerIcons)));
    QVERIFY(m_session.signOut());
    QVERIFY(!AppTourService::shouldShowFeatureTour(tour));
}

KELVRA_TEST_CLASS(TestAcquisitionService)
#include "tst_acquisition_service.moc"
