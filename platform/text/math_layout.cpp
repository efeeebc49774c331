/*
 * Turns a parsed node tree into one flat box of glyphs, rules and paths, following TeX's rules for
 * styles, spacing and the placing of scripts, fractions and radicals. layoutFormula starts the
 * list method, which works out styles and spacing and hands each node to atom; atom picks a
 * builder by node kind, and the builders call list again for their nested parts. A builder returns
 * a box whose baseline is y = 0, with y growing downwards while height and depth are both measured
 * outwards from the baseline. Sizes are already multiplied by the style's scale, so a parent only
 * moves its children's items. Style and colour travel down by value, and the font store is the one
 * piece of shared state.
 */
#include "platform/text/math_layout.h"

#include "platform/text/math_fonts.h"
#include "platform/text/math_symbols.h"

#include <QChar>
#include <QPainterPathStroker>
#include <QString>
#include <algorithm>
#include <cmath>

namespace kelvra::math {

// Copies the child's items, moved right by dx and down by shift, so a negative shift raises them.
// Width, height, depth and italic of this box are left alone: the caller has to set them, or the
// content is drawn but not measured.
void Box::add(const Box &child, float dx, float shift)
{
    items.reserve(items.size() + child.items.size());
    for (Item it : child.items) {
        it.x += dx;
        it.y += shift;
        items.push_back(std::move(it));
    }
}

namespace {

// Font parameters of the Computer Modern symbol and extension fonts, which the KaTeX faces
// follow; in em of the current size.
constexpr float kXHeight = 0.431f;
// Baseline shifts used by fraction: kNum1 and kDenom1 in display style, kNum2 and kDenom2 in the
// smaller styles, and kNum3 in place of kNum2 when there is no bar.
constexpr float kNum1 = 0.677f;
constexpr float kNum2 = 0.394f;
constexpr float kNum3 = 0.444f;
constexpr float kDenom1 = 0.686f;
constexpr float kDenom2 = 0.345f;
// Smallest superscript shifts used by scripts: kSup1 in uncramped display style, kSup3 in cramped
// styles and kSup2 otherwise.
constexpr float kSup1 = 0.413f;
constexpr float kSup2 = 0.363f;
constexpr float kSup3 = 0.289f;
constexpr float kSub1 = 0.150f;
constexpr float kSub2 = 0.247f;
constexpr float kSupDrop = 0.386f;
constexpr float kSubDrop = 0.050f;
constexpr float kDelim1 = 2.390f;
constexpr float kDelim2 = 1.010f;
constexpr float kAxis = 0.250f;
constexpr float kRule = 0.040f;
constexpr float kBigOpSpacing1 = 0.111f;
constexpr float kBigOpSpacing2 = 0.167f;
constexpr float kBigOpSpacing3 = 0.200f;
constexpr float kBigOpSpacing4 = 0.600f;
constexpr float kBigOpSpacing5 = 0.100f;
constexpr float kScriptSpace = 0.050f;
constexpr float kNullDelimiter = 0.120f;
constexpr float kDelimiterShortfall = 0.500f;
constexpr float kDelimiterFactor = 0.901f;
// Spacing is counted in mu, 18 to the em, so a thick space of 5 mu is about 0.278 em at full size.
constexpr float kMu = 1.0f / 18.0f;
constexpr float kSlant = 0.25f;

// The order carries meaning. A cramped style is the odd value right after its plain one, so
// isCramped tests the low bit and cramp sets it, and isScript takes everything from S upwards as a
// script. Inserting or reordering values breaks these three functions.
enum class Style : quint8 { D, Dc, T, Tc, S, Sc, SS, SSc };

// The scale is relative to the formula's font size, not to the enclosing style, so a script of a
// script is 0.5 rather than 0.7 times 0.7. Builders multiply by it once and must not scale nested
// boxes again.
float sizeOf(Style s)
{
    switch (s) {
    case Style::D:
    case Style::Dc:
    case Style::T:
    case Style::Tc:
        return 1.0f;
    case Style::S:
    case Style::Sc:
        return 0.7f;
    default:
        return 0.5f;
    }
}

bool isDisplay(Style s)
{
    return s == Style::D || s == Style::Dc;
}

bool isCramped(Style s)
{
    return (int(s) & 1) != 0;
}

bool isScript(Style s)
{
    return int(s) >= int(Style::S);
}

Style cramp(Style s)
{
    return Style(int(s) | 1);
}

// Passing false does not remove cramping; it returns base as it was given.
Style withCramp(Style base, bool cramped)
{
    return cramped ? cramp(base) : base;
}

// Cramping carries over to the superscript, and the size stops shrinking at SS: scripts of SS are
// SS again.
Style supStyle(Style s)
{
    switch (s) {
    case Style::D:
    case Style::T:
        return Style::S;
    case Style::Dc:
    case Style::Tc:
        return Style::Sc;
    case Style::S:
    case Style::SS:
        return Style::SS;
    default:
        return Style::SSc;
    }
}

// Subscripts are cramped whatever the surrounding style, which in scripts gives their own
// superscripts the smaller kSup3 shift.
Style subStyle(Style s)
{
    return cramp(supStyle(s));
}

// A numerator in display style drops to text style and so keeps its full size; one in text style
// drops to script size. Cramping is kept, and denomStyle adds it.
Style numStyle(Style s)
{
    switch (s) {
    case Style::D:
        return Style::T;
    case Style::Dc:
        return Style::Tc;
    case Style::T:
        return Style::S;
    case Style::Tc:
        return Style::Sc;
    case Style::S:
    case Style::SS:
        return Style::SS;
    default:
        return Style::SSc;
    }
}

Style denomStyle(Style s)
{
    return cramp(numStyle(s));
}

// Spacing between atom classes in mu: 0 none, 1 thin (3), 2 medium (4), 3 thick (5);
// negative entries only outside script styles.
constexpr qint8 kSpacing[8][8] = {
    // Ord  Op  Bin  Rel Open Close Punct Inner
    {0, 1, -2, -3, 0, 0, 0, -1},       // Ord
    {1, 1, 0, -3, 0, 0, 0, -1},        // Op
    {-2, -2, 0, 0, -2, 0, 0, -2},      // Bin
    {-3, -3, 0, 0, -3, 0, 0, -3},      // Rel
    {0, 0, 0, 0, 0, 0, 0, 0},          // Open
    {0, 1, -2, -3, 0, 0, 0, -1},       // Close
    {-1, -1, 0, -1, -1, -1, -1, -1},   // Punct
    {-1, 1, -2, -3, -1, 0, -1, -1},    // Inner
};

float atomSpacing(AtomClass left, AtomClass right, Style style)
{
    const int entry = kSpacing[int(left)][int(right)];
    if (entry == 0 || (entry < 0 && isScript(style)))
        return 0;
    static constexpr float mu[] = {0, 3, 4, 5};
    return mu[std::abs(entry)] * kMu * sizeOf(style);
}

bool isItalicFace(MathFace f)
{
    return f == MathFace::MathItalic || f == MathFace::MathBoldItalic || f == MathFace::MainItalic
           || f == MathFace::MainBoldItalic;
}

bool isLatinLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// The spacing accent that stands for a combining mark, for letters the faces lack.
char32_t spacingAccent(char32_t combining, bool &below)
{
    // Sets below on each call, true just for the cedilla (0x327), which hangs under its letter. A
    // return of 0 tells composedBox that the mark has no spacing form here and the letter cannot
    // be built.
    below = false;
    switch (combining) {
    case 0x300: return 0x2CB;
    case 0x301: return 0x2CA;
    case 0x302: return 0x2C6;
    case 0x303: return 0x2DC;
    case 0x304: return 0x2C9;
    case 0x306: return 0x2D8;
    case 0x307: return 0x2D9;
    case 0x308: return 0xA8;
    case 0x30A: return 0x2DA;
    case 0x30B: return 0x2DD;
    case 0x30C: return 0x2C7;
    case 0x327:
        below = true;
        return 0xB8;
    default:
        return 0;
    }
}

// The code points a tall delimiter is assembled from. Zero means the delimiter has no such piece,
// and the repeated stroke then runs through to that end.
struct Extensible {
    char32_t top = 0;
    char32_t mid = 0;
    char32_t bottom = 0;
    char32_t repeat = 0;
    MathFace face = MathFace::Size4;
};

// Floors and ceilings reuse the square bracket's pieces with one corner left out: the left floor
// has a bottom and no top, the left ceiling a top and no bottom. The bars have no end pieces at
// all and consist of the repeated stroke alone.
std::optional<Extensible> extensibleFor(char32_t cp)
{
    switch (cp) {
    case '(': return Extensible{0x239B, 0, 0x239D, 0x239C};
    case ')': return Extensible{0x239E, 0, 0x23A0, 0x239F};
    case '[': return Extensible{0x23A1, 0, 0x23A3, 0x23A2};
    case ']': return Extensible{0x23A4, 0, 0x23A6, 0x23A5};
    case 0x230A: return Extensible{0, 0, 0x23A3, 0x23A2};
    case 0x230B: return Extensible{0, 0, 0x23A6, 0x23A5};
    case 0x2308: return Extensible{0x23A1, 0, 0, 0x23A2};
    case 0x2309: return Extensible{0x23A4, 0, 0, 0x23A5};
    case '{': return Extensible{0x23A7, 0x23A8, 0x23A9, 0x23AA};
    case '}': return Extensible{0x23AB, 0x23AC, 0x23AD, 0x23AA};
    case '|': return Extensible{0, 0, 0, 0x2223, MathFace::Size1};
    case 0x2225: return Extensible{0, 0, 0, 0x2225, MathFace::Size1};
    default: return std::nullopt;
    }
}

// The code point a delimiter has in a given size face.
char32_t delimiterInFace(char32_t cp, MathFace face)
{
    if (face == MathFace::MainRegular)
        return cp;
    // In the size faces the single bar is looked up as 0x2223 and the double bar as 0x2016, while
    // the main face takes the code point unchanged. The result is for lookup; extensibleFor still
    // expects the original code point.
    if (cp == '|')
        return 0x2223;
    if (cp == 0x2225)
        return 0x2016;
    return cp;
}

// Returns the outline of the pen stroke, because path items are painted by filling them.
// Simplifying merges the overlapping parts, such as an arrow's head and shaft, into one shape.
std::shared_ptr<const QPainterPath> strokedPath(const QPainterPath &centre, float width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return std::make_shared<const QPainterPath>(stroker.createStroke(centre).simplified());
}

// Holds no state of its own besides the reference to the font store, so its methods can call each
// other recursively and what differs between levels is passed in Ctx.
class Layouter {
public:
    Layouter() : m_fonts(MathFontStore::instance()) {}

