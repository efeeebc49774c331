/*
 * Builds the three kinds of content block, each filling only the fields its kind needs, so a text
 * has no size limits and a formula image has neither a dpi nor centring.
 */
#include "core/services/pdf/models/resolved_content_block.h"

namespace kelvra {

namespace {
constexpr qreal kFigureMaxWidth = 380;
constexpr qreal kFigureMaxHeight = 240;
// Two pixels make one point here, so a 760-pixel-wide figure spans 380 points.
constexpr qreal kFigureDpi = 144;
constexpr qreal kFormulaMaxHeight = 560;
} // namespace

ResolvedContentBlock ResolvedContentBlock::textBlock(const QString &text)
{
    ResolvedContentBlock b;
    b.text = text;
    return b;
}

ResolvedContentBlock ResolvedContentBlock::figure(const QByteArray &bytes)
{
    ResolvedContentBlock b;
    b.imageBytes = bytes;
    b.maxWidth = kFigureMaxWidth;
    b.maxHeight = kFigureMaxHeight;
    b.centered = true;
    b.dpi = kFigureDpi;
    return b;
}

ResolvedContentBlock ResolvedContentBlock::formulaImage(const QByteArray &png, qreal bodyWidth)
{
    ResolvedContentBlock b;
    b.imageBytes = png;
    b.maxWidth = bodyWidth;
    b.maxHeight = kFormulaMaxHeight;
    return b;
}

} // namespace kelvra
