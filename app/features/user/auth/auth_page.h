#pragma once
// The page of "/auth" (sign-in) and "/auth/signup" (sign-up): the moving backdrop, the
// logo block and one AuthCard. Above 900 px of available width a row (at most 1200
// wide) holds the large logo, a gold divider and the card; at 900 or less a scrolling
// column holds the compact logo over the card. A mode switch changes the card in place
// (the path stays), fading the layout out and back in. The page never navigates after
// a sign-in: the session guard moves the router on.

#include "features/user/auth/auth_controller.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class AnimatedGradientBackground;
class AuthCard;
class AuthLogoSection;

class AuthPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideBreakpoint = 900; // wider than this: the wide layout
    static constexpr int kWideRowMaxWidth = 1200;

    explicit AuthPage(AuthMode mode, QWidget *parent = nullptr);
    ~AuthPage() override;

    [[nodiscard]] AuthController *controller() const { return m_controller; }
    [[nodiscard]] AuthCard *card() const { return m_card; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] AnimatedGradientBackground *background() const { return m_background; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void arrange(bool wide);
    void onControllerChanged();
    void openSitePage(const QString &path);
    void playFadeIn();

    AuthController *m_controller;
    AuthMode m_lastMode;
    AnimatedGradientBackground *m_background = nullptr;
    QWidget *m_body = nullptr;      // what the mode change fades
    QWidget *m_wideRow = nullptr;
    QScrollArea *m_narrow = nullptr;
    QWidget *m_narrowColumn = nullptr;
    AuthLogoSection *m_largeLogo = nullptr;
    AuthLogoSection *m_compactLogo = nullptr;
    AuthCard *m_card = nullptr; // in one of the two slots, always
    QWidget *m_wideCardSlot = nullptr;
    QWidget *m_narrowCardSlot = nullptr;
    bool m_wide = false;
    bool m_arranged = false;
};

} // namespace kelvra
