/*
 * Paints and sizes an outlined button, turns a takeaway's plain values into its view, wraps
 * metrics in a strip and sets the frame rules of the dashboard tabs. The button's sizeHint() and
 * paintEvent() measure the text with the same font and constants, so a change to one side must be
 * made to the other. setBusy() makes the ring, and paintEvent() places it where the icon would
 * stand.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_tab.h"

#include "platform/ui/busy_ring.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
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
    // Neutral leaves the switch for the last return, which also gives a value outside the enum a
    // view.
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
    // A disabled QAbstractButton takes no clicks, so a busy button cannot be pressed again.
    setEnabled(!busy);
    // Made on the first busy turn only, then hidden and shown again.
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
    // Four radii are the side padding, 24 at each end: a text 100 wide gives 16 + 8 + 100 + 48 =
    // 172.
    const qreal w = kDashButtonIcon + kDashButtonGap + QFontMetricsF(dashButtonFont()).horizontalAdvance(text()) + 4 * kDashButtonRadius;
    return {int(std::ceil(w)), int(kDashButtonHeight)};
}

void OutlineButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the 1-wide border wholly inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(m_color, kDashButtonBorder), 1));
    p.setBrush(underMouse() && isEnabled() ? ui::withAlpha(m_color, 0.08) : QColor(Qt::transparent));
    p.drawRoundedRect(box, kDashButtonRadius, kDashButtonRadius);
    const QFont f = dashButtonFont();
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text());
    // Icon, gap and text are centred as one group: 200 wide with a text of 100 puts the icon at 38
    // and the text at 62.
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

} // namespace dash

// With BeforeShow::nothing, onChanged() returns early until the first show, whose showEvent()
// builds the body.
DashTab::DashTab(QWidget *parent) : HistoryStateTab(Rules{.beforeShow = BeforeShow::nothing, .bodyStretch = 1}, parent) {}

} // namespace kelvra

#include "moc_dash_tab.cpp"
