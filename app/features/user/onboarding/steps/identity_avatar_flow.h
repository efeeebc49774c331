#pragma once
// The identity page's avatar behind its row: the signed-in student's configuration read
// once when the answers hold none, and the avatar editor pushed as a page of its own,
// the configuration read again when it closes after a save or a removal.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kelvra {

class OnboardingController;

class IdentityAvatarFlow : public QObject {
    Q_OBJECT
public:
    // userId: the signed-in user; empty when nobody is.
    IdentityAvatarFlow(OnboardingController *controller, QString userId, QObject *parent = nullptr);

    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] bool isEditing() const { return m_editing; }

    // Never fail: a configuration that cannot be had leaves the answers as they are.
    QCoro::Task<> loadIfMissing();
    // context: a widget on the navigator the editor goes on; username: the @ as typed.
    QCoro::Task<> edit(QWidget *context, QString username);

private:
    QCoro::Task<> reload(bool afterEdit);

    QPointer<OnboardingController> m_controller;
    QString m_userId;
    bool m_editing = false;
};

} // namespace kelvra