    // What a node inherits from its surroundings. Builders pass children a changed copy, so a
    // style or colour ends with the part that set it.
    struct Ctx {
        Style style = Style::T;
        bool hasColor = false;
        QRgb color = 0;
    };

    // Works in three passes: it lays out each node in the style in force at that point, corrects
    // the classes of binary operators, and then places the boxes from left to right with class
    // spacing between atoms. The classes must be final before the last pass, since the next atom
    // can still change the class of the one before it.
    Box list(const NodeList &nodes, Ctx ctx)
    {
        struct Piece {
            Box box;
            AtomClass cls = AtomClass::Ord;
            Style style = Style::T;
            bool atom = true;
        };
        std::vector<Piece> pieces;
        pieces.reserve(nodes.size());
        // The entries point into the node tree, which must stay unchanged until the boxes are
        // built.
        std::vector<std::pair<const Node *, Ctx>> flat;
        flat.reserve(nodes.size());
        flatten(nodes, ctx, flat);
        // Style switches act on what follows them in the list.
        Style current = ctx.style;
        for (auto &[node, nctx] : flat) {
            if (node->kind == NodeKind::Style) {
                static constexpr Style styles[] = {Style::D, Style::T, Style::S, Style::SS};
                // A style switch changes the size but keeps the list's cramping, so a switch to
                // display inside a denominator gives Dc, not D. Sizes above 3 are treated as 3.
                current = withCramp(styles[std::min<int>(node->size, 3)], isCramped(current));
                continue;
            }
            Ctx c = nctx;
            c.style = current;
            Piece p;
            p.style = current;
            if (node->kind == NodeKind::Space) {
                // A space takes no part in the class rules: the atoms on its two sides are still
                // compared with each other, and their class spacing is added on top of the
                // explicit space.
                p.atom = false;
                p.box.width = node->amount * sizeOf(current);
            } else {
                p.box = atom(*node, c);
                p.cls = node->cls;
            }
            pieces.push_back(std::move(p));
        }
        // A binary operator with nothing to operate on on its left, or before a relation,
        // a closing or a punctuation, is an ordinary symbol (a sign).
        int prev = -1;
        for (int i = 0; i < int(pieces.size()); ++i) {
            if (!pieces[i].atom)
                continue;
            AtomClass &cls = pieces[i].cls;
            if (cls == AtomClass::Bin) {
                // In "a + + b" the first plus follows an ordinary atom and stays binary. The
                // second sees a binary operator on its left and becomes ordinary, which gives it
                // the spacing of a sign.
                const bool leftOk = prev >= 0
                                    && !(pieces[prev].cls == AtomClass::Bin || pieces[prev].cls == AtomClass::Op
                                         || pieces[prev].cls == AtomClass::Rel || pieces[prev].cls == AtomClass::Open
                                         || pieces[prev].cls == AtomClass::Punct);
                if (!leftOk)
                    cls = AtomClass::Ord;
            }
            if ((cls == AtomClass::Rel || cls == AtomClass::Close || cls == AtomClass::Punct) && prev >= 0
                && pieces[prev].cls == AtomClass::Bin)
                pieces[prev].cls = AtomClass::Ord;
            prev = i;
        }
        // An operator at the end of the list has nothing on its right, which the loop could not
        // know when it passed it.
        if (prev >= 0 && pieces[prev].cls == AtomClass::Bin)
            pieces[prev].cls = AtomClass::Ord;

        Box out;
        float x = 0;
        prev = -1;
        for (int i = 0; i < int(pieces.size()); ++i) {
            Piece &p = pieces[i];
            if (p.atom) {
                // The gap uses the style of the atom on the right, so after a switch to script
                // size the space before the first small atom already follows the script rules.
                if (prev >= 0)
                    x += atomSpacing(pieces[prev].cls, p.cls, p.style);
                prev = i;
            }
            out.add(p.box, x, 0);
            out.height = std::max(out.height, p.box.height);
            out.depth = std::max(out.depth, p.box.depth);
            x += p.box.width;
        }
        out.width = x;
        // A list of one piece passes on its slant overhang, which accent needs to centre over a
        // single letter. With several pieces the overhang belongs to the last one and is already
        // part of the width if it was a plain math symbol.
        if (pieces.size() == 1)
            out.italic = pieces.front().box.italic;
        return out;
    }

private:
    // Colour groups do not count as atoms: their content takes part in the spacing of the
    // list around them.
    void flatten(const NodeList &nodes, const Ctx &ctx, std::vector<std::pair<const Node *, Ctx>> &out)
    {
        for (const Node &n : nodes) {
            // A colour group with scripts stays a single node, because the scripts attach to its
            // whole body; atom then colours and lays it out. Without scripts its content is
            // spliced into the list, and for nested groups the innermost colour wins.
            if (n.kind == NodeKind::Color && !n.hasSup && !n.hasSub) {
                Ctx c = ctx;
                c.hasColor = true;
                c.color = n.color;
                flatten(n.body, c, out);
            } else {
                out.emplace_back(&n, ctx);
            }
        }
    }

    // x and y are the pen position on the baseline. The code point is kept beside the glyph index
    // because the index alone is enough for painting, but MathFormula::glyphs looks up the metrics
    // by code point.
    Item glyphItem(MathFace face, const MathGlyph &g, char32_t cp, float scale, float x, float y, const Ctx &ctx)
    {
        Item it;
        it.type = Item::Type::Glyph;
        it.face = face;
        it.glyph = g.index;
        it.cp = cp;
        it.scale = scale;
        it.x = x;
        it.y = y;
        it.ownColor = ctx.hasColor;
        it.color = ctx.color;
        return it;
    }

    // top is the y of the upper edge, so a rule above the baseline gets a negative value and h
    // extends it downwards.
    Item ruleItem(float x, float top, float w, float h, const Ctx &ctx)
    {
        Item it;
        it.type = Item::Type::Rule;
        it.x = x;
        it.y = top;
        it.w = w;
        it.h = h;
        it.ownColor = ctx.hasColor;
        it.color = ctx.color;
        return it;
    }

    Item pathItem(std::shared_ptr<const QPainterPath> path, float x, float y, const Ctx &ctx)
    {
        Item it;
        it.type = Item::Type::Path;
        it.path = std::move(path);
        it.x = x;
        it.y = y;
        it.ownColor = ctx.hasColor;
        it.color = ctx.color;
        return it;
    }

    // The box is as wide as the pen advance, and ink reaching past it is recorded as italic
    // instead. A glyph with advance 0.50 and right edge 0.58 has italic 0.08 at full size. This is
    // taken for the slanted faces and for Size1 and Size2, where bigOp keeps it for integrals.
    Box glyphBox(MathFace face, char32_t cp, float scale, const Ctx &ctx, const MathGlyph &g)
    {
        Box b;
        b.width = g.advance * scale;
        b.height = g.height * scale;
        b.depth = g.depth * scale;
        if (isItalicFace(face) || face == MathFace::Size1 || face == MathFace::Size2)
            b.italic = std::max(0.0f, (g.right - g.advance) * scale);
        b.items.push_back(glyphItem(face, g, cp, scale, 0, 0, ctx));
        return b;
    }

