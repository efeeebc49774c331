// Timer activities against the in-process local backend: what an upsert sends (display
// order, conflict columns, the row read back), the server's allowance and colour rule
// reaching the caller, one account unable to touch another's rows, one server read per run,
// the box copy as the offline source, and the reset at sign-out.

#include "core/services/user_activity_service.h"
#include "platform/backend_client/backend_error.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/backend_controls.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::RequestLog;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {
const QString kTable = QStringLiteral("user_activities");
const QString kAllowanceMessage = QStringLiteral("Você já tem 6 atividades, o máximo. Exclua uma para criar outra.");

UserActivityService &activities()
{
    return UserActivityService::instance();
}

ActivityItem own(const char *key, const char *label, QRgb color = 0xFF0EA5E9)
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), QStringLiteral("target"), color, false};
}

ActivityItem builtinOverride(const char *key, const char *label)
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), QStringLiteral("sun"), 0xFFECC855, true};
}

// "stored <key>:<label>", "none", or the refusal as "<code>|<message>".
QCoro::Task<QString> upsertOutcome(ActivityItem item)
{
    try {
        const auto stored = co_await activities().upsert(item);
        co_return stored ? QStringLiteral("stored %1:%2").arg(stored->key, stored->label) : QStringLiteral("none");
    } catch (const backend_client::BackendError &e) {
        co_return e.code() + QLatin1Char('|') + e.message();
    }
}

QString outcomeOf(const ActivityItem &item)
{
    auto r = runTask(upsertOutcome(item));
    return r.finished() && !r.failed() ? r.value() : QStringLiteral("unfinished: ") + r.error();
}

// A request of the signed-in client straight to the table: the rows, or "<code>" of its refusal.
QCoro::Task<QString> rawOutcome(backend_client::QueryBuilder query)
{
    try {
        const auto result = co_await query.execute();
        co_return QString::fromUtf8(toJsonBytes(result.data));
    } catch (const backend_client::BackendError &e) {
        co_return e.code();
    }
}

QString raw(backend_client::QueryBuilder query)
{
    auto r = runTask(rawOutcome(std::move(query)));
    return r.finished() && !r.failed() ? r.value() : QStringLiteral("unfinished");
}

backend_client::QueryBuilder table()
{
    return SupabaseBackend::client().from(kTable);
}

// "key:label" of the whole list, in order.
QString serviceListText()
{
    QStringList out;
    for (const ActivityItem &i : activities().activities())
        out << i.key + QLatin1Char(':') + i.label;
    return out.join(QLatin1Char(' '));
}

const QString kBuiltins = QStringLiteral("estudo:Estudo treino:Treino descanso:Descanso pausa:Pausa");
} // namespace

Q_DECLARE_METATYPE(kelvra::ActivityItem)

class TestUserActivityBackend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        activities().reset();
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        m_log = std::make_unique<RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        m_session.stop();
        activities().reset();
    }

    void upsertSendsOrderAndConflictColumns();
    void serverAllowance_data();
    void serverAllowance();
    void secondAccountCannotTouchTheFirstsRows();
    void oneServerReadPerRunAndOfflineFromTheBox();
    void signOutResetsForTheNextAccount();

private:
    LocalSession m_session;
    std::unique_ptr<RequestLog> m_log;
};

void TestUserActivityBackend::upsertSendsOrderAndConflictColumns()
{
    QVERIFY(!m_session.signUp(LocalSession::email("ordem")).isEmpty());
    KELVRA_AWAIT(loaded, activities().load());
    const QUrl base = m_session.backend().baseUrl();
    QVERIFY(test::clearReceivedRequests(base));
    m_log->clear();

    QCOMPARE(outcomeOf(own("xadrez", "Xadrez", 0x800EA5E9)), QStringLiteral("stored xadrez:Xadrez"));
    QCOMPARE(outcomeOf(builtinOverride("descanso", "Soneca")), QStringLiteral("stored descanso:Soneca"));
    QCOMPARE(outcomeOf(own("xadrez", "Xadrez rápido")), QStringLiteral("stored xadrez:Xadrez rápido"));

    // What the backend received: the conflict columns and the preference for each write.
    const Json received = test::receivedRequests(base, QStringLiteral("/rest/v1/user_activities"));
    QCOMPARE(int(received.size()), 3);
    for (const Json &r : received) {
        QCOMPARE(readString(r, "method"), QStringLiteral("POST"));
        QCOMPARE(QUrlQuery(readString(r, "query")).queryItemValue(QStringLiteral("on_conflict"), QUrl::FullyDecoded),
                 QStringLiteral("user_id,key"));
        const QString prefer = readString(readObject(r, "headers"), "prefer");
        QVERIFY2(prefer.contains(QLatin1String("resolution=merge-duplicates")) && prefer.contains(QLatin1String("return=representation")),
                 qPrintable(prefer));
    }
    // And the rows it stored, in the order they were sent.
    QList<qint64> orders;
    for (const Json &body : m_log->bodies(kTable)) {
        const Json row = body.is_array() ? body.front() : body;
        QCOMPARE(readString(row, "user_id"), SupabaseBackend::currentUserId());
        orders << readInt(row, "display_order", -1);
    }
    // A new key goes after the stored ones; an edit keeps its place.
    QCOMPARE(orders, (QList<qint64>{0, 1, 0}));
    QCOMPARE(serviceListText(), QStringLiteral("estudo:Estudo treino:Treino descanso:Soneca pausa:Pausa xadrez:Xadrez rápido"));
    // What the service keeps is the row the server stored: a table colour is opaque.
    QCOMPARE(uint(activities().resolve(QStringLiteral("xadrez")).color), 0xFF0EA5E9u);

    // The server's own order is the stored one.
    const Json rows = *parseJson(raw((table().select(QStringLiteral("key,display_order")).order(QStringLiteral("display_order")))));
    QCOMPARE(rows, (Json::parse(R"([{"key":"xadrez","display_order":0},{"key":"descanso","display_order":1}])")));
}

