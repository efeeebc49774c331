/*
 * Puts a warning strip above the wrapped child widget while a relevant maintenance window is about
 * to start. Service changes, router location changes and a repeating timer lead to reevaluate(),
 * which picks the window, hands it to the strip and sets the target of m_height, a fraction from 0
 * (folded) to 1 (open). As that fraction moves, placeStrip() turns it into pixels through
 * stripHeight() and positions strip and child from the same number. The strip runs a timer of its
 * own to keep the remaining time in its text current.
 */
#include "features/screens/maintenance/maintenance_countdown_banner.h"

#include "core/router/app_router.h"
#include "core/services/maintenance_service.h"
#include "core/services/maintenance_text.h"
#include "platform/async/timer_source.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr char32_t kStripAlertGlyph = 0xE193; // triangle-alert
constexpr qreal kStripIcon = 16;
constexpr qreal kMaintenanceStripGap = 8;
const ui::TextStyle kStripTextStyle{12.5, ui::FontWeight::Medium};
// The top system inset: none on the desktop.
constexpr int kStripTopInset = 0;

} // namespace

MaintenanceCountdownStrip::MaintenanceCountdownStrip(TimerSource &timers, QWidget *parent) : QWidget(parent)
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    m_text = ui::TextBlock({}, kStripTextStyle);
    m_text.setMaxLines(2);
    const QPointer<MaintenanceCountdownStrip> self(this);
    m_ticker = timers.repeating(kRedrawEvery, [self] {
        if (!self)
            return;
        // Setting the same window again rewrites the text for the time that has passed.
        // setWindow() takes its argument by value, so m_window is copied before it is assigned to.
        self->setWindow(self->m_window);
    });
}

MaintenanceCountdownStrip::~MaintenanceCountdownStrip() = default;

QString MaintenanceCountdownStrip::textFor(std::chrono::milliseconds remaining)
{
    return QStringLiteral("Manutenção ") + MaintenanceText::relative(remaining)
           + QStringLiteral(". Termine o que está fazendo.");
}

void MaintenanceCountdownStrip::setWindow(std::optional<MaintenanceWindow> window)
{
    m_window = std::move(window);
    const QString text = m_window ? textFor(m_window->timeUntilStart(MaintenanceService::instance().now())) : QString();
    if (text != m_text.text()) {
        m_text.setText(text);
        setAccessibleName(text);
    }
    update();
}

namespace {
qreal stripTextWidth(int width)
{
    // The floor of 1 keeps the layout width positive while the widget is narrower than its
    // padding, icon and gap.
    return std::max<qreal>(1, width - 2 * ui::space::PaddingControl - kStripIcon - kMaintenanceStripGap);
}
} // namespace

int MaintenanceCountdownStrip::heightFor(int width) const
{
    const qreal text = m_text.layout(stripTextWidth(width));
    return kStripTopInset + std::max(kHeight, int(std::ceil(text)) + 2 * ui::space::GapSmall);
}

QString MaintenanceCountdownStrip::text() const
{
    return m_text.text();
}

void MaintenanceCountdownStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ui::color::PageBackground.color());
    p.fillRect(rect(), ui::color::Warning.withAlpha(0.16).color());
    const QRectF row(0, kStripTopInset, width(), height() - kStripTopInset);
    // m_text keeps its last layout, and heightFor() may have run for another width, so it is laid
    // out again before its natural width and height are read.
    m_text.layout(stripTextWidth(width()));
    const qreal content = kStripIcon + kMaintenanceStripGap + std::min(m_text.naturalWidth(), stripTextWidth(width()));
    // Icon and text are centred as one group: in a strip 800 wide with a text of 300, content is
    // 324 and x is 238. The padding is the lower bound for long texts.
    const qreal x = std::max<qreal>(ui::space::PaddingControl, (width() - content) / 2);
    const qreal cy = row.center().y();
    ui::IconGlyph{kStripAlertGlyph, kStripIcon, ui::color::Warning.color()}.paint(
        p, QRectF(x, cy - kStripIcon / 2, kStripIcon, kStripIcon));
    m_text.paint(p, QPointF(x + kStripIcon + kMaintenanceStripGap, cy - m_text.height() / 2), ui::color::TextPrimary.color());
}