    // Picks the preferred face from mode, character and variant, without checking that the face
    // has the glyph; charBox looks elsewhere if it does not. Text mode is settled first because
    // there the variant alone decides. In math a plain letter is italic and a plain digit upright,
    // so "x2" uses two faces.
    MathFace faceFor(const Node &n) const
    {
        const char32_t c = n.cp;
        const Variant v = n.variant;
        if (n.textMode) {
            switch (v) {
            case Variant::Bold: return MathFace::MainBold;
            case Variant::Italic: return MathFace::MainItalic;
            case Variant::BoldItalic: return MathFace::MainBoldItalic;
            case Variant::SansSerif: return MathFace::SansSerif;
            case Variant::Typewriter: return MathFace::Typewriter;
            default: return MathFace::MainRegular;
            }
        }
        const bool letter = isLatinLetter(c);
        const bool upper = c >= 'A' && c <= 'Z';
        if (letter || isDigit(c)) {
            switch (v) {
            case Variant::Normal: return letter ? MathFace::MathItalic : MathFace::MainRegular;
            case Variant::Roman: return MathFace::MainRegular;
            case Variant::Bold: return MathFace::MainBold;
            case Variant::Italic: return MathFace::MainItalic;
            case Variant::BoldItalic: return letter ? MathFace::MathBoldItalic : MathFace::MainBold;
            // This variant takes capitals and the letter k from the Ams face; other letters and
            // digits fall back to the upright main face.
            case Variant::Blackboard: return upper || c == 'k' ? MathFace::Ams : MathFace::MainRegular;
            case Variant::Calligraphic: return upper ? MathFace::Caligraphic : (letter ? MathFace::MathItalic : MathFace::MainRegular);
            case Variant::Script: return upper ? MathFace::Script : (letter ? MathFace::MathItalic : MathFace::MainRegular);
            case Variant::Fraktur: return MathFace::Fraktur;
            case Variant::SansSerif: return MathFace::SansSerif;
            case Variant::Typewriter: return MathFace::Typewriter;
            }
        }
        if (isLowerGreek(c))
            return v == Variant::Bold || v == Variant::BoldItalic ? MathFace::MathBoldItalic : MathFace::MathItalic;
        // Capital Greek is upright by default, unlike the small letters above, and becomes italic
        // when the symbol itself asks for the MathItalic face.
        if (isUpperGreek(c)) {
            if (n.hasFace && n.face == MathFace::MathItalic)
                return v == Variant::Bold || v == Variant::BoldItalic ? MathFace::MathBoldItalic : MathFace::MathItalic;
            switch (v) {
            case Variant::Bold: return MathFace::MainBold;
            case Variant::BoldItalic: return MathFace::MathBoldItalic;
            case Variant::Italic: return MathFace::MainItalic;
            default: return MathFace::MainRegular;
            }
        }
        // Symbols that name their face keep it. The bold variants replace just MainRegular, so a
        // symbol from another face stays as it is under bold.
        if (n.hasFace) {
            if (n.face == MathFace::MainRegular && (v == Variant::Bold || v == Variant::BoldItalic))
                return MathFace::MainBold;
            return n.face;
        }
        if (QChar::isLetter(c) && v == Variant::Normal)
            return MathFace::MathItalic;
        return MathFace::MainRegular;
    }

    // A character from its face, from another KaTeX face, as a letter with an accent, or
    // from the system serif face.
    Box charBox(const Node &n, const Ctx &ctx)
    {
        const float scale = sizeOf(ctx.style);
        char32_t cp = n.cp;
        MathFace face = faceFor(n);
        // A text space has a width and no item. When the face gives no advance for it, a quarter
        // em keeps words apart.
        if (n.textMode && cp == ' ') {
            Box b;
            b.width = m_fonts.glyph(face, ' ').advance * scale;
            if (b.width <= 0)
                b.width = 0.25f * scale;
            return b;
        }
        MathGlyph g = m_fonts.glyph(face, cp);
        if (!g.present) {
            for (MathFace alt : {MathFace::MainRegular, MathFace::Ams, MathFace::MathItalic, MathFace::Size1}) {
                g = m_fonts.glyph(alt, cp);
                if (g.present) {
                    face = alt;
                    break;
                }
            }
        }
        if (!g.present) {
            // face is still the preferred one here, because the search above changes it only when
            // it finds a glyph. The composed letter therefore keeps the requested variant. The
            // system face comes last, after both searches through the KaTeX faces.
            if (auto composed = composedBox(n, face, ctx))
                return *composed;
            face = MathFace::Fallback;
            g = m_fonts.glyph(face, cp);
        }
        Box b = glyphBox(face, cp, scale, ctx, g);
        // Text letters report no overhang, so neither their width nor the position of a
        // superscript is corrected for slant.
        if (n.textMode)
            b.italic = 0;
        if (n.negated)
            negate(b, ctx, scale);
        return b;
    }

    // Builds a missing letter from its canonical decomposition: é splits into e and 0x301, the e
    // is laid out by charBox and the accent 0x2CA is drawn over it. A letter with two marks splits
    // into three parts and is refused. The base no longer decomposes, so the recursion through
    // charBox ends there. The base copy also carries the negated flag, which is why charBox
    // returns the composed box without adding a second slash.
    std::optional<Box> composedBox(const Node &n, MathFace face, const Ctx &ctx)
    {
        const QString decomposed = QString::fromUcs4(&n.cp, 1).normalized(QString::NormalizationForm_D);
        const std::u32string parts = decomposed.toStdU32String();
        if (parts.size() != 2)
            return std::nullopt;
        bool below = false;
        const char32_t accent = spacingAccent(parts[1], below);
        if (!accent)
            return std::nullopt;
        Node base = n;
        base.cp = parts[0];
        if (!n.textMode && !isItalicFace(face) && (isLatinLetter(base.cp)))
            base.variant = n.variant;
        // Dotless forms under accents above.
        if (!below && base.cp == 'i')
            base.cp = isItalicFace(faceFor(base)) && faceFor(base) == MathFace::MathItalic ? 0xE131 : 0x131;
        if (!below && base.cp == 'j')
            base.cp = isItalicFace(faceFor(base)) && faceFor(base) == MathFace::MathItalic ? 0xE237 : 0x237;
        Box b = charBox(base, ctx);
        MathFace accentFace = faceFor(base);
        // The accents are taken from the Main faces, so the two math italic faces are exchanged
        // for their Main counterparts, which have the matching slant. If that face lacks the
        // accent too, the upright one is used.
        if (accentFace == MathFace::MathItalic || accentFace == MathFace::MathBoldItalic)
            accentFace = accentFace == MathFace::MathItalic ? MathFace::MainItalic : MathFace::MainBoldItalic;
        MathGlyph ag = m_fonts.glyph(accentFace, accent);
        if (!ag.present) {
            accentFace = MathFace::MainRegular;
            ag = m_fonts.glyph(accentFace, accent);
        }
        if (!ag.present)
            return std::nullopt;
        const float scale = sizeOf(ctx.style);
        // The accent is already drawn for a letter of x-height and is lifted by what the base has
        // beyond that. A base 0.683 em tall lifts it by 0.252 em, and with an italic accent also
        // moves it right by a quarter of this, 0.063 em, to follow the slant. A base lower than
        // the x-height leaves it where the face puts it.
        const float raise = below ? 0 : std::max(0.0f, b.height - kXHeight * scale);
        const float skew = isItalicFace(accentFace) ? kSlant * raise : 0;
        const float x = (b.width - b.italic - ag.advance * scale) / 2 + skew;
        b.items.push_back(glyphItem(accentFace, ag, accent, scale, x, -raise, ctx));
        if (below)
            b.depth = std::max(b.depth, ag.depth * scale);
        else
            b.height = std::max(b.height, ag.height * scale + raise);
        return b;
    }

    // The slash of \not, centred on the symbol.
    void negate(Box &b, const Ctx &ctx, float scale)
    {
        const MathGlyph slash = m_fonts.glyph(MathFace::MainRegular, '/');
        if (!slash.present)
            return;
        // The symbol's width is kept, so the slash does not change the spacing; one wider than the
        // symbol sticks out equally on both sides.
        const float x = (b.width - slash.advance * scale) / 2;
        b.items.push_back(glyphItem(MathFace::MainRegular, slash, '/', scale, x, 0, ctx));
        b.height = std::max(b.height, slash.height * scale);
        b.depth = std::max(b.depth, slash.depth * scale);
    }

