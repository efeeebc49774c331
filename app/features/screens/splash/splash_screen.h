#pragma once
// The first page of every run: the gold wordmark and a dot loader while the splash
// service decides where to go, then a short exit and the navigation. Once the service has
// answered, the next page is built (laid out and painted once) while the loader still runs,
// so the exit runs into a page that is ready. With a pending deep link it draws nothing and
// goes straight on.

#include "features/screens/splash/splash_service.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace kelvra {

struct SplashTiming {
    int minimumMs = 2400;
    int logoMs = 700;
    int loaderDelayMs = 680;
    int loaderFadeMs = 500;
    int dotCycleMs = 1400;
    int exitMs = 480;
};

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    using ServiceFactory = std::function<SplashService()>;
    using Navigate = std::function<void(const QString &)>; // default: the router's go
    // Builds the next page ahead (default, with the router's go: the router's prebuild).
    using Prepare = std::function<void(const QString &)>;

    explicit SplashScreen(QWidget *parent = nullptr);
    SplashScreen(ServiceFactory service, Navigate navigate, SplashTiming timing, QWidget *parent = nullptr);
    ~SplashScreen() override;

    // The timing of the router's splash (the first constructor), instead of the one above:
    // tests of whole flows start the application again and again, and the splash's own
    // tests give theirs to the second constructor. Empty restores the default.
    static void setDefaultTimingForTests(std::optional<SplashTiming> timing);

    void setPrepare(Prepare prepare) { m_prepare = std::move(prepare); }

    // Runs the work again (the redirect sent the user back here before the guard was ready).
    void resume();
    [[nodiscard]] bool viaLink() const { return m_viaLink; }
    [[nodiscard]] bool exiting() const { return m_exiting; }
    [[nodiscard]] const QString &target() const { return m_target; }

Q_SIGNALS:
    void navigated(const QString &location);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> run();
    void startWork();
    void prepareNext();
    void finish();

    ServiceFactory m_serviceFactory;
    Navigate m_navigate;
    Prepare m_prepare;
    SplashTiming m_timing;
    bool m_viaLink = false;
    bool m_viaLinkDecided = false;
    bool m_running = false;
    bool m_exiting = false;
    bool m_started = false;
    QString m_target = QStringLiteral("/auth");
    std::unique_ptr<QSvgRenderer> m_logo;
    QVariantAnimation m_entrance; // 0 → 1 over the loader's whole entrance
    QVariantAnimation m_dots;     // 0 → 1 per bounce cycle, looping
    QVariantAnimation m_exit;     // 0 → 1
};

} // namespace kelvra
