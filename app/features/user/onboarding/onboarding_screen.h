#pragma once
// The first-run onboarding at "/onboarding": the six answer pages in a page view that
// only the controller moves; below 820 a progress bar with the step's caption above
// them and the live card's strip under them, from 820 a top bar with the brand, the
// journey track and "Passo N de M", with the card beside the pages from a window 1080
// wide; "Voltar", the forward button (which explains a blocked step), Alt+Left, Enter
// and system back; the draft restored with a toast. On the last page the preparing
// screen goes on top and runs the completion sequence.

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kelvra {

namespace ui {
class PageSwitcher;
class PageView;
} // namespace ui

class AthleteCard;
class JourneyBar;
class JourneyTrack;
class AthleteCardStrip;
class OnboardingController;
class OnboardingPrimaryButton;
class StepPage;

class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 820;
    static constexpr int kCardPanelFrom = 1080;

    explicit OnboardingScreen(QWidget *parent = nullptr);
    ~OnboardingScreen() override;

    [[nodiscard]] OnboardingController *controller() const { return m_controller; }
    [[nodiscard]] ui::PageView *pageView() const { return m_pages; }
    [[nodiscard]] StepPage *step(int index) const;
    [[nodiscard]] OnboardingPrimaryButton *continueButton() const { return m_continue; }
    [[nodiscard]] QPushButton *backButton() const { return m_back; }
    [[nodiscard]] AthleteCardStrip *strip() const { return m_strip; }
    [[nodiscard]] AthleteCard *card() const { return m_card; }
    [[nodiscard]] QWidget *cardPanel() const { return m_cardPanel; }
    [[nodiscard]] bool isCompleting() const { return m_completing; }
    [[nodiscard]] bool isWide() const { return m_wide; }

    // The forward button's actions: on, or (on the last page) the completion; and the
    // hint of a blocked step.
    void forward();
    void explainBlocked();
    // The hint a blocked page shows; none when it has none.
    [[nodiscard]] std::optional<QString> blockedHint() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render();
    void arrange();
    QCoro::Task<> complete();
    void backToStep(int page);
    [[nodiscard]] bool handleKey(QKeyEvent *event);

    ui::PageSwitcher *m_switcher;
    OnboardingController *m_controller;
    ui::PageView *m_pages;
    QPushButton *m_back;
    OnboardingPrimaryButton *m_continue;
    QLabel *m_stepCaption;
    QWidget *m_phoneHeader;
    JourneyBar *m_bar;
    QWidget *m_topBar;
    JourneyTrack *m_track;
    QLabel *m_stepCount;
    QWidget *m_keyHint;
    QHBoxLayout *m_bottomBar = nullptr;
    AthleteCardStrip *m_strip;
    QWidget *m_cardPanel;
    AthleteCard *m_card;
    bool m_completing = false;
    bool m_wide = false;
    bool m_restored = false;
};

} // namespace kelvra
