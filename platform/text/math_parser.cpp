/*
 * Recursive-descent parser that turns the source of a TeX-like formula into a NodeList, or into an
 * error message with a position. parseFormula builds one Parser, whose m_pos moves forward through
 * a UTF-32 copy of the source; lexAt makes tokens on demand, so math and text can read the same
 * characters by different rules. parseList collects atoms until a stop token and leaves that token
 * for its caller, which decides whether it closes a group, a table cell or a \left pair. The
 * argument and table methods call back into parseList, and the current alphabet in m_variant is
 * stamped on symbols as they are made. Bad input throws ParseFailure through all these levels, so
 * m_variant is not put back on that path and the Parser is not used again.
 */
#include "platform/text/math_parser.h"

#include "platform/text/math_symbols.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <string>

namespace kelvra::math {

namespace {

// Counts nested calls of parseList, parseAtom and parseTextInto, not braces. A plain braced group
// costs two, one for the atom and one for its list. With the outermost list at 1, the list of the
// 29th nested group is at 59 and that of the 30th would be 61, which fails.
constexpr int kMathParserMaxDepth = 60;
// One mu is 1/18 em, so \, at 3 mu is about 0.167 em.
constexpr float kMathParserMu = 1.0f / 18.0f;

// Unwinds the parse to parseFormula, which turns it into the error result.
struct ParseFailure {
    QString message;
    // Index into the UTF-32 copy of the source, so a character outside the BMP counts as one here
    // but as two units in the QString.
    int position;
};

// What the parser branches on. peekMath skips blanks before it calls lexAt, so the math methods do
// not meet Space. Letters, digits and operators share Char and are told apart later by charAtom.
enum class Tok : quint8 {
    End,
    Char,
    Command,
    Open,    // {
    Close,   // }
    Super,   // ^
    Sub,     // _
    Amp,     // &
    Dollar,  // $ ending a formula nested in \text
    Space,
};

// start and end are source indexes with end exclusive; a token is consumed by assigning its end to
// m_pos. c holds the first character of the token, and name holds a command's text without the
// backslash.
struct Token {
    Tok type = Tok::End;
    char32_t c = 0;
    QString name;
    int start = 0;
    int end = 0;
};

// Decides where a command name ends, so digits and accented letters are left out: \frac12 reads as
// the name frac followed by 1 and 2.
bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The no-break space 0xA0 counts as a blank too, so pasted text that contains it parses like text
// with ordinary spaces.
bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0;
}

QString commandText(const QString &name)
{
    return QLatin1Char('\\') + name;
}

// Leaves hasFace false; charAtom and commandAtom set the face afterwards when a symbol table
// supplied one.
Node symbolNode(char32_t cp, AtomClass cls, Variant variant)
{
    Node n;
    n.kind = NodeKind::Symbol;
    n.cp = cp;
    n.cls = cls;
    n.variant = variant;
    return n;
}

// Negative amounts are allowed: \! gives -3/18 em, about -0.167.
Node spaceNode(float em)
{
    Node n;
    n.kind = NodeKind::Space;
    n.amount = em;
    return n;
}

// Serves both math and text, through commandAtom and textCommand. Names come without their
// backslash, so the key made of one blank stands for the command written as a backslash and a
// space.
std::optional<float> namedSpace(QStringView name)
{
    static const QHash<QString, float> spaces = {
        {QStringLiteral(","), 3 * kMathParserMu},         {QStringLiteral("thinspace"), 3 * kMathParserMu},
        {QStringLiteral(":"), 4 * kMathParserMu},         {QStringLiteral(">"), 4 * kMathParserMu},
        {QStringLiteral("medspace"), 4 * kMathParserMu},  {QStringLiteral(";"), 5 * kMathParserMu},
        {QStringLiteral("thickspace"), 5 * kMathParserMu}, {QStringLiteral("!"), -3 * kMathParserMu},
        {QStringLiteral("negthinspace"), -3 * kMathParserMu}, {QStringLiteral("negmedspace"), -4 * kMathParserMu},
        {QStringLiteral("negthickspace"), -5 * kMathParserMu}, {QStringLiteral("quad"), 1.0f},
        {QStringLiteral("qquad"), 2.0f},        {QStringLiteral("enspace"), 0.5f},
        {QStringLiteral(" "), 0.25f},           {QStringLiteral("space"), 0.25f},
        {QStringLiteral("nobreakspace"), 0.25f},
    };
    auto it = spaces.constFind(name.toString());
    if (it == spaces.constEnd())
        return std::nullopt;
    return *it;
}

// One entry of the table in environment, filled by position in the order of these fields; those
// left out keep their defaults. A new field therefore belongs at the end, or the existing entries
// would shift.
struct EnvironmentInfo {
    ArrayKind kind;
    char32_t left = 0;
    char32_t right = 0;
    bool display = false;
    bool plain = false;     // the environment only groups its content
    // A format such as {lcr} follows the name and goes to parseColumns.
    bool columnsArg = false;
    bool countArg = false;  // alignedat{n}
};

// Looks for the exact name, star included, so align and align* need an entry each. A delimiter of
// 0 leaves that side bare, which is how cases gets its brace on the left alone.
std::optional<EnvironmentInfo> environment(const QString &name)
{
    static const QHash<QString, EnvironmentInfo> envs = {
        {QStringLiteral("matrix"), {ArrayKind::Matrix}},
        {QStringLiteral("pmatrix"), {ArrayKind::Matrix, '(', ')'}},
        {QStringLiteral("bmatrix"), {ArrayKind::Matrix, '[', ']'}},
        {QStringLiteral("Bmatrix"), {ArrayKind::Matrix, '{', '}'}},
        {QStringLiteral("vmatrix"), {ArrayKind::Matrix, '|', '|'}},
        {QStringLiteral("Vmatrix"), {ArrayKind::Matrix, 0x2225, 0x2225}},
        {QStringLiteral("smallmatrix"), {ArrayKind::SmallMatrix}},
        {QStringLiteral("cases"), {ArrayKind::Cases, '{', 0}},
        {QStringLiteral("dcases"), {ArrayKind::Cases, '{', 0, true}},
        {QStringLiteral("rcases"), {ArrayKind::Cases, 0, '}'}},
        {QStringLiteral("aligned"), {ArrayKind::Aligned, 0, 0, true}},
        {QStringLiteral("align"), {ArrayKind::Aligned, 0, 0, true}},
        {QStringLiteral("align*"), {ArrayKind::Aligned, 0, 0, true}},
        {QStringLiteral("split"), {ArrayKind::Aligned, 0, 0, true}},
        {QStringLiteral("eqnarray"), {ArrayKind::Aligned, 0, 0, true}},
        {QStringLiteral("eqnarray*"), {ArrayKind::Aligned, 0, 0, true}},
        {QStringLiteral("alignedat"), {ArrayKind::Aligned, 0, 0, true, false, false, true}},
        {QStringLiteral("alignat"), {ArrayKind::Aligned, 0, 0, true, false, false, true}},
        {QStringLiteral("alignat*"), {ArrayKind::Aligned, 0, 0, true, false, false, true}},
        {QStringLiteral("gathered"), {ArrayKind::Gathered, 0, 0, true}},
        {QStringLiteral("gather"), {ArrayKind::Gathered, 0, 0, true}},
        {QStringLiteral("gather*"), {ArrayKind::Gathered, 0, 0, true}},
        {QStringLiteral("multline"), {ArrayKind::Gathered, 0, 0, true}},
        {QStringLiteral("multline*"), {ArrayKind::Gathered, 0, 0, true}},
        {QStringLiteral("array"), {ArrayKind::Array, 0, 0, false, false, true}},
        {QStringLiteral("darray"), {ArrayKind::Array, 0, 0, true, false, true}},
        {QStringLiteral("subarray"), {ArrayKind::Substack, 0, 0, false, false, true}},
        {QStringLiteral("equation"), {ArrayKind::Gathered, 0, 0, true, true}},
        {QStringLiteral("equation*"), {ArrayKind::Gathered, 0, 0, true, true}},
        {QStringLiteral("displaymath"), {ArrayKind::Gathered, 0, 0, true, true}},
        {QStringLiteral("math"), {ArrayKind::Gathered, 0, 0, false, true}},
    };
    auto it = envs.constFind(name);
    if (it == envs.constEnd())
        return std::nullopt;
    return *it;
}

// The peek methods may step over blanks but consume no token. The parse methods start at their
// construct and leave m_pos just past it, except parseList and parseRowsOrList, which stop in
// front of the token that ended the list.
class Parser {
public:
    // UTF-32 gives one element per code point, so a mathematical letter beyond the BMP is lexed as
    // one Char and not as two halves.
    explicit Parser(const QString &source) : m_src(source.toStdU32String()) {}

