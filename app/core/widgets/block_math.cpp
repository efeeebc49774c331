/*
 * Lays out and paints a formula as separately typeset pieces that wrap to the widget's width. The
 * constructor fixes the list of pieces, giving each refused one a child widget; layoutFor() then
 * measures them for the size hint, for heightForWidth() and for applyLayout(). A resize stores the
 * arrangement in m_layout, and painting and placements() read it from there, so both depend on a
 * resize having run.
 */
#include "core/widgets/block_math.h"

#include "core/utils/split_display_math.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace kelvra {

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
            // With no builder, or one that returned null, the raw source stands in.
            if (!w) {
                auto *label = new QLabel(this);
                label->setTextFormat(Qt::PlainText);
                label->setText(typeset.source);
                w = label;
            }
            // A builder may have ignored its parent argument; this makes the widget owned here and
            // placed in this widget's coordinates.
            w->setParent(this);
            p.fallback = w;
        }
        m_pieces.push_back(std::move(p));
    }
}

DisplayMathArrangement BlockMath::layoutFor(qreal width) const
{
    std::vector<DisplayMathPiece> pieces;
    pieces.reserve(m_pieces.size());
    for (const Piece &p : m_pieces) {
        if (p.fallback) {
            const QPointer<QWidget> fallback = p.fallback;
            const QSize hint = fallback->sizeHint();
            // A fallback's height can depend on the width it gets, so it is passed as a function.
            // The width is rounded down, 120.7 to 120, so the height is not measured for a wider
            // box than the one offered.
            pieces.push_back({qreal(hint.width()), qreal(hint.height()), [fallback, hint](qreal w) {
                                  return fallback->hasHeightForWidth() ? qreal(fallback->heightForWidth(int(std::floor(w))))
                                                                       : qreal(hint.height());
                              }});
            continue;
        }
        pieces.push_back({p.formula.width(), p.formula.height(), {}});
    }
    return arrangeDisplayMath(pieces, m_fontSize, width);
}

void BlockMath::applyLayout()
{
    m_layout = layoutFor(width());
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        // The aligned rectangle grows to whole pixels: 10.4 to 30.7 becomes 10 to 31, so no edge
        // is cut.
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
    // The last answer is reused while the width stays the same; the list of pieces is fixed after
    // construction, so the width serves as the key.
    if (m_measured.forWidth != width)
        m_measured = layoutFor(width);
    return int(std::ceil(m_measured.height));
}

QSize BlockMath::sizeHint() const
{
    const DisplayMathArrangement natural = layoutFor(0);
    return {int(std::ceil(natural.width)), int(std::ceil(natural.height))};
}

QSize BlockMath::minimumSizeHint() const
{
    // Lets a layout make the widget narrower than its natural width; the pieces then wrap or
    // shrink.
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
        const DisplayMathArrangement::Placed &at = m_layout.pieces[i];
        painter.save();
        // Moving before scaling keeps the offset in widget pixels. The baseline is then given
        // unscaled: an ascent of 20 at scale 0.5 lies 10 pixels below the top of the rectangle.
        painter.translate(at.rect.topLeft());
        painter.scale(at.scale, at.scale);
        p.formula.paint(painter, QPointF(0, p.formula.ascent()));
        painter.restore();
    }
}

} // namespace kelvra

#include "moc_block_math.cpp"
