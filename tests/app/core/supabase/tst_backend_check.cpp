// The start-up check of the backend the application was pointed at, over real loopback
// servers: the local backend with its key or another, a web server that is not a Kelvra
// backend, a port where nothing listens and a backend that accepts and never answers.

#include "core/supabase/auth_service.h"
#include "core/supabase/backend_check.h"
#include "core/supabase/supabase_backend.h"
#include "local_backend/local_backend.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/stalled_server.h"
#include "support/toast_log.h"
#include "core/widgets/app_message.h"
#include "support/event_wait.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kelvra::BackendCheck::Verdict)

namespace {
// A web server that answers every request with a page of its own.
class OtherWebServer {
public:
    OtherWebServer()
    {
        (void)m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    (void)socket->readAll();
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 21\r\n"
                                  "Connection: close\r\n\r\n<html>nada aqui</html>");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
};
} // namespace

class TestBackendCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void namesAWrongKeyOrAddress_data();
    void namesAWrongKeyOrAddress();
    void signInWithAWrongKeySaysSo();
    void aWrongKeyIsLoggedAndToldAfterStart();

private:
    std::unique_ptr<backend::LocalBackend> m_backend;
};

void TestBackendCheck::initTestCase()
{
    backend::LocalBackendOptions options;
    options.passwordIterations = 1000;
    m_backend = std::make_unique<backend::LocalBackend>(options);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
}

void TestBackendCheck::cleanupTestCase()
{
    SupabaseBackend::resetForTests();
    m_backend.reset();
}

void TestBackendCheck::namesAWrongKeyOrAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<kelvra::BackendCheck::Verdict>("verdict");
    QTest::addColumn<QString>("told"); // what the student reads; empty: nothing
    QTest::newRow("the backend with its key") << "backend" << BackendCheck::Verdict::ok << "";
    QTest::newRow("the backend with another key") << "wrong key" << BackendCheck::Verdict::wrongKey << "recusou a chave do aplicativo";
    QTest::newRow("a web server that is no Kelvra backend") << "other" << BackendCheck::Verdict::notKelvra
                                                           << "Não há um servidor do Kelvra em http://127.0.0.1:";
    QTest::newRow("nothing listens") << "closed" << BackendCheck::Verdict::unreachable << "";
    QTest::newRow("accepts and never answers") << "stalled" << BackendCheck::Verdict::unreachable << "";
}

void TestBackendCheck::namesAWrongKeyOrAddress()
{
    QFETCH(QString, server);
    QFETCH(kelvra::BackendCheck::Verdict, verdict);
    QFETCH(QString, told);
    OtherWebServer other;
    test::StalledServer stalled;
    QUrl url = m_backend->baseUrl();
    QString key = m_backend->publishableKey();
    if (server == QLatin1String("wrong key"))
        key = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.c2lnbmVkIGVsc2V3aGVyZQ");
    else if (server == QLatin1String("other"))
        url = other.url();
    else if (server == QLatin1String("closed"))
        url = test::StalledServer::closedPortUrl();
    else if (server == QLatin1String("stalled"))
        url = stalled.url();
    // The stalled server is waited for on the network's own clock: 300 ms stand for the
    // check's ten seconds.
    KELVRA_AWAIT(check, BackendCheck::run(url, key, 300ms));
    const BackendCheck::Verdict result = check.value();
    QCOMPARE(result, verdict);
    const QString text = BackendCheck::messageFor(result, url);
    if (told.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(told), qPrintable(text));
    if (server == QLatin1String("stalled"))
        QCOMPARE(stalled.accepted(), 1);
}

// The first refusal of a sign-in names the key as well, instead of "Tente novamente".
void TestBackendCheck::signInWithAWrongKeySaysSo()
{
    backend_client::BackendClientOptions options;
    options.requestTimeout = 5s;
    KELVRA_AWAIT(init, SupabaseBackend::initialize({m_backend->baseUrl(), QStringLiteral("chave-errada")}, options));
    auto login = test::runTask(AuthService().loginWithEmail(QStringLiteral("aluna@kelvra.test"), QStringLiteral("senha-forte-42")));
    QVERIFY(login.finished());
    QVERIFY(login.failed());
    const QString told = AuthService::getErrorMessage(login.outcome->error);
    QVERIFY2(told.contains(QStringLiteral("recusou a chave")), qPrintable(told + QStringLiteral(" / ") + login.error()));
}

// The start's own check: a warning in kelvra.session (without the key) and one toast.
void TestBackendCheck::aWrongKeyIsLoggedAndToldAfterStart()
{
    const QString wrongKey = QStringLiteral("chave-errada-123");
    KELVRA_AWAIT(init, SupabaseBackend::initialize({m_backend->baseUrl(), wrongKey}));
    QWidget window;
    window.resize(1024, 720);
    window.show();
    test::ToastLog toasts(&window);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^❌ The backend at http://127.0.0.1:\\d+ refused the publishable key$")));
    BackendCheck::checkAfterStart(&window);
    QVERIFY(test::waitUntil([&] { return !toasts.shown.isEmpty(); }));
    QCOMPARE(toasts.shown.size(), 1);
    QVERIFY2(toasts.shown.first().contains(QStringLiteral("recusou a chave do aplicativo")), qPrintable(toasts.shown.first()));
    QVERIFY(!toasts.shown.first().contains(wrongKey));
    AppMessage::dismissAll();
}

KELVRA_TEST_CLASS(TestBackendCheck)
#include "tst_backend_check.moc"
