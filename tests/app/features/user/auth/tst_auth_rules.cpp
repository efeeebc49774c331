// The input rules of the sign-in area as tables: the sign-in address rule (pattern and
// length), the recovery sheet's rule (its own pattern, widened by the sign-in rule), the
// sign-in and sign-up password rules and the new-password rules.

#include "features/user/auth/auth_controller.h"
#include "features/user/auth/forgot_password_controller.h"
#include "features/user/auth/reset_password_controller.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {
// The recovery sheet words its refusal differently from the sign-in page, and each comparison
// below is on the whole text, so the two constants are not interchangeable.
const QString kInvalid = QStringLiteral("E-mail inválido");
const QString kInvalidRecovery = QStringLiteral("E-mail inválido. Verifique e tente novamente");

// A matching address of exactly n characters.
QString addressOfLength(int n)
{
    // The domain takes 14 characters, so n has to be larger than that for a local part to remain:
    // addressOfLength(254) gives 240 letters plus the domain.
    const QString domain = QStringLiteral("@kelvra.com.br");
    return QString(n - domain.size(), QLatin1Char('a')) + domain;
}
} // namespace

// Each rule is a pair of slots: Qt Test calls the _data slot to fill the table, then runs the slot
// of the same name once per row. The validators are static calls, so no page, session or backend
// is needed.
class TestAuthRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInAddressRule_data();
    void signInAddressRule();
    void recoveryAddressRule_data();
    void recoveryAddressRule();
    void passwordRules_data();
    void passwordRules();
    void newPasswordRules_data();
    void newPasswordRules();
};

void TestAuthRules::signInAddressRule_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("plain") << "ana@kelvra.com.br" << "";
    QTest::newRow("spaces around are trimmed") << "  ana@kelvra.com.br \t" << "";
    QTest::newRow("empty") << "" << "Por favor, digite seu e-mail";
    // Trimming comes before the emptiness test, so blanks ask for an address instead of calling it
    // invalid.
    QTest::newRow("only spaces") << "   " << "Por favor, digite seu e-mail";
    // The last accepted length; the next row is one letter longer and is refused.
    QTest::newRow("254 characters") << addressOfLength(254) << "";
    // The address still matches the pattern, so this message can only come from the length check.
    QTest::newRow("255 characters, matching") << addressOfLength(255) << "E-mail muito longo";
    QTest::newRow("single-label domain") << "ana@localhost" << kInvalid;
    QTest::newRow("domain ends with a dot") << "ana@kelvra.com." << kInvalid;
    QTest::newRow("two dots in a row") << "ana..lu@kelvra.com" << kInvalid;
    QTest::newRow("accented letter") << "joão@kelvra.com" << kInvalid;
    QTest::newRow("last label of one letter") << "ana@kelvra.c" << "";
    QTest::newRow("long last label") << "ana@kelvra.digital" << "";
    QTest::newRow("plus and symbols") << "ana+olimp!#$%&'*/=?^_`{|}~-@kelvra.com" << "";
    QTest::newRow("leading dot") << ".ana@kelvra.com" << kInvalid;
    QTest::newRow("label starting with a hyphen") << "ana@-kelvra.com" << kInvalid;
    QTest::newRow("no at sign") << "ana.kelvra.com" << kInvalid;
}

void TestAuthRules::signInAddressRule()
{
    QFETCH(QString, email);
    QFETCH(QString, message);
    // The validator returns no value for an accepted address; value_or turns that into the empty
    // text the table uses for acceptance.
    QCOMPARE(AuthController::validateEmailValue(email).value_or(QString()), message);
}

