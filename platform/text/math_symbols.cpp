/*
 * Turns formula command names, given without their backslash, and single characters into
 * typesetting data such as code points, atom classes and faces. Constant tables hold the data;
 * each lookup by name has buildIndex hash its table on first use and lets lookup search it.
 * symbolForChar keeps its own hash keyed by character, while delimiterForChar and the Greek tests
 * use fixed cases and ranges. A name may sit in two tables: uparrow is a relation through
 * findSymbol and a delimiter through delimiterForCommand, so the caller's choice of function
 * decides the meaning.
 */
#include "platform/text/math_symbols.h"

#include <QHash>
#include <QString>

namespace kelvra::math {

namespace {

// Short aliases for the table rows. AtomClass::Inner has none and is spelled out where needed, as
// for ldots.
constexpr auto O = AtomClass::Ord;
constexpr auto B = AtomClass::Bin;
constexpr auto R = AtomClass::Rel;
constexpr auto L = AtomClass::Open;
constexpr auto C = AtomClass::Close;
constexpr auto P = AtomClass::Punct;
// A code point alone does not pick a glyph: 0x2205 is emptyset in M and varnothing in A, so rows
// sharing a code point are not duplicates.
constexpr auto M = MathFace::MainRegular;
constexpr auto A = MathFace::Ams;
constexpr auto I = MathFace::MathItalic;

// One command and its symbol. Several names may share a symbol (le and leq both give 0x2264), but
// a name repeated in the table would lose its earlier row when the index is built.
struct Entry {
    // Matched case-sensitively: gamma gives 0x3B3, Gamma gives 0x393.
    const char *name;
    // The code point to draw, which can surprise: epsilon is 0x3F5 and varepsilon 0x3B5, and Bbbk
    // is the plain letter k, 0x6B, told apart only by its Ams face. imath and jmath use
    // private-use code points, which mean something only in a font that defines them.
    char32_t cp;
    // One code point can need several classes: 0x2225 opens as lVert, closes as rVert, is ordinary
    // as Vert and a relation as parallel. TeX spaces atoms by class, so such rows cannot be
    // merged.
    AtomClass cls;
    MathFace face;
    // When true, cp is the base relation and the slash comes on top: neq is '=' plus a slash. A
    // symbol whose glyph is already struck, such as nleq at 0x2270, has to leave this false.
    bool negated = false;
};

// clang-format off
constexpr Entry kSymbols[] = {
    // Greek: lower case in math italic, upper case upright.
    {"alpha", 0x3B1, O, I}, {"beta", 0x3B2, O, I}, {"gamma", 0x3B3, O, I}, {"delta", 0x3B4, O, I},
    {"epsilon", 0x3F5, O, I}, {"varepsilon", 0x3B5, O, I}, {"zeta", 0x3B6, O, I}, {"eta", 0x3B7, O, I},
    {"theta", 0x3B8, O, I}, {"vartheta", 0x3D1, O, I}, {"iota", 0x3B9, O, I}, {"kappa", 0x3BA, O, I},
    {"varkappa", 0x3F0, O, A}, {"lambda", 0x3BB, O, I}, {"mu", 0x3BC, O, I}, {"nu", 0x3BD, O, I},
    {"xi", 0x3BE, O, I}, {"omicron", 0x3BF, O, I}, {"pi", 0x3C0, O, I}, {"varpi", 0x3D6, O, I},
    {"rho", 0x3C1, O, I}, {"varrho", 0x3F1, O, I}, {"sigma", 0x3C3, O, I}, {"varsigma", 0x3C2, O, I},
    {"tau", 0x3C4, O, I}, {"upsilon", 0x3C5, O, I}, {"phi", 0x3D5, O, I}, {"varphi", 0x3C6, O, I},
    {"chi", 0x3C7, O, I}, {"psi", 0x3C8, O, I}, {"omega", 0x3C9, O, I}, {"digamma", 0x3DD, O, A},
    {"Gamma", 0x393, O, M}, {"Delta", 0x394, O, M}, {"Theta", 0x398, O, M}, {"Lambda", 0x39B, O, M},
    {"Xi", 0x39E, O, M}, {"Pi", 0x3A0, O, M}, {"Sigma", 0x3A3, O, M}, {"Upsilon", 0x3A5, O, M},
    {"Phi", 0x3A6, O, M}, {"Psi", 0x3A8, O, M}, {"Omega", 0x3A9, O, M},
    {"varGamma", 0x393, O, I}, {"varDelta", 0x394, O, I}, {"varTheta", 0x398, O, I},
    {"varLambda", 0x39B, O, I}, {"varXi", 0x39E, O, I}, {"varPi", 0x3A0, O, I},
    {"varSigma", 0x3A3, O, I}, {"varUpsilon", 0x3A5, O, I}, {"varPhi", 0x3A6, O, I},
    {"varPsi", 0x3A8, O, I}, {"varOmega", 0x3A9, O, I},

    // Letter-like and miscellaneous ordinary symbols.
    {"infty", 0x221E, O, M}, {"partial", 0x2202, O, M}, {"nabla", 0x2207, O, M},
    {"forall", 0x2200, O, M}, {"exists", 0x2203, O, M}, {"nexists", 0x2204, O, A},
    {"emptyset", 0x2205, O, M}, {"varnothing", 0x2205, O, A}, {"angle", 0x2220, O, M},
    {"measuredangle", 0x2221, O, A}, {"hbar", 0x210F, O, M}, {"hslash", 0x210F, O, A},
    {"ell", 0x2113, O, M}, {"Re", 0x211C, O, M}, {"Im", 0x2111, O, M}, {"wp", 0x2118, O, M},
    {"aleph", 0x2135, O, M}, {"beth", 0x2136, O, A}, {"imath", 0xE131, O, I}, {"jmath", 0xE237, O, I},
    {"prime", 0x2032, O, M}, {"backprime", 0x2035, O, A}, {"neg", 0xAC, O, M}, {"lnot", 0xAC, O, M},
    {"top", 0x22A4, O, M}, {"bot", 0x22A5, O, M}, {"triangle", 0x25B3, O, M},
    {"Box", 0x25A1, O, A}, {"square", 0x25A1, O, A}, {"blacksquare", 0x25A0, O, A},
    {"lozenge", 0x25CA, O, A}, {"bigstar", 0x2605, O, A}, {"checkmark", 0x2713, O, A},
    {"degree", 0xB0, O, M}, {"clubsuit", 0x2663, O, M}, {"diamondsuit", 0x2662, O, M},
    {"heartsuit", 0x2661, O, M}, {"spadesuit", 0x2660, O, M}, {"flat", 0x266D, O, M},
    {"natural", 0x266E, O, M}, {"sharp", 0x266F, O, M}, {"surd", 0x221A, O, M},
    {"S", 0xA7, O, M}, {"P", 0xB6, O, M}, {"dag", 0x2020, O, M}, {"ddag", 0x2021, O, M},
    {"pounds", 0xA3, O, M}, {"mathsterling", 0xA3, O, M}, {"yen", 0xA5, O, A},
    {"circledR", 0xAE, O, A}, {"eth", 0xF0, O, A}, {"Finv", 0x2132, O, A}, {"mho", 0x2127, O, A},
    {"complement", 0x2201, O, A}, {"Bbbk", 0x6B, O, A},
    {"ldots", 0x2026, AtomClass::Inner, M}, {"dots", 0x2026, AtomClass::Inner, M},
    {"cdots", 0x22EF, AtomClass::Inner, M}, {"dotsb", 0x22EF, AtomClass::Inner, M},
    {"dotsc", 0x2026, AtomClass::Inner, M}, {"vdots", 0x22EE, O, M}, {"ddots", 0x22F1, AtomClass::Inner, M},
    {"%", '%', O, M}, {"$", '$', O, M}, {"#", '#', O, M}, {"&", '&', O, M}, {"_", '_', O, M},
    {"{", '{', L, M}, {"}", '}', C, M}, {"lbrace", '{', L, M}, {"rbrace", '}', C, M},
    {"lbrack", '[', L, M}, {"rbrack", ']', C, M},
    {"langle", 0x27E8, L, M}, {"rangle", 0x27E9, C, M}, {"lfloor", 0x230A, L, M},
    {"rfloor", 0x230B, C, M}, {"lceil", 0x2308, L, M}, {"rceil", 0x2309, C, M},
    {"lvert", '|', L, M}, {"rvert", '|', C, M}, {"lVert", 0x2225, L, M}, {"rVert", 0x2225, C, M},
    {"vert", '|', O, M}, {"Vert", 0x2225, O, M}, {"|", 0x2225, O, M}, {"backslash", '\\', O, M},
    {"colon", ':', P, M},

    // Binary operators.
    {"pm", 0xB1, B, M}, {"mp", 0x2213, B, M}, {"times", 0xD7, B, M}, {"div", 0xF7, B, M},
    {"cdot", 0x22C5, B, M}, {"centerdot", 0x22C5, B, M}, {"ast", 0x2217, B, M}, {"star", 0x22C6, B, M},
    {"circ", 0x2218, B, M}, {"bullet", 0x2219, B, M}, {"setminus", 0x2216, B, M},
    {"smallsetminus", 0x2216, B, A}, {"cup", 0x222A, B, M}, {"cap", 0x2229, B, M},
    {"sqcup", 0x2294, B, M}, {"sqcap", 0x2293, B, M}, {"vee", 0x2228, B, M}, {"lor", 0x2228, B, M},
    {"wedge", 0x2227, B, M}, {"land", 0x2227, B, M}, {"oplus", 0x2295, B, M}, {"ominus", 0x2296, B, M},
    {"otimes", 0x2297, B, M}, {"oslash", 0x2298, B, M}, {"odot", 0x2299, B, M},
    {"uplus", 0x228E, B, M}, {"diamond", 0x22C4, B, M}, {"bigtriangleup", 0x25B3, B, M},
    {"bigtriangledown", 0x25BD, B, M}, {"triangleleft", 0x25C3, B, M},
    {"triangleright", 0x25B9, B, M}, {"bigcirc", 0x25EF, B, M}, {"dagger", 0x2020, B, M},
    {"ddagger", 0x2021, B, M}, {"amalg", 0x2A3F, B, M}, {"wr", 0x2240, B, M},
    {"ltimes", 0x22C9, B, A}, {"rtimes", 0x22CA, B, A}, {"dotplus", 0x2214, B, A},
    {"boxplus", 0x229E, B, A}, {"boxminus", 0x229F, B, A}, {"boxtimes", 0x22A0, B, A},
    {"boxdot", 0x22A1, B, A}, {"divideontimes", 0x22C7, B, A},

    // Relations.
    {"leq", 0x2264, R, M}, {"le", 0x2264, R, M}, {"geq", 0x2265, R, M}, {"ge", 0x2265, R, M},
    {"neq", '=', R, M, true}, {"ne", '=', R, M, true}, {"approx", 0x2248, R, M},
    {"equiv", 0x2261, R, M}, {"sim", 0x223C, R, M}, {"simeq", 0x2243, R, M}, {"cong", 0x2245, R, M},
    {"propto", 0x221D, R, M}, {"in", 0x2208, R, M}, {"notin", 0x2208, R, M, true},
    {"ni", 0x220B, R, M}, {"owns", 0x220B, R, M}, {"subset", 0x2282, R, M}, {"supset", 0x2283, R, M},
    {"subseteq", 0x2286, R, M}, {"supseteq", 0x2287, R, M}, {"subsetneq", 0x228A, R, A},
    {"supsetneq", 0x228B, R, A}, {"nsubseteq", 0x2288, R, A}, {"nsupseteq", 0x2289, R, A},
    {"sqsubseteq", 0x2291, R, M}, {"sqsupseteq", 0x2292, R, M},
    {"mid", 0x2223, R, M}, {"nmid", 0x2224, R, A}, {"parallel", 0x2225, R, M},
    {"nparallel", 0x2226, R, A}, {"perp", 0x22A5, R, M}, {"ll", 0x226A, R, M}, {"gg", 0x226B, R, M},
    {"prec", 0x227A, R, M}, {"succ", 0x227B, R, M}, {"preceq", 0x2AAF, R, M}, {"succeq", 0x2AB0, R, M},
    {"asymp", 0x224D, R, M}, {"doteq", 0x2250, R, M}, {"models", 0x22A8, R, M},
    {"vdash", 0x22A2, R, M}, {"dashv", 0x22A3, R, M}, {"smile", 0x2323, R, M}, {"frown", 0x2322, R, M},
    {"bowtie", 0x22C8, R, M}, {"leqslant", 0x2A7D, R, A}, {"geqslant", 0x2A7E, R, A},
    {"leqq", 0x2266, R, A}, {"geqq", 0x2267, R, A}, {"lesssim", 0x2272, R, A}, {"gtrsim", 0x2273, R, A},
    {"nless", 0x226E, R, A}, {"ngtr", 0x226F, R, A}, {"nleq", 0x2270, R, A}, {"ngeq", 0x2271, R, A},
    {"approxeq", 0x224A, R, A}, {"thicksim", 0x223C, R, A}, {"backsim", 0x223D, R, A},
    {"therefore", 0x2234, R, A}, {"because", 0x2235, R, A}, {"nsim", 0x2241, R, A},
    {"ncong", 0x2246, R, A}, {"triangleq", 0x225C, R, A}, {"lessgtr", 0x2276, R, A},
    {"gtrless", 0x2277, R, A}, {"vartriangleleft", 0x22B2, R, A}, {"vartriangleright", 0x22B3, R, A},

    // Arrows (relations).
    {"to", 0x2192, R, M}, {"rightarrow", 0x2192, R, M}, {"gets", 0x2190, R, M},
    {"leftarrow", 0x2190, R, M}, {"leftrightarrow", 0x2194, R, M}, {"uparrow", 0x2191, R, M},
    {"downarrow", 0x2193, R, M}, {"updownarrow", 0x2195, R, M}, {"Rightarrow", 0x21D2, R, M},
    {"Leftarrow", 0x21D0, R, M}, {"Leftrightarrow", 0x21D4, R, M}, {"Uparrow", 0x21D1, R, M},
    {"Downarrow", 0x21D3, R, M}, {"Updownarrow", 0x21D5, R, M}, {"nearrow", 0x2197, R, M},
    {"searrow", 0x2198, R, M}, {"swarrow", 0x2199, R, M}, {"nwarrow", 0x2196, R, M},
    {"mapsto", 0x21A6, R, M}, {"longmapsto", 0x27FC, R, M}, {"hookrightarrow", 0x21AA, R, M},
    {"hookleftarrow", 0x21A9, R, M}, {"longrightarrow", 0x27F6, R, M},
    {"longleftarrow", 0x27F5, R, M}, {"longleftrightarrow", 0x27F7, R, M},
    {"Longrightarrow", 0x27F9, R, M}, {"Longleftarrow", 0x27F8, R, M},
    {"Longleftrightarrow", 0x27FA, R, M}, {"implies", 0x27F9, R, M}, {"impliedby", 0x27F8, R, M},
    {"iff", 0x27FA, R, M}, {"rightleftharpoons", 0x21CC, R, M}, {"leftharpoonup", 0x21BC, R, M},
    {"leftharpoondown", 0x21BD, R, M}, {"rightharpoonup", 0x21C0, R, M},
    {"rightharpoondown", 0x21C1, R, M}, {"leftrightarrows", 0x21C6, R, A},
    {"rightleftarrows", 0x21C4, R, A}, {"leftleftarrows", 0x21C7, R, A},
    {"rightrightarrows", 0x21C9, R, A}, {"twoheadrightarrow", 0x21A0, R, A},
    {"twoheadleftarrow", 0x219E, R, A}, {"rightsquigarrow", 0x21DD, R, A},
    {"leadsto", 0x21DD, R, A}, {"circlearrowleft", 0x21BA, R, A}, {"circlearrowright", 0x21BB, R, A},
    {"curvearrowleft", 0x21B6, R, A}, {"curvearrowright", 0x21B7, R, A},
    {"leftrightharpoons", 0x21CB, R, A}, {"nrightarrow", 0x219B, R, A}, {"nleftarrow", 0x219A, R, A},
    {"nRightarrow", 0x21CF, R, A}, {"nLeftrightarrow", 0x21CE, R, A},

    // Punctuation.
    {"ldotp", '.', P, M}, {"cdotp", 0x22C5, P, M},
};

// One character as typed and the symbol it stands for; the two code points may differ.
struct CharEntry {
    char32_t c;
    // A typed '-' becomes the minus sign 0x2212, and 0xB7 becomes 0x22C5, the same as cdot, so
    // typed and named forms match. 0x211D becomes the letter 'R' in the Ams face.
    char32_t cp;
    AtomClass cls;
    MathFace face;
    // Set for 0x2260, stored as '=', and 0x2209, stored as 0x2208. This mirrors the neq and notin
    // rows of kSymbols, so change both tables together.
    bool negated = false;
};

// The class can differ from that of a command with the same glyph: ':' is a relation here but
// colon is punctuation, and '.' is ordinary but ldotp is punctuation. Braces and the backslash
// have no row, so symbolForChar returns nothing for them.
constexpr CharEntry kChars[] = {
    {'+', '+', B, M}, {'-', 0x2212, B, M}, {0x2212, 0x2212, B, M}, {'*', 0x2217, B, M},
    {'=', '=', R, M}, {'<', '<', R, M}, {'>', '>', R, M}, {':', ':', R, M},
    {',', ',', P, M}, {';', ';', P, M}, {'.', '.', O, M}, {'/', '/', O, M},
    {'(', '(', L, M}, {'[', '[', L, M}, {')', ')', C, M}, {']', ']', C, M},
    {'!', '!', C, M}, {'?', '?', C, M}, {'|', '|', O, M}, {'@', '@', O, M},
    {'"', 0x201D, O, M}, {'`', 0x2018, O, M},
    {0xB1, 0xB1, B, M}, {0xD7, 0xD7, B, M}, {0xF7, 0xF7, B, M}, {0xB7, 0x22C5, B, M},
    {0x22C5, 0x22C5, B, M}, {0x2213, 0x2213, B, M}, {0x2218, 0x2218, B, M}, {0x2219, 0x2219, B, M},
    {0x2264, 0x2264, R, M}, {0x2265, 0x2265, R, M}, {0x2260, '=', R, M, true},
    {0x2248, 0x2248, R, M}, {0x2261, 0x2261, R, M}, {0x223C, 0x223C, R, M}, {0x2245, 0x2245, R, M},
    {0x221D, 0x221D, R, M}, {0x2208, 0x2208, R, M}, {0x2209, 0x2208, R, M, true},
    {0x2282, 0x2282, R, M}, {0x2283, 0x2283, R, M}, {0x2286, 0x2286, R, M}, {0x2287, 0x2287, R, M},
    {0x2192, 0x2192, R, M}, {0x2190, 0x2190, R, M}, {0x2194, 0x2194, R, M}, {0x21D2, 0x21D2, R, M},
    {0x21D4, 0x21D4, R, M}, {0x21D0, 0x21D0, R, M}, {0x2A7D, 0x2A7D, R, A}, {0x2A7E, 0x2A7E, R, A},
    {0x221E, 0x221E, O, M}, {0x2202, 0x2202, O, M}, {0x2207, 0x2207, O, M}, {0x2200, 0x2200, O, M},
    {0x2203, 0x2203, O, M}, {0x2205, 0x2205, O, M}, {0xB0, 0xB0, O, M}, {0x2032, 0x2032, O, M},
    {0x2026, 0x2026, AtomClass::Inner, M}, {0x22EF, 0x22EF, AtomClass::Inner, M},
    {0x222A, 0x222A, B, M}, {0x2229, 0x2229, B, M}, {0x2227, 0x2227, B, M}, {0x2228, 0x2228, B, M},
    {0x2295, 0x2295, B, M}, {0x2297, 0x2297, B, M}, {0x27E8, 0x27E8, L, M}, {0x27E9, 0x27E9, C, M},
    {0x2223, 0x2223, R, M}, {0x2225, 0x2225, R, M}, {0x22A5, 0x22A5, R, M}, {0x2220, 0x2220, O, M},
    {0x210F, 0x210F, O, M}, {0x2113, 0x2113, O, M}, {0xAC, 0xAC, O, M}, {0x2234, 0x2234, R, A},
    {0x2235, 0x2235, R, A}, {0x211D, 'R', O, A}, {0x2115, 'N', O, A}, {0x2124, 'Z', O, A},
    {0x211A, 'Q', O, A}, {0x2102, 'C', O, A},
};

// The integral flag cannot be derived from the code point: int and intop both give 0x222B, but
// only int sets it.
constexpr struct {
    const char *name;
    char32_t cp;
    bool integral;
} kBigOps[] = {
    {"sum", 0x2211, false}, {"prod", 0x220F, false}, {"coprod", 0x2210, false},
    {"int", 0x222B, true}, {"iint", 0x222C, true}, {"iiint", 0x222D, true}, {"oint", 0x222E, true},
    {"intop", 0x222B, false}, {"smallint", 0x222B, true},
    {"bigcup", 0x22C3, false}, {"bigcap", 0x22C2, false}, {"bigvee", 0x22C1, false},
    {"bigwedge", 0x22C0, false}, {"bigoplus", 0x2A01, false}, {"bigotimes", 0x2A02, false},
    {"bigodot", 0x2A00, false}, {"biguplus", 0x2A04, false}, {"bigsqcup", 0x2A06, false},
};

// Operators written as words. The text can differ from the name: liminf prints "lim", a thin space
// (U+2009) and "inf", so the text must be decoded in the compiler's literal encoding, normally
// UTF-8, and not as Latin-1. The flag is set for names such as lim and max, whose subscript TeX
// places underneath in display style.
constexpr struct {
    const char *name;
    OpNameInfo info;
} kOpNames[] = {
    {"sin", {"sin", false}}, {"cos", {"cos", false}}, {"tan", {"tan", false}},
    {"cot", {"cot", false}}, {"sec", {"sec", false}}, {"csc", {"csc", false}},
    {"arcsin", {"arcsin", false}}, {"arccos", {"arccos", false}}, {"arctan", {"arctan", false}},
    {"arccot", {"arccot", false}}, {"arcsec", {"arcsec", false}}, {"arccsc", {"arccsc", false}},
    {"sinh", {"sinh", false}}, {"cosh", {"cosh", false}}, {"tanh", {"tanh", false}},
    {"coth", {"coth", false}}, {"sech", {"sech", false}}, {"csch", {"csch", false}},
    {"log", {"log", false}}, {"ln", {"ln", false}}, {"lg", {"lg", false}}, {"exp", {"exp", false}},
    {"deg", {"deg", false}}, {"dim", {"dim", false}}, {"hom", {"hom", false}}, {"ker", {"ker", false}},
    {"arg", {"arg", false}}, {"sgn", {"sgn", false}},
    {"lim", {"lim", true}}, {"liminf", {"lim\u2009inf", true}}, {"limsup", {"lim\u2009sup", true}},
    {"max", {"max", true}}, {"min", {"min", true}}, {"sup", {"sup", true}}, {"inf", {"inf", true}},
    {"det", {"det", true}}, {"gcd", {"gcd", true}}, {"Pr", {"Pr", true}},
    {"argmax", {"arg\u2009max", true}}, {"argmin", {"arg\u2009min", true}},
};

// Glyph and Vector rows carry the mark's code point; the line, arrow and brace kinds store 0, so
// look at the kind before using it. hat and widehat share 0x2C6 and differ only in the last flag.
constexpr struct {
    const char *name;
    AccentInfo info;
} kAccents[] = {
    {"hat", {AccentKind::Glyph, 0x2C6, false}}, {"widehat", {AccentKind::Glyph, 0x2C6, true}},
    {"tilde", {AccentKind::Glyph, 0x2DC, false}}, {"widetilde", {AccentKind::Glyph, 0x2DC, true}},
    {"bar", {AccentKind::Glyph, 0x2C9, false}}, {"dot", {AccentKind::Glyph, 0x2D9, false}},
    {"ddot", {AccentKind::Glyph, 0xA8, false}}, {"acute", {AccentKind::Glyph, 0x2CA, false}},
    {"grave", {AccentKind::Glyph, 0x2CB, false}}, {"breve", {AccentKind::Glyph, 0x2D8, false}},
    {"check", {AccentKind::Glyph, 0x2C7, false}}, {"mathring", {AccentKind::Glyph, 0x2DA, false}},
    {"vec", {AccentKind::Vector, 0x20D7, false}},
    {"overline", {AccentKind::Overline, 0, false}}, {"underline", {AccentKind::Underline, 0, false}},
    {"overrightarrow", {AccentKind::OverArrowRight, 0, false}},
    {"overleftarrow", {AccentKind::OverArrowLeft, 0, false}},
    {"overleftrightarrow", {AccentKind::OverArrowBoth, 0, false}},
    {"overbrace", {AccentKind::OverBrace, 0, false}}, {"underbrace", {AccentKind::UnderBrace, 0, false}},
};

// No row may use code point 0, because delimiterForCommand returns 0 for an unknown name. Sides
// are not recorded: lvert, rvert and vert all give '|'.
constexpr struct {
    const char *name;
    char32_t cp;
} kDelimiters[] = {
    {"{", '{'}, {"}", '}'}, {"lbrace", '{'}, {"rbrace", '}'}, {"lbrack", '['}, {"rbrack", ']'},
    {"langle", 0x27E8}, {"rangle", 0x27E9}, {"lfloor", 0x230A}, {"rfloor", 0x230B},
    {"lceil", 0x2308}, {"rceil", 0x2309}, {"vert", '|'}, {"lvert", '|'}, {"rvert", '|'},
    {"|", 0x2225}, {"Vert", 0x2225}, {"lVert", 0x2225}, {"rVert", 0x2225}, {"backslash", '\\'},
    {"uparrow", 0x2191}, {"downarrow", 0x2193}, {"updownarrow", 0x2195}, {"Uparrow", 0x21D1},
    {"Downarrow", 0x21D3}, {"Updownarrow", 0x21D5}, {"lgroup", '('}, {"rgroup", ')'},
};
// clang-format on

template<typename T, typename Table, typename Make>
const QHash<QString, T> &buildIndex(const Table &table, Make make)
{
    // Built once, on the first call, even if threads arrive together. The static belongs to one
    // template instantiation, and since every lambda has its own type, each find function gets a
    // separate index. Reusing one lambda type for two tables of the same type would return the
    // first table's index for both.
    static const QHash<QString, T> index = [&] {
        QHash<QString, T> h;
        // Insertion follows table order and replaces an equal key, so the last row wins. Names
        // must stay within Latin-1 to decode correctly.
        for (const auto &e : table)
            h.insert(QString::fromLatin1(e.name), make(e));
        return h;
    }();
    return index;
}

// Returns a pointer into the index, or null when the name is absent. The pointer lives only as
// long as the hash, which is why callers pass the static one from buildIndex and never a
// temporary.
template<typename T>
const T *lookup(const QHash<QString, T> &index, QStringView name)
{
    // The hash is keyed by QString, so the view is copied into one for the search.
    auto it = index.constFind(name.toString());
    return it == index.constEnd() ? nullptr : &*it;
}

} // namespace

// Null means only that kSymbols lacks the name: sum, sin and hat belong to other tables and give
// null here.
const SymbolInfo *findSymbol(QStringView name)
{
    // The initialiser is positional, so its order has to follow the fields of SymbolInfo.
    const auto &index = buildIndex<SymbolInfo>(kSymbols, [](const Entry &e) {
        return SymbolInfo{e.cp, e.cls, e.face, e.negated};
    });
    return lookup(index, name);
}

// Returns a copy, or an empty optional for a character without a row, such as a letter or digit.
// For example, 0x2260 gives '=' as a relation with negated set.
std::optional<SymbolInfo> symbolForChar(char32_t c)
{
    // Built by hand because buildIndex only makes hashes keyed by QString.
    static const QHash<char32_t, SymbolInfo> index = [] {
        QHash<char32_t, SymbolInfo> h;
        for (const auto &e : kChars)
            h.insert(e.c, SymbolInfo{e.cp, e.cls, e.face, e.negated});
        return h;
    }();
    auto it = index.constFind(c);
    if (it == index.constEnd())
        return std::nullopt;
    return *it;
}

const BigOpInfo *findBigOp(QStringView name)
{
    // The row type has no name, so the lambda has to take it as auto.
    const auto &index = buildIndex<BigOpInfo>(kBigOps, [](const auto &e) {
        return BigOpInfo{e.cp, e.integral};
    });
    return lookup(index, name);
}

const OpNameInfo *findOpName(QStringView name)
{
    const auto &index = buildIndex<OpNameInfo>(kOpNames, [](const auto &e) { return e.info; });
    return lookup(index, name);
}

// overbrace gives kind OverBrace with code point 0, so a zero there is no failure; only a null
// pointer is.
const AccentInfo *findAccent(QStringView name)
{
    const auto &index = buildIndex<AccentInfo>(kAccents, [](const auto &e) { return e.info; });
    return lookup(index, name);
}

// Here 0 means an unknown name, whereas delimiterForChar uses 0 for the null delimiter and an
// empty optional for failure. Do not handle the two results alike.
char32_t delimiterForCommand(QStringView name)
{
    const auto &index = buildIndex<char32_t>(kDelimiters, [](const auto &e) { return e.cp; });
    const char32_t *cp = lookup(index, name);
    return cp ? *cp : 0;
}

// Bare '{' and '}' are refused; as delimiters they are reached by name through
// delimiterForCommand.
std::optional<char32_t> delimiterForChar(char32_t c)
{
    switch (c) {
    case '(': case ')': case '[': case ']': case '|': case '/':
        return c;
    // In delimiter position '<' is the angle bracket 0x27E8, though symbolForChar treats it as a
    // relation.
    case '<':
        return 0x27E8;
    case '>':
        return 0x27E9;
    // A filled optional holding 0, so callers must test has_value() and not the number.
    case '.':
        return 0;
    case 0x27E8: case 0x27E9: case 0x230A: case 0x230B: case 0x2308: case 0x2309: case 0x2225:
    case 0x2016: case 0x2191: case 0x2193:
        // 0x2016 is folded into 0x2225, the code point Vert gives; the others pass unchanged.
        return c == 0x2016 ? char32_t(0x2225) : c;
    default:
        return std::nullopt;
    }
}

// Covers alpha to omega, final sigma 0x3C2 included, plus the variants outside that run: vartheta,
// phi, varpi, varrho and epsilon. These are the lower-case Greek letters kSymbols sets in
// MathItalic; varkappa (0x3F0) and digamma (0x3DD) use Ams there and return false.
bool isLowerGreek(char32_t c)
{
    return (c >= 0x3B1 && c <= 0x3C9) || c == 0x3D1 || c == 0x3D5 || c == 0x3D6 || c == 0x3F1
           || c == 0x3F5;
}

// Accepts the whole capital range, so 0x391 passes although kSymbols has no command for it. Gamma
// and varGamma share 0x393 and cannot be told apart here.
bool isUpperGreek(char32_t c)
{
    return c >= 0x391 && c <= 0x3A9;
}

} // namespace kelvra::math
