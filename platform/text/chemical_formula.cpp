#include "platform/text/chemical_formula.h"

#include <QRegularExpression>
#include <QSet>

namespace kelvra::math {

namespace {

const QSet<QString> &elementSymbols()
{
    static const QSet<QString> symbols{
        "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K",  "Ca",
        "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr",
        "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
        "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg",
        "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm",
        "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};
    return symbols;
}

// A run of letters outside commands, where it stands in the source.
struct LetterRun {
    qsizetype at = 0;
    QString letters;
    QStringList symbols; // the run split into element symbols; empty when it does not split
};

QStringList splitIntoSymbols(const QString &letters)
{
    static const QRegularExpression symbol(QStringLiteral("[A-Z][a-z]?"));
    QStringList out;
    qsizetype at = 0;
    while (at < letters.size()) {
        const auto m = symbol.match(letters, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return {};
        QString s = m.captured(0);
        // "Co" is cobalt, but "CO" is carbon and oxygen: a two-letter symbol only when known.
        if (s.size() == 2 && !elementSymbols().contains(s))
            s.chop(1);
        if (!elementSymbols().contains(s))
            return {};
        out << s;
        at += s.size();
    }
    return out;
}

// The letter runs of a source, commands ("\rightarrow") and the arguments of the text
// commands ("\text{mol}") left out.
QList<LetterRun> letterRuns(const QString &source)
{
    static const QRegularExpression textArgument(QStringLiteral("^\\\\(?:text|mathrm|textrm|operatorname|mathit|mathbf)\\s*\\{[^{}]*\\}"));
    QList<LetterRun> runs;
    qsizetype i = 0;
    while (i < source.size()) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('\\')) {
            const auto m = textArgument.match(QStringView(source).mid(i));
            if (m.hasMatch()) {
                i += m.capturedLength();
                continue;
            }
            ++i;
            while (i < source.size() && source.at(i).isLetter())
                ++i;
            continue;
        }
        if (c.isLetter() && c.unicode() < 0x80) {
            LetterRun run{i, {}, {}};
            while (i < source.size() && source.at(i).isLetter() && source.at(i).unicode() < 0x80)
                run.letters += source.at(i++);
            runs << run;
            continue;
        }
        ++i;
    }
    return runs;
}

bool readsAsChemistry(const QString &source, QList<LetterRun> &runs)
{
    if (source.contains(QLatin1Char('=')))
        return false;
    bool capitalised = false;
    for (LetterRun &run : runs) {
        if (run.letters.at(0).isLower()) {
            if (run.letters.size() > 1)
                return false; // a word or a function name: mathematics or text
            continue;         // a lone variable, such as a coefficient "x"
        }
        run.symbols = splitIntoSymbols(run.letters);
        if (run.symbols.isEmpty())
            return false;
        capitalised = true;
    }
    if (!capitalised)
        return false;
    static const QRegularExpression arrow(QStringLiteral("\\\\(?:long)?(?:right|left|rightleft)(?:arrow|harpoons)|\\\\to\\b"));
    static const QRegularExpression count(QStringLiteral("[A-Za-z)]_(?:\\{\\s*)?(?:[2-9]|\\d{2,})"));
    static const QRegularExpression isotope(QStringLiteral("\\^\\{?\\d+\\}?\\s*[A-Z]"));
    static const QRegularExpression charge(QStringLiteral("[A-Za-z)]\\^\\{?\\d*[+-]\\}?"));
    if (source.contains(arrow) || source.contains(isotope) || source.contains(charge))
        return true;
    int symbols = 0;
    bool twoLetters = false;
    for (const LetterRun &run : std::as_const(runs)) {
        symbols += int(run.symbols.size());
        for (const QString &s : run.symbols)
            twoLetters = twoLetters || s.size() == 2;
    }
    if (twoLetters)
        return true;
    // A count after a symbol: "H_2O", "CO_2"; of a single symbol only the gases written so
    // ("O_2", "H_2", "N_2"), since "V_2" or "P_2" are quantities more often than not.
    static const QRegularExpression gas(QStringLiteral("^\\s*[HON]_\\{?2\\}?\\s*$"));
    return source.contains(count) && (symbols >= 2 || source.contains(gas));
}

} // namespace

QString uprightChemistry(const QString &source)
{
    if (!source.contains(QRegularExpression(QStringLiteral("[A-Z]"))))
        return source;
    QList<LetterRun> runs = letterRuns(source);
    if (!readsAsChemistry(source, runs))
        return source;
    QString out;
    qsizetype at = 0;
    for (const LetterRun &run : std::as_const(runs)) {
        if (run.symbols.isEmpty())
            continue;
        out += QStringView(source).mid(at, run.at - at);
        for (const QString &s : run.symbols)
            out += QStringLiteral("\\mathrm{") + s + QLatin1Char('}');
        at = run.at + run.letters.size();
    }
    out += QStringView(source).mid(at);
    return out;
}

} // namespace kelvra::math
