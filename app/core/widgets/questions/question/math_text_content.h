#pragma once
// What it costs to show a plain question text, done once: the text parsed into segments,
// each paragraph's runs and inline formulas laid into a text flow, each display formula
// broken and typeset. Views are made from it cheaply and draw the shared content, so the
// card's frequent rebuilds never re-parse or re-typeset a statement.

#include "core/widgets/block_math.h"
#include "platform/text/text_flow.h"

#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

// The inputs that decide what is built, compared field by field.
struct MathTextKey {
    QString text;
    qreal scaledSize = 16;
    QRgb color = 0;
    bool showImages = true;
    std::optional<int> imageHeight;
    bool largerInlineMath = false;
    // Inline formulas that are plain numbers read as text, chemical ones stand upright
    // (platform/text/plain_formula.h).
    bool plainFormulas = false;

    friend bool operator==(const MathTextKey &, const MathTextKey &) = default;
};
[[nodiscard]] size_t qHash(const MathTextKey &key, size_t seed = 0);

struct MathTextBlock {
    enum class Kind { Paragraph, Display, Image };
    Kind kind = Kind::Paragraph;
    // Paragraph: laid out again only when a view asks for another width.
    std::shared_ptr<TextFlow> flow;
    // Display: the source and its typeset pieces.
    QString source;
    BlockMath::TypesetPieces pieces;
    // Image: its address.
    QString url;
};

struct MathTextContent {
    MathTextKey key;
    std::vector<MathTextBlock> blocks;

    [[nodiscard]] static std::shared_ptr<const MathTextContent> build(const MathTextKey &key);
};

// Inline formulas with fractions, limits, sums, products, integrals, binomials or
// \over/\atop are drawn in display style; a longer command name (\overline) is not one.
[[nodiscard]] bool isHeavyMath(const QString &tex);

// Display formulas are drawn this much larger than the text.
inline constexpr qreal kDisplayMathExtra = 2;
inline constexpr qreal kLargerInlineMathScale = 1.15;

// The text style of a formula's source shown in place of a formula that failed.
[[nodiscard]] TextRunStyle formulaErrorStyle(qreal size);

} // namespace kelvra
