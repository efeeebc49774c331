/*
 * Slides the key-figure tiles sideways by moving the child widgets themselves. m_position, in
 * pages, decides where place() puts the tiles, while m_dot runs on its own and shapes the dots in
 * paintEvent(). A drag sets m_position directly; letting go or turning the wheel sideways ends in
 * goToPage(), which animates both towards the new page.
 */
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_kpi_pager.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_kpi_tile.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kDkpDotsGap = 10;
constexpr int kDkpDotHeight = 5;
}

DashKpiPager::DashKpiPager(QVector<DashKpi> kpis, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kpiPager"));
    setAccessibleName(QStringLiteral("Indicadores"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The vector was taken by value, so its entries can be moved into the tiles, which belong to
    // this widget as their parent.
    for (DashKpi &k : kpis) {
        auto *tile = new DashKpiTile(std::move(k), false, this);
        m_tiles.push_back(tile);
    }
}

int DashKpiPager::pagerHeight(double scale)
{
    return int(std::clamp(158.0 * scale, 146.0, 190.0));
}

int DashKpiPager::trackHeight() const
{
    return pagerHeight(Responsive(this).space(1.0));
}

QSize DashKpiPager::sizeHint() const
{
    return {360, trackHeight() + kDkpDotsGap + kDkpDotHeight};
}

double DashKpiPager::maxPosition() const
{
    // The last page may not leave empty space after it: stop where the last tile ends at the right edge.
    if (m_tiles.isEmpty() || width() <= 0)
        return 0;
    // With six tiles at width 300 a page is 186 wide, so the limit is (1116 − 300) ÷ 186 ≈ 4.39
    // pages.
    const double content = pageWidth() * m_tiles.size();
    return std::max(0.0, (content - width()) / pageWidth());
}

void DashKpiPager::place()
{
    const double pw = pageWidth();
    const int gap = int(Responsive(this).space(10));
    const int h = trackHeight();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const double x = (i - m_position.value()) * pw;
        // The gap comes off the tile's own width, so tiles still start exactly one page width
        // apart.
        m_tiles[i]->setGeometry(int(std::round(x)), 0, std::max(1, int(std::round(pw)) - gap), h);
    }
    update();
}

void DashKpiPager::resizeEvent(QResizeEvent *)
{
    place();
}

void DashKpiPager::goToPage(int page)
{
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    // Runs even when the page stays the same, so a short drag slides back. The tiles may stop
    // before the page number, at 4.39 for page 5 of six tiles, while the dot still goes all the
    // way to 5.
    settle(std::min<double>(page, maxPosition()));
    if (page != m_page) {
        m_page = page;
        m_dot.animateTo([this] { update(); }, page, AppMotion::duration(std::chrono::milliseconds(220)));
    }
}

void DashKpiPager::settle(double target)
{
    m_position.animateTo([this] { place(); }, target, AppMotion::duration(std::chrono::milliseconds(280)));
}

void DashKpiPager::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = pageCount();
    if (n == 0)
        return;
    const double current = m_dot.value();
    QVector<double> widths(n);
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const double near = std::max(0.0, 1.0 - std::abs(current - i));
        // A dot is 5 wide, the current one 16. Halfway between two pages both are 10.5, so the row
        // keeps its total width as the pill moves.
        widths[i] = 5 + 11 * near;
        total += widths[i];
    }
    total += 6.0 * (n - 1);
    double x = (width() - total) / 2;
    const double y = trackHeight() + kDkpDotsGap;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        const double near = std::max(0.0, 1.0 - std::abs(current - i));
        p.setBrush(ui::blend(ui::color::Outline.color(), ui::color::Accent.color(), near));
        p.drawRoundedRect(QRectF(x, y, widths[i], kDkpDotHeight), 2.5, 2.5);
        x += widths[i] + 6;
    }
}

void DashKpiPager::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_pressX = event->position().x();
    // Read before stop(), so the drag takes over from where a running slide has brought the tiles.
    m_pressPosition = m_position.value();
    m_position.stop();
}

void DashKpiPager::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || pageWidth() <= 0)
        return;
    const double moved = (m_pressX - event->position().x()) / pageWidth();
    // Dragging left raises the position. Past an end the excess is damped: −0.4 pages shows as
    // −0.14.
    double pos = m_pressPosition + moved;
    // A little bounce past either end.
    if (pos < 0)
        pos *= 0.35;
    else if (pos > maxPosition())
        pos = maxPosition() + (pos - maxPosition()) * 0.35;
    m_position.jumpTo(pos);
    place();
}

void DashKpiPager::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const double moved = pageWidth() > 0 ? (m_pressX - event->position().x()) / pageWidth() : 0;
    int page = int(std::round(m_pressPosition + moved));
    // A drag over 15 % of a page turns it even when rounding would not: from page 2, moving 0.2
    // goes to 3, while 0.1 goes back to 2.
    if (std::abs(moved) > 0.15 && page == int(std::round(m_pressPosition)))
        page += moved > 0 ? 1 : -1;
    goToPage(page);
}

void DashKpiPager::wheelEvent(QWheelEvent *event)
{
    const int dx = event->angleDelta().x();
    if (dx == 0) {
        event->ignore(); // vertical turns scroll the page
        return;
    }
    goToPage(m_page + (dx < 0 ? 1 : -1));
}

} // namespace kelvra

#include "moc_dash_kpi_pager.cpp"
