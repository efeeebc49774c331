#include "core/widgets/block_math.h"

#include "core/utils/split_display_math.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {
// The pieces may spread over a little more than the column before the whole wrap is
// scaled back into it.
constexpr qreal kWrapAllowance = 0.85;
// The gap between wrapped lines, as a share of the font size.
constexpr qreal kLineGap = 0.45;
} // namespace

BlockMath::TypesetPieces BlockMath::typeset(const QString &source, qreal fontSize, const QColor &color)
{
    TypesetPieces out;
    for (const QString &piece : splitDisplayMath(source))
        out.push_back({piece, MathFormula::typeset(piece, MathStyle::Display, fontSize, color)});
    return out;
}

BlockMath::BlockMath(const QString &source, qreal fontSize, const QColor &color, FallbackBuilder fallback,
                     QWidget *parent)
    : BlockMath(source, typeset(source, fontSize, color), fontSize, std::move(fallback), parent)
{
}

BlockMath::BlockMath(const QString &source, const TypesetPieces &pieces, qreal fontSize, FallbackBuilder fallback,
                     QWidget *parent)
    : QWidget(parent), m_source(source), m_fontSize(fontSize)
{
    // Its height follows its width; a fixed vertical policy would cap it at the one-line hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(source);
    for (const TypesetPiece &typeset : pieces) {
        Piece p{typeset.source, typeset.formula, {}};
        if (!p.formula.isValid()) {
            QWidget *w = fallback ? fallback(typeset.source, this) : nullptr;
            if (!w) {
                auto *label = new QLabel(this);
                label->setTextFormat(Qt::PlainText);
                label->setText(typeset.source);
                w = label;
            }
            w->setParent(this);
            p.fallback = w;
        }
        m_pieces.push_back(std::move(p));
    }
}

BlockMath::Layout BlockMath::layoutFor(qreal width) const
{
    Layout out;
    out.forWidth = width;
    const bool bounded = width > 0;
    const qreal limit = bounded ? width / kWrapAllowance : std::numeric_limits<qreal>::infinity();

    // Each piece at its own size, scaled down (never up) to the wrap's limit.
    struct Sized {
        qreal w, h, scale;
    };
    std::vector<Sized> sized;
    for (const Piece &p : m_pieces) {
        if (p.fallback) {
            const QSize hint = p.fallback->sizeHint();
            const qreal w = std::min<qreal>(hint.width(), limit);
            const qreal h = p.fallback->hasHeightForWidth() ? p.fallback->heightForWidth(int(std::floor(w))) : hint.height();
            sized.push_back({w, qreal(std::max(h, 0.0)), 1});
            continue;
        }
        const qreal w = p.formula.width();
        const qreal s = w > limit ? limit / w : 1;
        sized.push_back({w * s, p.formula.height() * s, s});
    }

    // Words in lines: no gap between pieces, a new line when the next one would pass the limit.
    struct Line {
        size_t first, last;  // [first, last)
        qreal width, height;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < sized.size(); ++i) {
        if (lines.empty() || (lines.back().width + sized[i].w > limit && lines.back().last > lines.back().first))
            lines.push_back({i, i, 0, 0});
        Line &l = lines.back();
        l.last = i + 1;
        l.width += sized[i].w;
        l.height = std::max(l.height, sized[i].h);
    }
    const qreal gap = kLineGap * m_fontSize;
    qreal wrapWidth = 0;
    qreal wrapHeight = 0;
    for (const Line &l : lines)
        wrapWidth = std::max(wrapWidth, l.width);
    for (size_t k = 0; k < lines.size(); ++k)
        wrapHeight += lines[k].height + (k ? gap : 0);

    // The whole wrap scaled down (never up) to the column, centred in it.
    const qreal g = bounded && wrapWidth > width ? width / wrapWidth : 1;
    const qreal columnWidth = bounded ? width : wrapWidth;
    const qreal left = (columnWidth - wrapWidth * g) / 2;
    out.pieces.resize(m_pieces.size());
    qreal y = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line &l = lines[k];
        qreal x = (wrapWidth - l.width) / 2;
        for (size_t i = l.first; i < l.last; ++i) {
            const qreal top = y + (l.height - sized[i].h) / 2;
            out.pieces[i] = {QRectF(left + x * g, top * g, sized[i].w * g, sized[i].h * g), sized[i].scale * g, int(k)};
            x += sized[i].w;
        }
        y += l.height + gap;
    }
    out.lines = int(lines.size());
    out.width = columnWidth;
    out.height = wrapHeight * g;
    return out;
}

void BlockMath::applyLayout()
{
    m_layout = layoutFor(width());
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces[i].fallback)
            m_pieces[i].fallback->setGeometry(m_layout.pieces[i].rect.toAlignedRect());
    }
    update();
}

QList<BlockMath::Placement> BlockMath::placements() const
{
    QList<Placement> out;
    for (size_t i = 0; i < m_pieces.size() && i < m_layout.pieces.size(); ++i)
        out.append({m_pieces[i].source, m_layout.pieces[i].rect, m_layout.pieces[i].line, bool(m_pieces[i].fallback)});
    return out;
}

int BlockMath::lineCount() const
{
    return m_layout.lines;
}

int BlockMath::heightForWidth(int width) const
{
    if (m_measured.forWidth != width)
        m_measured = layoutFor(width);
    return int(std::ceil(m_measured.height));
}

QSize BlockMath::sizeHint() const
{
    const Layout natural = layoutFor(0);
    return {int(std::ceil(natural.width)), int(std::ceil(natural.height))};
}

QSize BlockMath::minimumSizeHint() const
{
    return {0, 0};
}

void BlockMath::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void BlockMath::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < m_pieces.size() && i < m_layout.pieces.size(); ++i) {
        const Piece &p = m_pieces[i];
        if (p.fallback)
            continue;
        const Placed &at = m_layout.pieces[i];
        painter.save();
        painter.translate(at.rect.topLeft());
        painter.scale(at.scale, at.scale);
        p.formula.paint(painter, QPointF(0, p.formula.ascent()));
        painter.restore();
    }
}

} // namespace kelvra

#include "moc_block_math.cpp"
