/*
 * Wraps and draws the title through its own QTextLayout, which lets every line take the same
 * height whatever the font reports. layoutFor() serves measuring and painting alike and keeps its
 * last result, so one text layout is shared and always belongs to the width asked for last. The
 * highlight plays no part in the layout; its gradient is added as a format only when drawing.
 */
#include "features/user/presentation/widgets/slide_title.h"

#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextOption>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kTitleSpacing = -0.4;
constexpr qreal kTitleLineHeight = 1.22;
constexpr qreal kTitleGlyphWidth = 0.6; // the gradient box: characters × size × this
constexpr ui::Rgba kTitleGoldFrom{0xFFE9C46A};
constexpr ui::Rgba kTitleGoldTo{0xFFF4A261};
} // namespace

SlideTitle::SlideTitle(const QString &title, const std::optional<QString> &highlight, qreal size, Qt::Alignment alignment,
                       QWidget *parent)
    : QWidget(parent), m_title(title), m_size(size), m_alignment(alignment)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(title);
    if (highlight && !highlight->isEmpty()) {
        // The search is case-sensitive. A highlight that does not occur gives −1 and leaves
        // m_range empty, so nothing is coloured.
        const int at = int(title.indexOf(*highlight));
        if (at >= 0)
            m_range = std::pair{at, int(highlight->size())};
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal SlideTitle::layoutFor(qreal width) const
{
    // Title, size and alignment do not change after construction, so the width alone decides
    // whether the kept layout still holds.
    if (m_layout && width == m_laidWidth)
        return m_height;
    QFont font = ui::font(ui::TextStyle{m_size, ui::FontWeight::Bold, kTitleSpacing});
    m_layout = std::make_unique<QTextLayout>(m_title, font);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WordWrap);
    m_layout->setTextOption(option);
    // The height counts these boxes, not the font's own line heights: at size 30 a box is 36.6,
    // two lines make 73.2, and heightForWidth() reports 74.
    const qreal lineBox = m_size * kTitleLineHeight;
    m_layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        // The half-leading above and below each line.
        line.setPosition(QPointF(0, y + (lineBox - line.height()) / 2));
        y += lineBox;
    }
    m_layout->endLayout();
    m_laidWidth = width;
    m_height = y;
    return m_height;
}

QSize SlideTitle::sizeHint() const
{
    // An estimate from the number of characters, not a measurement: 10 characters at size 30 give
    // 180. The height is then taken from the real layout at that width, so a title wider than the
    // estimate wraps.
    const qreal w = m_size * m_title.size() * kTitleGlyphWidth;
    return {int(std::ceil(w)), heightForWidth(int(std::ceil(w)))};
}

QSize SlideTitle::minimumSizeHint() const
{
    // Four times the size in width and a single line in height, however long the title is.
    return {int(m_size * 4), int(std::ceil(m_size * kTitleLineHeight))};
}

int SlideTitle::heightForWidth(int width) const
{
    // A width of zero or less is measured as 1, so the layout always gets a positive line width.
    return int(std::ceil(layoutFor(std::max(1, width))));
}

void SlideTitle::paintEvent(QPaintEvent *)
{
    // The last call may have come from heightForWidth() with another width, so the layout is
    // brought back to the real one before anything is read from it.
    layoutFor(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QList<QTextLayout::FormatRange> formats;
    if (m_range) {
        // The gradient lies over a box from the highlight's first character, as wide as
        // its characters at 0.6 of the size, as high as the size.
        const int start = m_range->first;
        const QTextLine line = m_layout->lineForTextPosition(start);
        if (line.isValid()) {
            const QPointF origin(line.cursorToX(start), line.y() + (line.height() - m_size) / 2);
            // The gradient runs from corner to corner of the box: 5 characters at size 30 give one
            // 90 wide and 30 high.
            QLinearGradient gold(origin, origin + QPointF(m_range->second * m_size * kTitleGlyphWidth, m_size));
            gold.setColorAt(0, kTitleGoldFrom);
            gold.setColorAt(1, kTitleGoldTo);
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = m_range->second;
            range.format.setForeground(QBrush(gold));
            formats << range;
        }
    }
    p.setPen(QColor(ui::color::TextPrimary));
    // Drawn at the origin, so the layout's coordinates, in which the gradient was placed, are also
    // the widget's.
    m_layout->draw(&p, QPointF(), formats);
}

} // namespace kelvra

#include "moc_slide_title.cpp"
