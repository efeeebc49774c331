#pragma once
// The onboarding on a phone-width window: a column at most 640 wide with a header (back,
// close or the app icon, then the progress bar with the step's caption, or the title),
// the pages, and at the bottom the card's strip over the full-width button. The strip
// shows once the card has a filled item, growing in.

#include "features/user/onboarding/onboarding_shell.h"
#include "platform/ui/animation.h"

class QLabel;

namespace kelvra {

class AppBarIconButton;
class AthleteCardStrip;
class JourneyBar;

namespace ui {
class TintedSvgView;
}

class OnboardingMobileScreen : public OnboardingShell {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 54;
    static constexpr int kMaxWidth = 640;

    explicit OnboardingMobileScreen(QWidget *parent = nullptr);
    ~OnboardingMobileScreen() override;

    [[nodiscard]] AppBarIconButton *backButton() const { return m_back; }
    [[nodiscard]] AppBarIconButton *closeButton() const { return m_close; }
    [[nodiscard]] ui::TintedSvgView *appIcon() const { return m_icon; }
    [[nodiscard]] JourneyBar *bar() const { return m_bar; }
    [[nodiscard]] QString caption() const;
    [[nodiscard]] AthleteCardStrip *strip() const { return m_strip; }
    // Whether the strip is shown or on its way in (not on its way out).
    [[nodiscard]] bool stripShown() const { return m_stripIn.target() > 0; }

protected:
    void follow() override;

private:
    void rebuildBar();
    void placeStrip();
    // The strip's place above the button: taken while the card has something filled and
    // no text field of the page is being typed in.
    void followStrip();
    // A text field of this shell has the keyboard focus.
    [[nodiscard]] bool typing() const;

    AppBarIconButton *m_back;
    AppBarIconButton *m_close;
    ui::TintedSvgView *m_icon;
    QWidget *m_iconBox;
    JourneyBar *m_bar = nullptr;
    QWidget *m_barSlot;
    QLabel *m_title;
    QLabel *m_caption;
    QWidget *m_stripBox;
    AthleteCardStrip *m_strip;
    ui::ValueAnimation m_stripIn{0};
    int m_barSteps = -1;
    // The application's focus changes reach the strip; cut before the widgets go, whose
    // destruction moves the focus while this is no longer a whole screen.
    QMetaObject::Connection m_focusWatch;
};

} // namespace kelvra