    // Builds the nucleus by node kind and then attaches the scripts, either stacked above and
    // below or beside it. The over and under braces return early because they stack their own
    // scripts against the brace.
    Box atom(const Node &n, const Ctx &ctx)
    {
        const Style s = ctx.style;
        Box nucleus;
        bool isChar = false;
        bool limits = false;
        switch (n.kind) {
        case NodeKind::Symbol:
            nucleus = charBox(n, ctx);
            // Tells scripts that the shifts start from the baseline. Text mode symbols are handled
            // like boxes, whose scripts hang from the box's edges.
            isChar = !n.textMode;
            break;
        case NodeKind::Group:
        case NodeKind::Color: {
            Ctx c = ctx;
            if (n.kind == NodeKind::Color) {
                c.hasColor = true;
                c.color = n.color;
            }
            nucleus = list(n.body, c);
            break;
        }
        case NodeKind::Fraction:
            nucleus = fraction(n, ctx);
            break;
        case NodeKind::Radical:
            nucleus = radical(n, ctx);
            break;
        case NodeKind::Accent:
            if (n.accent == AccentKind::OverBrace || n.accent == AccentKind::UnderBrace)
                return brace(n, ctx);
            nucleus = accent(n, ctx);
            break;
        case NodeKind::OverUnder: {
            Box base = list(n.body, ctx);
            std::optional<Box> over, under;
            if (!n.second.empty())
                over = list(n.second, Ctx{supStyle(s), ctx.hasColor, ctx.color});
            if (!n.third.empty())
                under = list(n.third, Ctx{subStyle(s), ctx.hasColor, ctx.color});
            nucleus = stackLimits(base, over, under, 0, sizeOf(s));
            break;
        }
        case NodeKind::XArrow:
            nucleus = xarrow(n, ctx);
            break;
        case NodeKind::LeftRight:
            nucleus = leftRight(n, ctx);
            break;
        case NodeKind::Middle:
            nucleus = delimiter(n.cp, sizeOf(s), sizeOf(s), ctx);
            break;
        case NodeKind::SizedDelim: {
            // Total heights in em for sizes 1 to 4, with sizes outside that range clamped. Size 2
            // in script style asks for 1.8 times 0.7, or 1.26 em.
            static constexpr float heights[] = {1.2f, 1.8f, 2.4f, 3.0f};
            nucleus = delimiter(n.cp, heights[std::clamp<int>(n.size, 1, 4) - 1] * sizeOf(s), sizeOf(s), ctx);
            break;
        }
        case NodeKind::Text:
            nucleus = text(n, ctx);
            break;
        case NodeKind::OpName:
            nucleus = list(n.body, ctx);
            nucleus.italic = 0;
            // Without an explicit choice, limits go above and below in display style and beside
            // the operator elsewhere.
            limits = n.limits == Limits::Above || (n.limits == Limits::Default && isDisplay(s));
            break;
        case NodeKind::BigOp:
            nucleus = bigOp(n, ctx);
            // Integrals are the exception to the default: their limits stay at the side in display
            // style too, unless the node asks for them above.
            limits = n.limits == Limits::Above || (n.limits == Limits::Default && isDisplay(s) && !n.integral);
            break;
        case NodeKind::Array:
            nucleus = array(*n.array, ctx);
            break;
        case NodeKind::Phantom: {
            // The body is laid out for its measurements and its items are dropped, so it takes up
            // room without being drawn. hideHeight clears the depth as well as the height.
            Box inner = list(n.body, ctx);
            nucleus.width = n.hideWidth ? 0 : inner.width;
            nucleus.height = n.hideHeight ? 0 : inner.height;
            nucleus.depth = n.hideHeight ? 0 : inner.depth;
            break;
        }
        case NodeKind::Boxed:
            nucleus = boxed(n, ctx);
            break;
        case NodeKind::Space:
            nucleus.width = n.amount * sizeOf(s);
            break;
        // list consumes style switches before it calls atom, so there is nothing to build here.
        case NodeKind::Style:
            break;
        }
        if (!n.hasSup && !n.hasSub) {
            // A slanted symbol keeps its overhang clear of what follows.
            if ((isChar || (n.kind == NodeKind::BigOp && !limits)) && nucleus.italic > 0)
                nucleus.width += nucleus.italic;
            return nucleus;
        }
        // A group's width already includes the overhang of a lone letter inside it, so keeping
        // italic here would count it twice when the superscript is placed.
        if (n.kind != NodeKind::Symbol && n.kind != NodeKind::BigOp)
            nucleus.italic = 0;
        if (limits) {
            std::optional<Box> over, under;
            if (n.hasSup)
                over = list(n.sup, Ctx{supStyle(s), ctx.hasColor, ctx.color});
            if (n.hasSub)
                under = list(n.sub, Ctx{subStyle(s), ctx.hasColor, ctx.color});
            return stackLimits(nucleus, over, under, nucleus.italic, sizeOf(s));
        }
        return scripts(nucleus, n, ctx, isChar);
    }

    // u is how far the superscript is raised and v how far the subscript is lowered. For a
    // character both start at zero and the font parameters decide; for a larger box they start
    // near its top and bottom edges, so that scripts of a tall group sit at its corners.
    Box scripts(Box nucleus, const Node &n, const Ctx &ctx, bool isChar)
    {
        const Style s = ctx.style;
        const float size = sizeOf(s);
        const float delta = nucleus.italic;
        std::optional<Box> sup, sub;
        if (n.hasSup)
            sup = list(n.sup, Ctx{supStyle(s), ctx.hasColor, ctx.color});
        if (n.hasSub)
            sub = list(n.sub, Ctx{subStyle(s), ctx.hasColor, ctx.color});
        float u = 0;
        float v = 0;
        if (!isChar) {
            u = nucleus.height - kSupDrop * sizeOf(supStyle(s));
            v = nucleus.depth + kSubDrop * sizeOf(subStyle(s));
        }
        const float xh = kXHeight * size;
        const float theta = kRule * size;
        const float space = kScriptSpace * size;
        Box out = std::move(nucleus);
        const float base = out.width;
        if (sup) {
            const float p = isDisplay(s) && !isCramped(s) ? kSup1 : (isCramped(s) ? kSup3 : kSup2);
            // The last term keeps the superscript's bottom at least a quarter x-height above the
            // baseline. For a plain superscript without depth in text style the candidates are
            // 0.363 and 0.108, so u is 0.363 em.
            u = std::max({u, p * size, sup->depth + xh / 4});
        }
        if (sub && !sup) {
            // A lone subscript is lowered until its top is no higher than four fifths of the
            // x-height, about 0.345 em at full size.
            v = std::max({v, kSub1 * size, sub->height - xh * 4 / 5});
        } else if (sub && sup) {
            v = std::max(v, kSub2 * size);
            // The two scripts need four rule widths between them, 0.16 em at full size. With u
            // 0.363, v 0.247, no superscript depth and a subscript 0.5 em tall the gap is 0.11, so
            // v becomes 0.297. If the superscript's bottom then lies below four fifths of the
            // x-height, both move up by the same psi, which leaves the gap unchanged.
            if ((u - sup->depth) - (sub->height - v) < 4 * theta) {
                v = 4 * theta - u + sup->depth + sub->height;
                const float psi = xh * 4 / 5 - (u - sup->depth);
                if (psi > 0) {
                    u += psi;
                    v -= psi;
                }
            }
        }
        float right = base;
        if (sup) {
            // The superscript starts after the slant overhang and the subscript directly at the
            // advance, tucked under it. With a width of 0.50 and an overhang of 0.08 they begin at
            // 0.58 and 0.50.
            out.add(*sup, base + delta, -u);
            out.height = std::max(out.height, sup->height + u);
            out.depth = std::max(out.depth, sup->depth - u);
            right = std::max(right, base + delta + sup->width + space);
        }
        if (sub) {
            const float x = base;
            out.add(*sub, x, v);
            out.depth = std::max(out.depth, sub->depth + v);
            out.height = std::max(out.height, sub->height - v);
            right = std::max(right, x + sub->width + space);
        }
        out.width = right;
        out.italic = 0;
        return out;
    }

    // Stacks the optional boxes centred over and under op, for operator limits, over/under
    // constructions and brace labels. delta is the slant of op: the upper box moves right by half
    // of it and the lower one left by half, following a slanted integral. size belongs to the
    // style of op, not to the smaller style of the limits.
    Box stackLimits(const Box &op, const std::optional<Box> &over, const std::optional<Box> &under,
                    float delta, float size)
    {
        float width = op.width;
        if (over)
            width = std::max(width, over->width);
        if (under)
            width = std::max(width, under->width);
        Box out;
        out.width = width;
        out.add(op, (width - op.width) / 2, 0);
        out.height = op.height;
        out.depth = op.depth;
        if (over) {
            // The gap is at least 0.111 em, and the upper box's baseline is at least 0.2 em above
            // op. With a depth of 0.05 the second rule wins and the gap is 0.15 em.
            const float kern = std::max(kBigOpSpacing1 * size, kBigOpSpacing3 * size - over->depth);
            const float baseline = op.height + kern + over->depth;
            out.add(*over, (width - over->width) / 2 + delta / 2, -baseline);
            out.height = baseline + over->height + kBigOpSpacing5 * size;
        }
        if (under) {
            // Mirrors the rule above with 0.167 and 0.6 em. A lower box 0.45 em tall would need
            // just 0.15 by its baseline, so the minimum of 0.167 em applies.
            const float kern = std::max(kBigOpSpacing2 * size, kBigOpSpacing4 * size - under->height);
            const float baseline = op.depth + kern + under->height;
            out.add(*under, (width - under->width) / 2 - delta / 2, baseline);
            out.depth = baseline + under->depth + kBigOpSpacing5 * size;
        }
        return out;
    }

    Box bigOp(const Node &n, const Ctx &ctx)
    {
        const float size = sizeOf(ctx.style);
        // Display style uses the larger of the two operator sizes. An operator missing from the
        // size face comes from the main face at normal size.
        const MathFace face = isDisplay(ctx.style) ? MathFace::Size2 : MathFace::Size1;
        MathGlyph g = m_fonts.glyph(face, n.cp);
        MathFace used = face;
        if (!g.present) {
            used = MathFace::MainRegular;
            g = m_fonts.glyph(used, n.cp);
        }
        Box b = glyphBox(used, n.cp, size, ctx, g);
        if (!n.integral)
            b.italic = 0;
        // Moves the operator so that its middle lies on the math axis, 0.25 em above the baseline.
        // With height 1.0 and depth 0.3 it goes down by 0.10, giving 0.9 and 0.4, whose middle is
        // 0.25. Items and measurements must change together.
        const float shift = (b.height - b.depth) / 2 - kAxis * size;
        for (Item &it : b.items)
            it.y += shift;
        b.height -= shift;
        b.depth += shift;
        return b;
    }

