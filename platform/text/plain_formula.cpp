#include "platform/text/plain_formula.h"

#include <QRegularExpression>
#include <QSet>

namespace kelvra {

namespace {

// The element symbols: a run of capital letters reads as chemistry only when each of its
// symbols is one.
const QSet<QString> &elements()
{
    static const QSet<QString> symbols = [] {
        QSet<QString> s;
        for (const char *e :
             {"H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar", "K",
              "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr",
              "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La",
              "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os",
              "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu"})
            s.insert(QString::fromLatin1(e));
        return s;
    }();
    return symbols;
}

// A number, maybe signed, with decimal comma or point, thousands marks, a thin space or a
// percent sign; nothing else.
const QRegularExpression &numberPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*[-+]?\s*\d+(?:(?:\{,\}|[.,]|\\,|\\ |\s)\d+)*\s*(?:\\%|%)?\s*$)"));
    return re;
}

// Symbols with optional counts (H_2, H_{2}), groups in parentheses with a count, and an
// optional charge (^{2-}, ^+, ^{3+}); a leading coefficient is allowed (2H_2O).
const QRegularExpression &chemistryPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*\d*(?:(?:[A-Z][a-z]?|\((?:[A-Z][a-z]?(?:_\{?\d+\}?)?)+\))(?:_\{?\d+\}?)?)+(?:\^\{?\d*[+-]\}?)?\s*$)"));
    return re;
}

bool symbolsAreElements(const QString &tex)
{
    static const QRegularExpression symbol(QStringLiteral("[A-Z][a-z]?"));
    for (auto it = symbol.globalMatch(tex); it.hasNext();)
        if (!elements().contains(it.next().captured()))
            return false;
    return true;
}

} // namespace

PlainFormulaKind plainFormulaKind(const QString &tex)
{
    if (numberPattern().match(tex).hasMatch())
        return PlainFormulaKind::number;
    if (!chemistryPattern().match(tex).hasMatch() || !symbolsAreElements(tex))
        return PlainFormulaKind::formula;
    // Capitals alone ("AB", "BC") name points and segments; a count, a charge or a
    // two-letter symbol says chemistry.
    static const QRegularExpression marked(QStringLiteral(R"([_^]|[A-Z][a-z])"));
    return marked.match(tex).hasMatch() ? PlainFormulaKind::chemistry : PlainFormulaKind::formula;
}

QString plainNumberText(const QString &tex)
{
    QString out = tex.trimmed();
    out.replace(QStringLiteral("{,}"), QStringLiteral(","));
    out.replace(QStringLiteral("\\%"), QStringLiteral("%"));
    out.replace(QStringLiteral("\\,"), QStringLiteral("\u202F"));
    out.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    return out;
}

QString uprightChemistry(const QString &tex)
{
    if (plainFormulaKind(tex) != PlainFormulaKind::chemistry)
        return tex;
    return QStringLiteral("\\mathrm{") + tex.trimmed() + QLatin1Char('}');
}

} // namespace kelvra
