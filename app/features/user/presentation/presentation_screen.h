#pragma once
// The page of "/presentation": the tour of the slides for a signed-out visitor on a new
// installation. It owns the controller, paints the backdrop in the current slide's
// colour, shows the desktop layout from 900 logical pixels wide and the mobile one
// below (chosen again on every change), and takes the keys of the whole screen. Every
// way out first records that the tour was seen, then replaces the location with
// "/auth" or "/auth/signup"; a failed write keeps the tour on screen.

#include <QWidget>

namespace kelvra {

class PresentationBackdrop;
class PresentationController;
class PresentationLayout;

class PresentationScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 900;

    explicit PresentationScreen(QWidget *parent = nullptr);
    ~PresentationScreen() override;

    [[nodiscard]] PresentationController *controller() const { return m_controller; }
    // None until the screen is first sized or shown.
    [[nodiscard]] PresentationLayout *layout() const { return m_layout; }
    [[nodiscard]] PresentationBackdrop *backdrop() const { return m_backdrop; }

    // Leaves for sign-in, or sign-up with goToSignup.
    void leave(bool goToSignup = false);

Q_SIGNALS:
    // The exit could not record the seen flag and stayed (tests, and a message).
    void exitFailed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    PresentationController *m_controller;
    PresentationBackdrop *m_backdrop;
    PresentationLayout *m_layout = nullptr;
    bool m_desktop = false;
};

} // namespace kelvra
