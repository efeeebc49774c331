/*
 * Rewrites a formula in three passes, each working on the result of the one before: environments
 * are dropped or renamed, commands are replaced from a table, then labels and numbering switches
 * are deleted. The passes share one helper that copies the text between matches and lets a
 * callback write what stands in place of each match. The tables hold the vocabulary and the
 * patterns find the places, so source that no pattern matches comes out unchanged.
 */
#include "core/utils/sanitize_latex.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <vector>

namespace kelvra {

namespace {

// One row of a table, as views of string literals, so the tables need no allocation. Environment
// rows hold bare names on both sides; in command rows only the replacement carries its backslash.
struct Rename {
    QLatin1StringView from;
    QLatin1StringView to;
};

// Environments whose \begin and \end vanish; the content stays.
constexpr std::array kRemovedEnvironments = {
    QLatin1StringView("equation"), QLatin1StringView("equation*"),
    QLatin1StringView("displaymath"), QLatin1StringView("math"),
};

// Document environments and the inner ones the typesetter draws in their place.
constexpr std::array kRenamedEnvironments = {
    Rename{QLatin1StringView("align"), QLatin1StringView("aligned")},
    Rename{QLatin1StringView("align*"), QLatin1StringView("aligned")},
    Rename{QLatin1StringView("eqnarray"), QLatin1StringView("aligned")},
    Rename{QLatin1StringView("eqnarray*"), QLatin1StringView("aligned")},
    Rename{QLatin1StringView("split"), QLatin1StringView("aligned")},
    Rename{QLatin1StringView("alignat"), QLatin1StringView("alignedat")},
    Rename{QLatin1StringView("alignat*"), QLatin1StringView("alignedat")},
    Rename{QLatin1StringView("gather"), QLatin1StringView("gathered")},
    Rename{QLatin1StringView("gather*"), QLatin1StringView("gathered")},
    Rename{QLatin1StringView("multline"), QLatin1StringView("gathered")},
    Rename{QLatin1StringView("multline*"), QLatin1StringView("gathered")},
};

// Commands as authors write them (without the backslash) and what replaces them.
constexpr std::array kCommands = {
    Rename{QLatin1StringView("arcsen"), QLatin1StringView("\\arcsin")},
    Rename{QLatin1StringView("arccossec"), QLatin1StringView("\\operatorname{arccossec}")},
    Rename{QLatin1StringView("arccotg"), QLatin1StringView("\\operatorname{arccot}")},
    Rename{QLatin1StringView("arctg"), QLatin1StringView("\\arctan")},
    Rename{QLatin1StringView("cossec"), QLatin1StringView("\\csc")},
    Rename{QLatin1StringView("cosec"), QLatin1StringView("\\csc")},
    Rename{QLatin1StringView("cotg"), QLatin1StringView("\\cot")},
    Rename{QLatin1StringView("senh"), QLatin1StringView("\\sinh")},
    Rename{QLatin1StringView("tgh"), QLatin1StringView("\\tanh")},
    Rename{QLatin1StringView("sen"), QLatin1StringView("\\sin")},
    Rename{QLatin1StringView("tg"), QLatin1StringView("\\tan")},
    Rename{QLatin1StringView("mdc"), QLatin1StringView("\\operatorname{mdc}")},
    Rename{QLatin1StringView("mmc"), QLatin1StringView("\\operatorname{mmc}")},
    Rename{QLatin1StringView("R"), QLatin1StringView("\\mathbb{R}")},
    Rename{QLatin1StringView("N"), QLatin1StringView("\\mathbb{N}")},
    Rename{QLatin1StringView("Z"), QLatin1StringView("\\mathbb{Z}")},
    Rename{QLatin1StringView("Q"), QLatin1StringView("\\mathbb{Q}")},
    Rename{QLatin1StringView("C"), QLatin1StringView("\\mathbb{C}")},
};

// Matches \begin and \end of any environment, listed or not; the callback in sanitizeLatex decides
// what happens to the name. The star belongs to the captured name, which is why the tables list
// «align» and «align*» separately.
const QRegularExpression &environmentPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\\(begin|end)\s*\{([a-zA-Z]+\*?)\})"));
    return pattern;
}

