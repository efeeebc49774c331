#pragma once
// "/responsavel/entrar?th=…", the guardian's sign-in link. Once the session has started
// it acts once: a guardian already signed in goes to "/responsavel" without using the
// link; while a student account is open it says so and offers "Sair desta conta", and
// the sign-out starts the verification by itself; otherwise it signs in with the token
// hash and goes to "/responsavel", or shows why the link cannot be used with "Entrar com
// o e-mail". The token hash is kept in memory only.

#include "features/user/guardian/screens/guardian_home_screen.h"

#include <QWidget>
#include <optional>


namespace kelvra {

class GuardianSplitLayout;

class GuardianVerifyScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shows { Verifying, Student, Error };

    explicit GuardianVerifyScreen(std::optional<QString> tokenHash, GuardianScreenParts parts = {}, QWidget *parent = nullptr);
    ~GuardianVerifyScreen() override;

    [[nodiscard]] Shows shows() const;
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] GuardianSplitLayout *layoutPage() const { return m_layout; }

private:
    void maybeStart();
    QCoro::Task<> doVerify(QString tokenHash);
    void render();

    std::optional<QString> m_tokenHash;
    GuardianScreenParts m_parts;
    std::optional<QString> m_error;
    bool m_started = false;
    bool m_student = false;
    GuardianSplitLayout *m_layout = nullptr;
    QWidget *m_verifying = nullptr;
    QWidget *m_studentBlock = nullptr;
    QWidget *m_errorBlock = nullptr;
    class QLabel *m_errorText = nullptr;
};

} // namespace kelvra
