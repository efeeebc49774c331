#pragma once
// A display formula that fits a phone-width column: the formula is broken before its
// relations (splitDisplayMath), each piece is typeset in display style and scaled down to
// fit if it must, and the pieces wrap like words, centred. A piece the typesetter refuses
// is shown by the caller's fallback widget while the others still render.

#include "core/utils/display_math_layout.h"
#include "platform/text/math_formula.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvra {

class BlockMath : public QWidget {
    Q_OBJECT
public:
    // Makes the widget shown for one piece of source the typesetter refused; it becomes a
    // child of parent. Without a builder the piece's source is shown as plain text.
    using FallbackBuilder = std::function<QWidget *(const QString &piece, QWidget *parent)>;

    BlockMath(const QString &source, qreal fontSize, const QColor &color, FallbackBuilder fallback = {},
              QWidget *parent = nullptr);

    // The pieces of a source, typeset once; views built from the same pieces share them
    // (a refused piece keeps its invalid formula and gets its fallback in each view).
    struct TypesetPiece {
        QString source;
        MathFormula formula;
    };
    using TypesetPieces = std::vector<TypesetPiece>;
    [[nodiscard]] static TypesetPieces typeset(const QString &source, qreal fontSize, const QColor &color);
    BlockMath(const QString &source, const TypesetPieces &pieces, qreal fontSize, FallbackBuilder fallback = {},
              QWidget *parent = nullptr);

    struct Placement {
        QString source;
        QRectF rect;      // in widget coordinates at the current width
        int line = 0;
        bool fallback = false;
    };
    [[nodiscard]] QList<Placement> placements() const;
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] const QString &source() const { return m_source; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Piece {
        QString source;
        MathFormula formula;             // valid unless refused
        QPointer<QWidget> fallback;      // set when refused
    };
    // The arrangement at a width; a width of 0 or less means unbounded.
    [[nodiscard]] DisplayMathArrangement layoutFor(qreal width) const;
    void applyLayout();

    QString m_source;
    qreal m_fontSize;
    std::vector<Piece> m_pieces;
    DisplayMathArrangement m_layout;
    mutable DisplayMathArrangement m_measured;  // the last heightForWidth answer
};

} // namespace kelvra