    // parseRowsOrList returns at the first token that cannot continue a list. Anything but the end
    // of the source is then a closer without its opener, or a table token outside a table, and the
    // checks below pick the message for it.
    NodeList parseTop()
    {
        NodeList list = parseRowsOrList(true);
        const Token t = peekMath();
        if (t.type == Tok::Close)
            fail(QStringLiteral("Chave '}' sem a '{' correspondente."), t.start);
        if (t.type == Tok::Amp)
            fail(QStringLiteral("'&' fora de um ambiente de tabela."), t.start);
        if (t.type == Tok::Command) {
            if (t.name == QLatin1String("hline") || t.name == QLatin1String("hdashline"))
                fail(commandText(t.name) + QStringLiteral(" fora de uma tabela."), t.start);
            if (t.name == QLatin1String("right") || t.name == QLatin1String("middle"))
                fail(commandText(t.name) + QStringLiteral(" sem \\left correspondente."), t.start);
            // Line breaks were consumed above and the other stops have their own messages, so the
            // command that gets this far is \end.
            fail(commandText(t.name) + QStringLiteral(" sem o par correspondente."), t.start);
        }
        return list;
    }

private:
    // The noreturn mark lets methods that return a value finish with a call to fail, without a
    // dummy return.
    [[noreturn]] void fail(const QString &message, int position) const
    {
        throw ParseFailure{message, position};
    }

    // ---- tokens ------------------------------------------------------------------------

    Token lexAt(int p) const
    {
        Token t;
        t.start = p;
        // Reading at the end yields an empty End token, so nextMath can be called there repeatedly
        // without moving.
        if (p >= int(m_src.size())) {
            t.type = Tok::End;
            t.end = p;
            return t;
        }
        const char32_t c = m_src[p];
        t.c = c;
        t.end = p + 1;
        switch (c) {
        case '{':
            t.type = Tok::Open;
            return t;
        case '}':
            t.type = Tok::Close;
            return t;
        case '^':
            t.type = Tok::Super;
            return t;
        case '_':
            t.type = Tok::Sub;
            return t;
        case '&':
            t.type = Tok::Amp;
            return t;
        case '$':
            t.type = m_dollarDepth > 0 ? Tok::Dollar : Tok::Char;
            return t;
        case '\\': {
            int q = p + 1;
            if (q >= int(m_src.size()))
                fail(QStringLiteral("Barra invertida sozinha no fim da fórmula."), p);
            if (isAsciiLetter(m_src[q])) {
                while (q < int(m_src.size()) && isAsciiLetter(m_src[q]))
                    ++q;
            } else {
                ++q;
            }
            t.type = Tok::Command;
            t.name = QString::fromStdU32String(m_src.substr(p + 1, q - p - 1));
            t.end = q;
            return t;
        }
        default:
            t.type = isSpace(c) ? Tok::Space : Tok::Char;
            return t;
        }
    }

    void skipSpaces()
    {
        while (m_pos < int(m_src.size()) && isSpace(m_src[m_pos]))
            ++m_pos;
    }

    // Moves m_pos past blanks before it looks, which is how spaces lose their meaning in math. The
    // plain characters of a \text argument must not be read through this method, or their spaces
    // would vanish.
    Token peekMath()
    {
        skipSpaces();
        return lexAt(m_pos);
    }

    Token nextMath()
    {
        Token t = peekMath();
        m_pos = t.end;
        return t;
    }

    // Tests the raw character after any blanks. This is needed for '[', which has no token type of
    // its own and comes out of lexAt as a plain Char.
    bool peekChar(char32_t c)
    {
        skipSpaces();
        return m_pos < int(m_src.size()) && m_src[m_pos] == c;
    }

