/*
 * Scans a formula once, tracking how deeply it is nested, and notes the positions of relations and
 * binary operators outside all groups. The relations become the break points if there are any,
 * otherwise the operators do. Each piece then runs from one break point to the next, so the symbol
 * opens the line it leads. A formula that is short, holds an environment or would break too often
 * is returned whole.
 */
#include "core/utils/split_display_math.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <vector>

namespace kelvra {

namespace {

// Counted in UTF-16 units after trimming: a formula of 11 stays whole, one of 12 may be split.
constexpr qsizetype kMinLength = 12;
// Five breaks make six pieces. A sixth break does not shorten the list: the whole formula then
// stays in one piece.
constexpr size_t kMaxBreaks = 5;

// Compared with the complete command, so \le does not match the start of \left, nor \in that of
// \int. The single characters =, < and > are handled in the scan itself.
constexpr std::array kRelationCommands = {
    QLatin1StringView("\\le"),      QLatin1StringView("\\leq"),       QLatin1StringView("\\ge"),
    QLatin1StringView("\\geq"),     QLatin1StringView("\\ne"),        QLatin1StringView("\\neq"),
    QLatin1StringView("\\approx"),  QLatin1StringView("\\equiv"),     QLatin1StringView("\\sim"),
    QLatin1StringView("\\simeq"),   QLatin1StringView("\\cong"),      QLatin1StringView("\\propto"),
    QLatin1StringView("\\to"),      QLatin1StringView("\\rightarrow"), QLatin1StringView("\\Rightarrow"),
    QLatin1StringView("\\Leftrightarrow"), QLatin1StringView("\\iff"), QLatin1StringView("\\implies"),
    QLatin1StringView("\\mapsto"),  QLatin1StringView("\\in"),        QLatin1StringView("\\subset"),
    QLatin1StringView("\\subseteq"), QLatin1StringView("\\supset"),   QLatin1StringView("\\supseteq"),
};

// Like + and −, these break a formula only when isBinary finds an operand before them.
constexpr std::array kOperatorCommands = {
    QLatin1StringView("\\pm"),   QLatin1StringView("\\mp"),  QLatin1StringView("\\cdot"),
    QLatin1StringView("\\times"), QLatin1StringView("\\div"), QLatin1StringView("\\cup"),
    QLatin1StringView("\\cap"),  QLatin1StringView("\\oplus"), QLatin1StringView("\\otimes"),
};

template <size_t N>
bool isIn(const std::array<QLatin1StringView, N> &set, QStringView command)
{
    return std::find(set.begin(), set.end(), command) != set.end();
}

bool isRelationCommand(QStringView c) { return isIn(kRelationCommands, c); }
bool isOperatorCommand(QStringView c) { return isIn(kOperatorCommands, c); }

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The command at i (t[i] is a backslash): a backslash with a run of ASCII letters or with
// any one character; a lone backslash at the end stands for itself. Returns its length.
qsizetype commandLength(QStringView t, qsizetype i)
{
    qsizetype j = i + 1;
    if (j >= t.size())
        return 1;
    // An escaped brace such as \{ is passed over as one command of two characters, so it does not
    // change the nesting depth.
    if (!isAsciiLetter(t[j]))
        return 2;
    while (j < t.size() && isAsciiLetter(t[j]))
        ++j;
    return j - i;
}

// Whether the +, − or operator command at i joins two operands rather than signs one:
// what stands before it (blanks skipped) must end an operand.
bool isBinary(QStringView t, qsizetype i)
{
    qsizetype j = i - 1;
    while (j >= 0 && t[j] == u' ')
        --j;
    if (j < 0)
        return false;
    const QChar c = t[j];
    // A letter may be a variable or the end of a command, so the whole run is read back to a
    // possible backslash. After \alpha a minus is binary; after \cdot or \to it is a sign.
    if (isAsciiLetter(c)) {
        qsizetype k = j;
        while (k >= 0 && isAsciiLetter(t[k]))
            --k;
        if (k >= 0 && t[k] == u'\\') {
            const QStringView w = t.mid(k, j - k + 1);
            if (isRelationCommand(w))
                return false;
            return !isOperatorCommand(w);
        }
    }
    return isAsciiDigit(c) || isAsciiLetter(c) || c == u')' || c == u']' || c == u'}' || c == u'|' || c == u'.';
}

} // namespace

QStringList splitDisplayMath(const QString &source)
{
    const QStringView t = QStringView(source).trimmed();
    if (t.size() < kMinLength || t.contains(QLatin1StringView("\\begin{")))
        return {source};

    std::vector<qsizetype> relations;
    std::vector<qsizetype> operators;
    int depth = 0;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == u'\\') {
            const qsizetype length = commandLength(t, i);
            const QStringView command = t.mid(i, length);
            if (command == QLatin1StringView("\\left") || command == QLatin1StringView("\\right")) {
                // The delimiter is skipped together with \left or \right, which alone change the
                // depth. Otherwise the parenthesis of \left( would be counted a second time, and a
                // mixed pair such as \left[ … \right) or an invisible \left. would need its own
                // handling.
                qsizetype j = i + length;
                while (j < t.size() && t[j] == u' ')
                    ++j;
                if (j < t.size())
                    j += t[j] == u'\\' ? commandLength(t, j) : 1;
                depth += command == QLatin1StringView("\\left") ? 1 : -1;
                i = j;
                continue;
            }
            // A symbol at the very start is no break point, since the piece before it would be
            // empty.
            if (depth == 0 && i != 0) {
                if (isRelationCommand(command))
                    relations.push_back(i);
                else if (isOperatorCommand(command) && isBinary(t, i))
                    operators.push_back(i);
            }
            i += length;
            continue;
        }
        if (c == u'{' || c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u')' || c == u']') {
            --depth;
        } else if (depth == 0 && i != 0) {
            if (c == u'=' || c == u'<' || c == u'>')
                relations.push_back(i);
            else if ((c == u'+' || c == u'-') && isBinary(t, i))
                operators.push_back(i);
        }
        ++i;
    }

    // «x^2 + 2x + 1 = 0» has a relation, so its plus signs are ignored and it gives «x^2 + 2x + 1»
    // and «{}= 0». «a + b + c + d» has none and gives four pieces.
    const std::vector<qsizetype> &points = relations.empty() ? operators : relations;
    if (points.empty() || points.size() > kMaxBreaks)
        return {source};
    QStringList pieces;
    qsizetype from = 0;
    // One round more than there are break points: the last piece runs to the end of the formula.
    for (size_t p = 0; p <= points.size(); ++p) {
        const qsizetype to = p < points.size() ? points[p] : t.size();
        const QStringView piece = t.mid(from, to - from).trimmed();
        if (piece.isEmpty())
            return {source};
        pieces << (p == 0 ? piece.toString() : QStringLiteral("{}") + piece.toString());
        from = to;
    }
    return pieces;
}

} // namespace kelvra
