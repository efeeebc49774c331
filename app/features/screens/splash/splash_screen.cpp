#include "features/screens/splash/splash_screen.h"

#include "core/app/app_paths.h"
#include "core/app/first_frame.h"
#include "core/motion/app_motion.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "kelvra/build_config.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QTimer>
#include <QEasingCurve>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace kelvra {

namespace {
constexpr double kLogoWidth = 220;
constexpr double kLogoToLoader = 56;
constexpr double kLogoRise = 0.12;   // of the logo's height
constexpr double kExitRise = 20;
constexpr double kDotSize = 24;      // the loader's whole width is this, three dots inside it
constexpr double kVersionSize = 14;
constexpr int kVersionRight = 16, kVersionBottom = 12;
constexpr double kVersionOpacity = 0.6;

std::optional<SplashTiming> &splashTimingForTests()
{
    static std::optional<SplashTiming> timing;
    return timing;
}

double eased(double t, QEasingCurve::Type type)
{
    return QEasingCurve(type).valueForProgress(qBound(0.0, t, 1.0));
}
} // namespace

SplashScreen::SplashScreen(QWidget *parent)
    : SplashScreen([] { return SplashService(); }, {}, splashTimingForTests().value_or(SplashTiming{}), parent)
{
}

void SplashScreen::setDefaultTimingForTests(std::optional<SplashTiming> timing)
{
    splashTimingForTests() = timing;
}