    // After a command made of letters, a star belongs to it (\operatorname*).
    bool takeStar()
    {
        // No blanks are skipped first, so a star counts only when it touches the name; in
        // \operatorname * it stays in the source.
        if (m_pos < int(m_src.size()) && m_src[m_pos] == '*') {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Bounds the recursion, so that deep nesting ends in an error message and does not exhaust the
    // stack. A method that recurses declares one as its first local.
    struct DepthGuard {
        explicit DepthGuard(Parser &p) : parser(p)
        {
            // When this throws, the guard was never fully constructed, so its destructor does not
            // run and the count stays raised. That does not matter, because the failure ends the
            // parse.
            if (++parser.m_depth > kMathParserMaxDepth)
                parser.fail(QStringLiteral("Fórmula aninhada demais."), parser.m_pos);
        }
        ~DepthGuard() { --parser.m_depth; }
        Parser &parser;
    };

    // ---- lists ---------------------------------------------------------------------------

    bool isListStop(const Token &t) const
    {
        // Tokens that parseList leaves for its caller. A closer or row command added to the
        // grammar has to be listed here, or parseList would pass it on to parseAtom as if it were
        // content.
        switch (t.type) {
        case Tok::End:
        case Tok::Close:
        case Tok::Amp:
        case Tok::Dollar:
            return true;
        case Tok::Command:
            return t.name == QLatin1String("right") || t.name == QLatin1String("middle")
                   || t.name == QLatin1String("end") || t.name == QLatin1String("\\")
                   || t.name == QLatin1String("cr") || t.name == QLatin1String("newline")
                   || t.name == QLatin1String("hline") || t.name == QLatin1String("hdashline");
        default:
            return false;
        }
    }

    // A list up to the next stop; a top-level list with line breaks becomes centred lines.
    NodeList parseRowsOrList(bool top)
    {
        NodeList first = parseList();
        Token t = peekMath();
        const bool lineBreak = t.type == Tok::Command
                               && (t.name == QLatin1String("\\") || t.name == QLatin1String("newline")
                                   || t.name == QLatin1String("cr"));
        // For a braced group top is false: the break stays unread, and expectClose then rejects
        // it.
        if (!top || !lineBreak)
            return first;
        auto data = std::make_shared<ArrayData>();
        data->kind = ArrayKind::Gathered;
        data->display = true;
        data->rows.push_back({std::move(first)});
        while (true) {
            t = peekMath();
            if (!(t.type == Tok::Command
                  && (t.name == QLatin1String("\\") || t.name == QLatin1String("newline")
                      || t.name == QLatin1String("cr"))))
                break;
            nextMath();
            skipOptionalBracket();
            data->rows.push_back({parseList()});
        }
        // A break at the very end opens a row with nothing in it. It is dropped, though the
        // remaining line stays wrapped in the array.
        if (data->rows.size() > 1 && data->rows.back().front().empty())
            data->rows.pop_back();
        Node n;
        n.kind = NodeKind::Array;
        n.array = std::move(data);
        return {std::move(n)};
    }

    // An infix command such as \over splits the list: what came before becomes the numerator, what
    // follows the denominator, and the result collapses into one Fraction node. For a+b \over c,
    // body gets a, + and b, and second gets c.
    NodeList parseList()
    {
        DepthGuard guard(*this);
        // Font switches like \bf change m_variant in the middle of a list. Saving it here and
        // restoring it below ends their effect with the group, table cell or \left part in which
        // they occur.
        const Variant savedVariant = m_variant;
        NodeList list;
        NodeList numerator;
        std::optional<Node> infix;
        while (true) {
            const Token t = peekMath();
            if (isListStop(t))
                break;
            if (t.type == Tok::Command) {
                if (t.name == QLatin1String("over") || t.name == QLatin1String("atop")
                    || t.name == QLatin1String("choose") || t.name == QLatin1String("brace")
                    || t.name == QLatin1String("brack")) {
                    nextMath();
                    // In a \over b \over c it would be unclear which part sits over which, so
                    // braces are required.
                    if (infix)
                        fail(QStringLiteral("Dois comandos de fração no mesmo grupo; use chaves."), t.start);
                    Node f;
                    f.kind = NodeKind::Fraction;
                    f.cls = AtomClass::Inner;
                    // Of the five commands, \over alone keeps the bar. \atop ends up with neither
                    // bar nor delimiters, since no branch below sets any for it.
                    f.barless = t.name != QLatin1String("over");
                    if (t.name == QLatin1String("choose")) {
                        f.cp = '(';
                        f.cp2 = ')';
                    } else if (t.name == QLatin1String("brace")) {
                        f.cp = '{';
                        f.cp2 = '}';
                    } else if (t.name == QLatin1String("brack")) {
                        f.cp = '[';
                        f.cp2 = ']';
                    }
                    infix = std::move(f);
                    numerator = std::move(list);
                    // A moved-from vector has unspecified contents, so it is cleared before it
                    // starts to collect the denominator.
                    list.clear();
                    continue;
                }
                // \color applies to the rest of the group, so a nested parseList takes the
                // remaining atoms as its body. That call returns at the same stop token that would
                // end this list, hence the break. It is handled here because a single atom could
                // not take over the siblings that follow it.
                if (t.name == QLatin1String("color")) {
                    nextMath();
                    Node c;
                    c.kind = NodeKind::Color;
                    c.color = parseColor();
                    c.body = parseList();
                    list.push_back(std::move(c));
                    break;
                }
            }
            parseAtomWithScripts(list);
        }
        m_variant = savedVariant;
        if (infix) {
            infix->body = std::move(numerator);
            infix->second = std::move(list);
            return {std::move(*infix)};
        }
        return list;
    }

    // An atom and the scripts, primes and limit switches that follow it.
    void parseAtomWithScripts(NodeList &list)
    {
        // A font switch appends nothing; otherwise one node goes into list, with its scripts
        // attached in whichever order they appear: x_a^b and x^b_a give the same node.
        const Token first = peekMath();
        // Old-style font switches change the alphabet for the rest of the group.
        if (first.type == Tok::Command) {
            static const QHash<QString, Variant> switches = {
                {QStringLiteral("rm"), Variant::Roman},     {QStringLiteral("bf"), Variant::Bold},
                {QStringLiteral("it"), Variant::Italic},    {QStringLiteral("cal"), Variant::Calligraphic},
                {QStringLiteral("sf"), Variant::SansSerif}, {QStringLiteral("tt"), Variant::Typewriter},
            };
            auto it = switches.constFind(first.name);
            if (it != switches.constEnd()) {
                nextMath();
                m_variant = *it;
                return;
            }
        }
        Node atom;
        // The script token is left unread, so that the loop below attaches it to the empty Group.
        if (first.type == Tok::Super || first.type == Tok::Sub
            || (first.type == Tok::Char && first.c == '\'')) {
            atom.kind = NodeKind::Group;  // scripts on nothing: {}^{14}C
        } else {
            atom = parseAtom();
        }
        // Styles and spaces carry no scripts. A ^ after one of them is met in the next round of
        // parseList and lands on an empty Group.
        if (atom.kind == NodeKind::Style || atom.kind == NodeKind::Space) {
            list.push_back(std::move(atom));
            return;
        }
        // True while the superscript so far consists of primes, the one case in which ^ may still
        // add to it: x'^2 puts a prime and then 2 into sup, while x^2' and x^a^b fail.
        bool primes = false;
        while (true) {
            const Token t = peekMath();
            if (t.type == Tok::Char && t.c == '\'') {
                if (atom.hasSup && !primes)
                    fail(QStringLiteral("Expoente duplo; use chaves para agrupar."), t.start);
                nextMath();
                atom.sup.push_back(symbolNode(0x2032, AtomClass::Ord, Variant::Normal));
                atom.hasSup = true;
                primes = true;
                continue;
            }
            if (t.type == Tok::Super) {
                if (atom.hasSup && !primes)
                    fail(QStringLiteral("Expoente duplo; use chaves para agrupar."), t.start);
                nextMath();
                NodeList arg = parseArgument(QStringLiteral("^"));
                // Appended and not assigned, so that primes already in sup stay in front.
                for (auto &n : arg)
                    atom.sup.push_back(std::move(n));
                atom.hasSup = true;
                primes = false;
                continue;
            }
            if (t.type == Tok::Sub) {
                if (atom.hasSub)
                    fail(QStringLiteral("Índice duplo; use chaves para agrupar."), t.start);
                nextMath();
                atom.sub = parseArgument(QStringLiteral("_"));
                atom.hasSub = true;
                continue;
            }
            if (t.type == Tok::Command
                && (t.name == QLatin1String("limits") || t.name == QLatin1String("nolimits")
                    || t.name == QLatin1String("displaylimits"))) {
                // The switch may also come after a script, as in \sum_a\limits^b, because this
                // loop still holds the operator.
                if (atom.kind != NodeKind::BigOp && atom.kind != NodeKind::OpName)
                    fail(commandText(t.name) + QStringLiteral(" só pode seguir um operador."), t.start);
                nextMath();
                atom.limits = t.name == QLatin1String("limits")     ? Limits::Above
                              : t.name == QLatin1String("nolimits") ? Limits::Beside
                                                                    : Limits::Default;
                continue;
            }
            break;
        }
        list.push_back(std::move(atom));
    }

    // A required argument: a braced group or a single atom.
    NodeList parseArgument(const QString &owner)
    {
        // Without braces exactly one atom is taken, and scripts after it are not: \frac12 yields 1
        // and then 2, and in x^a_b the b belongs to x. owner is the command's text and serves only
        // the error message.
        const Token t = peekMath();
        if (t.type == Tok::Open) {
            nextMath();
            NodeList body = parseRowsOrList(false);
            expectClose(t.start);
            return body;
        }
        // None of these can begin an atom. Catching them here lets the message name the command
        // whose argument is missing, which parseAtom does not know.
        if (isListStop(t) || t.type == Tok::Super || t.type == Tok::Sub)
            fail(QStringLiteral("Falta o argumento de ") + owner + QLatin1Char('.'), t.start);
        NodeList one;
        one.push_back(parseAtom());
        return one;
    }

    // openedAt is the position of the '{' and is reported when the source ends first; for a
    // misplaced token the token's own position is given.
    void expectClose(int openedAt)
    {
        const Token t = peekMath();
        if (t.type != Tok::Close) {
            if (t.type == Tok::End)
                fail(QStringLiteral("Chave '{' sem a '}' correspondente."), openedAt);
            if (t.type == Tok::Amp)
                fail(QStringLiteral("'&' fora de um ambiente de tabela."), t.start);
            fail(commandText(t.name.isEmpty() ? QString(QChar(t.c)) : t.name)
                     + QStringLiteral(" fora de lugar."),
                 t.start);
        }
        nextMath();
    }

    // An optional [ … ] argument as raw math, or nullopt.
    std::optional<NodeList> parseOptionalMath()
    {
        if (!peekChar('['))
            return std::nullopt;
        const int open = m_pos;
        ++m_pos;
        return parseBracketList(open);
    }

    // A ']' is an ordinary character to lexAt and would not stop parseList, so the closing one is
    // searched for first and the text in between goes to a second Parser. On entry m_pos is just
    // after the '[', whose own index is open.
    NodeList parseBracketList(int open)
    {
        NodeList list;
        int braces = 0;
        // Find the matching ']' at this brace level, then parse the text before it.
        int q = m_pos;
        for (; q < int(m_src.size()); ++q) {
            const char32_t c = m_src[q];
            // An escaped character is stepped over, so \] and \{ count neither as the end nor as a
            // brace.
            if (c == '\\') {
                ++q;
                continue;
            }
            // A ']' inside braces is content: in \sqrt[{a]}]{x} it is the second one that closes.
            if (c == '{')
                ++braces;
            else if (c == '}')
                --braces;
            else if (c == ']' && braces == 0)
                break;
        }
        if (q >= int(m_src.size()))
            fail(QStringLiteral("Colchete '[' sem o ']' correspondente."), open);
        const std::u32string inner = m_src.substr(m_pos, q - m_pos);
        Parser sub(QString::fromStdU32String(inner));
        // A new Parser starts at depth 0, so the depth is handed over; otherwise brackets would
        // give nested input a fresh allowance. The alphabet goes with it, so that
        // \mathbf{\sqrt[n]{x}} makes the n bold too.
        sub.m_depth = m_depth;
        sub.m_variant = m_variant;
        try {
            list = sub.parseTop();
        } catch (ParseFailure &f) {
            // Inner positions count from the start of inner, which is still m_pos because that
            // moves only after success. In \sqrt[a^]{x} the missing argument is found at 2, and
            // adding 6 gives 8, the index of the ']'.
            throw ParseFailure{f.message, f.position + m_pos};
        }
        m_pos = q + 1;
        return list;
    }

    // Reads the extra row spacing of \\[4pt] and throws it away; ArrayData has no field for it.
    void skipOptionalBracket()
    {
        if (!peekChar('['))
            return;
        while (m_pos < int(m_src.size()) && m_src[m_pos] != ']')
            ++m_pos;
        if (m_pos < int(m_src.size()))
            ++m_pos;
    }

    // ---- atoms ---------------------------------------------------------------------------

    Node parseAtom()
    {
        // Consumes one token and the arguments that belong to it, but no scripts;
        // parseAtomWithScripts adds those.
        DepthGuard guard(*this);
        const Token t = nextMath();
        switch (t.type) {
        case Tok::Open: {
            Node g;
            g.kind = NodeKind::Group;
            g.body = parseRowsOrList(false);
            expectClose(t.start);
            return g;
        }
        case Tok::Char:
            return charAtom(t);
        case Tok::Command:
            return commandAtom(t);
        case Tok::Close:
            fail(QStringLiteral("Chave '}' sem a '{' correspondente."), t.start);
        case Tok::Amp:
            fail(QStringLiteral("'&' fora de um ambiente de tabela."), t.start);
        // A ^ or _ gets here when it follows \not, which checks only for list stops.
        default:
            fail(QStringLiteral("Fórmula incompleta."), t.start);
        }
    }

    // Letters and digits are handled before the symbol table is asked, so they keep hasFace false
    // and carry just their variant.
    Node charAtom(const Token &t)
    {
        const char32_t c = t.c;
        if (c == '~')
            return spaceNode(0.25f);
        if ((c >= '0' && c <= '9') || isAsciiLetter(c))
            return symbolNode(c, AtomClass::Ord, m_variant);
        // parseAtomWithScripts takes the primes that follow an atom, so this branch serves a prime
        // standing as an argument, as in x^'.
        if (c == '\'') {
            Node n;
            n.kind = NodeKind::Group;
            n.hasSup = true;
            n.sup.push_back(symbolNode(0x2032, AtomClass::Ord, Variant::Normal));
            return n;
        }
        // The table may substitute another code point for the one typed, so info->cp is used and
        // not c.
        if (auto info = symbolForChar(c)) {
            Node n = symbolNode(info->cp, info->cls, m_variant);
            n.hasFace = true;
            n.face = info->face;
            n.negated = info->negated;
            return n;
        }
        if (c < 0x20)
            fail(QStringLiteral("Caractere de controle na fórmula."), t.start);
        // Other characters (Greek written directly, accented letters, symbols) are drawn
        // as they are, from whichever face has them.
        return symbolNode(c, AtomClass::Ord, m_variant);
    }

    // The lookup tables come first, then the commands with a grammar of their own. The first match
    // wins, so a name added to the symbol table hides a branch of the same name further down.
    Node commandAtom(const Token &t)
    {
        const QString &name = t.name;
        if (const SymbolInfo *s = findSymbol(name)) {
            Node n = symbolNode(s->cp, s->cls, m_variant);
            n.hasFace = true;
            n.face = s->face;
            n.negated = s->negated;
            return n;
        }
        if (auto space = namedSpace(name))
            return spaceNode(*space);
        if (const BigOpInfo *op = findBigOp(name)) {
            Node n;
            n.kind = NodeKind::BigOp;
            n.cls = AtomClass::Op;
            n.cp = op->cp;
            n.integral = op->integral;
            return n;
        }
        if (const OpNameInfo *op = findOpName(name))
            return opName(QString::fromUtf8(op->text), op->limits);
        if (const AccentInfo *a = findAccent(name)) {
            Node n;
            n.kind = NodeKind::Accent;
            n.accent = a->kind;
            n.cp = a->cp;
            // For an accent, barless carries the wide flag of the accent table and has nothing to
            // do with fractions.
            n.barless = a->wide;
            n.body = parseArgument(commandText(name));
            return n;
        }
        static const QHash<QString, Variant> fonts = {
            {QStringLiteral("mathrm"), Variant::Roman},       {QStringLiteral("mathbf"), Variant::Bold},
            {QStringLiteral("mathit"), Variant::Italic},      {QStringLiteral("mathbb"), Variant::Blackboard},
            {QStringLiteral("mathcal"), Variant::Calligraphic}, {QStringLiteral("mathfrak"), Variant::Fraktur},
            {QStringLiteral("mathsf"), Variant::SansSerif},   {QStringLiteral("mathtt"), Variant::Typewriter},
            {QStringLiteral("mathscr"), Variant::Script},     {QStringLiteral("boldsymbol"), Variant::BoldItalic},
            {QStringLiteral("bm"), Variant::BoldItalic},      {QStringLiteral("mathnormal"), Variant::Normal},
            {QStringLiteral("Bbb"), Variant::Blackboard},     {QStringLiteral("mathbfit"), Variant::BoldItalic},
        };
        if (auto it = fonts.constFind(name); it != fonts.constEnd()) {
            // Symbols get their alphabet while the argument is being parsed, so the change has to
            // last for just that call. In \mathbf{a \mathrm{b} c} the inner command puts Bold back
            // before c is read.
            const Variant saved = m_variant;
            m_variant = *it;
            Node g;
            g.kind = NodeKind::Group;
            g.body = parseArgument(commandText(name));
            m_variant = saved;
            return g;
        }
        static const QHash<QString, Variant> texts = {
            {QStringLiteral("text"), Variant::Roman},    {QStringLiteral("textrm"), Variant::Roman},
            {QStringLiteral("textnormal"), Variant::Roman}, {QStringLiteral("textup"), Variant::Roman},
            {QStringLiteral("mbox"), Variant::Roman},    {QStringLiteral("hbox"), Variant::Roman},
            {QStringLiteral("textbf"), Variant::Bold},   {QStringLiteral("textit"), Variant::Italic},
            {QStringLiteral("emph"), Variant::Italic},   {QStringLiteral("textsf"), Variant::SansSerif},
            {QStringLiteral("texttt"), Variant::Typewriter},
        };
        // textAtom reads the argument itself, since parseArgument would go through the math tokens
        // and lose the spaces.
        if (auto it = texts.constFind(name); it != texts.constEnd())
            return textAtom(*it, commandText(name));

        if (name == QLatin1String("frac") || name == QLatin1String("dfrac") || name == QLatin1String("tfrac")
            || name == QLatin1String("cfrac") || name == QLatin1String("binom")
            || name == QLatin1String("dbinom") || name == QLatin1String("tbinom")) {
            Node f;
            f.kind = NodeKind::Fraction;
            f.cls = AtomClass::Inner;
            if (name.endsWith(QLatin1String("binom"))) {
                f.barless = true;
                f.cp = '(';
                f.cp2 = ')';
            }
            // The enclosing test has already limited the names, so the first letter is enough to
            // pick the style: \dbinom gets 0, \tfrac gets 1, and \frac keeps -1.
            if (name.startsWith(QLatin1Char('d')) || name == QLatin1String("cfrac"))
                f.forcedStyle = 0;
            else if (name.startsWith(QLatin1Char('t')))
                f.forcedStyle = 1;
            f.body = parseArgument(commandText(name));
            f.second = parseArgument(commandText(name));
            return f;
        }
        static const QHash<QString, AtomClass> classes = {
            {QStringLiteral("mathord"), AtomClass::Ord},     {QStringLiteral("mathbin"), AtomClass::Bin},
            {QStringLiteral("mathrel"), AtomClass::Rel},     {QStringLiteral("mathopen"), AtomClass::Open},
            {QStringLiteral("mathclose"), AtomClass::Close}, {QStringLiteral("mathpunct"), AtomClass::Punct},
            {QStringLiteral("mathinner"), AtomClass::Inner},
        };
        // The class goes on the Group that wraps the argument; the symbols inside keep their own
        // classes.
        if (auto it = classes.constFind(name); it != classes.constEnd()) {
            Node g;
            g.kind = NodeKind::Group;
            g.cls = *it;
            g.body = parseArgument(commandText(name));
            return g;
        }
        // An OpName and not a Group, because \limits and \nolimits are accepted after BigOp and
        // OpName alone.
        if (name == QLatin1String("mathop")) {
            Node n;
            n.kind = NodeKind::OpName;
            n.cls = AtomClass::Op;
            n.body = parseArgument(commandText(name));
            return n;
        }
        if (name == QLatin1String("sqrt")) {
            Node r;
            r.kind = NodeKind::Radical;
            // The index has to be looked for before the argument: in \sqrt[3]{x} parseArgument
            // would otherwise take the '[' as its single atom.
            if (auto index = parseOptionalMath())
                r.second = std::move(*index);
            r.body = parseArgument(commandText(name));
            return r;
        }
        if (name == QLatin1String("not")) {
            const Token next = peekMath();
            if (next.type == Tok::End || isListStop(next))
                fail(QStringLiteral("\\not precisa de um símbolo depois."), t.start);
            Node n = parseAtom();
            if (n.kind != NodeKind::Symbol)
                fail(QStringLiteral("\\not precisa de um símbolo depois."), t.start);
            // An Ord symbol becomes Rel when negated, while a symbol of another class keeps it.
            // Groups, fractions and the like were refused above, even when they hold a single
            // symbol.
            n.negated = true;
            if (n.cls == AtomClass::Ord)
                n.cls = AtomClass::Rel;
            return n;
        }
        if (name == QLatin1String("operatorname") || name == QLatin1String("operatornamewithlimits")) {
            // takeStar is tested first, so a star is consumed with either spelling and does not
            // end up as the argument.
            const bool star = takeStar() || name == QLatin1String("operatornamewithlimits");
            const Variant saved = m_variant;
            m_variant = Variant::Roman;
            Node n;
            n.kind = NodeKind::OpName;
            n.cls = AtomClass::Op;
            n.body = parseArgument(commandText(name));
            // The starred form is set to Above, where opName uses Default for names with limits. A
            // \limits or \nolimits that follows still overrides it.
            n.limits = star ? Limits::Above : Limits::Beside;
            m_variant = saved;
            return n;
        }
        if (name == QLatin1String("overset") || name == QLatin1String("underset")
            || name == QLatin1String("stackrel")) {
            Node n;
            n.kind = NodeKind::OverUnder;
            // The script comes before the base in the source for all three commands:
            // \overset{!}{=} puts ! into second and = into body.
            NodeList script = parseArgument(commandText(name));
            n.body = parseArgument(commandText(name));
            if (name == QLatin1String("underset"))
                n.third = std::move(script);
            else
                n.second = std::move(script);
            n.cls = name == QLatin1String("stackrel") ? AtomClass::Rel : baseClass(n.body);
            return n;
        }
        if (name == QLatin1String("xrightarrow") || name == QLatin1String("xleftarrow")
            || name == QLatin1String("xRightarrow") || name == QLatin1String("xLeftarrow")
            || name == QLatin1String("xleftrightarrow") || name == QLatin1String("xLeftrightarrow")
            || name == QLatin1String("xmapsto")) {
            Node n;
            n.kind = NodeKind::XArrow;
            n.cls = AtomClass::Rel;
            static const QHash<QString, char32_t> arrows = {
                {QStringLiteral("xrightarrow"), 0x2192},     {QStringLiteral("xleftarrow"), 0x2190},
                {QStringLiteral("xRightarrow"), 0x21D2},     {QStringLiteral("xLeftarrow"), 0x21D0},
                {QStringLiteral("xleftrightarrow"), 0x2194}, {QStringLiteral("xLeftrightarrow"), 0x21D4},
                {QStringLiteral("xmapsto"), 0x21A6},
            };
            n.cp = arrows.value(name);
            // The bracket holds the label below the arrow and comes first in the source:
            // \xrightarrow[b]{a} gives third b and second a.
            if (auto below = parseOptionalMath())
                n.third = std::move(*below);
            n.second = parseArgument(commandText(name));
            return n;
        }
        if (name == QLatin1String("left"))
            return leftRight(t);
        if (name == QLatin1String("right") || name == QLatin1String("middle"))
            fail(commandText(name) + QStringLiteral(" sem \\left correspondente."), t.start);
        if (auto size = bigSize(name))
            return sizedDelimiter(t, *size);
        if (name == QLatin1String("begin"))
            return environmentAtom(t);
        if (name == QLatin1String("end"))
            fail(QStringLiteral("\\end sem \\begin correspondente."), t.start);
        if (name == QLatin1String("displaystyle") || name == QLatin1String("textstyle")
            || name == QLatin1String("scriptstyle") || name == QLatin1String("scriptscriptstyle")) {
            // The command takes no argument and the node has no body; it marks the place in the
            // list where the style changes.
            Node n;
            n.kind = NodeKind::Style;
            n.size = name == QLatin1String("displaystyle")  ? 0
                     : name == QLatin1String("textstyle")   ? 1
                     : name == QLatin1String("scriptstyle") ? 2
                                                            : 3;
            return n;
        }
        if (name == QLatin1String("hspace") || name == QLatin1String("hskip")
            || name == QLatin1String("kern") || name == QLatin1String("mkern")
            || name == QLatin1String("mskip")) {
            // The star of \hspace* is read so that parseDimension does not trip over it, and makes
            // no other difference.
            takeStar();
            return spaceNode(parseDimension(t));
        }
        if (name == QLatin1String("textcolor")) {
            Node c;
            c.kind = NodeKind::Color;
            // Unlike \color, this takes one argument and leaves the rest of the group alone.
            c.color = parseColor();
            c.body = parseArgument(commandText(name));
            return c;
        }
        if (name == QLatin1String("phantom") || name == QLatin1String("hphantom")
            || name == QLatin1String("vphantom")) {
            Node p;
            p.kind = NodeKind::Phantom;
            // The names tell what stays: \hphantom hides the height and keeps the width, \vphantom
            // the reverse.
            p.hideHeight = name == QLatin1String("hphantom");
            p.hideWidth = name == QLatin1String("vphantom");
            p.body = parseArgument(commandText(name));
            return p;
        }
        if (name == QLatin1String("mathstrut")) {
            Node p;
            // Much the same as \vphantom{(}: a parenthesis with its width hidden.
            p.kind = NodeKind::Phantom;
            p.hideWidth = true;
            p.body.push_back(symbolNode('(', AtomClass::Open, Variant::Normal));
            return p;
        }
        if (name == QLatin1String("boxed") || name == QLatin1String("fbox")) {
            Node b;
            b.kind = NodeKind::Boxed;
            // \fbox reads its argument as text, where spaces count, and \boxed reads it as math.
            if (name == QLatin1String("fbox"))
                b.body.push_back(textAtom(Variant::Roman, commandText(name)));
            else
                b.body = parseArgument(commandText(name));
            return b;
        }
        if (name == QLatin1String("bmod")) {
            // opName returns class Op; Bin replaces it because \bmod stands between two operands.
            Node n = opName(QStringLiteral("mod"), false);
            n.cls = AtomClass::Bin;
            return n;
        }
        if (name == QLatin1String("pmod") || name == QLatin1String("mod") || name == QLatin1String("pod")) {
            Node g;
            g.kind = NodeKind::Group;
            // \pmod{n} builds a 0.75 em space, '(', mod, a space of 6/18 em, n and ')'. \pod{n}
            // leaves out mod and the space after it. \mod n leaves out the parentheses and starts
            // with 1 em.
            g.body.push_back(spaceNode(name == QLatin1String("mod") ? 1.0f : 0.75f));
            if (name != QLatin1String("mod"))
                g.body.push_back(symbolNode('(', AtomClass::Open, Variant::Normal));
            if (name != QLatin1String("pod")) {
                g.body.push_back(opName(QStringLiteral("mod"), false));
                g.body.push_back(spaceNode(6 * kMathParserMu));
            }
            for (auto &n : parseArgument(commandText(name)))
                g.body.push_back(std::move(n));
            if (name != QLatin1String("mod"))
                g.body.push_back(symbolNode(')', AtomClass::Close, Variant::Normal));
            return g;
        }
        if (name == QLatin1String("substack")) {
            if (!peekChar('{'))
                fail(QStringLiteral("Falta o argumento de \\substack."), t.start);
            // The brace is consumed here because arrayRows expects m_pos at the first cell. The
            // empty environment name tells it to finish at '}' and not at \end.
            const Token open = nextMath();
            return arrayRows(ArrayKind::Substack, {}, open.start, QString());
        }
        // Reached when no atom precedes the switch, for example at the start of a group; otherwise
        // parseAtomWithScripts has already dealt with it.
        if (name == QLatin1String("limits") || name == QLatin1String("nolimits"))
            fail(commandText(name) + QStringLiteral(" só pode seguir um operador."), t.start);
        fail(QStringLiteral("Comando desconhecido: ") + commandText(name), t.start);
    }

    // Gives \overset{!}{=} the class of its base. This works for a lone Symbol; several atoms, or
    // a base in an extra pair of braces, fall back to Ord.
    static AtomClass baseClass(const NodeList &body)
    {
        if (body.size() == 1 && body.front().kind == NodeKind::Symbol)
            return body.front().cls;
        return AtomClass::Ord;
    }

    // With limits true the node gets Default, with false Beside. The text is split into one Roman
    // symbol per code point.
    Node opName(const QString &text, bool limits)
    {
        Node n;
        n.kind = NodeKind::OpName;
        n.cls = AtomClass::Op;
        n.limits = limits ? Limits::Default : Limits::Beside;
        for (const char32_t c : text.toStdU32String()) {
            // A thin space inside the name becomes a space node of 3 mu, not a symbol to be looked
            // up in a font.
            if (c == 0x2009)
                n.body.push_back(spaceNode(3 * kMathParserMu));
            else
                n.body.push_back(symbolNode(c, AtomClass::Ord, Variant::Roman));
        }
        return n;
    }

    // The table is built once, on first use, from four sizes with and without a side letter: \big
    // gives 1 and Ord, \bigm gives 1 and Rel, \Biggr gives 4 and Close.
    static std::optional<std::pair<int, AtomClass>> bigSize(const QString &name)
    {
        static const QHash<QString, std::pair<int, AtomClass>> sizes = [] {
            QHash<QString, std::pair<int, AtomClass>> h;
            const char *bases[] = {"big", "Big", "bigg", "Bigg"};
            for (int i = 0; i < 4; ++i) {
                const QString b = QString::fromLatin1(bases[i]);
                h.insert(b, {i + 1, AtomClass::Ord});
                h.insert(b + QLatin1Char('l'), {i + 1, AtomClass::Open});
                h.insert(b + QLatin1Char('r'), {i + 1, AtomClass::Close});
                h.insert(b + QLatin1Char('m'), {i + 1, AtomClass::Rel});
            }
            return h;
        }();
        auto it = sizes.constFind(name);
        if (it == sizes.constEnd())
            return std::nullopt;
        return *it;
    }

    char32_t parseDelimiter(const QString &owner)
    {
        const Token t = nextMath();
        if (t.type == Tok::Char) {
            // The character lookup returns an optional, so a result of 0, the null delimiter,
            // still counts as found. The command lookup below uses 0 to mean not found.
            if (auto d = delimiterForChar(t.c))
                return *d;
        } else if (t.type == Tok::Command) {
            if (const char32_t d = delimiterForCommand(t.name))
                return d;
        }
        fail(QStringLiteral("Delimitador inválido depois de ") + owner + QLatin1Char('.'), t.start);
    }

    Node sizedDelimiter(const Token &t, std::pair<int, AtomClass> size)
    {
        Node n;
        n.kind = NodeKind::SizedDelim;
        n.size = quint8(size.first);
        n.cls = size.second;
        n.cp = parseDelimiter(commandText(t.name));
        return n;
    }

    // Collects parts until \right. An inner \left pair is consumed whole inside parseList, so the
    // first \right seen here belongs to this \left.
    Node leftRight(const Token &t)
    {
        Node n;
        n.kind = NodeKind::LeftRight;
        n.cls = AtomClass::Inner;
        n.cp = parseDelimiter(QStringLiteral("\\left"));
        while (true) {
            // Each part is a list of its own, so \over and font switches reach only as far as the
            // next \middle: \left( a \over b \middle| c \right) gives a fraction, a Middle node
            // and c in one body.
            NodeList part = parseList();
            for (auto &p : part)
                n.body.push_back(std::move(p));
            const Token stop = nextMath();
            if (stop.type == Tok::Command && stop.name == QLatin1String("right")) {
                n.cp2 = parseDelimiter(QStringLiteral("\\right"));
                return n;
            }
            if (stop.type == Tok::Command && stop.name == QLatin1String("middle")) {
                Node m;
                m.kind = NodeKind::Middle;
                m.cp = parseDelimiter(QStringLiteral("\\middle"));
                n.body.push_back(std::move(m));
                continue;
            }
            if (stop.type == Tok::Amp)
                fail(QStringLiteral("'&' dentro de \\left … \\right."), stop.start);
            // Any other stop means the pair was left open, and the position given is that of
            // \left.
            fail(QStringLiteral("\\left sem \\right correspondente."), t.start);
        }
    }

    // Reads raw characters, since the star of align* would not be part of a command or word token,
    // and drops blanks, so { align } matches as well. The position in at is used for the errors.
    QString parseEnvName(int at)
    {
        if (!peekChar('{'))
            fail(QStringLiteral("Falta o nome do ambiente."), at);
        ++m_pos;
        QString name;
        while (m_pos < int(m_src.size()) && m_src[m_pos] != '}') {
            if (!isSpace(m_src[m_pos]))
                name += QString::fromUcs4(&m_src[m_pos], 1);
            ++m_pos;
        }
        if (m_pos >= int(m_src.size()))
            fail(QStringLiteral("Chave '{' sem a '}' correspondente."), at);
        ++m_pos;
        return name;
    }

    // Returns the text between the braces unparsed, for colours, lengths and column formats. Inner
    // braces stay in the result: {{a}b} gives {a}b.
    QString rawGroup(int at)
    {
        if (!peekChar('{'))
            fail(QStringLiteral("Falta um argumento entre chaves."), at);
        const int open = m_pos;
        ++m_pos;
        int depth = 1;
        QString out;
        while (m_pos < int(m_src.size())) {
            const char32_t c = m_src[m_pos++];
            if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                return out;
            out += QString::fromUcs4(&c, 1);
        }
        fail(QStringLiteral("Chave '{' sem a '}' correspondente."), open);
    }

    Node environmentAtom(const Token &t)
    {
        const QString name = parseEnvName(t.start);
        const auto env = environment(name);
        if (!env)
            fail(QStringLiteral("Ambiente desconhecido: ") + name, t.start);
        if (env->plain) {
            Node g;
            g.kind = NodeKind::Group;
            g.body = parseRowsOrList(true);
            expectEnd(name, t.start);
            return g;
        }
        QString columns;
        if (env->columnsArg)
            columns = rawGroup(t.start);
        // The column count of alignedat is read so that it does not turn up in the first cell, and
        // is then dropped.
        if (env->countArg)
            rawGroup(t.start);
        return arrayRows(env->kind, *env, t.start, name, columns);
    }

    // Used for the plain environments; arrayRows makes the same test itself. A missing \end is
    // reported at the \begin, a wrong name at the \end.
    void expectEnd(const QString &name, int at)
    {
        const Token t = nextMath();
        if (!(t.type == Tok::Command && t.name == QLatin1String("end")))
            fail(QStringLiteral("\\begin{") + name + QStringLiteral("} sem \\end."), at);
        const QString endName = parseEnvName(t.start);
        if (endName != name)
            fail(QStringLiteral("\\begin{") + name + QStringLiteral("} fechado por \\end{") + endName
                     + QStringLiteral("}."),
                 t.start);
    }

    // Each letter stores whether a bar stood before it, and one entry is added after the loop for
    // the right edge, so columnRules is one longer than columns. The format |l|c r| gives columns
    // l, c, r and rules 1, 1, 0, 1.
    void parseColumns(const QString &layout, ArrayData &data, int at)
    {
        bool ruleBefore = false;
        data.columnRules.clear();
        for (const QChar ch : layout) {
            switch (ch.unicode()) {
            case 'l':
            case 'c':
            case 'r':
                data.columnRules.push_back(ruleBefore);
                ruleBefore = false;
                data.columns.push_back(ch == QLatin1Char('l')   ? ColumnAlign::Left
                                       : ch == QLatin1Char('c') ? ColumnAlign::Center
                                                                : ColumnAlign::Right);
                break;
            case '|':
                // This is a flag and not a count, so || makes one rule.
                ruleBefore = true;
                break;
            case ' ':
            case ':':
                break;
            default:
                // Column types with arguments, such as p{3cm} or @{}, end up here.
                fail(QStringLiteral("Coluna inválida na tabela: ") + ch, at);
            }
        }
        data.columnRules.push_back(ruleBefore);
        if (data.columns.empty())
            fail(QStringLiteral("Tabela sem colunas."), at);
    }

    // Reads cells up to the closing token and consumes that too. kind is passed apart from env
    // because \substack hands over a default EnvironmentInfo. at is the position of the opening
    // and is used for errors about the table as a whole.
    Node arrayRows(ArrayKind kind, const EnvironmentInfo &env, int at, const QString &envName,
                   const QString &columns = {})
    {
        auto data = std::make_shared<ArrayData>();
        data->kind = kind;
        data->display = env.display;
        data->left = env.left;
        data->right = env.right;
        if (env.columnsArg)
            parseColumns(columns, *data, at);
        std::vector<NodeList> row;
        int rules = 0;
        while (true) {
            // \hline rules before a row.
            while (true) {
                const Token h = peekMath();
                if (h.type == Tok::Command
                    && (h.name == QLatin1String("hline") || h.name == QLatin1String("hdashline"))) {
                    nextMath();
                    if (row.empty())
                        ++rules;
                    continue;
                }
                break;
            }
            // Stored once per row: after an & the row already holds cells, so later cells add no
            // entry. Two \hline commands before the first row make rowRules[0] equal to 2.
            if (row.empty())
                data->rowRules.push_back(rules), rules = 0;
            // An empty cell gives an empty list, which still counts as a column: a & & b is a row
            // of three.
            NodeList cell = parseList();
            row.push_back(std::move(cell));
            const Token stop = nextMath();
            if (stop.type == Tok::Amp)
                continue;
            if (stop.type == Tok::Command
                && (stop.name == QLatin1String("\\") || stop.name == QLatin1String("cr")
                    || stop.name == QLatin1String("newline"))) {
                skipOptionalBracket();
                data->rows.push_back(std::move(row));
                // Cleared after the move because the loop takes an empty row as the sign that a
                // new one is starting.
                row.clear();
                continue;
            }
            // Without a name the table belongs to \substack and closes with its brace; an
            // environment needs an \end with the same name.
            if (envName.isEmpty()) {
                if (stop.type != Tok::Close)
                    fail(QStringLiteral("Chave '{' sem a '}' correspondente."), at);
            } else {
                if (!(stop.type == Tok::Command && stop.name == QLatin1String("end")))
                    fail(QStringLiteral("\\begin{") + envName + QStringLiteral("} sem \\end."), at);
                const QString endName = parseEnvName(stop.start);
                if (endName != envName)
                    fail(QStringLiteral("\\begin{") + envName + QStringLiteral("} fechado por \\end{")
                             + endName + QStringLiteral("}."),
                         stop.start);
            }
            data->rows.push_back(std::move(row));
            break;
        }
        // A trailing \\ leaves an empty last row.
        if (data->rows.size() > 1 && data->rows.back().size() == 1 && data->rows.back().front().empty()) {
            data->rows.pop_back();
            data->rowRules.resize(data->rows.size() + 1, 0);
            data->rowRules.back() = rules;
        } else {
            data->rowRules.resize(data->rows.size() + 1, 0);
            data->rowRules.back() = rules;
        }
        // Most other kinds have no column format, so comparing against their empty columns would
        // refuse any row. A row shorter than the format passes, but with {cc} the row a & b & c
        // fails.
        if (kind == ArrayKind::Array) {
            size_t widest = 0;
            for (const auto &r : data->rows)
                widest = std::max(widest, r.size());
            if (widest > data->columns.size())
                fail(QStringLiteral("Linha com mais colunas que o formato da tabela."), at);
        }
        Node n;
        n.kind = NodeKind::Array;
        n.array = std::move(data);
        return n;
    }

    // ---- text ----------------------------------------------------------------------------

    Node textAtom(Variant variant, const QString &owner)
    {
        Node n;
        n.kind = NodeKind::Text;
        // Blanks between the command and its argument are skipped; those after the '{' belong to
        // the text.
        skipSpaces();
        if (m_pos >= int(m_src.size()) || m_src[m_pos] != '{') {
            // \text x takes one character, like TeX.
            if (m_pos >= int(m_src.size()))
                fail(QStringLiteral("Falta o argumento de ") + owner + QLatin1Char('.'), m_pos);
            Node s = symbolNode(m_src[m_pos++], AtomClass::Ord, variant);
            s.textMode = true;
            n.body.push_back(std::move(s));
            return n;
        }
        const int open = m_pos++;
        parseTextInto(n.body, variant, open);
        return n;
    }

    // Starts just after a '{' and returns just after its '}'. Characters are read raw, so ^, _ and
    // & are plain text here. An inner braced group appends to the same out list and adds no node
    // of its own.
    void parseTextInto(NodeList &out, Variant variant, int open)
    {
        DepthGuard guard(*this);
        // Collapses a run of blanks into one: a and b with three blanks between them give a, one
        // space and b. Line ends in the source count as blanks.
        bool lastSpace = false;
        auto addChar = [&](char32_t c) {
            Node s = symbolNode(c, AtomClass::Ord, variant);
            s.textMode = true;
            out.push_back(std::move(s));
            lastSpace = c == ' ';
        };
        while (true) {
            if (m_pos >= int(m_src.size()))
                fail(QStringLiteral("Chave '{' sem a '}' correspondente."), open);
            const char32_t c = m_src[m_pos];
            if (c == '}') {
                ++m_pos;
                return;
            }
            if (c == '{') {
                const int inner = m_pos++;
                parseTextInto(out, variant, inner);
                continue;
            }
            if (isSpace(c)) {
                ++m_pos;
                if (!lastSpace)
                    addChar(' ');
                continue;
            }
            // The tie adds its space even right after another one, unlike the branch above. Blanks
            // that follow it are absorbed.
            if (c == '~') {
                ++m_pos;
                addChar(' ');
                continue;
            }
            if (c == '$') {
                const int start = m_pos++;
                ++m_dollarDepth;
                Node g;
                g.kind = NodeKind::Group;
                g.body = parseList();
                --m_dollarDepth;
                const Token end = nextMath();
                if (end.type != Tok::Dollar)
                    fail(QStringLiteral("Fórmula dentro do texto sem o '$' de fechamento."), start);
                out.push_back(std::move(g));
                lastSpace = false;
                continue;
            }
            if (c == '\\') {
                // lexAt does not skip the blanks after the command as the math methods would, so
                // the space in \ldots x is kept.
                const Token t = lexAt(m_pos);
                m_pos = t.end;
                textCommand(t, out, variant, lastSpace);
                continue;
            }
            ++m_pos;
            addChar(c);
        }
    }

    // On entry m_pos is already past the command name. lastSpace is the caller's flag, and a
    // branch that adds output also updates it, since it decides whether a blank after the command
    // is kept.
    void textCommand(const Token &t, NodeList &out, Variant variant, bool &lastSpace)
    {
        const QString &name = t.name;
        auto addChar = [&](char32_t c) {
            Node s = symbolNode(c, AtomClass::Ord, variant);
            s.textMode = true;
            out.push_back(std::move(s));
            lastSpace = false;
        };
        // These characters mean something to the parser, or to TeX, and take a backslash to appear
        // as text. contains looks for a substring, hence the size test before it.
        if (name.size() == 1 && QStringLiteral("$%&#_{}").contains(name)) {
            addChar(name.at(0).unicode());
            return;
        }
        if (auto space = namedSpace(name)) {
            out.push_back(spaceNode(*space));
            // Blanks typed after \, or \quad are dropped, as if a space had just been written.
            lastSpace = true;
            return;
        }
        // A line break adds nothing to a text run and is passed over.
        if (name == QLatin1String("\\") || name == QLatin1String("newline"))
            return;
        static const QHash<QString, char32_t> combining = {
            {QStringLiteral("'"), 0x301}, {QStringLiteral("`"), 0x300}, {QStringLiteral("^"), 0x302},
            {QStringLiteral("~"), 0x303}, {QStringLiteral("\""), 0x308}, {QStringLiteral("c"), 0x327},
            {QStringLiteral("="), 0x304}, {QStringLiteral("."), 0x307}, {QStringLiteral("u"), 0x306},
            {QStringLiteral("v"), 0x30C},
        };
        if (auto it = combining.constFind(name); it != combining.constEnd()) {
            char32_t base = 0;
            skipSpaces();
            // The letter may stand bare or in braces, and the braces hold one character: \'{e}
            // works and \'{ea} fails, while \'{} leaves base at 0 and fails in the test below.
            if (m_pos < int(m_src.size()) && m_src[m_pos] == '{') {
                ++m_pos;
                if (m_pos < int(m_src.size()) && m_src[m_pos] != '}')
                    base = m_src[m_pos++];
                if (m_pos >= int(m_src.size()) || m_src[m_pos] != '}')
                    fail(QStringLiteral("Acento de texto mal formado."), t.start);
                ++m_pos;
            } else if (m_pos < int(m_src.size())) {
                base = m_src[m_pos++];
            }
            if (!base)
                fail(QStringLiteral("Acento de texto sem letra."), t.start);
            const char32_t pair[2] = {base, *it};
            // NFC joins the letter and its mark where Unicode has a composed form: \'e is U+0065
            // with U+0301 and becomes the single U+00E9. Other pairs stay two characters, which is
            // why the result is added in a loop.
            const QString composed = QString::fromUcs4(pair, 2).normalized(QString::NormalizationForm_C);
            for (const char32_t c : composed.toStdU32String())
                addChar(c);
            return;
        }
        static const QHash<QString, Variant> nested = {
            {QStringLiteral("text"), Variant::Roman},   {QStringLiteral("textrm"), Variant::Roman},
            {QStringLiteral("textnormal"), Variant::Roman}, {QStringLiteral("textup"), Variant::Roman},
            {QStringLiteral("textbf"), Variant::Bold},  {QStringLiteral("textit"), Variant::Italic},
            {QStringLiteral("emph"), Variant::Italic},  {QStringLiteral("textsf"), Variant::SansSerif},
            {QStringLiteral("texttt"), Variant::Typewriter}, {QStringLiteral("mbox"), Variant::Roman},
        };
        // An inner font command replaces the alphabet and does not combine with the outer one: in
        // \textbf{a \textit{b}} the b is Italic. Braces are required here, while textAtom also
        // accepts a single character.
        if (auto it = nested.constFind(name); it != nested.constEnd()) {
            skipSpaces();
            if (m_pos >= int(m_src.size()) || m_src[m_pos] != '{')
                fail(QStringLiteral("Falta o argumento de ") + commandText(name) + QLatin1Char('.'), t.start);
            const int open = m_pos++;
            parseTextInto(out, *it, open);
            lastSpace = false;
            return;
        }
        static const QHash<QString, char32_t> symbols = {
            {QStringLiteral("textdegree"), 0xB0}, {QStringLiteral("degree"), 0xB0},
            {QStringLiteral("ldots"), 0x2026},    {QStringLiteral("dots"), 0x2026},
            {QStringLiteral("textbackslash"), '\\'}, {QStringLiteral("S"), 0xA7},
            {QStringLiteral("P"), 0xB6},          {QStringLiteral("textendash"), 0x2013},
            {QStringLiteral("textemdash"), 0x2014}, {QStringLiteral("pounds"), 0xA3},
        };
        if (auto it = symbols.constFind(name); it != symbols.constEnd()) {
            addChar(*it);
            return;
        }
        fail(QStringLiteral("Comando desconhecido no texto: ") + commandText(name), t.start);
    }

    // ---- arguments of other kinds ----------------------------------------------------------

    QRgb parseColor()
    {
        const int at = m_pos;
        QString model;
        // Reads the optional model of \color[HTML]{f00} as far as the ']'. HTML is the one model
        // that changes how the value is read; it adds the '#' that Qt needs.
        if (peekChar('[')) {
            ++m_pos;
            while (m_pos < int(m_src.size()) && m_src[m_pos] != ']')
                model += QString::fromUcs4(&m_src[m_pos++], 1);
            if (m_pos < int(m_src.size()))
                ++m_pos;
        }
        QString name = rawGroup(at).trimmed();
        if (model.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0 && !name.startsWith(QLatin1Char('#')))
            name.prepend(QLatin1Char('#'));
        // Six hex digits count as a colour value even without a model, so \color{ff0000} gives
        // opaque red. A value of three digits needs the HTML model or its own '#'.
        static const QRegularExpression bareHex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        if (bareHex.match(name).hasMatch())
            name.prepend(QLatin1Char('#'));
        QColor color = QColor::fromString(name);
        if (!color.isValid())
            fail(QStringLiteral("Cor desconhecida: ") + name, at);
        // rgba keeps the alpha that Qt reads from a value of the form #AARRGGBB, where rgb would
        // make it opaque.
        return color.rgba();
    }

    // Accepts both the braced form, \hspace{1cm}, and the bare TeX form, \kern-0.5em.
    float parseDimension(const Token &t)
    {
        skipSpaces();
        QString text;
        if (m_pos < int(m_src.size()) && m_src[m_pos] == '{') {
            text = rawGroup(t.start).trimmed();
        } else {
            while (m_pos < int(m_src.size())
                   && (m_src[m_pos] == '-' || m_src[m_pos] == '+' || m_src[m_pos] == '.'
                       || m_src[m_pos] == ',' || (m_src[m_pos] >= '0' && m_src[m_pos] <= '9')))
                text += QChar(char16_t(m_src[m_pos++]));
            skipSpaces();
            // At most two letters are taken as the unit, so \kern1emx stops after em and leaves x
            // in the formula.
            for (int i = 0; i < 2 && m_pos < int(m_src.size()) && isAsciiLetter(m_src[m_pos]); ++i)
                text += QChar(char16_t(m_src[m_pos++]));
        }
        // The number has to end in a digit and may use a comma: .5em and 1,5em match, 1.em does
        // not.
        static const QRegularExpression re(QStringLiteral("^([-+]?\\s*[0-9]*[.,]?[0-9]+)\\s*([a-z]{2})$"));
        const auto m = re.match(text);
        if (!m.hasMatch())
            fail(QStringLiteral("Medida inválida: ") + text, t.start);
        QString number = m.captured(1);
        // toFloat follows the C locale, so the comma has to become a point and a blank after the
        // sign has to go.
        number.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        const float value = number.toFloat();
        const QString unit = m.captured(2);
        // Factors that turn a unit into em, with 10pt to the em: 5pt becomes 0.5, and 18mu becomes
        // 1.
        static const QHash<QString, float> units = {
            {QStringLiteral("em"), 1.0f},          {QStringLiteral("ex"), 0.431f},
            {QStringLiteral("mu"), kMathParserMu},            {QStringLiteral("pt"), 0.1f},
            {QStringLiteral("px"), 0.1f},           {QStringLiteral("bp"), 0.1004f},
            {QStringLiteral("mm"), 0.2845f},        {QStringLiteral("cm"), 2.845f},
            {QStringLiteral("in"), 7.227f},         {QStringLiteral("pc"), 1.2f},
        };
        auto it = units.constFind(unit);
        if (it == units.constEnd())
            fail(QStringLiteral("Unidade desconhecida: ") + unit, t.start);
        // Keeps a single length from stretching the formula without bound: 10cm is 28.45 em and
        // comes out as 20.
        return std::clamp(value * *it, -20.0f, 20.0f);
    }

    std::u32string m_src;
    // Index of the next character to read. It may equal the size of m_src, so it is tested before
    // an element is read.
    int m_pos = 0;
    int m_depth = 0;
    int m_dollarDepth = 0;
    // Alphabet for the symbols made by charAtom and commandAtom; text runs receive theirs as a
    // parameter.
    Variant m_variant = Variant::Normal;

    friend struct DepthGuard;
};

} // namespace

// ParseFailure ends here, so malformed input reaches the caller as a result with an empty list,
// the message and its position. Other exceptions, such as a failed allocation, pass through.
ParseResult parseFormula(const QString &source)
{
    ParseResult result;
    try {
        Parser parser(source);
        result.list = parser.parseTop();
    } catch (const ParseFailure &f) {
        result.list.clear();
        result.error = f.message;
        result.errorPosition = f.position;
    }
    return result;
}

} // namespace kelvra::math