    // Sets numerator and denominator around the axis, pushes them apart if they come too close,
    // and then adds the delimiters or empty space at both sides. A forced style replaces the
    // surrounding one for sizes too, so a display fraction inside a script returns to full size,
    // while the cramping is kept.
    Box fraction(const Node &n, const Ctx &ctx)
    {
        Style s = ctx.style;
        if (n.forcedStyle == 0)
            s = withCramp(Style::D, isCramped(s));
        else if (n.forcedStyle == 1)
            s = withCramp(Style::T, isCramped(s));
        const float size = sizeOf(s);
        Box num = list(n.body, Ctx{withCramp(numStyle(s), isCramped(s)), ctx.hasColor, ctx.color});
        Box den = list(n.second, Ctx{denomStyle(s), ctx.hasColor, ctx.color});
        const float theta = n.barless ? 0 : kRule * size;
        const float axis = kAxis * size;
        float u, v;
        if (isDisplay(s)) {
            u = kNum1 * size;
            v = kDenom1 * size;
        } else {
            u = n.barless ? kNum3 * size : kNum2 * size;
            v = kDenom2 * size;
        }
        if (n.barless) {
            // Without a bar just the distance between the two parts counts: 0.28 em in display
            // style, 0.12 em otherwise at full size. kRule is used directly since theta is zero
            // here. A shortage is split evenly, so a gap of 0.10 in display style moves both parts
            // by 0.09.
            const float phi = (isDisplay(s) ? 7 : 3) * kRule * size;
            const float psi = (u - num.depth) - (den.height - v);
            if (psi < phi) {
                u += (phi - psi) / 2;
                v += (phi - psi) / 2;
            }
        } else {
            // With a bar the clearance is checked on each side separately, because the bar must
            // stay on the axis. In display style a numerator with depth 0.35 has 0.677 - 0.35 -
            // 0.27 = 0.057 em above the bar where 0.12 is needed, so u grows by 0.063.
            const float phi = isDisplay(s) ? 3 * theta : theta;
            const float above = (u - num.depth) - (axis + theta / 2);
            if (above < phi)
                u += phi - above;
            const float below = (axis - theta / 2) - (den.height - v);
            if (below < phi)
                v += phi - below;
        }
        const float width = std::max(num.width, den.width);
        Box frac;
        frac.width = width;
        frac.add(num, (width - num.width) / 2, -u);
        frac.add(den, (width - den.width) / 2, v);
        frac.height = u + num.height;
        frac.depth = v + den.depth;
        if (!n.barless)
            frac.items.push_back(ruleItem(0, -(axis + theta / 2), width, theta, ctx));
        // Delimiters (\binom) or the null delimiter space on both sides.
        const float required = (isDisplay(s) ? kDelim1 : kDelim2) * size;
        Box left = n.cp ? delimiter(n.cp, required, size, ctx) : nullDelimiter(size);
        Box right = n.cp2 ? delimiter(n.cp2, required, size, ctx) : nullDelimiter(size);
        Box out;
        out.add(left, 0, 0);
        out.add(frac, left.width, 0);
        out.add(right, left.width + width, 0);
        out.width = left.width + width + right.width;
        out.height = std::max({frac.height, left.height, right.height});
        out.depth = std::max({frac.depth, left.depth, right.depth});
        return out;
    }

    // Stands in for an absent delimiter: 0.12 em of width at full size and nothing drawn, which
    // keeps neighbouring fractions from touching.
    Box nullDelimiter(float size)
    {
        Box b;
        b.width = kNullDelimiter * size;
        return b;
    }

    // A delimiter of at least the given total size (height plus depth), centred on the axis.
    Box delimiter(char32_t cp, float required, float size, const Ctx &ctx)
    {
        if (cp == 0)
            return nullDelimiter(size);
        // Tried from small to large. The search keeps the latest glyph found and stops at the
        // first that is tall enough, within 0.01 em, so if none is, chosen ends up as the one from
        // the largest face that has it.
        static constexpr MathFace faces[] = {MathFace::MainRegular, MathFace::Size1, MathFace::Size2,
                                             MathFace::Size3, MathFace::Size4};
        std::optional<Box> chosen;
        for (MathFace face : faces) {
            const char32_t c = delimiterInFace(cp, face);
            const MathGlyph g = m_fonts.glyph(face, c);
            if (!g.present)
                continue;
            Box b = glyphBox(face, c, size, ctx, g);
            b.italic = 0;
            const bool enough = b.height + b.depth >= required - 0.01f * size;
            chosen = std::move(b);
            if (enough)
                break;
        }
        const bool tooSmall = !chosen || chosen->height + chosen->depth < required - 0.01f * size;
        if (tooSmall) {
            // Delimiters without pieces to assemble keep the largest glyph, even though it is
            // shorter than required.
            if (auto ext = extensibleFor(cp))
                chosen = extensible(*ext, cp, required, size, ctx);
        }
        if (!chosen) {
            // None of the size faces has this character, so charBox searches the remaining faces
            // for it.
            Node n;
            n.cp = cp;
            chosen = charBox(n, ctx);
        }
        Box &b = *chosen;
        // Glyphs and assembled delimiters are both centred on the axis here, so callers add the
        // result at shift 0.
        const float shift = (b.height - b.depth) / 2 - kAxis * size;
        for (Item &it : b.items)
            it.y += shift;
        b.height -= shift;
        b.depth += shift;
        // b refers to the content of chosen, so a plain return would copy the box and its items.
        return std::move(b);
    }

    // A delimiter built from its top, middle, bottom and repeated pieces; the box's baseline
    // sits so that its centre is at 0 (the caller centres it on the axis).
    Box extensible(const Extensible &ext, char32_t cp, float required, float size, const Ctx &ctx)
    {
        const MathFace face = ext.face;
        const MathGlyph rep = m_fonts.glyph(face, ext.repeat);
        const MathGlyph top = ext.top ? m_fonts.glyph(face, ext.top) : MathGlyph{};
        const MathGlyph mid = ext.mid ? m_fonts.glyph(face, ext.mid) : MathGlyph{};
        const MathGlyph bot = ext.bottom ? m_fonts.glyph(face, ext.bottom) : MathGlyph{};
        auto inkHeight = [&](const MathGlyph &g) { return g.present ? (g.height + g.depth) * size : 0.0f; };
        const float pieces = inkHeight(top) + inkHeight(mid) + inkHeight(bot);
        // The end and middle pieces cannot shrink, so the delimiter may come out taller than
        // required. The extra 0.2 em leaves some length for the repeated stroke.
        const float total = std::max(required, pieces + 0.2f * size);
        Box b;
        b.width = (rep.present ? rep.advance : 0.5f) * size;
        const float yTop = -total / 2;  // y grows downwards
        const float yBottom = total / 2;
        b.height = total / 2;
        b.depth = total / 2;
        const float overlap = 0.01f * size;
        // Without a middle piece there is one span from top to bottom; with one, as in a curly
        // brace, the stroke is split into a span above it and one below. A missing end piece lets
        // the span reach the edge of the box.
        std::vector<std::pair<float, float>> gaps;  // spans for the repeated piece
        float cursor = yTop;
        if (top.present) {
            // Glyph ink top at yTop: the pen baseline lies height below it.
            b.items.push_back(glyphItem(face, top, ext.top, size, 0, yTop + top.height * size, ctx));
            cursor = yTop + inkHeight(top);
        }
        float end = yBottom;
        if (bot.present) {
            b.items.push_back(glyphItem(face, bot, ext.bottom, size, 0, yBottom - bot.depth * size, ctx));
            end = yBottom - inkHeight(bot);
        }
        if (mid.present) {
            const float midTop = -inkHeight(mid) / 2;
            b.items.push_back(glyphItem(face, mid, ext.mid, size, 0, midTop + mid.height * size, ctx));
            gaps.push_back({cursor, midTop});
            gaps.push_back({midTop + inkHeight(mid), end});
        } else {
            gaps.push_back({cursor, end});
        }
        // The repeated piece is a plain stroke: drawn as rules matching its ink.
        auto bars = [&]() -> std::vector<std::pair<float, float>> {
            // The double bar's glyph contains two strokes, and filling its whole ink width would
            // give one thick block. Two rules are placed at its left and right ink edges instead,
            // as wide as the ink of the single bar.
            if (cp == 0x2225 && rep.present) {
                const MathGlyph bar = m_fonts.glyph(MathFace::Size1, 0x2223);
                const float stroke = (bar.present ? bar.right - bar.left : 0.043f) * size;
                return {{rep.left * size, stroke}, {rep.right * size - stroke, stroke}};
            }
            if (rep.present)
                return {{rep.left * size, (rep.right - rep.left) * size}};
            return {{0.2f * size, 0.05f * size}};
        }();
        for (const auto &[from, to] : gaps) {
            // A span is empty when the pieces already meet. The others are lengthened by a small
            // overlap at both ends so no seam shows between stroke and piece.
            if (to <= from)
                continue;
            for (const auto &[x, w] : bars)
                b.items.push_back(ruleItem(x, from - overlap, w, to - from + 2 * overlap, ctx));
        }
        return b;
    }

