/*
 * Stacks a header, a scrolling body and a footer on a painted card, without a QLayout.
 * chromeHeight adds up what surrounds the body, heightForWidth adds the body to it, and place
 * later divides the real height by the same sums. The two calculations must change together, or a
 * card at its natural height would cut its body or leave a hole. When the card gets less height
 * than it asked for, the body's scroll area takes the whole loss.
 */
#include "core/widgets/planning/planning_sheet_frame.h"

#include "core/widgets/planning/planning_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace kelvra {

namespace {
constexpr int kGrabBarWidth = 40;
constexpr int kGrabBarHeight = 4;
constexpr int kGrabBarTop = 10;
constexpr int kGrabBarSpace = 22; // from the card's top to the content
constexpr int kPartGap = ui::space::GapLarge;
constexpr int kDefaultWidth = 390;
} // namespace

PlanningSheetFrame::PlanningSheetFrame(QWidget *header, QWidget *body, QWidget *footer, PlanningFrameStyle style, QWidget *parent)
    : QWidget(parent), m_style(style), m_header(header), m_body(body), m_footer(footer)
{
    setAttribute(Qt::WA_StyledBackground, false);
    if (m_header)
        m_header->setParent(this);
    if (m_footer)
        m_footer->setParent(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so its text wraps; with the horizontal bar off, wider
    // content could not be reached by one.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(planning::ControlOutline.color().name()));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    if (m_body) {
        // The scroll area takes ownership of the body, while header and footer are direct children
        // of the frame.
        m_scroll->setWidget(m_body);
        // setWidget turns the body's background filling on; the card shows through instead.
        m_body->setAutoFillBackground(false);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int PlanningSheetFrame::partHeight(const QWidget *part, int width) const
{
    // isHidden is asked instead of isVisible, because the parts of a frame that is not on screen
    // yet are not visible but must still count.
    if (!part || part->isHidden())
        return 0;
    return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
}

// The height of everything except the body. With the default style a width of 390 leaves 350
// inside; the paddings give 40 and the grab bar 22 - 10 = 12, so a card without header and footer
// needs 52 around its body.
int PlanningSheetFrame::chromeHeight(int width) const
{
    const int inner = width - 2 * (m_style.padding + m_style.margin);
    int h = 2 * m_style.margin + m_style.padding * 2;
    if (m_style.grabBar)
        h += kGrabBarSpace - m_style.padding / 2;
    if (const int header = partHeight(m_header, inner); header > 0)
        h += header + kPartGap;
    if (const int footer = partHeight(m_footer, inner); footer > 0)
        h += footer + kPartGap;
    return h;
}

int PlanningSheetFrame::heightForWidth(int width) const
{
    const int inner = width - 2 * (m_style.padding + m_style.margin);
    return chromeHeight(width) + partHeight(m_body, inner);
}

QSize PlanningSheetFrame::sizeHint() const
{
    // The width matters because wrapped text changes the height; a frame that has no width yet
    // measures itself at 390.
    const int w = width() > 0 ? width() : kDefaultWidth;
    return {w, heightForWidth(w)};
}

QSize PlanningSheetFrame::minimumSizeHint() const
{
    // The body is left out, so a parent may squeeze it to nothing while header and footer keep
    // their room.
    return {0, chromeHeight(kDefaultWidth)};
}

void PlanningSheetFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Places the header from the top down and the footer from the bottom up; the scroll area gets what
// is left between them. With the default style the content starts at 20 + 12 = 32 and ends 20
// above the bottom, the same 52 that chromeHeight counts.
void PlanningSheetFrame::place()
{
    const int inset = m_style.padding + m_style.margin;
    const int inner = width() - 2 * inset;
    int top = m_style.margin + m_style.padding;
    if (m_style.grabBar)
        top += kGrabBarSpace - m_style.padding / 2;
    if (m_header && !m_header->isHidden()) {
        const int h = partHeight(m_header, inner);
        m_header->setGeometry(inset, top, inner, h);
        top += h + kPartGap;
    }
    int bottom = height() - m_style.margin - m_style.padding;
    if (m_footer && !m_footer->isHidden()) {
        const int h = partHeight(m_footer, inner);
        m_footer->setGeometry(inset, bottom - h, inner, h);
        bottom -= h + kPartGap;
    }
    // On a card shorter than its header and footer need, bottom lies above top; the height is then
    // held at 0.
    m_scroll->setGeometry(inset, top, inner, std::max(0, bottom - top));
}

void PlanningSheetFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The extra half pixel centres the 1-pixel outline on whole pixels, so it stays sharp.
    const QRectF card = QRectF(rect()).adjusted(m_style.margin + 0.5, m_style.margin + 0.5, -m_style.margin - 0.5, -m_style.margin - 0.5);
    const qreal r = ui::radius::Sheet;
    QPainterPath path;
    if (m_style.allCorners) {
        path.addRoundedRect(card, r, r);
    } else {
        // Runs from the bottom left corner around the top, rounding only the two upper corners,
        // each with the card's corner as the curve's control point.
        path.moveTo(card.left(), card.bottom());
        path.lineTo(card.left(), card.top() + r);
        path.quadTo(card.topLeft(), QPointF(card.left() + r, card.top()));
        path.lineTo(card.right() - r, card.top());
        path.quadTo(card.topRight(), QPointF(card.right(), card.top() + r));
        path.lineTo(card.bottomRight());
        path.closeSubpath();
    }
    p.setPen(m_style.border ? QPen(planning::ControlFill.color(), 1) : Qt::NoPen);
    p.setBrush(planning::SheetSurface.color());
    p.drawPath(path);
    if (m_style.grabBar) {
        p.setPen(Qt::NoPen);
        p.setBrush(planning::ControlOutline.color());
        p.drawRoundedRect(QRectF((width() - kGrabBarWidth) / 2.0, m_style.margin + kGrabBarTop, kGrabBarWidth, kGrabBarHeight),
                          kGrabBarHeight / 2.0, kGrabBarHeight / 2.0);
    }
}

} // namespace kelvra

#include "moc_planning_sheet_frame.cpp"
