/*
 * Draws a strip of equal columns with bars, and a separate line of axis texts. barRect is the one
 * source of bar geometry for both the bars and their labels, and it includes the growth that
 * starts at the first show. columnAt goes the other way, from a point to a column, and serves the
 * tooltips. FocusAxisRow divides its width in the same manner, so its cells line up with the
 * columns when both have the same width and count.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_bar_strip.h"

#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace kelvra {

namespace {
const ui::TextStyle kFbsLabel{10, ui::FontWeight::SemiBold};
const ui::TextStyle kFbsAxis{10, ui::FontWeight::Regular};
constexpr int kFbsAxisHeight = 14;
} // namespace

FocusBarStrip::FocusBarStrip(std::vector<FocusStripBar> bars, FocusStripStyle style, QWidget *parent)
    : QWidget(parent), m_bars(std::move(bars)), m_style(style)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Leaves room for the label line and one bar of the least height.
    setMinimumHeight(int(m_style.labelHeight + kMinBar));
}

qreal FocusBarStrip::barHeight(double fraction, qreal available)
{
    // In an area of 100 px, a fraction of 0 gives 3, 0.01 gives 4, 0.5 gives 50 and 2 gives 100.
    // The minimum also holds in an area lower than 4 px.
    if (fraction <= 0)
        return kStub;
    return std::max(kMinBar, available * std::min(fraction, 1.0));
}

QRectF FocusBarStrip::barRect(int index) const
{
    const int n = int(m_bars.size());
    // This also covers an empty strip, so the division below has at least one column.
    if (index < 0 || index >= n)
        return {};
    const qreal column = qreal(width()) / n;
    const qreal available = std::max<qreal>(0, height() - m_style.labelHeight);
    // Stubs grow from zero like the other bars. Across, with 7 bars in 140 px and a padding of
    // 1.5, each column is 20 wide and bar 2 starts at 41.5 with a width of 17.
    const qreal h = barHeight(m_bars[size_t(index)].fraction, available) * m_grow.value();
    const qreal left = column * index + m_style.padding;
    return QRectF(left, height() - h, std::max<qreal>(0, column - 2 * m_style.padding), h);
}

QColor FocusBarStrip::barColor(int index) const
{
    // The index must be valid here, as it is not checked.
    const FocusStripBar &b = m_bars[size_t(index)];
    return b.fraction <= 0 && m_style.stubColor.isValid() ? m_style.stubColor : b.color;
}

int FocusBarStrip::columnAt(QPointF point) const
{
    const int n = int(m_bars.size());
    if (n == 0 || !QRectF(rect()).contains(point))
        return -1;
    // The whole column counts, not just its bar. A point exactly on the right edge lies inside the
    // QRectF and would give n, so the clamp brings it back to the last column.
    return std::clamp(int(point.x() / (qreal(width()) / n)), 0, n - 1);
}

void FocusBarStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_grow.start([this] { update(); }, 0, 1, kGrowth, {QEasingCurve::OutCubic});
}

bool FocusBarStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = columnAt(help->pos());
        // Over a column without a text, the tooltip of the column left behind is hidden.
        if (i >= 0 && !m_bars[size_t(i)].tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), m_bars[size_t(i)].tooltip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void FocusBarStrip::mousePressEvent(QMouseEvent *event)
{
    QToolTip::hideText();
    // The base class ignores the press, so it goes on to the parent widget.
    QWidget::mousePressEvent(event);
}

//  3º        1º            labels (optional), over the bar area
//  ▆▆   ▂▂   ██   ▁▁       bars from the bottom, stubs of 3 px
void FocusBarStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int n = int(m_bars.size());
    for (int i = 0; i < n; ++i) {
        const QRectF bar = barRect(i);
        if (bar.height() > 0) {
            p.setBrush(barColor(i));
            // A full-grown stub of 3 px gets a radius of 1.5 at most.
            const qreal r = std::min({m_style.radius, bar.width() / 2, bar.height() / 2});
            p.drawRoundedRect(bar, r, r);
        }
    }
    // Labels come in a second pass, so no bar is painted over the label of a neighbour.
    if (m_style.labelHeight <= 0)
        return;
    p.setFont(ui::font(kFbsLabel));
    const qreal column = n > 0 ? qreal(width()) / n : 0;
    for (int i = 0; i < n; ++i) {
        const FocusStripBar &b = m_bars[size_t(i)];
        if (b.topLabel.isEmpty())
            continue;
        const QRectF bar = barRect(i);
        p.setPen(b.topLabelColor);
        // The label sits on the bar's current top and rises with it. A bar of full height ends
        // labelHeight below the widget's top, which leaves exactly the label's line.
        p.drawText(QRectF(column * i, bar.top() - m_style.labelHeight, column, m_style.labelHeight), Qt::AlignCenter, b.topLabel);
    }
}

FocusAxisRow::FocusAxisRow(std::vector<FocusAxisCell> cells, QWidget *parent) : QWidget(parent), m_cells(std::move(cells))
{
    setFixedHeight(kFbsAxisHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FocusAxisRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int n = int(m_cells.size());
    if (n == 0)
        return;
    const qreal cell = qreal(width()) / n;
    const QFont plain = ui::font(kFbsAxis);
    QFont bold = plain;
    bold.setWeight(QFont::Bold);
    for (int i = 0; i < n; ++i) {
        const FocusAxisCell &c = m_cells[size_t(i)];
        if (c.text.isEmpty())
            continue;
        p.setFont(c.bold ? bold : plain);
        p.setPen(c.color.isValid() ? c.color : ui::color::TextMuted.color());
        // Never wrapped: a text wider than its cell overflows it, centred.
        const qreal mid = cell * i + cell / 2;
        // The text box spans four cells around the middle: with cells of 20 px, cell 1 has its
        // middle at 30 and a box from −10 to 70.
        p.drawText(QRectF(mid - cell * 2, 0, cell * 4, height()), Qt::AlignCenter | Qt::TextSingleLine, c.text);
    }
}

} // namespace kelvra

#include "moc_focus_bar_strip.cpp"
