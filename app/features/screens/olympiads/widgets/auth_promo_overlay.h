#pragma once
// The public olympiad pages' wrapper: the page fills it, and for a visitor a pill
// "Entrar no Kelvra" slides up at the bottom and opens the sign-in promotion (a sheet
// below 700 px, a dialog from 700), which also opens by itself once per two hours (see
// AuthPromoController). Both buttons of the promotion close it and go to "/".

#include <QPointer>
#include <QWidget>

namespace kelvra {

class AuthPromoController;
class AuthPromoPill;

namespace ui {
class ModalRoute;
}

class AuthPromoOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPillHidden = -80;
    static constexpr int kPillBottom = 28;
    static constexpr int kPillBottomDesktop = 36;

    // Takes the page; signedIn as AuthPromoController::signedInNow() at this moment.
    AuthPromoOverlay(QWidget *child, bool signedIn, QWidget *parent = nullptr);
    explicit AuthPromoOverlay(QWidget *child, QWidget *parent = nullptr);
    ~AuthPromoOverlay() override;

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] AuthPromoController *controller() const { return m_ctrl; }
    // Null for a signed-in user.
    [[nodiscard]] AuthPromoPill *pill() const { return m_pill; }
    // The open promotion's route, else null.
    [[nodiscard]] ui::ModalRoute *openRoute() const;
    // The pill's distance above the bottom edge now (negative while below it).
    [[nodiscard]] int pillLift() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPromo();
    void placePill();
    void leaveToStart();

    QPointer<QWidget> m_child;
    AuthPromoController *m_ctrl;
    AuthPromoPill *m_pill = nullptr;
    QPointer<ui::ModalRoute> m_route;
};

} // namespace kelvra