    // Returns the smallest glyph at least as tall as required, or a sign built from pieces. A
    // glyph keeps its own height and depth, while a built sign stands on the baseline with its
    // full size as height; radical copes with both because it positions the sign by its ink top.
    Box radicalSign(float required, float size, const Ctx &ctx)
    {
        static constexpr MathFace faces[] = {MathFace::MainRegular, MathFace::Size1, MathFace::Size2,
                                             MathFace::Size3, MathFace::Size4};
        for (MathFace face : faces) {
            const MathGlyph g = m_fonts.glyph(face, 0x221A);
            if (g.present && (g.height + g.depth) * size >= required) {
                Box b = glyphBox(face, 0x221A, size, ctx, g);
                b.italic = 0;
                return b;
            }
        }
        // Taller than the largest glyph: bottom hook, a stem, and the top corner.
        const MathGlyph bot = m_fonts.glyph(MathFace::Size4, 0x23B7);
        const MathGlyph top = m_fonts.glyph(MathFace::Size4, 0xE001);
        const MathGlyph stem = m_fonts.glyph(MathFace::Size4, 0xE000);
        Box b;
        b.width = bot.advance * size;
        b.height = required;  // the caller positions by the ink top
        b.depth = 0;
        const float yTop = -required;
        b.items.push_back(glyphItem(MathFace::Size4, top, 0xE001, size, 0, yTop + top.height * size, ctx));
        // Raised by its own depth so that the ink of the hook ends on the baseline.
        b.items.push_back(glyphItem(MathFace::Size4, bot, 0x23B7, size, 0, -bot.depth * size, ctx));
        // The stem runs from just inside the top piece to just inside the hook, overlapping both
        // by 0.01 em. When those two already meet there is no stem.
        const float from = yTop + (top.height + top.depth) * size - 0.01f * size;
        const float to = -(bot.height + bot.depth) * size + 0.01f * size;
        if (to > from)
            b.items.push_back(ruleItem(stem.left * size, from, (stem.right - stem.left) * size, to - from, ctx));
        // Express the built sign like a glyph: ink from the top down to the baseline.
        b.height = required;
        b.depth = 0;
        return b;
    }

    Box radical(const Node &n, const Ctx &ctx)
    {
        const Style s = ctx.style;
        const float size = sizeOf(s);
        Box body = list(n.body, Ctx{cramp(s), ctx.hasColor, ctx.color});
        const float theta = kRule * size;
        // psi is the clearance between body and rule. At full size it is 0.04 + 0.431 / 4, about
        // 0.148 em, in display style and 0.04 + 0.01 = 0.05 em in text style.
        const float phi = isDisplay(s) ? kXHeight * size : theta;
        float psi = theta + phi / 4;
        const float needed = body.height + body.depth + psi + theta;
        Box sign = radicalSign(needed, size, ctx);
        const float signTotal = sign.height + sign.depth;
        // Signs come in steps, so the chosen one is often taller than needed, and half of the
        // surplus goes into the clearance above the body. In text style a body of 0.86 em needs
        // 0.95; a sign of 1.2 em raises psi from 0.05 to 0.15.
        if (signTotal > needed)
            psi = (psi + signTotal - needed) / 2;
        // Ink top of the sign at the top of the rule.
        const float ruleTop = body.height + psi + theta;
        const float shift = sign.height - ruleTop;  // move the sign down by this
        Box out;
        out.add(sign, 0, shift);
        const float x = sign.width;
        out.add(body, x, 0);
        out.items.push_back(ruleItem(x, -ruleTop, body.width, theta, ctx));
        out.width = x + body.width;
        out.height = ruleTop + theta;
        out.depth = std::max(body.depth, sign.depth + shift);
        if (n.second.empty())
            return out;
        // The index sits in scriptscript style, raised on the sign.
        Box index = list(n.second, Ctx{Style::SS, ctx.hasColor, ctx.color});
        // The index is raised by 60 percent of the radical's height less its depth, so it climbs
        // with a tall radicand.
        const float raise = 0.6f * (out.height - out.depth);
        const float before = 5 * kMu * size;
        const float after = -10 * kMu * size;
        const float radicalAt = before + index.width + after;
        // The negative space pulls the sign back under the index. At full size an index 0.2 em
        // wide puts it at 0.278 + 0.2 - 0.556 = -0.078, so both parts move right by 0.078 and the
        // sign does not start left of the box.
        const float offset = std::max(0.0f, -radicalAt);
        Box withIndex;
        withIndex.add(index, before + offset, -raise);
        withIndex.add(out, radicalAt + offset, 0);
        withIndex.width = std::max(radicalAt + offset + out.width, before + offset + index.width);
        withIndex.height = std::max(out.height, index.height + raise);
        withIndex.depth = out.depth;
        return withIndex;
    }

    // The base is set cramped and the mark added on top of a copy of its box. Lines and arrows are
    // drawn and return from the switch; the remaining accents are glyphs placed by their ink.
    Box accent(const Node &n, const Ctx &ctx)
    {
        const Style s = ctx.style;
        const float size = sizeOf(s);
        Box base = list(n.body, Ctx{cramp(s), ctx.hasColor, ctx.color});
        const float theta = kRule * size;
        const bool single = n.body.size() == 1 && n.body.front().kind == NodeKind::Symbol;
        Box out = base;
        switch (n.accent) {
        case AccentKind::Overline: {
            // Three rule widths of clearance, the rule itself and one more width above it make the
            // five added to the height, 0.2 em at full size. The underline mirrors this in the
            // depth.
            out.items.push_back(ruleItem(0, -(base.height + 3 * theta + theta), base.width, theta, ctx));
            out.height = base.height + 5 * theta;
            return out;
        }
        case AccentKind::Underline: {
            out.items.push_back(ruleItem(0, base.depth + 3 * theta, base.width, theta, ctx));
            out.depth = base.depth + 5 * theta;
            return out;
        }
        case AccentKind::OverArrowRight:
        case AccentKind::OverArrowLeft:
        case AccentKind::OverArrowBoth: {
            const float width = std::max(base.width, 0.5f * size);
            const float half = 0.13f * size;
            auto path = arrowPath(width, half, n.accent != AccentKind::OverArrowRight,
                                  n.accent != AccentKind::OverArrowLeft, false, false, size);
            const float centre = base.height + 0.12f * size + half;
            out.items.push_back(pathItem(path, (base.width - width) / 2, -centre, ctx));
            out.height = centre + half + 0.04f * size;
            out.width = std::max(base.width, width);
            return out;
        }
        default:
            break;
        }
        // A font accent; wide accents take the widest size variant that fits the base.
        MathFace face = MathFace::MainRegular;
        MathGlyph g = m_fonts.glyph(face, n.cp);
        const MathGlyph reference = g;
        // barless marks a wide accent on these nodes. The search stops at the first size that is
        // missing or more than 5 percent wider than the base, and a single symbol keeps the normal
        // glyph.
        if (n.barless && !single) {
            for (MathFace f : {MathFace::Size1, MathFace::Size2, MathFace::Size3, MathFace::Size4}) {
                const MathGlyph wide = m_fonts.glyph(f, n.cp);
                if (!wide.present || (wide.right - wide.left) * size > base.width * 1.05f)
                    break;
                face = f;
                g = wide;
            }
        }
        if (!g.present)
            return out;
        const float xh = kXHeight * size;
        // How far the normal accent floats above the x-height, read from its negative depth: -0.53
        // gives 0.53 - 0.431 = 0.099 em. The wide variants use the same distance, so changing size
        // does not change the clearance. A base lower than the x-height is treated as having that
        // height.
        const float gap = (reference.present ? reference.depth * -1 : 0.1f) * size - xh;
        const float inkBottom = std::max(base.height, xh) + std::max(0.0f, gap);
        const bool italicBase = single && isItalicFace(faceFor(n.body.front()));
        const float skew = italicBase ? 0.125f * base.height : 0;
        const float centre = (base.width - base.italic) / 2 + skew;
        // Centres the accent by its ink rather than its advance, over the base without its slant
        // overhang. Over a single italic letter the centre moves right by an eighth of the
        // letter's height.
        const float x = centre - (g.left + g.right) / 2 * size;
        // The glyph's ink bottom is -depth above the pen line.
        const float penY = -(inkBottom - (-g.depth) * size);
        // With the ink bottom wanted at 0.79 em and a glyph depth of -0.5, the pen goes to y =
        // -0.29, since the glyph itself already floats half an em above its pen line.
        out.items.push_back(glyphItem(face, g, n.cp, size, x, penY, ctx));
        out.height = std::max(base.height, inkBottom + (g.height + g.depth) * size);
        return out;
    }

