#pragma once
// What a formula image of a PDF shows: the segments of one group of question text drawn
// as the question views draw them, in black, in a column of a given width. Text and
// inline formulas wrap together in paragraphs (Poppins, line height 1.55, formulas
// centred on the line); a display formula takes lines of its own, broken before its
// relations and centred, 2 larger than the text, with 10 of space above and below. A
// formula the typesetter refuses shows its source in monospace. It paints straight onto
// any QPainter: no widget is made.

#include "core/utils/display_math_layout.h"
#include "core/utils/rich_content_parser.h"
#include "platform/text/math_formula.h"
#include "platform/text/text_flow.h"

#include <QFont>
#include <QList>
#include <memory>
#include <vector>

class QPainter;

namespace kelvra {

class PdfMathCapture {
public:
    // Image segments are skipped: figures are printed apart.
    PdfMathCapture(const QList<RichContentSegment> &segments, qreal fontSize, qreal width);
    ~PdfMathCapture();

    [[nodiscard]] qreal height() const { return m_height; }
    [[nodiscard]] qreal width() const { return m_width; }
    [[nodiscard]] bool isEmpty() const { return m_blocks.empty(); }
    void paint(QPainter &painter) const;

    // The monospace face of a refused formula's source.
    [[nodiscard]] static QFont fallbackFont(qreal fontSize);

private:
    struct DisplayPiece {
        MathFormula formula;  // valid unless refused
        QString source;
    };
    struct Block {
        std::unique_ptr<TextFlow> paragraph;
        std::vector<DisplayPiece> display;
        DisplayMathArrangement arrangement;
        qreal top = 0;
        qreal height = 0;
    };

    void addParagraph(std::unique_ptr<TextFlow> flow);
    void addDisplay(const QString &source);

    qreal m_fontSize;
    qreal m_width;
    qreal m_height = 0;
    std::vector<Block> m_blocks;
};

} // namespace kelvra
