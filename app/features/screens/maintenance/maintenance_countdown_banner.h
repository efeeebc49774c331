#pragma once
// Application-wide overlay: in the last five minutes before a window that takes down the
// whole application or the feature that is open, a thin orange strip above the rest of
// the application ("Manutenção daqui a 4 minutos. Termine o que está fazendo."). It
// follows the maintenance service and the router's location; the strip grows and shrinks
// over 220 ms and rewrites its text every 20 s.

#include "core/services/maintenance_status.h"
#include "core/widgets/single_child_host.h"
#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class Router;
class ScheduledCall;
class TimerSource;

// The strip itself: an alert icon and the text, on the orange wash.
class MaintenanceCountdownStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRedrawEvery{20'000};
    static constexpr int kHeight = 36; // one line; a narrow window wraps the text onto two

    // The strip's height at this width.
    [[nodiscard]] int heightFor(int width) const;

    MaintenanceCountdownStrip(TimerSource &timers, QWidget *parent = nullptr);
    ~MaintenanceCountdownStrip() override;
    void setWindow(std::optional<MaintenanceWindow> window);
    [[nodiscard]] const std::optional<MaintenanceWindow> &window() const { return m_window; }
    [[nodiscard]] QString text() const;
    // The text for a window that starts after `remaining`.
    [[nodiscard]] static QString textFor(std::chrono::milliseconds remaining);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<MaintenanceWindow> m_window;
    std::unique_ptr<ScheduledCall> m_ticker;
    mutable ui::TextBlock m_text;
};

class MaintenanceCountdownBanner : public SingleChildHost {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLead{300'000};
    static constexpr std::chrono::milliseconds kResize{220};

    explicit MaintenanceCountdownBanner(QWidget *child, QWidget *parent = nullptr, TimerSource *timers = nullptr);
    ~MaintenanceCountdownBanner() override;

    // The window the strip announces at `location` and `now`: none on the maintenance
    // pages; else the first window of the status, starting within five minutes, that is
    // the whole application's or covers the location's feature.
    [[nodiscard]] static std::optional<MaintenanceWindow> imminentWindow(const MaintenanceStatus &status,
                                                                         const QString &location, const QDateTime &now);

    [[nodiscard]] MaintenanceCountdownStrip *strip() const { return m_strip; }
    // The strip's height now (animated).
    [[nodiscard]] int stripHeight() const;
    void reevaluate();

protected:
    [[nodiscard]] QRect childGeometry() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStrip();

    MaintenanceCountdownStrip *m_strip = nullptr;
    ui::ValueAnimation m_height{0};
    std::unique_ptr<ScheduledCall> m_ticker;
    QPointer<Router> m_router;
};

} // namespace kelvra
