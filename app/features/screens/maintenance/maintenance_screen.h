#pragma once
// The page the router shows while a maintenance window blocks the whole application
// ("/manutencao") or one feature ("/manutencao/<key>"): what is down, a countdown to the
// end, the window's Markdown, a retry and the contact address, and an operator exit on a
// long press of the animation. It redraws every second and on every notification of the
// maintenance service, and leaves (pop, else "/hoje") once no window blocks it. For the
// whole application back is refused; a feature's page has its back control.

#include "core/services/maintenance_feature.h"
#include "core/services/maintenance_status.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class AnnouncementMarkdownBody;
class FlexibleLottie;
class MaintenanceButton;
class MaintenanceCountdownCard;
class MaintenanceLongPressArea;
class ScheduledCall;
class TimerSource;

namespace ui {
class TextBlockView;
}

class MaintenanceScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 1024;
    static constexpr int kPhoneMaxWidth = 520;
    static constexpr int kDesktopMaxWidth = 1040;
    static constexpr std::chrono::milliseconds kTick{1000};
    static constexpr std::chrono::milliseconds kFadeIn{350};
    static constexpr char kAnimationAsset[] = "assets/lottie/loader_cat.lottie";

    explicit MaintenanceScreen(std::optional<MaintenanceFeature> feature, TimerSource *timers = nullptr,
                               QWidget *parent = nullptr);
    ~MaintenanceScreen() override;

    [[nodiscard]] std::optional<MaintenanceFeature> feature() const { return m_feature; }
    [[nodiscard]] bool isDesktopLayout() const { return m_desktop; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString summary() const;
    // Empty while the countdown card is hidden.
    [[nodiscard]] QString countdown() const;
    [[nodiscard]] QString clockLine() const;
    [[nodiscard]] AnnouncementMarkdownBody *markdown() const { return m_markdown; }
    [[nodiscard]] MaintenanceButton *retryButton() const { return m_retry; }
    [[nodiscard]] MaintenanceButton *contactButton() const { return m_contact; }
    // Null for the whole application.
    [[nodiscard]] QWidget *backButton() const { return m_back; }
    [[nodiscard]] MaintenanceLongPressArea *animationArea() const { return m_animationArea; }
    [[nodiscard]] bool checking() const { return m_checking; }
    [[nodiscard]] QString contactAddress() const;

    // The timer source of screens made without one (the router's); null: Qt's.
    static void setDefaultTimersForTests(TimerSource *timers);

    // The contact address a window names when it passes the e-mail check, else the
    // built-in support address.
    [[nodiscard]] static QString contactAddressOf(const std::optional<MaintenanceWindow> &window);

Q_SIGNALS:
    void retryFinished();
    void adminExitFinished(bool opened);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] std::optional<MaintenanceWindow> blocking() const;
    [[nodiscard]] QDateTime clockNow() const;
    [[nodiscard]] TimerSource &timers() const;
    void build(bool desktop);
    void redraw();
    void retry();
    QCoro::Task<> doRetry();
    void tryAdminExit();
    QCoro::Task<> doAdminExit();
    void leave();
    void openContact();

    std::optional<MaintenanceFeature> m_feature;
    TimerSource *m_timers;
    bool m_desktop = false;
    bool m_built = false;
    bool m_checking = false;
    bool m_leaving = false;
    std::optional<QString> m_shownBody;
    QWidget *m_root = nullptr;
    QWidget *m_back = nullptr;
    ui::TextBlockView *m_title = nullptr;
    ui::TextBlockView *m_summary = nullptr;
    MaintenanceCountdownCard *m_countdown = nullptr;
    QWidget *m_markdownCard = nullptr; // shown only with a body
    QVBoxLayout *m_markdownSlot = nullptr;
    AnnouncementMarkdownBody *m_markdown = nullptr;
    MaintenanceButton *m_retry = nullptr;
    MaintenanceButton *m_contact = nullptr;
    MaintenanceLongPressArea *m_animationArea = nullptr;
    std::unique_ptr<ScheduledCall> m_ticker;
};

} // namespace kelvra
