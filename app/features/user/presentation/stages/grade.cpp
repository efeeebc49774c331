/*
 * Paints a month grid in which each day has its own opacity animation. setActive() retargets the
 * event days only, and the animation callbacks request repaints; paintEvent() then reads the
 * current opacity through opacityOf() and the event through dia(). Day d is stored at index d - 1
 * of m_opacity, so days are range-checked before they index it.
 */
#include "features/user/presentation/stages/grade.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr int kGradeColumns = 7;
constexpr int kGradeRowGap = ui::space::Px4;
constexpr qreal kGradeDot = 5;
constexpr qreal kGradeDotGap = ui::space::Px3;
constexpr ui::TextStyle kEventDayText{10, ui::FontWeight::Bold};
constexpr ui::TextStyle kPlainDayText{10, ui::FontWeight::Regular};
} // namespace

Grade::Grade(QMap<int, CalendarEventType> events, bool active, QWidget *parent)
    : QWidget(parent), m_events(std::move(events)), m_active(active)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height does not depend on the width, so it is fixed once: five rows and the four gaps
    // between them.
    setFixedHeight(sizeHint().height());
    for (int day = 1; day <= kDays; ++day)
        m_opacity[day - 1].jumpTo(m_active || !m_events.contains(day) ? 1 : kDimmed);
}

void Grade::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        // The map may hold keys outside 1 to 30, which have no slot in m_opacity.
        if (it.key() < 1 || it.key() > kDays)
            continue;
        m_opacity[it.key() - 1].animateTo([this] { update(); }, m_active ? 1 : kDimmed, kLighting,
                                          {.easing = QEasingCurve::Linear, .keepsDurationWhenReduced = true});
    }
}

// A day without an event, or outside the month, comes back with an empty type.
Dia Grade::dia(int day) const
{
    Dia d{day, std::nullopt};
    if (const auto it = m_events.constFind(day); it != m_events.cend())
        d.type = it.value();
    return d;
}

double Grade::opacityOf(int day) const
{
    if (day < 1 || day > kDays)
        return 0;
    return m_opacity[day - 1].value();
}

QRectF Grade::cellRect(int row, int column) const
{
    const qreal w = qreal(width()) / kGradeColumns;
    // Rows count from 0 but columns from 1, so only the column is shifted. The seven columns share
    // the width; the height stays fixed.
    return {(column - 1) * w, qreal(row * (kCellHeight + kGradeRowGap)), w, qreal(kCellHeight)};
}

QSize Grade::sizeHint() const
{
    return {kGradeColumns * kCellHeight, kWeeks * kCellHeight + (kWeeks - 1) * kGradeRowGap};
}

QSize Grade::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the columns, while the height is held.
    return {0, sizeHint().height()};
}

void Grade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont eventFont = ui::font(kEventDayText);
    const QFont plainFont = ui::font(kPlainDayText);
    const qreal numberHeight = QFontMetricsF(eventFont).height();
    // The number's height comes from the bold font and the dot's room is reserved even on plain
    // days, so the numbers in a row line up.
    const qreal block = numberHeight + kGradeDotGap + kGradeDot;
    for (int row = 0; row < kWeeks; ++row) {
        for (int column = 1; column <= kGradeColumns; ++column) {
            // Row 2, column 3 is day 7 × 2 + 3 = 17. Row 4, column 3 gives 31 and is skipped,
            // leaving the tail of the last row blank.
            const int day = kGradeColumns * row + column;
            if (day > kDays)
                continue;
            const QRectF cell = cellRect(row, column);
            const Dia d = dia(day);
            // Set anew for each cell, since the painter keeps the previous day's value.
            p.setOpacity(opacityOf(day));
            const qreal top = cell.top() + (cell.height() - block) / 2;
            p.setFont(d.type ? eventFont : plainFont);
            p.setPen(d.type ? stage_palette::Primary.color() : stage_palette::Caption.color());
            p.drawText(QRectF(cell.left(), top, cell.width(), numberHeight), Qt::AlignCenter, QString::number(day));
            if (d.type) {
                p.setPen(Qt::NoPen);
                p.setBrush(calendarEventTypeColor(*d.type).color());
                p.drawEllipse(QRectF(cell.center().x() - kGradeDot / 2, top + numberHeight + kGradeDotGap, kGradeDot, kGradeDot));
            }
        }
    }
}

} // namespace kelvra::stage

#include "moc_grade.cpp"
