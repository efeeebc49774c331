/*
 * Paints the heat map's squares and weekday labels, and turns pointer movement into a selected day
 * with a tooltip or into horizontal scrolling. setInputs takes a new painter and fixes the
 * widget's size; paintEvent renders the squares into a pixmap only when it is missing or of the
 * wrong size, and otherwise just copies it. Pointer positions are shifted into the cell area, then
 * pass through point and cellAt to showTooltip. A press records the pointer and scroll positions
 * that later drag moves are measured from.
 */
#include "features/user/profile/widgets/activity/heatmap_day_grid.h"

#include "core/widgets/profile_type.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/tokens.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace kelvra {

namespace {
// 26 + 3 = 29: the left edge of the squares. Painting, hit testing, the tooltip anchor and the
// widget's size must all use the same offset.
constexpr int kGridLabelColumn = HeatmapCalendar::kLabelColumn + HeatmapCalendar::kGap;
constexpr ui::Rgba kGridTooltipBorder = ui::color::Accent.withAlpha(0.35);

ui::TooltipStyle gridTooltipStyle()
{
    ui::TooltipStyle s;
    s.padding = QMargins(ui::space::Px10, ui::space::Px6, ui::space::Px10, ui::space::Px6);
    s.background = ui::color::Surface;
    s.border = kGridTooltipBorder;
    s.radius = ui::radius::Control;
    s.text = ui::TextStyle{11, ui::FontWeight::Regular, 0, 1.35};
    s.textColor = ui::color::TextPrimary;
    return s;
}

// Row 0 is Monday. The rows with an empty text get no label in paintEvent.
const QString &gridWeekdayLabel(int row)
{
    static const QString labels[7] = {QStringLiteral("seg"), QString(), QStringLiteral("qua"), QString(),
                                      QStringLiteral("sex"), QString(), QString()};
    return labels[std::clamp(row, 0, 6)];
}
} // namespace

HeatmapDayGrid::HeatmapDayGrid(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // select nothing.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_tooltip = ui::Tooltip::attach(this, QString(), ui::TooltipPlacement::Above, std::chrono::milliseconds(0));
    m_tooltip->setOnDemand(true);
    m_tooltip->setShowDuration(kTooltipShowFor);
    m_tooltip->setStyle(gridTooltipStyle());
}

void HeatmapDayGrid::setInputs(HeatmapGridPainter painter, qreal labelTextSize)
{
    // Asked before m_painter is replaced, since the new painter is compared with the old one. An
    // empty picture makes the next paintEvent render the squares again.
    if (painter.shouldRepaint(m_painter))
        m_picture = QPixmap();
    m_painter = std::move(painter);
    m_labelSize = labelTextSize;
    if (m_selected && m_selected->x() >= m_painter.weeks.size())
        clear();
    const QSizeF area = m_painter.size();
    // Rounded up so that a fractional cell size does not cut off the last column or row.
    setFixedSize(int(std::ceil(kGridLabelColumn + area.width())), int(std::ceil(area.height())));
    update();
}

QRectF HeatmapDayGrid::cellArea() const
{
    return QRectF(QPointF(kGridLabelColumn, 0), m_painter.size());
}

std::optional<QPoint> HeatmapDayGrid::cellAt(QPointF position) const
{
    const qreal s = step();
    // Negative positions are refused before the division, because truncation would turn -5 / 17
    // into column 0. With a step of 17, the point (35, 16) gives column 2, row 0.
    if (s <= 0 || position.x() < 0 || position.y() < 0)
        return std::nullopt;
    const int column = int(position.x() / s);
    const int row = int(position.y() / s);
    if (column >= m_painter.weeks.size() || row >= 7)
        return std::nullopt;
    return QPoint(column, row);
}

void HeatmapDayGrid::point(QPointF position, bool force)
{
    const auto cell = cellAt(position);
    if (!cell) {
        clear();
        return;
    }
    // The selection outlasts the tooltip's display time, so moving within the same day does not
    // bring the tooltip back; a press does, through force.
    if (cell == m_selected && !force)
        return;
    m_selected = cell;
    showTooltip();
}

void HeatmapDayGrid::clear()
{
    if (!m_selected)
        return;
    m_selected.reset();
    if (m_tooltip)
        m_tooltip->hide(ui::Animated::Yes);
}

