#pragma once
// Choosing the new password during a recovery session: the two checks, then the update
// of the recovery session's user. changed() fires when isLoading really changes.

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class AuthService;

struct ResetPasswordResult {
    bool success = false;
    QString message;
};

class ResetPasswordController : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinLength = 6;
    static constexpr int kMaxLength = 72;

    explicit ResetPasswordController(QObject *parent = nullptr);
    ~ResetPasswordController() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    // Both texts exactly as typed.
    [[nodiscard]] static std::optional<QString> validateNewPassword(const QString &password);
    [[nodiscard]] static std::optional<QString> validateConfirmPassword(const QString &password, const QString &confirmation);
    QCoro::Task<ResetPasswordResult> updatePassword(QString password, QString confirmation);

Q_SIGNALS:
    void changed();

private:
    void setLoading(bool loading);

    bool m_isLoading = false;
    // Made on first use, so a page can be built before the backend client exists; shared
    // with requests that outlive the page.
    [[nodiscard]] std::shared_ptr<AuthService> service();
    std::shared_ptr<AuthService> m_service;
};

} // namespace kelvra