// The names longest first (equal lengths in table order), so an alternation never stops at
// a prefix; a following letter means another command (\sen in \senha, \R in \Rightarrow).
const QRegularExpression &commandPattern()
{
    static const QRegularExpression pattern = [] {
        std::vector<QLatin1StringView> names;
        for (const Rename &c : kCommands)
            names.push_back(c.from);
        // For example «senh» is placed before «sen», and «arccossec» comes first of all.
        std::stable_sort(names.begin(), names.end(),
                         [](QLatin1StringView a, QLatin1StringView b) { return a.size() > b.size(); });
        QStringList alternatives;
        for (QLatin1StringView n : names)
            alternatives << QRegularExpression::escape(n);
        return QRegularExpression(QStringLiteral("\\\\(") + alternatives.join(u'|') + QStringLiteral(")(?![a-zA-Z])"));
    }();
    return pattern;
}

// A label goes together with its braces, up to the first closing one. \nonumber and \notag take no
// argument, so the letter check keeps a longer command that begins with either name from being
// cut.
const QRegularExpression &noisePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\\label\s*\{[^}]*\}|\\(nonumber|notag)(?![a-zA-Z]))"));
    return pattern;
}

// Calls replace(match, out) for each match, in order. The callback appends the replacement to out;
// if it appends nothing, the match is deleted. Replacements are not scanned again within the same
// pass, so one cannot trigger another.
template <class Replace>
QString replaceMatches(const QString &source, const QRegularExpression &pattern, Replace &&replace)
{
    auto it = pattern.globalMatch(source);
    // With no match the source is returned as it is, sharing its data instead of building a copy.
    if (!it.hasNext())
        return source;
    QString out;
    out.reserve(source.size() + 16);
    qsizetype at = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(source).mid(at, m.capturedStart() - at);
        replace(m, out);
        at = m.capturedEnd();
    }
    out += QStringView(source).mid(at);
    return out;
}

} // namespace

QString sanitizeLatex(const QString &source)
{
    if (source.isEmpty())
        return source;
    QString s = replaceMatches(source, environmentPattern(), [](const QRegularExpressionMatch &m, QString &out) {
        const QStringView name = m.capturedView(2);
        // Returning without writing drops the \begin or \end itself; the formula between them is
        // copied as ordinary text by replaceMatches.
        if (std::find(kRemovedEnvironments.begin(), kRemovedEnvironments.end(), name) != kRemovedEnvironments.end())
            return;
        for (const Rename &r : kRenamedEnvironments) {
            if (name == r.from) {
                out += u'\\';
                // Group 1 is «begin» or «end», so one row serves both: \begin{align*} becomes
                // \begin{aligned}, and \end{align*} becomes \end{aligned}.
                out += m.capturedView(1);
                out += u'{';
                out += r.to;
                out += u'}';
                return;
            }
        }
        // An environment in neither table, such as a matrix, is written back exactly as matched;
        // without this line its \begin and \end would vanish.
        out += m.capturedView(0);
    });
    // The pattern is built from kCommands, so each name it captures is found in the loop and no
    // fallback is needed. A name added to the pattern by another route would be deleted from the
    // formula.
    s = replaceMatches(s, commandPattern(), [](const QRegularExpressionMatch &m, QString &out) {
        const QStringView name = m.capturedView(1);
        for (const Rename &c : kCommands) {
            if (name == c.from) {
                out += c.to;
                return;
            }
        }
    });
    return replaceMatches(s, noisePattern(), [](const QRegularExpressionMatch &, QString &) {});
}

} // namespace kelvra
