#pragma once
// A paragraph of styled text runs with inline and display formulas: line breaking,
// line heights that grow around tall formulas, painting (with selection and a hovered
// link) and hit testing. Outside text is only ever laid out as plain text.

#include "platform/text/math_formula.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QHash>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace kelvra {

struct TextRunStyle {
    QFont font;  // with a pixel size
    QColor color = Qt::black;
    QColor background;  // a chip behind the run (inline code); invalid for none
    bool underline = false;
    bool strikeOut = false;
    int link = -1;       // the caller's link index, -1 for none
    QColor hoverColor;   // link colour under the pointer; invalid keeps the colour
    bool hoverUnderline = false;
};

enum class FormulaAlignment : quint8 {
    Baseline,  // the formula's baseline on the text baseline
    Middle,    // the formula centred on the text line
};

class TextFlow {
public:
    TextFlow();
    ~TextFlow();
    TextFlow(TextFlow &&) noexcept;
    TextFlow &operator=(TextFlow &&) noexcept;

    void addText(const QString &text, const TextRunStyle &style);
    // An inline formula; copyText stands for it in copied and accessible text. An invalid
    // formula shows its source in errorStyle instead.
    void addFormula(const MathFormula &formula, const QString &copyText, const TextRunStyle &style,
                    const TextRunStyle &errorStyle);
    // A formula on lines of its own, centred (scaled down to fit the width).
    void addDisplayFormula(const MathFormula &formula, const QString &copyText, const TextRunStyle &errorStyle);
    void addLineBreak(const TextRunStyle &style);

    // Line height as a multiple of basePixelSize; 0 keeps the fonts' own line height.
    void setLineHeight(qreal factor, qreal basePixelSize);
    void setAlignment(Qt::Alignment alignment);
    void setFormulaAlignment(FormulaAlignment alignment);
    void setDisplaySpacing(qreal spacing);

    [[nodiscard]] bool isEmpty() const;
    // Breaks the lines for width and returns the height.
    qreal layout(qreal width);
    [[nodiscard]] qreal height() const;
    // The height at a width, remembered per width until the content changes, so views
    // sharing one flow at several widths do not lay it out again for each question.
    [[nodiscard]] qreal heightForWidth(qreal width);
    [[nodiscard]] qreal width() const;  // the width last laid out for
    // The widest line when nothing wraps, and the widest unbreakable piece.
    [[nodiscard]] qreal naturalWidth();
    [[nodiscard]] qreal minimumWidth();
    [[nodiscard]] int lineCount() const;
    // The first baseline, from the top.
    [[nodiscard]] qreal firstBaseline() const;

    // Characters: each formula counts as one; line breaks as one.
    [[nodiscard]] int length() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString text(int from, int to) const;
    // Offset of the character boundary nearest to pos (flow coordinates).
    [[nodiscard]] int hitTest(const QPointF &pos) const;
    // The link index under pos, or -1.
    [[nodiscard]] int linkAt(const QPointF &pos) const;
    // Rectangles covering a link (flow coordinates).
    [[nodiscard]] QList<QRectF> linkRects(int link) const;
    [[nodiscard]] QList<int> links() const;
    [[nodiscard]] QRectF characterRect(int offset) const;
    // The word around offset, as [from, to).
    [[nodiscard]] std::pair<int, int> wordAt(int offset) const;

    struct Selection {
        int from = 0;
        int to = 0;
        QColor background;
    };
    void paint(QPainter &painter, const QPointF &origin, const Selection *selection = nullptr,
               int hoveredLink = -1) const;

private:
    struct Object {
        int position = 0;  // of its placeholder
        MathFormula formula;
        QString copy;
        bool display = false;
        int link = -1;
        qreal scale = 1;
        qreal advance = 0;  // placeholder's own advance before spacing
    };
    struct Run {
        int start = 0;
        int length = 0;
        TextRunStyle style;
        int object = -1;
    };
    struct Line {
        qreal baseline = 0;
        qreal x = 0;
    };

    void appendRun(const QString &text, const TextRunStyle &style, int object);
    void breakAfterDisplay(const TextRunStyle &style);
    void applyFormats(qreal width);
    [[nodiscard]] QList<QTextLayout::FormatRange> buildFormats(bool fullSize) const;
    [[nodiscard]] qreal probeWidest(QTextOption::WrapMode mode, qreal lineWidth) const;
    const Object *objectAt(int position) const;

    QString m_text;
    std::vector<Run> m_runs;
    std::vector<Object> m_objects;
    std::unique_ptr<QTextLayout> m_layout;
    std::vector<Line> m_lines;
    qreal m_lineHeight = 0;
    qreal m_basePixelSize = 16;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    FormulaAlignment m_formulaAlignment = FormulaAlignment::Baseline;
    qreal m_displaySpacing = 0;
    qreal m_width = -1;
    qreal m_height = 0;
    bool m_formatsDirty = true;
    bool m_breakPending = false;
    qreal m_natural = -1;
    qreal m_minimum = -1;
    QHash<int, qreal> m_heights;
};

} // namespace kelvra