    Box brace(const Node &n, const Ctx &ctx)
    {
        const Style s = ctx.style;
        const float size = sizeOf(s);
        Box base = list(n.body, Ctx{n.accent == AccentKind::OverBrace ? cramp(s) : s, ctx.hasColor, ctx.color});
        const float width = std::max(base.width, 0.6f * size);
        const float height = std::min(0.35f * size, width / 3);
        const bool over = n.accent == AccentKind::OverBrace;
        QPainterPath c;
        // Two end curves and the two halves of the point take a width of r each, so r is held to a
        // quarter of the width. Otherwise the straight parts between them would run backwards on a
        // narrow brace.
        const float r = std::min(height, width / 4);
        const float mid = height / 2;
        // Drawn pointing up; an underbrace is the mirror image.
        auto y = [&](float v) { return over ? v : height - v; };
        c.moveTo(0, y(height));
        c.quadTo(0, y(mid), r, y(mid));
        c.lineTo(width / 2 - r, y(mid));
        c.quadTo(width / 2, y(mid), width / 2, y(0));
        c.quadTo(width / 2, y(mid), width / 2 + r, y(mid));
        c.lineTo(width - r, y(mid));
        c.quadTo(width, y(mid), width, y(height));
        auto path = strokedPath(c, 0.05f * size);
        Box out;
        out.width = width;
        out.add(base, (width - base.width) / 2, 0);
        out.height = base.height;
        out.depth = base.depth;
        const float gap = 0.1f * size;
        if (over) {
            const float top = base.height + gap;
            out.items.push_back(pathItem(path, 0, -(top + height), ctx));
            out.height = top + height + 0.03f * size;
        } else {
            const float top = base.depth + gap;
            out.items.push_back(pathItem(path, 0, top, ctx));
            out.depth = top + height + 0.03f * size;
        }
        std::optional<Box> sup, sub;
        if (n.hasSup)
            sup = list(n.sup, Ctx{supStyle(s), ctx.hasColor, ctx.color});
        if (n.hasSub)
            sub = list(n.sub, Ctx{subStyle(s), ctx.hasColor, ctx.color});
        if (sup || sub) {
            // Scripts on a brace become labels centred above and below the whole construction,
            // measured from the box that already includes the brace.
            Box stacked = stackLimits(out, sup, sub, 0, size);
            return stacked;
        }
        return out;
    }

    // A stretched arrow w wide centred on y = 0 (path coordinates), heads as asked.
    std::shared_ptr<const QPainterPath> arrowPath(float w, float half, bool leftHead, bool rightHead,
                                                  bool doubled, bool bar, float size)
    {
        QPainterPath c;
        const float stroke = 0.045f * size;
        const float head = half * 1.6f;
        // The two shafts stop half a head short of a tip, so their ends do not stick out beside
        // the point where the head narrows.
        if (doubled) {
            const float gap = half * 0.55f;
            c.moveTo(leftHead ? head * 0.5f : 0, -gap);
            c.lineTo(rightHead ? w - head * 0.5f : w, -gap);
            c.moveTo(leftHead ? head * 0.5f : 0, gap);
            c.lineTo(rightHead ? w - head * 0.5f : w, gap);
        } else {
            c.moveTo(0, 0);
            c.lineTo(w, 0);
        }
        const float hh = doubled ? half * 1.5f : half;
        if (rightHead) {
            c.moveTo(w - head, -hh);
            c.quadTo(w - head * 0.35f, -hh * 0.2f, w, 0);
            c.quadTo(w - head * 0.35f, hh * 0.2f, w - head, hh);
        }
        if (leftHead) {
            c.moveTo(head, -hh);
            c.quadTo(head * 0.35f, -hh * 0.2f, 0, 0);
            c.quadTo(head * 0.35f, hh * 0.2f, head, hh);
        }
        if (bar) {
            c.moveTo(0, -hh);
            c.lineTo(0, hh);
        }
        // Moves the shaft from y = 0 down to hh + stroke, which puts the top of the path close to
        // 0. Callers therefore place the item by its upper edge and not by the shaft.
        auto stroked = std::make_shared<QPainterPath>(strokedPath(c, stroke)->translated(0, hh + stroke));
        return stroked;
    }

    Box xarrow(const Node &n, const Ctx &ctx)
    {
        const Style s = ctx.style;
        const float size = sizeOf(s);
        std::optional<Box> over, under;
        if (!n.second.empty())
            over = list(n.second, Ctx{supStyle(s), ctx.hasColor, ctx.color});
        if (!n.third.empty())
            under = list(n.third, Ctx{subStyle(s), ctx.hasColor, ctx.color});
        float width = 0;
        if (over)
            width = over->width;
        if (under)
            width = std::max(width, under->width);
        // The arrow is 0.8 em longer than the wider label and at least 1.4 em: a label of 1 em
        // gives 1.8 em, one of 0.3 em gives 1.4 em at full size.
        width = std::max(width + 0.8f * size, 1.4f * size);
        const bool doubled = n.cp == 0x21D2 || n.cp == 0x21D0 || n.cp == 0x21D4;
        const bool left = n.cp == 0x2190 || n.cp == 0x21D0 || n.cp == 0x2194 || n.cp == 0x21D4;
        // Excludes just the two left arrows, so a code point not handled specially is drawn as a
        // single arrow to the right.
        const bool right = n.cp != 0x2190 && n.cp != 0x21D0;
        const float half = 0.13f * size;
        auto path = arrowPath(width, half, left, right, doubled, n.cp == 0x21A6, size);
        // Must equal the offset arrowPath applies to the shaft. The item's y of -(axis + extent)
        // then puts the shaft exactly on the axis.
        const float extent = (doubled ? half * 1.5f : half) + 0.045f * size;
        const float axis = kAxis * size;
        Box out;
        out.width = width;
        out.items.push_back(pathItem(path, 0, -(axis + extent), ctx));
        out.height = axis + extent;
        out.depth = std::max(0.0f, extent - axis);
        const float gap = 0.11f * size;
        if (over) {
            const float baseline = axis + extent + gap + over->depth;
            out.add(*over, (width - over->width) / 2, -baseline);
            out.height = baseline + over->height;
        }
        if (under) {
            // -axis + extent is the arrow's lower edge, which lies slightly above the baseline, so
            // the label is measured from there and not from the baseline.
            const float baseline = -axis + extent + gap + under->height;
            out.add(*under, (width - under->width) / 2, baseline);
            out.depth = baseline + under->depth;
        }
        // Thin room on both sides so the arrow does not touch its neighbours.
        Box padded;
        padded.add(out, 0.1f * size, 0);
        padded.width = out.width + 0.2f * size;
        padded.height = out.height;
        padded.depth = out.depth;
        return padded;
    }

    Box leftRight(const Node &n, const Ctx &ctx)
    {
        const float size = sizeOf(ctx.style);
        std::vector<Box> segments;
        std::vector<char32_t> middles;
        // Segments are laid out on their own; copies keep the node tree untouched.
        std::vector<const Node *> run;
        // Closes the run of nodes before a middle delimiter or the end. Empty runs are stored too,
        // so there is one segment more than there are middles, which the placing loop relies on.
        // Since each run is its own list, class spacing and style switches do not cross a middle
        // delimiter.
        auto flush = [&]() {
            NodeList part;
            part.reserve(run.size());
            for (const Node *p : run)
                part.push_back(*p);
            segments.push_back(list(part, ctx));
            run.clear();
        };
        for (const Node &child : n.body) {
            if (child.kind == NodeKind::Middle) {
                flush();
                middles.push_back(child.cp);
            } else {
                run.push_back(&child);
            }
        }
        flush();
        float h = 0, d = 0;
        for (const Box &b : segments) {
            h = std::max(h, b.height);
            d = std::max(d, b.depth);
        }
        // Computed once from the tallest and the deepest segment, so the outer and middle
        // delimiters ask for the same size.
        const float required = delimiterSize(h, d, size);
        Box out;
        float x = 0;
        auto put = [&](const Box &b) {
            out.add(b, x, 0);
            x += b.width;
            out.height = std::max(out.height, b.height);
            out.depth = std::max(out.depth, b.depth);
        };
        put(delimiter(n.cp, required, size, ctx));
        for (size_t i = 0; i < segments.size(); ++i) {
            put(segments[i]);
            if (i < middles.size())
                put(delimiter(middles[i], required, size, ctx));
        }
        put(delimiter(n.cp2, required, size, ctx));
        out.width = x;
        return out;
    }

    // Delimiters are centred on the axis, so their size comes from the content's larger reach
    // above or below it. Height 1.25 and depth 0.75 both reach 1.0 em, giving max(1.802, 1.5) =
    // 1.802. At a reach of 3 em the second rule wins with 5.5 over 5.406, which limits the
    // uncovered part to half an em.
    static float delimiterSize(float h, float d, float size)
    {
        const float axis = kAxis * size;
        const float delta = std::max(h - axis, d + axis);
        return std::max(2 * delta * kDelimiterFactor, 2 * delta - kDelimiterShortfall * size);
    }

    // Puts the children side by side without class spacing, as text needs. Groups go through list
    // and so get math spacing inside.
    Box text(const Node &n, const Ctx &ctx)
    {
        Box out;
        float x = 0;
        for (const Node &child : n.body) {
            Box b;
            if (child.kind == NodeKind::Space)
                b.width = child.amount * sizeOf(ctx.style);
            else if (child.kind == NodeKind::Group)
                b = list(child.body, ctx);
            else
                b = charBox(child, ctx);
            out.add(b, x, 0);
            x += b.width;
            out.height = std::max(out.height, b.height);
            out.depth = std::max(out.depth, b.depth);
        }
        out.width = x;
        return out;
    }

