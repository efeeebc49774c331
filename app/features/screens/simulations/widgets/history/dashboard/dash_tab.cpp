#include "features/screens/simulations/widgets/history/dashboard/dash_tab.h"

#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDashButtonHeight = 42;
constexpr qreal kDashButtonRadius = 12;
constexpr qreal kDashButtonIcon = 16;
constexpr qreal kDashButtonGap = 8;
constexpr qreal kDashButtonText = 13;
constexpr int kDashButtonRing = 14;
constexpr double kDashButtonBorder = 0.5;

QFont dashButtonFont()
{
    return ui::font(ui::TextStyle{kDashButtonText, ui::FontWeight::SemiBold});
}
} // namespace

namespace dash {

StatsTakeaway *takeawayView(const Takeaway &t)
{
    switch (t.kind) {
    case Takeaway::Kind::good: return StatsTakeaway::good(t.text, t.detail);
    case Takeaway::Kind::attention: return StatsTakeaway::attention(t.text, t.detail);
    case Takeaway::Kind::neutral: break;
    }
    return StatsTakeaway::neutral(t.text, t.detail);
}

OutlineButton::OutlineButton(const QString &text, char32_t icon, QColor color, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_color(std::move(color))
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OutlineButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy && !m_ring) {
        m_ring = new ui::BusyRing(kDashButtonRing, ui::BusyRingStyle{.color = m_color, .stroke = 2}, this);
        m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_ring)
        m_ring->setVisible(busy);
    update();
}

QSize OutlineButton::sizeHint() const
{
    const qreal w = kDashButtonIcon + kDashButtonGap + QFontMetricsF(dashButtonFont()).horizontalAdvance(text()) + 4 * kDashButtonRadius;
    return {int(std::ceil(w)), int(kDashButtonHeight)};
}

void OutlineButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(m_color, kDashButtonBorder), 1));
    p.setBrush(underMouse() && isEnabled() ? ui::withAlpha(m_color, 0.08) : QColor(Qt::transparent));
    p.drawRoundedRect(box, kDashButtonRadius, kDashButtonRadius);
    const QFont f = dashButtonFont();
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text());
    const qreal left = (width() - (kDashButtonIcon + kDashButtonGap + textWidth)) / 2;
    const QRectF icon(left, (height() - kDashButtonIcon) / 2, kDashButtonIcon, kDashButtonIcon);
    if (m_busy && m_ring)
        m_ring->move(int(icon.center().x() - kDashButtonRing / 2.0), int(icon.center().y() - kDashButtonRing / 2.0));
    else
        ui::IconGlyph{m_icon, kDashButtonIcon, m_color}.paint(p, icon);
    p.setFont(f);
    p.setPen(m_color);
    p.drawText(QRectF(icon.right() + kDashButtonGap, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

QWidget *metricStrip(QList<StatsMetric> metrics, double minTileWidth)
{
    auto *strip = new StatsMetricStrip(std::move(metrics), minTileWidth);
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return strip;
}

QScrollArea *scrollOver(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    ui::enableBouncingScroll(scroll);
    QScroller *scroller = QScroller::scroller(scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    return scroll;
}

QWidget *centred(QWidget *inner, int pad)
{
    auto *outer = new QWidget;
    auto *row = new QHBoxLayout(outer);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(0);
    inner->setMaximumWidth(kContentMax);
    row->addStretch(0);
    row->addWidget(inner, 1);
    row->addStretch(0);
    return outer;
}

} // namespace dash

DashTab::DashTab(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

double DashTab::windowWidth() const
{
    return window() ? window()->width() : width();
}

DashTab::Shows DashTab::formFor(bool loaded) const
{
    if (!loaded)
        return Shows::empty;
    return windowWidth() >= dash::kDesktopFrom ? Shows::desktop : Shows::mobile;
}

void DashTab::onChanged()
{
    // Nothing is built before the tab first shows: only then is its window's width known,
    // and a tab never shown never pays for its layout.
    if (!m_everShown)
        return;
    const Shows next = wanted();
    // The same state stands as built: its scroll and finished entrances survive
    // notifications that change nothing here (new data always comes through loading).
    if (m_built == next)
        return;
    rebuild(next);
}

void DashTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_everShown) {
        m_everShown = true;
        onChanged();
    }
    if (m_asked)
        return;
    m_asked = true;
    // After the first frame, and only while the tab still exists.
    QTimer::singleShot(0, this, [this] { firstLoad(); });
}

void DashTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built == Shows::mobile || m_built == Shows::desktop)
        onChanged();
}

QWidget *DashTab::scrolled(QWidget *content)
{
    QScrollArea *scroll = dash::scrollOver(content);
    m_scroll = scroll;
    const QPointer<DashTab> self(this);
    m_pull = ui::PullToRefresh::attach(scroll, [self]() -> QCoro::Task<> {
        if (self) {
            QCoro::Task<> load = self->forcedLoad();
            co_await load;
        }
    });
    return scroll;
}

void DashTab::rebuild(Shows shows)
{
    m_shows = shows;
    m_built = shows;
    ++m_builds;
    if (m_body)
        m_body->deleteLater();
    m_scroll = nullptr;
    m_pull = nullptr;
    stats::ScaleScope scope(windowWidth());
    switch (shows) {
    case Shows::loading: m_body = new HistoryLoadingView; break;
    case Shows::error: m_body = buildError(); break;
    case Shows::empty: m_body = buildEmpty(); break;
    case Shows::mobile:
    case Shows::desktop: m_body = buildLoaded(shows == Shows::desktop); break;
    }
    m_column->addWidget(m_body, 1);
    // A widget added to a visible parent shows only on a later turn of the event loop;
    // the new state shows with the change that made it.
    m_body->show();
}

} // namespace kelvra

#include "moc_dash_tab.cpp"
