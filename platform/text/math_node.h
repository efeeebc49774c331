#pragma once
// The parsed form of a formula: TeX's noads, one Node per atom, each with its optional
// superscript and subscript lists.

#include "platform/text/math_fonts.h"

#include <QRgb>
#include <QString>
#include <memory>
#include <vector>

namespace kelvra::math {

// TeX's atom classes; they decide the spacing between neighbours.
enum class AtomClass : quint8 { Ord, Op, Bin, Rel, Open, Close, Punct, Inner };

// The alphabet a letter or digit is drawn from.
enum class Variant : quint8 {
    Normal,  // math italic letters, upright digits and symbols
    Roman,
    Bold,
    Italic,
    BoldItalic,
    Blackboard,
    Calligraphic,
    Fraktur,
    SansSerif,
    Typewriter,
    Script,
};

enum class NodeKind : quint8 {
    Symbol,      // one character (cp), optionally negated
    Group,       // {…}
    Fraction,    // body over second; bar or not; optional delimiters
    Radical,     // body, optional index in second
    Accent,      // body under an accent
    OverUnder,   // body with second over it and third under it (\overset, \underset, \stackrel)
    XArrow,      // an arrow stretched under second and over third
    LeftRight,   // \left … \right, with Middle nodes in the body
    Middle,
    SizedDelim,  // \big( and friends
    Text,        // \text{…}: text runs and nested formulas in body
    OpName,      // \sin, \operatorname{…}: letters in body
    BigOp,       // \sum, \int…
    Array,       // matrices, cases, aligned…
    Space,
    Style,       // \displaystyle…
    Color,
    Phantom,
    Boxed,
};

enum class AccentKind : quint8 {
    Glyph,       // a font accent (cp), widened through the size faces when wide
    Vector,      // the combining arrow
    Overline,
    Underline,
    OverArrowRight,
    OverArrowLeft,
    OverArrowBoth,
    OverBrace,
    UnderBrace,
};

enum class Limits : quint8 { Default, Above, Beside };

enum class ArrayKind : quint8 { Matrix, SmallMatrix, Cases, Aligned, Gathered, Array, Substack };

enum class ColumnAlign : quint8 { Left, Center, Right };

struct Node;
using NodeList = std::vector<Node>;

struct ArrayData {
    ArrayKind kind = ArrayKind::Matrix;
    std::vector<std::vector<NodeList>> rows;
    std::vector<ColumnAlign> columns;   // for Array; others derive alignment from the kind
    std::vector<bool> columnRules;      // a rule before column i (size columns + 1)
    std::vector<int> rowRules;          // count of \hline rules before row i (size rows + 1)
    bool display = false;               // cells in display style
    char32_t left = 0;                  // delimiters around (0 = none)
    char32_t right = 0;
};

struct Node {
    NodeKind kind = NodeKind::Symbol;
    AtomClass cls = AtomClass::Ord;
    Variant variant = Variant::Normal;
    Limits limits = Limits::Default;
    AccentKind accent = AccentKind::Glyph;
    bool hasFace = false;     // face chosen by the symbol table
    MathFace face = MathFace::MainRegular;
    bool negated = false;     // \not
    bool barless = false;     // fraction without a bar (\binom, \atop)
    bool textMode = false;    // a symbol that came from text (\text{…}): spaces count
    bool integral = false;    // a big operator whose limits sit beside by default
    quint8 size = 0;          // SizedDelim: 1…4; Style: 0 D, 1 T, 2 S, 3 SS
    qint8 forcedStyle = -1;   // Fraction: -1 current rules, 0 display, 1 text
    bool hideWidth = false;   // Phantom flags
    bool hideHeight = false;
    bool hasSup = false;
    bool hasSub = false;
    char32_t cp = 0;          // Symbol, BigOp, accent glyph, delimiter (0 = null delimiter)
    char32_t cp2 = 0;         // right delimiter (LeftRight, Fraction)
    float amount = 0;         // Space: em at the current size
    QRgb color = 0;
    NodeList body;
    NodeList second;
    NodeList third;
    NodeList sup;
    NodeList sub;
    std::shared_ptr<ArrayData> array;
};

} // namespace kelvra::math
