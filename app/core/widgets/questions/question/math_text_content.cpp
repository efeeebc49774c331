/*
 * Turns a question text into a list of paragraph, display formula and image blocks that views can
 * share. `build` sends each parsed segment to a `ContentBuilder`, which collects text and inline
 * formulas in one open flow. A display formula or a shown image closes that flow first, so the
 * blocks keep the order of the source. `take` closes the last one and hands the list over.
 */
#include "core/widgets/questions/question/math_text_content.h"

#include "core/utils/rich_content_parser.h"
#include "core/widgets/questions/question/question_markdown_style.h"
#include "platform/text/markdown_style.h"
#include "platform/text/plain_formula.h"
#include "platform/ui/tokens.h"

#include <QHashFunctions>
#include <QRegularExpression>

namespace kelvra {

size_t qHash(const MathTextKey &key, size_t seed)
{
    // The height's presence is hashed beside its value, so that no height and a stored -1 do not
    // feed the same input. A field added to the key belongs here too, or keys differing only in it
    // collide.
    return qHashMulti(seed, key.text, key.scaledSize, key.color, key.showImages, key.imageHeight.value_or(-1),
                      key.imageHeight.has_value(), key.largerInlineMath, key.plainFormulas);
}

bool isHeavyMath(const QString &tex)
{
    // The lookahead wants the command to end there: `\int_0` and `\frac{1}{2}` match, while
    // `\overline` fails because a letter follows `\over`.
    static const QRegularExpression heavy(
        QStringLiteral("\\\\(d?frac|cfrac|lim|sum|prod|int|oint|binom|over|atop)(?![a-zA-Z])"));
    return heavy.match(tex).hasMatch();
}

TextRunStyle formulaErrorStyle(qreal size)
{
    TextRunStyle style;
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    style.font = fontAtPixelSize(mono, size);
    style.color = ui::color::Danger.color();
    return style;
}

namespace {

const QRegularExpression &leadingBreaks()
{
    static const QRegularExpression re(QStringLiteral("^\n+"));
    return re;
}

const QRegularExpression &trailingBreaks()
{
    static const QRegularExpression re(QStringLiteral("\n+$"));
    return re;
}

class ContentBuilder {
public:
    explicit ContentBuilder(const MathTextKey &key) : m_key(key)
    {
        QFont font;
        font.setFamilies(questionTextFamilies());
        m_text.font = fontAtPixelSize(font, key.scaledSize);
        m_text.color = QColor::fromRgba(key.color);
        m_error = formulaErrorStyle(key.scaledSize);
    }

    // Newlines are cut from both ends of the segment, and the inner ones become line breaks:
    // "\nA\nB\n" gives A, a break, B. A segment of newlines alone adds nothing and opens no flow.
    void text(QString content)
    {
        content.remove(leadingBreaks());
        content.remove(trailingBreaks());
        if (content.isEmpty())
            return;
        const QStringList lines = content.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                pending().addLineBreak(m_text);
            pending().addText(lines[i], m_text);
        }
    }

    void inlineFormula(const QString &source)
    {
        // A plain number goes through `text`, so it joins the open paragraph in the text font and
        // is never typeset.
        if (m_key.plainFormulas && plainFormulaKind(source) == PlainFormulaKind::number) {
            text(plainNumberText(source));
            return;
        }
        const QString tex = m_key.plainFormulas ? uprightChemistry(source) : source;
        // With larger inline math a 16 px text gets formulas of 18.4 px.
        const qreal size = m_key.largerInlineMath ? m_key.scaledSize * kLargerInlineMathScale : m_key.scaledSize;
        const MathStyle style = isHeavyMath(tex) ? MathStyle::Display : MathStyle::Text;
        const MathFormula formula = MathFormula::typeset(tex, style, size, m_text.color);
        // The flow is given the source as written, between dollar signs, and not the upright
        // chemistry variant that was typeset.
        pending().addFormula(formula, QStringLiteral("$") + source + QStringLiteral("$"), m_text, m_error);
    }

    void displayFormula(const QString &tex)
    {
        flush();
        MathTextBlock block;
        block.kind = MathTextBlock::Kind::Display;
        block.source = tex;
        block.pieces = BlockMath::typeset(tex, m_key.scaledSize + kDisplayMathExtra, m_text.color);
        m_blocks.push_back(std::move(block));
    }

    void image(const QString &url)
    {
        // A hidden image returns before the flush, so the text on either side of it stays in one
        // paragraph.
        if (!m_key.showImages)
            return;
        flush();
        MathTextBlock block;
        block.kind = MathTextBlock::Kind::Image;
        block.url = url;
        m_blocks.push_back(std::move(block));
    }

    // Closes the open paragraph. Moving the pointer out leaves it null, which is how `pending`
    // knows to start a new flow; an empty flow is dropped without making a block.
    void flush()
    {
        if (!m_flow || m_flow->isEmpty()) {
            m_flow.reset();
            return;
        }
        MathTextBlock block;
        block.kind = MathTextBlock::Kind::Paragraph;
        block.flow = std::move(m_flow);
        m_blocks.push_back(std::move(block));
    }

    std::vector<MathTextBlock> take()
    {
        flush();
        return std::move(m_blocks);
    }

private:
    TextFlow &pending()
    {
        if (!m_flow) {
            m_flow = std::make_shared<TextFlow>();
            m_flow->setFormulaAlignment(FormulaAlignment::Middle);
        }
        return *m_flow;
    }

    // A reference, so the key must outlive the builder; in `build` both last for the whole call.
    const MathTextKey &m_key;
    TextRunStyle m_text;
    TextRunStyle m_error;
    std::shared_ptr<TextFlow> m_flow;
    std::vector<MathTextBlock> m_blocks;
};

} // namespace

std::shared_ptr<const MathTextContent> MathTextContent::build(const MathTextKey &key)
{
    ContentBuilder builder(key);
    for (const RichContentSegment &segment : RichContentParser::parse(key.text)) {
        switch (segment.type) {
        case RichContentSegmentType::text: builder.text(segment.content); break;
        case RichContentSegmentType::latexInline: builder.inlineFormula(segment.content); break;
        case RichContentSegmentType::latexBlock: builder.displayFormula(segment.content); break;
        case RichContentSegmentType::image: builder.image(segment.content); break;
        }
    }
    auto content = std::make_shared<MathTextContent>();
    // The key travels with the blocks because the view reads the text size and image height from
    // it.
    content->key = key;
    content->blocks = builder.take();
    return content;
}

} // namespace kelvra
