// The guardian mails' links reaching the application: the app link as a table of links
// taken and ignored; one that comes while the session starts waits in memory and opens
// its screen after the start, with the token in no log line, not in the guard's pending
// slot and not in the settings file; and the local web pages that hand the link over.

#include "features/user/guardian/links/guardian_entry_links.h"
#include "shell/login_callback_links.h"
#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "guardian_test_support.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"
#include "support/multi_test.h"

#include <QDir>
#include <QDirIterator>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace kelvra;

namespace {

// Kept at file scope because a Qt message handler is a plain function pointer and cannot carry a
// list of its own. It keeps growing while the recorder is installed, so a test clears it first.
QStringList g_guardianLinkLog;

// Takes the place of the current handler and does not pass messages on, so what Qt logs while it
// is installed ends up only in the list. Level and category are dropped; the checks look at the
// text alone.
void recordGuardianLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_guardianLinkLog << message;
}

// Every file under the stores' folder, read whole.
QByteArray storedBytes()
{
    QByteArray all;
    // The search covers raw bytes of each readable file at any depth, so a token would be found
    // whatever key, file or format it had been written under.
    QDirIterator it(AppStorage::folder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

} // namespace

// The table test calls a plain function and needs no session. The other two each start a
// LocalSession of their own and stop it at the end: one follows a link through inbox, guard and
// router, the other asks the session's backend for the pages.
class TestGuardianLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appLinkLocation_data();
    void appLinkLocation();
    void linkDuringStartOpensAfterItAndLeavesNoTrace();
    void localPagesHandTheLinkOver();
};

void TestGuardianLinks::appLinkLocation_data()
{
    QTest::addColumn<QString>("link");
    // An empty cell means that the link is ignored.
    QTest::addColumn<QString>("location"); // "" for none
    const QString t(43, QLatin1Char('a'));
    QTest::newRow("the entry") << "com.kelvra.prod://responsavel" << "/responsavel";
    QTest::newRow("the entry, a slash") << "com.kelvra.prod://responsavel/" << "/responsavel";
    QTest::newRow("invitation") << "com.kelvra.prod://responsavel/convite?t=" + t << "/responsavel/convite?t=" + t;
    QTest::newRow("sign-in link") << "com.kelvra.prod://responsavel/entrar?th=Ab-_9" << "/responsavel/entrar?th=Ab-_9";
    // %26, %3D and %20 stand for &, = and a space. Written back decoded, the value would read
    // "a&b=c d" and its tail would turn into a second key, so the location has to keep the
    // escapes.
    QTest::newRow("value re-encoded") << "com.kelvra.prod://responsavel/convite?t=a%26b%3Dc%20d" << "/responsavel/convite?t=a%26b%3Dc%20d";
    QTest::newRow("other keys dropped") << "com.kelvra.prod://responsavel/entrar?x=1&th=abc&redirect=//mal" << "/responsavel/entrar?th=abc";
    // Each screen has one key: t for convite, th for entrar. The wrong key is dropped and the
    // screen still opens, without a query; only a wrong path, host or scheme makes the whole link
    // ignored.
    QTest::newRow("the other screen's key") << "com.kelvra.prod://responsavel/convite?th=abc" << "/responsavel/convite";
    QTest::newRow("no value") << "com.kelvra.prod://responsavel/entrar?th=" << "/responsavel/entrar";
    QTest::newRow("another path") << "com.kelvra.prod://responsavel/painel?t=abc" << "";
    QTest::newRow("deeper path") << "com.kelvra.prod://responsavel/convite/extra?t=abc" << "";
    // The path and key here are good ones, so this row fails only on the host.
    QTest::newRow("another host") << "com.kelvra.prod://login-callback/convite?t=abc" << "";
    QTest::newRow("another scheme") << "https://kelvra.app/responsavel/convite?t=abc" << "";
}

void TestGuardianLinks::appLinkLocation()
{
    QFETCH(QString, link);
    QFETCH(QString, location);
    // No location becomes an empty string, which is how the table writes an ignored link.
    QCOMPARE(GuardianEntryLinks::locationOf(QUrl(link)).value_or(QString()), location);
}

