/*
 * Draws a one- or two-line chip whose colours come from outside. The owner computes a
 * PlanningChipPaint, for instance with planningChoicePaint, and hands it over with setPaint, while
 * setSelected records and announces the state. The two are independent, so a change of choice
 * needs both calls. An empty detail selects the one-line form in both sizeHint and paintEvent.
 */
#include "core/widgets/planning/planning_chip.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/accessibility.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kPlanningChipHeight = 36;
constexpr int kPlanningChipTallHeight = 50;
constexpr int kPlanningChipPadX = ui::space::Px12;
constexpr qreal kPlanningChipRadius = ui::radius::Control;

QFont chipLabelFont(ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{planning::text::Chip, weight});
}

QFont chipDetailFont()
{
    return ui::font(ui::TextStyle{planning::text::ChipSmall, ui::FontWeight::Medium});
}
} // namespace

PlanningChipPaint planningChoicePaint(const QColor &accent, bool selected, qreal fillShare)
{
    if (selected)
        return {planning::withShare(accent, fillShare), accent, planning::BorderSelected, accent, ui::FontWeight::Bold};
    // Border and fill share a colour here, so an idle chip shows no separate outline; fillShare
    // has no effect on it.
    return {planning::ControlFill.color(), planning::ControlFill.color(), planning::BorderIdle, planning::SecondaryText.color(),
            ui::FontWeight::SemiBold};
}

PlanningChip::PlanningChip(QString label, QString detail, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_detail(std::move(detail))
{
    // Gives the chip a complete look before its owner calls setPaint.
    m_paint = planningChoicePaint(planning::DefaultAccent.color(), false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    ui::setAccessibleSelected(this, false);
    setAccessibleName(m_detail.isEmpty() ? m_label : m_label + QStringLiteral(", ") + m_detail);
}

void PlanningChip::setPaint(const PlanningChipPaint &paint)
{
    m_paint = paint;
    update();
}

void PlanningChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    update();
}

void PlanningChip::setLabel(QString label)
{
    if (label == m_label)
        return;
    m_label = std::move(label);
    updateGeometry();
    update();
}

QSize PlanningChip::sizeHint() const
{
    // Measured in bold whatever the current weight, so the chip keeps its width when selection
    // turns the label from semi-bold to bold.
    const QFontMetrics fm(chipLabelFont(ui::FontWeight::Bold));
    int w = fm.horizontalAdvance(m_label);
    if (!m_detail.isEmpty())
        w = std::max(w, QFontMetrics(chipDetailFont()).horizontalAdvance(m_detail));
    return {w + 2 * kPlanningChipPadX, m_detail.isEmpty() ? kPlanningChipHeight : kPlanningChipTallHeight};
}

QSize PlanningChip::minimumSizeHint() const
{
    // Lets a crowded row squeeze the chip below its text width while the height stays fixed.
    return {kPlanningChipPadX, sizeHint().height()};
}

void PlanningChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the path, so the box moves in by half the border: a 2 px border needs 1 px
    // on each side to stay inside the widget.
    const qreal half = m_paint.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QColor fill = m_paint.fill;
    if (isPressed())
        fill = fill.lighter(125);
    p.setPen(QPen(m_paint.border, m_paint.borderWidth));
    p.setBrush(fill);
    p.drawRoundedRect(box, kPlanningChipRadius, kPlanningChipRadius);
    p.setPen(m_paint.text);
    if (m_detail.isEmpty()) {
        p.setFont(chipLabelFont(m_paint.weight));
        p.drawText(rect(), Qt::AlignCenter, m_label);
        return;
    }
    // The lines meet 2 px below the middle: at height 50 the label sits at the bottom of the upper
    // 27 px and the detail at the top of the lower 23.
    const int mid = height() / 2;
    p.setFont(chipLabelFont(m_paint.weight));
    p.drawText(QRect(0, 0, width(), mid + 2), Qt::AlignHCenter | Qt::AlignBottom, m_label);
    p.setFont(chipDetailFont());
    QColor detail = m_paint.text;
    detail.setAlphaF(0.8);
    p.setPen(detail);
    p.drawText(QRect(0, mid + 2, width(), height() - mid - 2), Qt::AlignHCenter | Qt::AlignTop, m_detail);
}

} // namespace kelvra

#include "moc_planning_chip.cpp"
