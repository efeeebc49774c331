/*
 * Lays out rich text with formulas as a column of blocks and paints it in black. The constructor
 * gathers text and inline formulas into one pending paragraph, which a display formula or the end
 * of the input closes; addParagraph and addDisplay then place each block below the last and
 * advance m_height. Painting only replays those positions, so all measuring is done once, in the
 * constructor.
 */
#include "core/services/pdf/services/pdf_math_capture.h"

#include "core/app/app_fonts.h"
#include "core/services/pdf/services/pdf_text_cleaning.h"
#include "core/utils/split_display_math.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kCaptureLineHeight = 1.55;
constexpr qreal kDisplayGrowth = 2;
constexpr qreal kDisplayMargin = 10;
// Measuring and drawing share these flags, so the wrapped source fills the same rectangle that was
// reserved for it.
constexpr int kFallbackFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

QFont captureTextFont(qreal fontSize)
{
    QFont font(QString::fromLatin1(kAppFontFamily));
    // Pixel sizes are whole numbers and must be above zero: 10.4 becomes 10, and 0.3 is raised to
    // 1.
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QSizeF fallbackSize(const QString &source, qreal fontSize, qreal width)
{
    const QFontMetricsF metrics(PdfMathCapture::fallbackFont(fontSize));
    // The huge height leaves the text unbounded downwards, so only the width makes it wrap.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), kFallbackFlags, source).size();
}
} // namespace

QFont PdfMathCapture::fallbackFont(qreal fontSize)
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    return font;
}

PdfMathCapture::PdfMathCapture(const QList<RichContentSegment> &segments, qreal fontSize, qreal width)
    : m_fontSize(fontSize), m_width(width)
{
    TextRunStyle text;
    text.font = captureTextFont(fontSize);
    text.color = Qt::black;
    // An inline formula is handed over with its source and this monospace style, a copy of the
    // text style with another font.
    TextRunStyle error = text;
    error.font = fallbackFont(fontSize);

    std::unique_ptr<TextFlow> pending;
    // The paragraph is created only when something is about to go into it, so two display formulas
    // in a row have no empty paragraph between them.
    auto paragraph = [&]() -> TextFlow & {
        if (!pending) {
            pending = std::make_unique<TextFlow>();
            pending->setLineHeight(kCaptureLineHeight, fontSize);
            pending->setFormulaAlignment(FormulaAlignment::Middle);
        }
        return *pending;
    };
    auto flush = [&] {
        if (pending && !pending->isEmpty())
            addParagraph(std::move(pending));
        pending.reset();
    };

    for (const RichContentSegment &segment : segments) {
        switch (segment.type) {
        case RichContentSegmentType::latexBlock:
            flush();
            addDisplay(segment.content);
            break;
        case RichContentSegmentType::latexInline:
            paragraph().addFormula(MathFormula::typeset(segment.content, MathStyle::Text, fontSize, Qt::black),
                                   segment.content, text, error);
            break;
        case RichContentSegmentType::text: {
            // Text that is blank once cleaned adds nothing, but it does not close the pending
            // paragraph either.
            const QString cleaned = cleanTextForCapture(segment.content);
            if (cleaned.trimmed().isEmpty())
                break;
            const QStringList lines = cleaned.split(QLatin1Char('\n'));
            // A break goes before each line but the first, so "a\nb" gives a, break, b within the
            // same paragraph.
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i)
                    paragraph().addLineBreak(text);
                paragraph().addText(lines[i], text);
            }
            break;
        }
        case RichContentSegmentType::image:
            break;
        }
    }
    // Closes the last paragraph, which no display formula follows.
    flush();
}

PdfMathCapture::~PdfMathCapture() = default;

void PdfMathCapture::addParagraph(std::unique_ptr<TextFlow> flow)
{
    Block block;
    block.top = m_height;
    // The layout call yields the height and must come before the flow is moved into the block.
    block.height = flow->layout(m_width);
    block.paragraph = std::move(flow);
    m_height += block.height;
    m_blocks.push_back(std::move(block));
}

void PdfMathCapture::addDisplay(const QString &source)
{
    const qreal size = m_fontSize + kDisplayGrowth;
    Block block;
    std::vector<DisplayMathPiece> pieces;
    for (const QString &piece : splitDisplayMath(source)) {
        DisplayPiece p{MathFormula::typeset(piece, MathStyle::Display, size, Qt::black), piece};
        if (p.formula.isValid()) {
            pieces.push_back({p.formula.width(), p.formula.height(), {}});
        } else {
            // A local copy lets the lambda capture the size by value instead of holding on to this
            // object.
            const qreal fontSize = m_fontSize;
            // An invalid formula is shown as its source: first measured practically unwrapped for
            // its natural size, with a function giving its height at any narrower width.
            const QSizeF natural = fallbackSize(piece, fontSize, 1e6);
            pieces.push_back({natural.width(), natural.height(),
                              [piece, fontSize](qreal w) { return fallbackSize(piece, fontSize, w).height(); }});
        }
        block.display.push_back(std::move(p));
    }
    // A source that splits into no pieces leaves no block and no margins.
    if (block.display.empty())
        return;
    block.arrangement = arrangeDisplayMath(pieces, size, m_width);
    // With m_height at 100 and an arrangement 40 high, the block starts at 110 and m_height moves
    // on to 160.
    block.top = m_height + kDisplayMargin;
    block.height = block.arrangement.height;
    m_height += kDisplayMargin + block.height + kDisplayMargin;
    m_blocks.push_back(std::move(block));
}

void PdfMathCapture::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Block &block : m_blocks) {
        if (block.paragraph) {
            block.paragraph->paint(painter, QPointF(0, block.top));
            continue;
        }
        // Display blocks are centred: an arrangement 300 wide in a width of 500 starts at 100.
        const qreal left = (m_width - block.arrangement.width) / 2;
        for (size_t i = 0; i < block.display.size() && i < block.arrangement.pieces.size(); ++i) {
            const DisplayPiece &piece = block.display[i];
            const DisplayMathArrangement::Placed &at = block.arrangement.pieces[i];
            const QRectF rect = at.rect.translated(left, block.top);
            if (!piece.formula.isValid()) {
                painter.setFont(fallbackFont(m_fontSize));
                painter.setPen(Qt::black);
                painter.drawText(rect, kFallbackFlags, piece.source);
                continue;
            }
            // Each formula gets its own saved state, so its shift and scale do not carry over to
            // the next piece.
            painter.save();
            painter.translate(rect.topLeft());
            painter.scale(at.scale, at.scale);
            // The formula is painted from its baseline, so its unscaled ascent brings its top to
            // the rectangle's top; the painter's scale applies to that offset too.
            piece.formula.paint(painter, QPointF(0, piece.formula.ascent()));
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace kelvra