void TestAuthRules::recoveryAddressRule_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "ana@kelvra.com.br" << "";
    // The input is two spaces, so this row covers trimming as well as emptiness.
    QTest::newRow("empty") << "  " << "Por favor, digite seu e-mail";
    // The recovery pattern alone refuses these; sign-in accepts them, so they can ask.
    QTest::newRow("six-letter last label") << "ana@kelvra.online" << "";
    QTest::newRow("plus in the local part") << "ana+obmep@kelvra.com" << "";
    QTest::newRow("one-letter last label") << "ana@kelvra.c" << "";
    // The recovery pattern alone accepts these.
    QTest::newRow("leading dot") << ".ana@kelvra.com" << "";
    QTest::newRow("underscore in the domain") << "ana@kel_vra.com" << "";
    // Both refuse.
    QTest::newRow("no domain dot") << "ana@localhost" << kInvalidRecovery;
    QTest::newRow("accented letter") << "joão@kelvra.com" << kInvalidRecovery;
    QTest::newRow("space inside") << "ana lu@kelvra.com" << kInvalidRecovery;
}

void TestAuthRules::recoveryAddressRule()
{
    QFETCH(QString, email);
    QFETCH(QString, message);
    QCOMPARE(ForgotPasswordController::validateEmail(email).value_or(QString()), message);
}

void TestAuthRules::passwordRules_data()
{
    // The mode travels as an int and is cast back to AuthMode in passwordRules(), which spares the
    // enum from being a table type.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    const int login = int(AuthMode::login), signup = int(AuthMode::signup);
    QTest::newRow("login: empty") << login << "" << "Por favor, digite sua senha";
    // At sign-in only an empty password is refused locally; the minimum of six belongs to sign-up.
    QTest::newRow("login: three characters go to the server") << login << "abc" << "";
    QTest::newRow("login: spaces only are a password") << login << "   " << "";
    QTest::newRow("signup: empty") << signup << "" << "Por favor, digite sua senha";
    QTest::newRow("signup: five") << signup << "abcde" << "A senha deve ter no mínimo 6 caracteres";
    QTest::newRow("signup: six") << signup << "abcdef" << "";
    // Trimming would leave nothing here and bring the "digite sua senha" message, so acceptance
    // shows that the raw length is counted.
    QTest::newRow("signup: six spaces, not trimmed") << signup << "      " << "";
    QTest::newRow("signup: no upper bound") << signup << QString(300, QLatin1Char('x')) << "";
}

void TestAuthRules::passwordRules()
{
    QFETCH(int, mode);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QCOMPARE(AuthController::validatePasswordFor(AuthMode(mode), password).value_or(QString()), message);
}

void TestAuthRules::newPasswordRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "" << "Por favor, digite a nova senha";
    QTest::newRow("five") << "abcde" << "abcde" << "A senha deve ter no mínimo 6 caracteres";
    QTest::newRow("six") << "abcdef" << "abcdef" << "";
    // The accepted range is 6 to 72 characters, both ends included; the rows for five and 73 lie
    // just outside it.
    QTest::newRow("72") << QString(72, QLatin1Char('k')) << QString(72, QLatin1Char('k')) << "";
    QTest::newRow("73") << QString(73, QLatin1Char('k')) << QString(73, QLatin1Char('k')) << "A senha deve ter no máximo 72 caracteres";
    QTest::newRow("confirmation empty") << "abcdef" << "" << "Por favor, confirme a nova senha";
    // The confirmation has seven characters against six and is compared as typed, without
    // trimming.
    QTest::newRow("confirmation with a trailing space") << "abcdef" << "abcdef " << "As senhas não coincidem";
}

void TestAuthRules::newPasswordRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    std::optional<QString> refusal = ResetPasswordController::validateNewPassword(password);
    // The confirmation is looked at only once the password itself has passed. The "empty" row
    // depends on this order: both texts are empty there, and the message about the new password is
    // the one expected.
    if (!refusal)
        refusal = ResetPasswordController::validateConfirmPassword(password, confirmation);
    QCOMPARE(refusal.value_or(QString()), message);
}

KELVRA_TEST_CLASS(TestAuthRules)
#include "tst_auth_rules.moc"
