/*
 * Corrects the base frame's height for a body that wraps, and strokes an outline over the finished
 * card when a valid colour was given.
 */
#include "features/screens/study_cycle/widgets/cycle_time_sheet_frame.h"

#include "core/widgets/planning/planning_style.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace kelvra {

CycleTimeSheetFrame::CycleTimeSheetFrame(QWidget *header, QWidget *body, QWidget *footer, PlanningFrameStyle style, QColor outline,
                                         QWidget *parent)
    : PlanningSheetFrame(header, body, footer, style, parent), m_frameStyle(style), m_outline(std::move(outline))
{
}

int CycleTimeSheetFrame::heightForWidth(int width) const
{
    const int whole = PlanningSheetFrame::heightForWidth(width);
    QWidget *content = body();
    if (!content || !content->hasHeightForWidth())
        return whole;
    // The body's own width: padding and margin are taken off on both sides.
    const int inner = width - 2 * (m_frameStyle.padding + m_frameStyle.margin);
    const int bar = scrollArea()->verticalScrollBar()->sizeHint().width();
    // Swaps the body's share of the height for the larger of its two. With a whole of 400, a body
    // of 300 and 336 beside the bar, the answer is 436.
    return whole - content->heightForWidth(inner) + std::max(content->heightForWidth(inner), content->heightForWidth(inner - bar));
}

void CycleTimeSheetFrame::paintEvent(QPaintEvent *event)
{
    PlanningSheetFrame::paintEvent(event);
    if (!m_outline.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_outline, planning::BorderIdle));
    p.setBrush(Qt::NoBrush);
    // The half pixel keeps the line's outer half inside the card when the margin is 0.
    const qreal inset = m_frameStyle.margin + 0.5;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), ui::radius::Sheet, ui::radius::Sheet);
}

} // namespace kelvra

#include "moc_cycle_time_sheet_frame.cpp"
