#pragma once
// Noad list → positioned glyphs and rules, after the rules of TeX's appendix G: styles
// D/T/S/SS and their cramped forms, atom spacing, fractions, radicals, scripts, limits,
// delimiters and arrays. Everything is measured in em of the formula's font size, so one
// layout serves every size and colour.

#include "platform/text/math_node.h"

#include <QPainterPath>
#include <memory>
#include <vector>

namespace kelvra::math {

struct Item {
    enum class Type : quint8 { Glyph, Rule, Path };
    Type type = Type::Glyph;
    MathFace face = MathFace::MainRegular;
    bool ownColor = false;  // \color inside the formula
    quint32 glyph = 0;
    char32_t cp = 0;
    float scale = 1;  // glyph size in em of the formula size
    float x = 0;      // glyph: pen position on its baseline; rule and path: top left
    float y = 0;      // downwards from the formula baseline
    float w = 0;      // rule size
    float h = 0;
    QRgb color = 0;
    std::shared_ptr<const QPainterPath> path;  // in em, relative to x, y
};

struct Box {
    float width = 0;
    float height = 0;  // above the baseline
    float depth = 0;   // below the baseline
    float italic = 0;  // italic correction of a lone slanted glyph
    std::vector<Item> items;

    // Copies child's items into this box, moved right by dx and down by shift.
    void add(const Box &child, float dx, float shift);
};

// Lays out a parsed formula in display or text style.
[[nodiscard]] Box layoutFormula(const NodeList &list, bool display);

} // namespace kelvra::math
