/*
 * Lays out and paints a bold, coloured title and a grey detail as one wrapped paragraph of at most
 * two lines. setLine stores the texts and marks the cached layout stale; the size queries, elided
 * and paintEvent all go through layoutFor, which rebuilds the layout, its height and the elided
 * flag when the width differs or the cache is stale. The cache holds one width at a time, so
 * layoutFor must run for the wanted width before any of these is read.
 */
#include "features/screens/study_cycle/widgets/group/topic_status_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace kelvra {

namespace {
constexpr char kStatusJoin[] = " · ";
} // namespace

TopicStatusLine::TopicStatusLine(const ui::TextStyle &titleStyle, const ui::TextStyle &detailStyle, QColor detailColor,
                                 QWidget *parent)
    : QWidget(parent), m_detailColor(detailColor), m_titleFont(ui::font(titleStyle)), m_detailFont(ui::font(detailStyle))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TopicStatusLine::setLine(const QString &title, const QColor &titleColor, const QString &detail)
{
    const bool textChanged = title != m_title || detail != m_detail;
    // The title's colour is baked into the layout's formats, so a new colour drops the layout too;
    // it cannot change the size, so only a text change reaches updateGeometry.
    if (textChanged || titleColor != m_titleColor)
        m_width = -1;
    m_title = title;
    m_titleColor = titleColor;
    m_detail = detail;
    setAccessibleName(m_title + QString::fromUtf8(kStatusJoin) + m_detail);
    if (textChanged)
        updateGeometry();
    update();
}

bool TopicStatusLine::elided() const
{
    layoutFor(width());
    return m_elided;
}

void TopicStatusLine::layoutFor(int width) const
{
    if (width == m_width && m_layout)
        return;
    m_width = width;
    const int lineWidth = std::max(1, width);
    const int titleLength = int(m_title.size());
    const auto build = [&](const QString &text) {
        auto layout = std::make_unique<QTextLayout>(text, m_detailFont);
        QTextCharFormat title;
        title.setFont(m_titleFont);
        title.setForeground(m_titleColor);
        QTextCharFormat rest;
        rest.setForeground(m_detailColor);
        // The shortened text of the second build can end before the title does, so the title's
        // range stops at the text's end.
        const int cut = std::min(titleLength, int(text.size()));
        layout->setFormats({QTextLayout::FormatRange{0, cut, title}, QTextLayout::FormatRange{cut, int(text.size()) - cut, rest}});
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        return layout;
    };
    const QString full = m_title + QString::fromUtf8(kStatusJoin) + m_detail;
    std::unique_ptr<QTextLayout> layout = build(full);
    m_elided = layout->lineCount() > kMaxLines;
    if (m_elided) {
        // The last line keeps what fits of the rest of the text and ends in an ellipsis.
        const int last = layout->lineAt(kMaxLines - 1).textStart();
        // If the second line starts at character 40, the first 40 characters stay as they are, the
        // rest is cut to one line's width, and both are laid out again.
        const QString tail = QFontMetricsF(m_detailFont).elidedText(full.mid(last), Qt::ElideRight, lineWidth);
        layout = build(full.left(last) + tail);
    }
    m_height = 0;
    for (int i = 0; i < std::min(layout->lineCount(), kMaxLines); ++i)
        m_height += layout->lineAt(i).height();
    m_layout = std::move(layout);
}

int TopicStatusLine::heightForWidth(int width) const
{
    layoutFor(width);
    return int(std::ceil(m_height));
}

QSize TopicStatusLine::sizeHint() const
{
    const int w = width() > 0 ? width() : int(std::ceil(QFontMetricsF(m_detailFont).horizontalAdvance(m_title + m_detail)));
    return {w, heightForWidth(w)};
}

QSize TopicStatusLine::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(1, width()))};
}

void TopicStatusLine::paintEvent(QPaintEvent *)
{
    // A height query for another width may have replaced the cached layout, so the real width is
    // asked for again before drawing.
    layoutFor(width());
    QPainter p(this);
    for (int i = 0; i < std::min(m_layout->lineCount(), kMaxLines); ++i)
        m_layout->lineAt(i).draw(&p, QPointF(0, 0));
}

} // namespace kelvra

#include "moc_topic_status_line.cpp"
