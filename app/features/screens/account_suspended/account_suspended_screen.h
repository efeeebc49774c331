#pragma once
// The page of "/conta-suspensa": why the account is suspended, when it comes back, what
// is locked, how to appeal, how to ask for deletion and how to sign out. It owns its
// controller and follows every notification of it with the phone layout below 1024 px or
// the desktop layout from there. Back is refused (the router's own moves still leave it).
// Without a case it shows an empty dark frame and then goes to "/", which decides again.

#include "features/screens/account_suspended/account_suspended_layout.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class AccountSuspendedController;

class AccountSuspendedScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 1024;

    explicit AccountSuspendedScreen(QWidget *parent = nullptr);
    ~AccountSuspendedScreen() override;

    [[nodiscard]] AccountSuspendedController *controller() const { return m_controller; }
    // Null while there is no case.
    [[nodiscard]] AccountSuspendedLayout *currentLayout() const { return m_layout; }
    [[nodiscard]] bool isDesktopLayout() const { return m_desktop; }

Q_SIGNALS:
    // The appeal form closed (sent or not) and a sign-out ended, for tests.
    void appealClosed(bool sent);
    void signOutFinished(bool failed);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void redraw();
    void openAppeal();
    QCoro::Task<> doOpenAppeal();
    void signOut();
    QCoro::Task<> doSignOut();
    void leaveAfterFrame();

    AccountSuspendedController *m_controller;
    QPointer<AccountSuspendedLayout> m_layout;
    bool m_desktop = false;
    bool m_leaving = false;
    bool m_appealOpen = false;
};

} // namespace kelvra