void HeatmapDayGrid::showTooltip()
{
    if (!m_tooltip || !m_selected)
        return;
    const QPoint cell = *m_selected;
    // The old tooltip goes without animation, so it is not seen fading while its text and place
    // change.
    m_tooltip->hide(ui::Animated::No);
    m_tooltip->setText(message(cell));
    const qreal s = step();
    // The anchor is the square without its gap, in widget coordinates: with a step of 17, column
    // 2, row 1 starts at x = 29 + 34 = 63, y = 17.
    const QRectF anchor(kGridLabelColumn + cell.x() * s, cell.y() * s, m_painter.cell, m_painter.cell);
    m_tooltip->showAt(anchor.toAlignedRect());
}

QDate HeatmapDayGrid::dateOf(QPoint cell) const
{
    if (cell.x() < 0 || cell.x() >= m_painter.weeks.size())
        return {};
    // weeks holds Mondays, so the row is the number of days to add.
    return m_painter.weeks[cell.x()].addDays(cell.y());
}

QString HeatmapDayGrid::message(QPoint cell) const
{
    const QDate day = dateOf(cell);
    if (!day.isValid())
        return {};
    const QString line = heatmapDateText(day, QStringLiteral("ddd")) + QStringLiteral(", ") + QString::number(day.day())
                         + QStringLiteral(" de ") + heatmapDateText(day, QStringLiteral("MMM")) + QStringLiteral(" de ")
                         + QString::number(day.year());
    // The last week can hold days still to come; they show the date alone.
    if (day > m_painter.today)
        return line;
    const qint64 xp = m_painter.xpOf(day);
    return line + QLatin1Char('\n') + (xp != 0 ? QString::number(xp) + QStringLiteral(" XP") : QStringLiteral("Sem atividade"));
}

QSize HeatmapDayGrid::sizeHint() const
{
    return {int(std::ceil(kGridLabelColumn + m_painter.size().width())), int(std::ceil(m_painter.size().height()))};
}

void HeatmapDayGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ProfileTextStyle label{m_labelSize, int(ui::FontWeight::Medium), ui::color::TextBody.color()};
    p.setFont(label.font());
    p.setPen(label.color);
    const qreal s = step();
    // Labels are drawn on each paint and stay out of the picture, so a new label size needs no new
    // rendering of the squares.
    for (int row = 0; row < 7; ++row)
        if (!gridWeekdayLabel(row).isEmpty())
            p.drawText(QRectF(0, row * s, HeatmapCalendar::kLabelColumn, m_painter.cell), Qt::AlignRight | Qt::AlignVCenter,
                       gridWeekdayLabel(row));

    const qreal dpr = devicePixelRatioF();
    const QSizeF area = m_painter.size();
    // The picture is measured in device pixels, with one to spare for rounding: a width of 881 at
    // a ratio of 1.5 gives 1322 + 1. Comparing sizes below also catches a changed ratio, as on a
    // move to another screen.
    const QSize pixels = (area * dpr).toSize() + QSize(1, 1);
    if (m_picture.isNull() || m_picture.size() != pixels) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(dpr);
        // A new pixmap's content is undefined, so it is cleared before the squares are painted.
        m_picture.fill(Qt::transparent);
        QPainter cp(&m_picture);
        m_painter.paint(cp);
        ++m_renders;
    }
    p.drawPixmap(QPointF(kGridLabelColumn, 0), m_picture);
}

void HeatmapDayGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressing && (event->buttons() & Qt::LeftButton)) {
        // Global positions are used because scrolling moves this widget under the pointer, which
        // would distort a local distance.
        const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
        // Once begun, a drag goes on even if the pointer returns to within the start distance of
        // the press.
        if (m_dragging || delta.manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            dragBy(delta.x());
            return;
        }
    }
    point(event->position() - cellArea().topLeft());
}

void HeatmapDayGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressing = true;
    m_dragging = false;
    m_pressGlobal = event->globalPosition().toPoint();
    // The nearest enclosing scroll area is the one dragBy will move, so both must search in the
    // same way.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            m_pressScroll = area->horizontalScrollBar()->value();
            break;
        }
    point(event->position() - cellArea().topLeft(), true);
    event->accept();
}

void HeatmapDayGrid::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressing = false;
    m_dragging = false;
    event->accept();
}

void HeatmapDayGrid::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    clear();
}

void HeatmapDayGrid::dragBy(int dx)
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            // dx counts from the press, not from the last move, so no error adds up. Pressed at
            // scroll 200 and moved 30 to the left, the strip goes to 230; the scroll bar keeps the
            // value within its range.
            area->horizontalScrollBar()->setValue(m_pressScroll - dx);
            return;
        }
}

} // namespace kelvra

#include "moc_heatmap_day_grid.cpp"
