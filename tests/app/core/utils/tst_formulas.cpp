// The formula clean-up of authoring habits and the line breaker of display formulas.

#include "core/utils/sanitize_latex.h"
#include "core/utils/split_display_math.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Pins two text transformations for formulas: one rewrites LaTeX source into commands and
// environments meant for rendering, the other cuts a long display formula into lines. Both are
// table-driven, a _data slot supplying the rows and its partner comparing the whole result, blanks
// included. The two functions are tested separately, so no row shows the output of one fed into
// the other.
class TestFormulas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sanitizer_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("clean");
        QTest::newRow("align becomes aligned") << "\\begin{align} a &= b \\end{align}" << "\\begin{aligned} a &= b \\end{aligned}";
        // The star is dropped, and a blank between \begin or \end and its brace does not hide the
        // environment.
        QTest::newRow("starred, blank before the brace") << "\\begin {align*}x\\end {align*}" << "\\begin{aligned}x\\end{aligned}";
        // A wrapper that only marks a display formula is removed and its body kept, unlike align,
        // which needs an inner counterpart for its & columns.
        QTest::newRow("equation* vanishes") << "\\begin {equation*}x=1\\end{equation*}" << "x=1";
        QTest::newRow("displaymath vanishes") << "\\begin{displaymath}y\\end{displaymath}" << "y";
        QTest::newRow("gather and multline") << "\\begin{gather}a\\end{gather}\\begin{multline*}b\\end{multline*}"
                                             << "\\begin{gathered}a\\end{gathered}\\begin{gathered}b\\end{gathered}";
        // The column count {2} belongs to the environment's arguments and must survive the
        // renaming.
        QTest::newRow("alignat") << "\\begin{alignat}{2}x\\end{alignat}" << "\\begin{alignedat}{2}x\\end{alignedat}";
        // An environment outside the rewritten set keeps even its stray blank; the source is not
        // normalised in general.
        QTest::newRow("pmatrix untouched") << "\\begin {pmatrix}1\\end{pmatrix}" << "\\begin {pmatrix}1\\end{pmatrix}";
        QTest::newRow("Portuguese functions") << "\\sen^2 x + \\cos^2 x = 1" << "\\sin^2 x + \\cos^2 x = 1";
        // \senh must become \sinh and not \sin followed by an h, and \tgh likewise must not be
        // taken for \tg. \arccossec has no standard command, hence \operatorname.
        QTest::newRow("longest name wins") << "\\senh x \\arcsen y \\arccossec z \\cossec w \\tgh v \\tg u"
                                           << "\\sinh x \\arcsin y \\operatorname{arccossec} z \\csc w \\tanh v \\tan u";
        QTest::newRow("arccotg and cotg") << "\\arccotg t + \\cotg t" << "\\operatorname{arccot} t + \\cot t";
        QTest::newRow("number sets") << "x \\in \\R, n \\in \\N, \\Z \\subset \\Q \\subset \\C"
                                     << "x \\in \\mathbb{R}, n \\in \\mathbb{N}, \\mathbb{Z} \\subset \\mathbb{Q} \\subset \\mathbb{C}";
        // These begin with \R, \sen and \C, yet a further letter makes them different commands in
        // TeX, so the short names must not match inside them.
        QTest::newRow("a following letter is another command") << "\\Rightarrow \\sentence \\Re \\Complex"
                                                              << "\\Rightarrow \\sentence \\Re \\Complex";
        // A command name ends at the first non-letter, so ^, ( and { all leave the match valid.
        QTest::newRow("a digit or brace may follow") << "\\R^2 \\mdc(a,b) \\mmc{4}" << "\\mathbb{R}^2 \\operatorname{mdc}(a,b) \\operatorname{mmc}{4}";
        // Only the commands go, not the blanks around them: the blank before \label and the one
        // after \nonumber remain side by side, which is why the expected text has two.
        QTest::newRow("labels and numbering noise") << "a = b \\label{eq:1}\\nonumber \\\\ c \\notag"
                                                    << "a = b  \\\\ c ";
        QTest::newRow("label with blanks") << "x\\label {eq 2}y" << "xy";
        QTest::newRow("notagx stays") << "\\notagx" << "\\notagx";
        // One source goes through the wrapper, function and label rewriting together; the blank
        // that stood before \label stays at the end.
        QTest::newRow("passes in order") << "\\begin{equation}\\sen x \\label{s}\\end{equation}" << "\\sin x ";
        QTest::newRow("empty") << "" << "";
    }
    void sanitizer()
    {
        QFETCH(QString, source);
        QFETCH(QString, clean);
        QCOMPARE(sanitizeLatex(source), clean);
    }

    void lineBreaker_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("pieces");
        // Relations come first: with two = signs present, both + signs stay inside their pieces.
        // The {} put before a continuation gives the sign a left operand, so TeX spaces it as it
        // would mid-line.
        QTest::newRow("relations before operators") << "a + b = c + d = e" << QStringList{"a + b", "{}= c + d", "{}= e"};
        QTest::newRow("operators when no relation") << "x^2 + y^2 - 2xy + 1" << QStringList{"x^2", "{}+ y^2", "{}- 2xy", "{}+ 1"};
        QTest::newRow("sign after a relation") << "f(x) = -3 + y" << QStringList{"f(x)", "{}= -3 + y"};
        QTest::newRow("sign after an opening parenthesis") << "g(-x) + h(-y) + 1" << QStringList{"g(-x)", "{}+ h(-y)", "{}+ 1"};
        // A minus after a comma or after \cdot is a sign and no break point; \cdot and the final +
        // are.
        QTest::newRow("sign after a comma and after an operator") << "a, -b \\cdot -c + d"
                                                                   << QStringList{"a, -b", "{}\\cdot -c", "{}+ d"};
        // A command word counts as an operand, so the + after \alpha is binary and may start a
        // line.
        QTest::newRow("operator after a command word") << "\\alpha + \\beta - \\gamma" << QStringList{"\\alpha", "{}+ \\beta", "{}- \\gamma"};
        QTest::newRow("sign after a relation command") << "x \\le -1 \\le y" << QStringList{"x", "{}\\le -1", "{}\\le y"};
        QTest::newRow("sign after an operator command") << "a \\times -b \\pm c"
                                                         << QStringList{"a", "{}\\times -b", "{}\\pm c"};
        // Breaking inside braces would leave both pieces unbalanced. The = signs there do not
        // count as relations either, so the formula falls through to its top-level +.
        QTest::newRow("relations in braces stay") << "\\frac{a=b}{c=d} + \\sqrt{e=f}" << QStringList{"\\frac{a=b}{c=d}", "{}+ \\sqrt{e=f}"};
        QTest::newRow("relations in brackets stay") << "[a = b] + (c < d) + 1" << QStringList{"[a = b]", "{}+ (c < d)", "{}+ 1"};
        // \left and \right open and close a level, and the \{ after \left is its delimiter. The
        // last = is the one relation at top level, and its presence keeps the + from being used.
        QTest::newRow("left and right nest") << "\\left( a = b \\right) + \\left\\{ c = d \\right\\} = 0"
                                             << QStringList{"\\left( a = b \\right) + \\left\\{ c = d \\right\\}", "{}= 0"};
        QTest::newRow("left with a command delimiter") << "\\left\\langle x = y \\right\\rangle \\to z"
                                                       << QStringList{"\\left\\langle x = y \\right\\rangle", "{}\\to z"};
        // Without \left, \{ prints a brace and opens no level, so the = after it is a break point.
        QTest::newRow("escaped braces are commands") << "\\{ a = b \\} \\cup \\{ c \\}" << QStringList{"\\{ a", "{}= b \\} \\cup \\{ c \\}"};
        QTest::newRow("five relations: six pieces") << "a = b = c = d = e = f"
                                                    << QStringList{"a", "{}= b", "{}= c", "{}= d", "{}= e", "{}= f"};
        // Five relations are the limit; a sixth returns the formula whole instead of cutting it at
        // some of them.
        QTest::newRow("six relations: never split") << "a = b = c = d = e = f = g" << QStringList{"a = b = c = d = e = f = g"};
        // Too many relations end the attempt: the + in a+b is not tried as a second choice.
        QTest::newRow("six relations: not even at operators") << "a+b = c = d = e = f = g = h"
                                                               << QStringList{"a+b = c = d = e = f = g = h"};
        // A formula that is not split comes back exactly as given, whereas the pieces of a split
        // are trimmed.
        QTest::newRow("short formulas stay whole, untrimmed") << "  a + b = c  " << QStringList{"  a + b = c  "};
        // A cut between \begin and \end would leave two pieces that cannot be rendered alone.
        QTest::newRow("environments stay whole") << "\\begin{aligned} a &= b \\\\ c &= d \\end{aligned}"
                                                 << QStringList{"\\begin{aligned} a &= b \\\\ c &= d \\end{aligned}"};
        QTest::newRow("no break point") << "\\frac{a+b}{c+d}\\sqrt{x}" << QStringList{"\\frac{a+b}{c+d}\\sqrt{x}"};
        // Breaking before the first sign would give an empty first piece, so the leading = is
        // passed over and \cdot is used.
        QTest::newRow("a leading relation is no break point") << "= a \\cdot b^{2} c" << QStringList{"= a", "{}\\cdot b^{2} c"};
        QTest::newRow("untrimmed source, trimmed pieces") << "  a + b = c + d  " << QStringList{"a + b", "{}= c + d"};
        // Nothing follows the backslash to form a command name; it must stay in the last piece
        // without reading past the end.
        QTest::newRow("lone backslash at the end") << "a + b = c + d \\" << QStringList{"a + b", "{}= c + d \\"};
    }
    void lineBreaker()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitDisplayMath(source), pieces);
    }
};

KELVRA_TEST_CLASS(TestFormulas)
#include "tst_formulas.moc"
