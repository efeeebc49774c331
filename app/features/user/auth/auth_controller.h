#pragma once
// The work behind the e-mail sign-in page: sign in or create the account, with the
// Portuguese message of any failure. Success shows nowhere here: the session guard
// moves the router on once the account is ready.

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace kelvra {

enum class AuthMode { login, signup };

class AuthController : public QObject {
    Q_OBJECT
public:
    explicit AuthController(AuthMode mode, QObject *parent = nullptr);
    [[nodiscard]] AuthMode mode() const { return m_mode; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QString &errorText() const { return m_error; }
    [[nodiscard]] const QString &noticeText() const { return m_notice; }

    void submit(const QString &email, const QString &password);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> doSubmit(QString email, QString password);
    void setState(bool busy, QString error, QString notice);

    AuthMode m_mode;
    bool m_busy = false;
    QString m_error;
    QString m_notice;
};

} // namespace kelvra
