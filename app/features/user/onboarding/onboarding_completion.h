#pragma once
// The completion sequence of the first-profile form: sends the answers, clears the draft
// once the backend kept them, then lets the session guard pick the completed profile up,
// which moves the router on to the home shell.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace kelvra {

class OnboardingCompletion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QString &errorText() const { return m_error; }

    // answers: the controller's getFinalData(). Ignored while a completion runs.
    void submit(Json answers);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> run(Json answers);
    void setState(bool busy, QString error);

    bool m_busy = false;
    QString m_error;
};

} // namespace kelvra