MaintenanceCountdownBanner::MaintenanceCountdownBanner(QWidget *child, QWidget *parent, TimerSource *timers)
    : SingleChildHost(parent)
{
    setObjectName(QStringLiteral("MaintenanceCountdownBanner"));
    setChild(child);
    TimerSource &source = timers ? *timers : TimerSource::system();
    m_strip = new MaintenanceCountdownStrip(source, this);
    m_strip->hide();
    connect(&MaintenanceService::instance(), &MaintenanceService::changed, this, &MaintenanceCountdownBanner::reevaluate);
    // The strip must also appear when a window comes within five minutes with no
    // notification between: the same 20-s beat looks again.
    const QPointer<MaintenanceCountdownBanner> self(this);
    m_ticker = source.repeating(MaintenanceCountdownStrip::kRedrawEvery, [self] {
        if (self)
            self->reevaluate();
    });
    reevaluate();
}

MaintenanceCountdownBanner::~MaintenanceCountdownBanner() = default;

std::optional<MaintenanceWindow> MaintenanceCountdownBanner::imminentWindow(const MaintenanceStatus &status,
                                                                            const QString &location, const QDateTime &now)
{
    if (location.startsWith(QLatin1String("/manutencao")))
        return std::nullopt;
    const auto feature = maintenanceFeatureForLocation(location);
    for (const MaintenanceWindow &w : status.allWindows()) {
        const auto until = w.timeUntilStart(now);
        // A start exactly 300,000 ms away counts; one at 0 or already past does not. The first
        // match in list order is returned, even if a later entry starts sooner.
        if (until <= 0ms || until > kLead)
            continue;
        if (status.full() && status.full()->id == w.id)
            return w;
        if (feature && status.featuresOf(w).contains(*feature))
            return w;
    }
    return std::nullopt;
}

int MaintenanceCountdownBanner::stripHeight() const
{
    // Asked already while the child is set, before the strip exists; a folded strip lays
    // out no text.
    if (!m_strip || m_height.value() <= 0)
        return 0;
    return int(std::lround(m_height.value() * m_strip->heightFor(width())));
}

void MaintenanceCountdownBanner::reevaluate()
{
    // The router may be made after the root (and again between tests): follow the current one.
    if (appRouterExists() && m_router != &appRouter()) {
        // m_router is a QPointer and turns null when its router is destroyed, so a new router at
        // the same address still gets connected. Remembering it keeps repeated calls from
        // connecting the same router twice.
        m_router = &appRouter();
        connect(m_router, &Router::locationChanged, this, &MaintenanceCountdownBanner::reevaluate);
    }
    const MaintenanceService &service = MaintenanceService::instance();
    std::optional<MaintenanceWindow> window;
    if (service.status() && appRouterExists())
        window = imminentWindow(*service.status(), appRouter().location(), service.now());
    // When no window applies, the strip keeps the last one, so its text stays readable while it
    // folds away.
    if (window)
        m_strip->setWindow(window);
    const double target = window ? 1.0 : 0.0;
    // Already at the target or on the way there: without this check each 20-second beat would
    // start the animation again.
    if (m_height.target() == target && (m_height.animating() || m_height.value() == target)) {
        placeStrip(); // the text may take another line now
        return;
    }
    const QPointer<MaintenanceCountdownBanner> self(this);
    m_height.animateTo(
        [self] {
            if (self)
                self->placeStrip();
        },
        target, kResize, ui::AnimationOptions{.easing = QEasingCurve(QEasingCurve::OutCubic)});
    placeStrip();
}

void MaintenanceCountdownBanner::placeStrip()
{
    const int h = stripHeight();
    m_strip->setVisible(h > 0);
    if (h > 0) {
        const int full = m_strip->heightFor(width());
        // The strip keeps its full height and slides in from above the top edge: half open at 36
        // pixels, h is 18 and y is -18, so its lower edge meets the child's top.
        m_strip->setGeometry(0, h - full, width(), full);
        m_strip->raise();
    }
    if (child())
        child()->setGeometry(childGeometry());
}

QRect MaintenanceCountdownBanner::childGeometry() const
{
    const int h = stripHeight();
    return QRect(0, h, width(), std::max(0, height() - h));
}

void MaintenanceCountdownBanner::resizeEvent(QResizeEvent *event)
{
    SingleChildHost::resizeEvent(event);
    // A new width can wrap the text differently and so change the strip's height, which moves the
    // child as well.
    placeStrip();
}

} // namespace kelvra

#include "moc_maintenance_countdown_banner.cpp"
