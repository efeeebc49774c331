#pragma once
// The onboarding on a wide window: a top bar with the brand (or the title), the journey
// track and "Passo N de M" (or a close button); the pages at most 900 wide; a bottom bar
// with "Voltar", the Enter hint and the button; and, from a window 1080 wide, the live
// card in a panel at the right.

#include "features/user/onboarding/onboarding_shell.h"
#include "platform/ui/animation.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

namespace kelvra {

class AppBarIconButton;
class AthleteCard;
class JourneyTrack;
class OnboardingCardPanel;

class OnboardingDesktopScreen : public OnboardingShell {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 50;
    static constexpr int kButtonWidth = 240;
    static constexpr int kPagesMaxWidth = 900;
    static constexpr int kCardPanelFrom = 1080; // window width

    explicit OnboardingDesktopScreen(QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *backButton() const { return m_back; }
    [[nodiscard]] AppBarIconButton *closeButton() const { return m_close; }
    [[nodiscard]] JourneyTrack *track() const { return m_track; }
    [[nodiscard]] QString stepCountText() const;
    [[nodiscard]] bool showsKeyHint() const { return !m_keyHint->isHidden(); }
    [[nodiscard]] OnboardingCardPanel *cardPanel() const { return m_panel; }
    [[nodiscard]] AthleteCard *card() const;

protected:
    void follow() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildTrack();
    void placePanel();

    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_brand;
    QLabel *m_title;
    QWidget *m_trackSlot;
    JourneyTrack *m_track = nullptr;
    QLabel *m_stepCount;
    AppBarIconButton *m_close;
    QPushButton *m_back;
    QGraphicsOpacityEffect *m_backFade;
    QWidget *m_keyHint;
    OnboardingCardPanel *m_panel;
    ui::ValueAnimation m_backShown{0};
    int m_trackSteps = -1;
};

} // namespace kelvra