    Box boxed(const Node &n, const Ctx &ctx)
    {
        const float size = sizeOf(ctx.style);
        Box body = list(n.body, ctx);
        const float sep = 0.3f * size;
        const float rule = kRule * size;
        Box out;
        // The frame lies inside the measured box: 0.3 em of padding and a 0.04 em rule add 0.34 em
        // on each side at full size, and the body's baseline stays the baseline of the result.
        out.add(body, sep + rule, 0);
        out.width = body.width + 2 * (sep + rule);
        out.height = body.height + sep + rule;
        out.depth = body.depth + sep + rule;
        const float top = -out.height;
        const float total = out.height + out.depth;
        out.items.push_back(ruleItem(0, top, out.width, rule, ctx));
        out.items.push_back(ruleItem(0, out.depth - rule, out.width, rule, ctx));
        out.items.push_back(ruleItem(0, top, rule, total, ctx));
        out.items.push_back(ruleItem(out.width - rule, top, rule, total, ctx));
        return out;
    }

    // Measures the cells first to get column widths and row heights, then fixes column and row
    // positions, and finally places cells, rules and delimiters. Rows are stacked downwards from
    // zero and moved as a whole so the grid is centred on the axis.
    Box array(const ArrayData &a, const Ctx &ctx)
    {
        Style cellStyle;
        switch (a.kind) {
        case ArrayKind::SmallMatrix:
            cellStyle = Style::S;
            break;
        case ArrayKind::Substack:
            cellStyle = ctx.style;
            break;
        default:
            cellStyle = a.display ? Style::D : Style::T;
            break;
        }
        // Gaps, rules and delimiters scale with the surrounding style and struts with the cell
        // style. The two differ, for instance, for a matrix in a script, whose cells are set at
        // full size.
        const float outer = sizeOf(ctx.style);
        const float cellSize = sizeOf(cellStyle);
        // Smallest height and depth of a row, 1.2 em together at full size, so that rows of low
        // letters keep an even distance. Taller cells extend their row.
        float strutH = 0.85f * cellSize;
        float strutD = 0.35f * cellSize;
        float rowGap = 0;
        float colGap = 1.0f * outer;
        float outerPad = 0;
        switch (a.kind) {
        case ArrayKind::Cases:
            strutH *= 1.2f;
            strutD *= 1.2f;
            colGap = 1.0f * outer;
            break;
        case ArrayKind::Aligned:
        case ArrayKind::Gathered:
            rowGap = 0.3f * outer;
            break;
        case ArrayKind::SmallMatrix:
            colGap = 0.4f * outer;
            break;
        case ArrayKind::Substack:
            strutH = strutD = 0;
            rowGap = 0.05f * outer;
            break;
        case ArrayKind::Array:
            outerPad = 0.5f * outer;
            break;
        case ArrayKind::Matrix:
            break;
        }
        // The column specification and the rows may disagree, so the larger count is used. Rows
        // may be shorter than that; the missing cells draw nothing.
        size_t columns = a.columns.size();
        for (const auto &row : a.rows)
            columns = std::max(columns, row.size());
        const Ctx cellCtx{cellStyle, ctx.hasColor, ctx.color};
        std::vector<std::vector<Box>> cells(a.rows.size());
        std::vector<float> widths(columns, 0);
        std::vector<float> heights(a.rows.size(), 0), depths(a.rows.size(), 0);
        for (size_t r = 0; r < a.rows.size(); ++r) {
            heights[r] = strutH;
            depths[r] = strutD;
            for (size_t c = 0; c < a.rows[r].size(); ++c) {
                Box b;
                if (a.kind == ArrayKind::Aligned && c % 2 == 1) {
                    // The right-hand column starts with an empty atom so that a leading
                    // relation keeps its spacing.
                    NodeList withEmpty;
                    withEmpty.reserve(a.rows[r][c].size() + 1);
                    Node empty;
                    empty.kind = NodeKind::Group;
                    withEmpty.push_back(empty);
                    for (const Node &nn : a.rows[r][c])
                        withEmpty.push_back(nn);
                    b = list(withEmpty, cellCtx);
                } else {
                    b = list(a.rows[r][c], cellCtx);
                }
                widths[c] = std::max(widths[c], b.width);
                heights[r] = std::max(heights[r], b.height);
                depths[r] = std::max(depths[r], b.depth);
                cells[r].push_back(std::move(b));
            }
        }
        // Aligned columns alternate right and left, so the two halves of a pair meet at the
        // alignment point. Columns of an Array beyond its specification are centred.
        auto alignOf = [&](size_t c) {
            switch (a.kind) {
            case ArrayKind::Cases:
                return ColumnAlign::Left;
            case ArrayKind::Aligned:
                return c % 2 == 0 ? ColumnAlign::Right : ColumnAlign::Left;
            case ArrayKind::Array:
                return c < a.columns.size() ? a.columns[c] : ColumnAlign::Center;
            default:
                return ColumnAlign::Center;
            }
        };
        // Within an aligned pair there is no gap, because the spacing at the meeting point comes
        // from the atoms; pairs are one em apart.
        auto gapAfter = [&](size_t c) {
            if (a.kind == ArrayKind::Aligned)
                return c % 2 == 0 ? 0.0f : 1.0f * outer;
            return colGap;
        };
        std::vector<float> xs(columns, 0);
        float x = outerPad;
        for (size_t c = 0; c < columns; ++c) {
            xs[c] = x;
            x += widths[c];
            if (c + 1 < columns)
                x += gapAfter(c);
        }
        const float width = x + outerPad;
        const float rule = kRule * outer;
        // Rows from the top; y is the baseline of each row below the array's top.
        std::vector<float> baselines(a.rows.size(), 0);
        std::vector<float> ruleYs;
        float y = 0;
        for (size_t r = 0; r < a.rows.size(); ++r) {
            // rowRules[r] is the number of rules above row r, and one further entry after the last
            // row counts those below it. Missing entries mean none.
            const int before = r < a.rowRules.size() ? a.rowRules[r] : 0;
            for (int i = 0; i < before; ++i) {
                ruleYs.push_back(y);
                // Rules move the following rows down by their own thickness. Of two rules at full
                // size the second starts 0.14 em below the first, and the row begins at 0.18.
                y += rule + (i + 1 < before ? 0.1f * outer : 0);
            }
            if (r > 0)
                y += rowGap;
            y += heights[r];
            baselines[r] = y;
            y += depths[r];
        }
        const int after = a.rowRules.size() > a.rows.size() ? a.rowRules[a.rows.size()] : 0;
        for (int i = 0; i < after; ++i) {
            ruleYs.push_back(y);
            y += rule + (i + 1 < after ? 0.1f * outer : 0);
        }
        const float total = y;
        const float axis = kAxis * outer;
        Box grid;
        grid.width = width;
        // Half of the total lies on each side of the axis: a grid 2.4 em tall at full size gets
        // height 1.45 and depth 0.95.
        grid.height = total / 2 + axis;
        grid.depth = total / 2 - axis;
        const float top = -grid.height;
        for (size_t r = 0; r < cells.size(); ++r) {
            for (size_t c = 0; c < cells[r].size(); ++c) {
                const Box &b = cells[r][c];
                float cx = xs[c];
                switch (alignOf(c)) {
                case ColumnAlign::Left:
                    break;
                case ColumnAlign::Center:
                    cx += (widths[c] - b.width) / 2;
                    break;
                case ColumnAlign::Right:
                    cx += widths[c] - b.width;
                    break;
                }
                grid.add(b, cx, top + baselines[r]);
            }
        }
        for (float ry : ruleYs)
            grid.items.push_back(ruleItem(0, top + ry, width, rule, ctx));
        // Entry c stands for the rule before column c, and the entry after the last column for the
        // right edge. Outer rules lie flush inside the grid's width, inner ones in the middle of
        // the gap.
        for (size_t c = 0; c < a.columnRules.size() && c <= columns; ++c) {
            if (!a.columnRules[c])
                continue;
            float rx;
            if (c == 0)
                rx = 0;
            else if (c == columns)
                rx = width - rule;
            else
                rx = xs[c] - gapAfter(c - 1) / 2 - rule / 2;
            grid.items.push_back(ruleItem(rx, top, rule, total, ctx));
        }
        // With no delimiter the bare grid is returned without side space. If just one side has a
        // delimiter, the other gets the null delimiter's width.
        if (!a.left && !a.right)
            return grid;
        const float required = delimiterSize(grid.height, grid.depth, outer);
        Box left = a.left ? delimiter(a.left, required, outer, ctx) : nullDelimiter(outer);
        Box right = a.right ? delimiter(a.right, required, outer, ctx) : nullDelimiter(outer);
        // Matrices keep a little room inside their delimiters.
        const float pad = a.kind == ArrayKind::Matrix ? 0.1f * outer : (a.kind == ArrayKind::Cases ? 0.15f * outer : 0);
        Box out;
        out.add(left, 0, 0);
        out.add(grid, left.width + pad, 0);
        out.add(right, left.width + 2 * pad + grid.width, 0);
        out.width = left.width + 2 * pad + grid.width + right.width;
        out.height = std::max({grid.height, left.height, right.height});
        out.depth = std::max({grid.depth, left.depth, right.depth});
        return out;
    }

    MathFontStore &m_fonts;
};

} // namespace

// Starts uncramped and without a colour, so items outside colour groups take the colour given when
// painting. The box is in em at scale 1, and MathFormula multiplies it by the font size. The faces
// should be loaded first, as buildLayout ensures by asking the store whether it is ready.
Box layoutFormula(const NodeList &list, bool display)
{
    Layouter layouter;
    Layouter::Ctx ctx;
    ctx.style = display ? Style::D : Style::T;
    return layouter.list(list, ctx);
}

} // namespace kelvra::math