SplashScreen::SplashScreen(ServiceFactory service, Navigate navigate, SplashTiming timing, QWidget *parent)
    : QWidget(parent), m_serviceFactory(std::move(service)), m_navigate(std::move(navigate)), m_timing(timing)
{
    setAccessibleName(QStringLiteral("Kelvra"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_logo = std::make_unique<QSvgRenderer>(AppPaths::asset(QStringLiteral("app_icons/icon_svg/text_gold.svg")));

    const int entranceMs = qMax(m_timing.logoMs, m_timing.loaderDelayMs + m_timing.loaderFadeMs);
    for (auto *a : {&m_entrance, &m_dots, &m_exit}) {
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        connect(a, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    m_entrance.setDuration(AppMotion::durationMs(entranceMs));
    m_dots.setDuration(qMax(1, m_timing.dotCycleMs));
    m_dots.setLoopCount(-1);
    m_exit.setDuration(AppMotion::durationMs(m_timing.exitMs));
    connect(&m_exit, &QVariantAnimation::finished, this, &SplashScreen::finish);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showEvent(QShowEvent *)
{
    if (m_started)
        return;
    m_started = true;
    startWork();
}

void SplashScreen::resume()
{
    if (m_running || m_exiting)
        return;
    // Back here later (the guard was not ready): the splash shows again from the start.
    m_exit.stop();
    m_exit.setCurrentTime(0);
    startWork();
}

void SplashScreen::startWork()
{
    if (!m_viaLinkDecided) {
        m_viaLinkDecided = true;
        m_viaLink = authGuardProviderExists() && authGuardProvider().pendingDeepLink().has_value();
    }
    if (!m_viaLink) {
        if (m_entrance.state() != QAbstractAnimation::Running && m_entrance.currentTime() == 0)
            m_entrance.start();
        if (!AppMotion::isReduced())
            m_dots.start();
    }
    m_running = true;
    fireAndForget(run(), "splash");
}

QCoro::Task<> SplashScreen::run()
{
    QPointer<SplashScreen> self = this;
    auto service = std::make_shared<SplashService>(m_serviceFactory());
    const bool viaLink = m_viaLink;
    const int minimumMs = m_timing.minimumMs;
    auto answer = std::make_shared<detail::Outcome<QString>>();
    QTimer minimum;
    minimum.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the minimum would not be one.
    minimum.setTimerType(Qt::PreciseTimer);
    if (!viaLink)
        minimum.start(minimumMs);
    // The service's requests start once the splash is on screen: they would share the
    // processor with its first frame.
    co_await FirstFrame::whenShown();
    if (!self)
        co_return;
    fireAndForget(detail::settleInto<QString>(service->initialize(), answer), "splash service");
    if (!answer->done)
        (void)co_await waitForSignal(&answer->notifier, &AsyncNotifier::finished);
    if (!self)
        co_return;
    m_target = answer->value.value_or(QStringLiteral("/auth"));
    // The next page is made while the loader runs (its minimum is usually still running):
    // the exit then runs into a page already laid out and painted, with no frame held
    // back by its construction after it.
    if (!m_viaLink)
        prepareNext();
    if (minimum.isActive())
        (void)co_await waitForSignal(&minimum, &QTimer::timeout);
    if (!self)
        co_return;
    m_running = false;
    if (m_viaLink) {
        finish();
        co_return;
    }
    m_exiting = true;
    m_dots.stop();
    m_exit.start();
}

void SplashScreen::prepareNext()
{
    if (m_prepare) {
        m_prepare(m_target);
    } else if (Router *router = m_navigate ? nullptr : Router::of(this)) {
        router->prebuild(m_target);
    }
}

void SplashScreen::finish()
{
    Q_EMIT navigated(m_target);
    if (m_navigate) {
        m_navigate(m_target);
    } else if (Router *router = Router::of(this)) {
        router->go(m_target);
    }
    // The exit stays at its end: the splash lies under the next page while that page fades
    // in, and drawn from the start again it would flash back at full brightness.
    m_exiting = false;
}

//   ┌──────────────── page 0xFF1A1A1A ────────────────┐
//   │                 [ Kelvra wordmark ]  220 × s     │  fade + rise 0.12 h, 700 ms
//   │                      ↕ 56 × s                    │
//   │                      • • •                       │  gold, 24 wide, fades in after 680 ms
//   │                                         v4.5.0   │  14 px, 16 from right, 12 from bottom
//   └──────────────────────────────────────────────────┘
void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The page first, without antialiasing: an aligned opaque rectangle is then a plain fill
    // of the backing store, where with it the whole window goes through the rasteriser.
    p.fillRect(rect(), QColor::fromRgba(AppPalette::page));
    if (m_viaLink)
        return;
    p.setRenderHint(QPainter::Antialiasing);

    const Responsive rs(this);
    const double scale = rs.space(1.0);
    const double entranceMs = std::max(1, m_entrance.duration());
    const double t = m_entrance.state() == QAbstractAnimation::Stopped && m_entrance.currentTime() == 0 && AppMotion::isReduced()
                         ? 1.0
                         : m_entrance.currentValue().toDouble();
    const double nowMs = t * entranceMs;
    const double logoT = AppMotion::isReduced() ? 1.0 : nowMs / std::max(1, m_timing.logoMs);
    const double loaderT = AppMotion::isReduced() ? 1.0 : (nowMs - m_timing.loaderDelayMs) / std::max(1, m_timing.loaderFadeMs);
    const double exitT = eased(m_exit.currentValue().toDouble(), QEasingCurve::InCubic);

    const QSizeF logoSize = m_logo->isValid() ? QSizeF(m_logo->defaultSize()).scaled(kLogoWidth * scale, 1e6, Qt::KeepAspectRatio)
                                              : QSizeF(kLogoWidth * scale, kLogoWidth * scale * 0.25);
    const double loaderH = kDotSize / 3.0;
    const double groupH = logoSize.height() + kLogoToLoader * scale + loaderH;
    const double top = (height() - groupH) / 2 - exitT * kExitRise;

    p.save();
    p.setOpacity(1.0 - exitT);
    // Logo.
    p.save();
    p.setOpacity(p.opacity() * eased(logoT, QEasingCurve::OutQuad));
    const double rise = (1.0 - eased(logoT, QEasingCurve::OutCubic)) * kLogoRise * logoSize.height();
    const QRectF logoRect((width() - logoSize.width()) / 2, top + rise, logoSize.width(), logoSize.height());
    // Fully transparent (the entrance's first frames): the wordmark's paths are not drawn.
    if (m_logo->isValid() && p.opacity() > 0)
        m_logo->render(&p, logoRect);
    p.restore();
    // Dots: three, each bouncing a third of a cycle after the previous.
    p.setOpacity(p.opacity() * eased(loaderT, QEasingCurve::OutQuad));
    const double dot = kDotSize / 4.0;
    const double loaderTop = top + logoSize.height() + kLogoToLoader * scale;
    const double phase = m_dots.currentValue().toDouble();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(AppPalette::gold));
    for (int i = 0; i < 3 && p.opacity() > 0; ++i) {
        const double local = std::fmod(phase + 1.0 - i / 3.0, 1.0);
        const double bounce = std::sin(local * M_PI) * dot;
        const double x = (width() - kDotSize) / 2 + i * (dot * 1.5) + dot / 2;
        p.drawEllipse(QRectF(x - dot / 2, loaderTop + dot - bounce, dot, dot));
    }
    p.restore();

    QFont f(QStringLiteral("Poppins"));
    f.setPixelSize(int(kVersionSize));
    p.setFont(f);
    QColor version = QColor::fromRgba(AppPalette::secondaryText);
    version.setAlphaF(kVersionOpacity);
    p.setPen(version);
    const QString text = QStringLiteral("v") + QString::fromLatin1(build::kVersionName);
    p.drawText(rect().adjusted(0, 0, -kVersionRight, -kVersionBottom), Qt::AlignRight | Qt::AlignBottom, text);
}

} // namespace kelvra

#include "moc_splash_screen.cpp"
