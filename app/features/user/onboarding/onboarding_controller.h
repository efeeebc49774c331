#pragma once
// The work behind the first-profile form: sends the answers, then lets the session guard
// pick the completed profile up, which moves the router on to the home shell.

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace kelvra {

class OnboardingController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QString &errorText() const { return m_error; }

    // Month and year as typed; checked here for form, by the backend for sense.
    void submit(const QString &name, const QString &username, const QString &month, const QString &year);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> doSubmit(QString name, QString username, int month, int year);
    void setState(bool busy, QString error);

    bool m_busy = false;
    QString m_error;
};

} // namespace kelvra
