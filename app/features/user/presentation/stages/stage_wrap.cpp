/*
 * Flows child widgets into lines, breaking when the next one would pass the given width. One
 * calculation, placements, serves both the height reported to the layout and the geometry set on
 * resize, so the two agree for the same width. It reads the children's size hints afresh on every
 * call and moves nothing itself.
 */
#include "features/user/presentation/stages/stage_wrap.h"

#include <algorithm>

namespace kelvra {

StageWrap::StageWrap(int spacing, int runSpacing, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_spacing(spacing), m_runSpacing(runSpacing), m_alignment(alignment)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StageWrap::addWidget(QWidget *widget)
{
    widget->setParent(this);
    m_items << widget;
    updateGeometry();
}

QList<QRect> StageWrap::placements(int width, int *height) const
{
    QList<QRect> out;
    int y = 0;
    int total = 0;
    std::size_t lineStart = 0;
    int x = 0;
    int lineHeight = 0;
    const auto closeLine = [&](std::size_t end) {
        // x is the line's width plus one trailing spacing.
        const int used = std::max(0, x - m_spacing);
        // With width 100, spacing 6 and items 40 and 50 wide, x ends at 102, used is 96 and the
        // line moves right by 2. A line wider than the space stays at the left.
        const int shift = (m_alignment & Qt::AlignHCenter) ? std::max(0, (width - used) / 2) : 0;
        for (std::size_t i = lineStart; i < end; ++i)
            out[qsizetype(i)].translate(shift, 0);
        // The total stops at this line's bottom, while y also counts the gap to a next line, so no
        // gap trails the last one.
        total = y + lineHeight;
        y += lineHeight + m_runSpacing;
        lineStart = end;
        x = 0;
        lineHeight = 0;
    };
    for (std::size_t i = 0; i < std::size_t(m_items.size()); ++i) {
        const QSize s = m_items[qsizetype(i)]->sizeHint();
        // The first item of a line is placed even when it is too wide by itself; breaking there
        // would only close an empty line.
        if (x > 0 && x + s.width() > width)
            closeLine(i);
        out << QRect(QPoint(x, y), s);
        x += s.width() + m_spacing;
        lineHeight = std::max(lineHeight, s.height());
    }
    if (!m_items.isEmpty())
        closeLine(std::size_t(m_items.size()));
    if (height)
        *height = total;
    return out;
}

QSize StageWrap::sizeHint() const
{
    int w = 0;
    int h = 0;
    for (QWidget *item : m_items) {
        // The preferred size is everything on one line, with spacing between items but not before
        // the first.
        w += item->sizeHint().width() + (w > 0 ? m_spacing : 0);
        h = std::max(h, item->sizeHint().height());
    }
    return {w, h};
}

QSize StageWrap::minimumSizeHint() const
{
    return {0, 0};
}

int StageWrap::heightForWidth(int width) const
{
    int h = 0;
    (void)placements(width, &h);
    return h;
}

void StageWrap::resizeEvent(QResizeEvent *)
{
    const QList<QRect> places = placements(width());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(places[i]);
}

} // namespace kelvra

#include "moc_stage_wrap.cpp"