void TestUserActivityBackend::serverAllowance_data()
{
    QTest::addColumn<QStringList>("ownBefore");
    QTest::addColumn<QString>("deleteFirst");
    QTest::addColumn<ActivityItem>("item");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("canAddMoreAfter");

    const QStringList full{QStringLiteral("xadrez"), QStringLiteral("leitura")};
    QTest::newRow("a third own key is refused") << full << QString() << own("violao", "Violão")
                                                << QStringLiteral("P0001|") + kAllowanceMessage << false;
    QTest::newRow("an own key edited at the cap") << full << QString() << own("leitura", "Leitura dinâmica")
                                                  << "stored leitura:Leitura dinâmica" << false;
    QTest::newRow("a built-in overridden at the cap") << full << QString() << builtinOverride("pausa", "Café")
                                                      << "stored pausa:Café" << false;
    QTest::newRow("room again after a delete") << full << "leitura" << own("violao", "Violão") << "stored violao:Violão" << false;
    QTest::newRow("the second own key") << QStringList{QStringLiteral("xadrez")} << QString() << own("violao", "Violão")
                                        << "stored violao:Violão" << false;
}

void TestUserActivityBackend::serverAllowance()
{
    QFETCH(QStringList, ownBefore);
    QFETCH(QString, deleteFirst);
    QFETCH(ActivityItem, item);
    QFETCH(QString, expected);
    QFETCH(bool, canAddMoreAfter);

    QVERIFY(!m_session.signUp(LocalSession::email("limite")).isEmpty());
    KELVRA_AWAIT(loaded, activities().load());
    for (const QString &key : ownBefore)
        QCOMPARE(outcomeOf({key, key.toUpper(), QStringLiteral("star"), 0xFF0EA5E9, false}), QStringLiteral("stored %1:%2").arg(key, key.toUpper()));
    if (!deleteFirst.isEmpty()) {
        KELVRA_AWAIT(removed, activities().remove(deleteFirst));
        QVERIFY(removed.value());
    }
    const QString before = serviceListText();
    const QString outcome = outcomeOf(item);
    QCOMPARE(outcome, expected);
    if (!outcome.startsWith(QLatin1String("stored")))
        QCOMPARE(serviceListText(), before);
    QCOMPARE(activities().canAddMore(), canAddMoreAfter);
    // The server holds what the list shows.
    const Json rows = *parseJson(raw((table().select(QStringLiteral("key")))));
    QCOMPARE(int(rows.size()), int(activities().storedItems().size()));
}