void TestGuardianLinks::linkDuringStartOpensAfterItAndLeavesNoTrace()
{
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    const QString token = QStringLiteral("Sx9_segredo-do-convite-0123456789abcdefghij");
    QCOMPARE(token.size(), 43);
    // The list is shared by the whole file, so it must start empty for the token search below to
    // speak of this run only.
    g_guardianLinkLog.clear();
    // Debug lines are turned on before the link arrives, so that a token printed only at debug
    // level would be caught too.
    QLoggingCategory::setFilterRules(QStringLiteral("kelvra.*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordGuardianLog);

    LoginCallbackLinks::install();
    auto &inbox = system::DeepLinkInbox::instance();
    (void)appRouter(); // on the splash: the session has not started
    inbox.deliverText(QStringLiteral("com.kelvra.prod://responsavel/convite?t=") + token);
    // The link has left the inbox although nobody has waited for the session yet. The guard's slot
    // is looked at in this gap, when a link parked there would show.
    QTRY_VERIFY(!inbox.hasPending());
    QVERIFY(!authGuardProvider().pendingDeepLink());
    auto ready = test::runTask(authGuardProvider().waitUntilInitialized());
    QVERIFY(ready.finished());
    appRouter().go(QStringLiteral("/auth"));
    // The test itself only went to /auth, so arriving at the invitation shows that the waiting
    // link was opened. The check is retried because that may take further turns of the event loop.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel/convite?t=") + token);
    // A visitor's public location never waits in the slot.
    QVERIFY(!authGuardProvider().pendingDeepLink());

    // Later links open at once.
    inbox.deliverText(QStringLiteral("com.kelvra.prod://responsavel/entrar?th=") + token);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel/entrar?th=") + token);
    (void)AppStorage::settings().flush();

    // Put back before the list is read, so that it stops growing and a failed check below, which
    // returns at once, cannot leave the recorder installed.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // This also proves that the recorder was at work: with an empty list the search for the token
    // would pass without showing anything.
    QVERIFY(!g_guardianLinkLog.filter(QStringLiteral("/responsavel")).isEmpty()); // the path is told
    QVERIFY(g_guardianLinkLog.filter(token).isEmpty());
    // Read after the settings were flushed above, so that the files hold what the settings had to
    // write.
    QVERIFY(!storedBytes().contains(token.toUtf8()));
    session.stop();
}

void TestGuardianLinks::localPagesHandTheLinkOver()
{
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QNetworkAccessManager net;
    // Blocks until the reply is finished or ten seconds have passed, then returns it with its body
    // unread.
    const auto get = [&](const QString &path) {
        QNetworkReply *reply = net.get(QNetworkRequest(session.backend().baseUrl().resolved(QUrl(path))));
        (void)test::waitUntil([reply] { return reply->isFinished(); }, 10000);
        // Deletion is only queued, so the pointer is good until events run again. Each reply is
        // therefore read in full before the next request is made.
        reply->deleteLater();
        return reply;
    };
    QNetworkReply *invite = get(QStringLiteral("/responsavel/convite?t=abc_DEF-123"));
    const QByteArray page = invite->readAll();
    QCOMPARE(invite->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(page.contains("com.kelvra.prod://responsavel/convite?t=abc_DEF-123"));
    QCOMPARE(invite->rawHeader("Cache-Control"), QByteArray("no-store"));
    QCOMPARE(invite->rawHeader("Referrer-Policy"), QByteArray("no-referrer"));
    QNetworkReply *signIn = get(QStringLiteral("/responsavel/entrar?th=xyz"));
    QVERIFY(signIn->readAll().contains("com.kelvra.prod://responsavel/entrar?th=xyz"));
    // A value outside the token's alphabet is not echoed.
    QNetworkReply *bad = get(QStringLiteral("/responsavel/convite?t=%22%3E%3Cscript%3E"));
    // The value decodes to "><script>, which would break out of an attribute if it were echoed.
    // The page must show the incomplete-link text and offer no app link at all.
    const QByteArray badPage = bad->readAll();
    QVERIFY(badPage.contains("Link incompleto"));
    QVERIFY(!badPage.contains("com.kelvra.prod://") && !badPage.contains("<script>"));
    QCOMPARE(bad->rawHeader("Cache-Control"), QByteArray("no-store"));
    session.stop();
}

KELVRA_TEST_CLASS(TestGuardianLinks)
#include "tst_guardian_links.moc"
