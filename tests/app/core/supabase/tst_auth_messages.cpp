// The user message for every kind of failure a sign-in screen can meet.

#include "core/supabase/auth_service.h"
#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_error.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using backend_client::AuthError;
using backend_client::BackendError;

Q_DECLARE_METATYPE(std::exception_ptr)

class TestAuthMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void authErrors_data();
    void authErrors();
    void otherErrors_data();
    void otherErrors();
};

void TestAuthMessages::authErrors_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("code wins over message") << "email_exists" << "anything at all" << "Este e-mail já está cadastrado";
    QTest::newRow("user_already_exists") << "user_already_exists" << "" << "Este e-mail já está cadastrado";
    QTest::newRow("weak password") << "weak_password" << "" << "Senha fraca. Use ao menos 6 caracteres e misture letras e números";
    QTest::newRow("rate limit") << "over_request_rate_limit" << "" << "Muitas tentativas seguidas. Espere um pouco e tente de novo";
    QTest::newRow("desktop login carries its own text") << "kelvra_desktop_login" << "Porta ocupada" << "Porta ocupada";
    QTest::newRow("desktop login cancelled") << "kelvra_desktop_login_canceled" << "x" << "Login cancelado";
    QTest::newRow("no code, message in any case") << "" << "Invalid LOGIN credentials" << "E-mail ou senha incorretos";
    QTest::newRow("unlisted code falls to the message") << "whatever" << "email not confirmed"
                                                        << "Por favor, confirme seu e-mail antes de fazer login";
    QTest::newRow("message compared whole") << "" << "invalid login credentials!" << "Não foi possível concluir. Tente novamente.";
    QTest::newRow("configuration text shown as is") << "odd_code" << "Erro de configuração do provedor"
                                                    << "Erro de configuração do provedor";
    QTest::newRow("anything else") << "odd_code" << "boom" << "Não foi possível concluir. Tente novamente.";
}

void TestAuthMessages::authErrors()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(AuthService::getErrorMessage(AuthError(message, 400, code)), expected);
    QCOMPARE(AuthService::getErrorMessage(std::make_exception_ptr(AuthError(message, 400, code))), expected);
}

void TestAuthMessages::otherErrors_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("expected");
    QTest::newRow("socket in any case") << std::make_exception_ptr(std::runtime_error("SocketException: refused"))
                                        << "Erro de conexão. Verifique sua internet";
    QTest::newRow("backend unreachable")
        << std::make_exception_ptr(BackendError(BackendError::kNetworkErrorCode, "Connection refused"))
        << "Erro de conexão. Verifique sua internet";
    QTest::newRow("backend deadline") << std::make_exception_ptr(BackendError(BackendError::kTimeoutCode, "deadline passed"))
                                      << "Tempo de conexão esgotado. Tente novamente";
    QTest::newRow("cancelled first") << std::make_exception_ptr(std::runtime_error("network request cancelled"))
                                     << "Login cancelado";
    QTest::newRow("anything else") << std::make_exception_ptr(std::runtime_error("bad state")) << "Ocorreu um erro. Tente novamente";
    QTest::newRow("not an exception") << std::make_exception_ptr(42) << "Ocorreu um erro. Tente novamente";
}

void TestAuthMessages::otherErrors()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, expected);
    QCOMPARE(AuthService::getErrorMessage(error), expected);
}

KELVRA_TEST_CLASS(TestAuthMessages)
#include "tst_auth_messages.moc"