void TestUserActivityBackend::secondAccountCannotTouchTheFirstsRows()
{
    const QString first = m_session.signUp(LocalSession::email("primeira"));
    QVERIFY(!first.isEmpty());
    QCOMPARE(outcomeOf(own("xadrez", "Xadrez")), QStringLiteral("stored xadrez:Xadrez"));
    // Not even its owner may rename a row's key (that would dodge the allowance) or store a
    // colour that is not "#RRGGBB".
    QCOMPARE(raw((table().update(Json{{"key", "outra"}}).eq(QStringLiteral("key"), QStringLiteral("xadrez")))),
             QStringLiteral("42501"));
    QCOMPARE(raw((table().upsert(Json{{"key", "xadrez"}, {"label", "X"}, {"icon_name", "star"}, {"color_hex", "red"}},
                                          QStringLiteral("user_id,key")))),
             QStringLiteral("23514"));

    activities().reset();
    QVERIFY(!m_session.signUp(LocalSession::email("segunda")).isEmpty());
    const Json stolen{{"user_id", first}, {"key", "xadrez"}, {"label", "Roubado"}, {"icon_name", "star"}, {"color_hex", "#000000"}};
    QCOMPARE(raw((table().select().eq(QStringLiteral("user_id"), first))), QStringLiteral("[]"));
    QCOMPARE(raw((table().upsert(stolen, QStringLiteral("user_id,key")).select().single())), QStringLiteral("42501"));
    QCOMPARE(raw((table().update(Json{{"label", "Roubado"}}).eq(QStringLiteral("user_id"), first).select())),
             QStringLiteral("[]"));
    QCOMPARE(raw((table().remove().eq(QStringLiteral("user_id"), first).eq(QStringLiteral("key"), QStringLiteral("xadrez")).select())),
             QStringLiteral("[]"));
    // The second account's own list starts from the built-ins, and its key of the same name is its own.
    KELVRA_AWAIT(loaded, activities().load());
    QCOMPARE(serviceListText(), kBuiltins);
    QCOMPARE(outcomeOf(own("xadrez", "Meu xadrez")), QStringLiteral("stored xadrez:Meu xadrez"));

    activities().reset();
    QVERIFY(m_session.signIn(LocalSession::email("primeira")));
    KELVRA_AWAIT(again, activities().load());
    QCOMPARE(serviceListText(), kBuiltins + QStringLiteral(" xadrez:Xadrez"));
}

void TestUserActivityBackend::oneServerReadPerRunAndOfflineFromTheBox()
{
    QVERIFY(!m_session.signUp(LocalSession::email("offline")).isEmpty());
    QCOMPARE(outcomeOf(own("xadrez", "Xadrez")), QStringLiteral("stored xadrez:Xadrez"));

    // The next run: the box copy is there at once, the server is read once.
    activities().reset();
    QVERIFY(m_session.restartApp());
    m_log->clear();
    QSignalSpy changed(&activities(), &UserActivityService::changed);
    auto first = startTask(activities().load());
    QVERIFY(activities().isLoading());
    QCOMPARE(serviceListText(), kBuiltins + QStringLiteral(" xadrez:Xadrez")); // from the box, before the server answers
    auto second = startTask(activities().load());
    QTRY_VERIFY(first.finished() && second.finished());
    KELVRA_AWAIT(third, activities().load());
    QCOMPARE(m_log->count(kTable), 1);
    QVERIFY(activities().isLoaded());
    QVERIFY(changed.count() >= 2);

    // The run after that has no network: the box copy stands, and writes change nothing.
    activities().reset();
    m_session.backend().stop();
    KELVRA_AWAIT(offline, activities().load());
    QVERIFY(activities().isLoaded());
    QVERIFY(!activities().isLoading());
    QCOMPARE(serviceListText(), kBuiltins + QStringLiteral(" xadrez:Xadrez"));
    QCOMPARE(outcomeOf(own("leitura", "Leitura")), QStringLiteral("none"));
    KELVRA_AWAIT(removed, activities().remove(QStringLiteral("xadrez")));
    QVERIFY(!removed.value());
    QCOMPARE(serviceListText(), kBuiltins + QStringLiteral(" xadrez:Xadrez"));
}

void TestUserActivityBackend::signOutResetsForTheNextAccount()
{
    QVERIFY(AccountDataResets::localWipeNames().contains(QStringLiteral("UserActivityService")));
    QVERIFY(!m_session.signUp(LocalSession::email("saida")).isEmpty());
    KELVRA_AWAIT(loaded, activities().load());
    QCOMPARE(outcomeOf(own("xadrez", "Xadrez")), QStringLiteral("stored xadrez:Xadrez"));

    QSignalSpy changed(&activities(), &UserActivityService::changed);
    QVERIFY(m_session.signOut());
    QVERIFY(changed.count() >= 1);
    QVERIFY(!activities().isLoaded());
    QCOMPARE(serviceListText(), kBuiltins);
    QVERIFY(!HiveDB::instance().activities().contains(QStringLiteral("items")));

    // The next account reads its own list from the server, not the last one's.
    QVERIFY(!m_session.signUp(LocalSession::email("proxima")).isEmpty());
    KELVRA_AWAIT(next, activities().load());
    QVERIFY(activities().isLoaded());
    QCOMPARE(serviceListText(), kBuiltins);
}

KELVRA_TEST_CLASS(TestUserActivityBackend)
#include "tst_user_activity_backend.moc"
