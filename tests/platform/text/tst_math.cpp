/*
 * Checks how formula source becomes measured and painted output. The layout tests pass source
 * through typeset() and compare the ink rectangles of the resulting glyphs and rules, in
 * coordinates where the baseline is y = 0 and y grows downwards. Other tests call the parser and
 * layout directly to see which face a glyph took, or paint into an image, a PDF and a widget and
 * compare the result with the measured size. Fonts are process-wide state loaded by initTestCase,
 * which has to run before anything is typeset. Where a slot has a _data twin, the twin supplies
 * rows whose columns the slot fetches by name.
 */
#include "platform/text/chemical_formula.h"
#include "platform/text/math_fonts.h"
#include "platform/text/math_formula.h"
#include "platform/text/math_layout.h"
#include "platform/text/math_parser.h"
#include "platform/text/math_view.h"
#include "support/test_paths.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {

// Font size shared by the layout tests. Tolerances are written as fractions of it, so 0.05 * kSize
// is 1 unit and 0.25 * kSize is 5 units.
constexpr qreal kSize = 20;

// Fixes the size at kSize and defaults to display style, so a test names only what it varies.
// Tests that need another size or a colour call MathFormula::typeset themselves.
MathFormula typeset(const QString &source, MathStyle style = MathStyle::Display)
{
    return MathFormula::typeset(source, style, kSize);
}

// The ink of every glyph drawn for one code point, in drawing order.
QList<QRectF> inkOf(const MathFormula &f, char32_t cp)
{
    // A code point that was not drawn gives an empty list. Callers that go straight to first() or
    // last() therefore depend on their row naming a symbol that really appears in the formula.
    QList<QRectF> out;
    for (const MathGlyphInfo &g : f.glyphs()) {
        if (g.codepoint == cp)
            out.append(g.rect);
    }
    return out;
}

// Gives a null rectangle when the symbol is absent, so callers can test isNull() instead of
// calling first() on an empty list.
QRectF firstInk(const MathFormula &f, char32_t cp)
{
    const QList<QRectF> all = inkOf(f, cp);
    return all.isEmpty() ? QRectF() : all.first();
}

// Union of glyph and rule ink, which can differ from the formula's measured width and height
// because those are not consulted here.
QRectF allInk(const MathFormula &f)
{
    // Starts null on purpose: uniting a null rectangle with another yields the other one, so the
    // origin is not pulled into the result.
    QRectF u;
    for (const MathGlyphInfo &g : f.glyphs())
        u = u.united(g.rect);
    for (const QRectF &r : f.rules())
        u = u.united(r);
    return u;
}

// Bounding box of the pixels darker than the background.
QRect paintedBox(const QImage &img)
{
    // The limits start inverted, so the first dark pixel sets all four of them. A right edge still
    // at -1 after the scan means no pixel was dark enough.
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        // Reading a row as QRgb needs a 32-bit format. Callers create their images that way or
        // convert them before the call.
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The threshold drops faint antialiased edges: on white, black at 20% coverage gives a
            // grey of 204 and is ignored, while 50% gives about 127 and counts.
            if (qGray(line[x]) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The two corner points are inclusive, so the width is right - left + 1 and a single dark
    // pixel gives a 1 by 1 box.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here, after initTestCase. A slot name ending in _data is not run as a test but fills the table
// for the slot it is named after, so the two names have to stay in step.
class TestMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fontsAreRegisteredByFamily();
    void supportedFormulasUseRealGlyphs_data();
    void supportedFormulasUseRealGlyphs();
    void unsupportedInputGivesAnError_data();
    void unsupportedInputGivesAnError();
    void fractionStacksAroundItsBar_data();
    void fractionStacksAroundItsBar();
    void scriptsSitAboveAndBelowTheBaseline_data();
    void scriptsSitAboveAndBelowTheBaseline();
    void limitsFollowTheStyle_data();
    void limitsFollowTheStyle();
    void delimitersGrowWithTheirContent_data();
    void delimitersGrowWithTheirContent();
    void arraysHaveTheirRowsAndColumns_data();
    void arraysHaveTheirRowsAndColumns();
    void radicalCoversItsBody_data();
    void radicalCoversItsBody();
    void accentsSitOverTheirBase_data();
    void accentsSitOverTheirBase();
    void atomSpacingFollowsClasses_data();
    void atomSpacingFollowsClasses();
    void layoutScalesWithFontSize();
    void paintsAtTheMeasuredPlaceOnImages_data();
    void paintsAtTheMeasuredPlaceOnImages();
    void colourInsideFormulaSurvivesOverride();
    void paintsVectorGlyphsIntoPdf();
    void viewShrinksToWidthAndBuildsFallback();
    void chemicalFormulasAreUpright_data();
    void chemicalFormulasAreUpright();
    void chemistryKeepsItsVariablesItalic();
};

void TestMath::initTestCase()
{
    // As the application does: the faces registered on a thread first, the store's load
    // taking those registrations (every case below draws with them).
    preloadMathFonts(kelvra::test::buildDataPath(u"fonts"));
    preloadMathFonts(kelvra::test::buildDataPath(u"fonts")); // once running, a second does nothing
    // The count has to include the faces already registered by the preload, because the load takes
    // those over rather than registering them again.
    QVERIFY(loadMathFonts(kelvra::test::buildDataPath(u"fonts")) >= 18);
    QVERIFY(mathFontsAvailable());
}

// Relies on initTestCase having loaded the folder already, which is why the load at the end is
// expected to report 0 new faces.
void TestMath::fontsAreRegisteredByFamily()
{
    // Callers draw fallback text and the app's own labels with these families by name.
    const QStringList families = QFontDatabase::families();
    // The family name is also the failure message, so a failing run says which face is missing.
    for (const char *family : {"KaTeX_Main", "KaTeX_Math", "KaTeX_AMS", "KaTeX_Size1", "KaTeX_Size4"})
        QVERIFY2(families.contains(QLatin1String(family)), family);
    // Loading the same folder again registers nothing twice.
    QCOMPARE(loadMathFonts(kelvra::test::buildDataPath(u"fonts")), 0);
}

void TestMath::supportedFormulasUseRealGlyphs_data()
{
    QTest::addColumn<QString>("source");
    // Raw strings let each backslash reach the parser as written. Each entry groups related
    // commands, so a failure points to a family of features, and the entry as a whole has to
    // parse.
    const char *const formulas[] = {
        R"(\frac{a}{b} + \dfrac{1}{2} - \tfrac{3}{4})",
        R"(\sqrt{x} \sqrt[3]{x^2+1})",
        R"(x^2_i + y_{ij}^{k+1} + x' + f''(x))",
        R"(\alpha\beta\gamma\delta\epsilon\varepsilon\zeta\eta\theta\vartheta\iota\kappa\lambda\mu\nu\xi\pi\rho\sigma\tau\upsilon\phi\varphi\chi\psi\omega)",
        R"(\Gamma\Delta\Theta\Lambda\Xi\Pi\Sigma\Upsilon\Phi\Psi\Omega)",
        R"(a \cdot b \times c \pm d \mp e \div f \leq g \geq h \neq i \approx j \equiv k \sim l \propto m)",
        R"(\infty \partial \nabla \forall x \exists y \in A \notin B \subset C \subseteq D \cup E \cap F \emptyset)",
        R"(\sum_{i=1}^n \prod_{k=0}^{m} \int_0^1 \oint_C \iint \lim_{x\to 0} \max_x \min_y)",
        R"(\sum\limits_{i} \int\limits_a^b \sum\nolimits_i)",
        R"(\left( \frac{a}{b} \right) \left[ x \right] \left\{ y \middle| z \right\} \left| w \right| \left\langle v \right\rangle \left. \frac{1}{2} \right|)",
        R"(\big( \Big[ \bigg\{ \Bigg| x \Bigg| \bigg\} \Big] \big))",
        R"(\vec{v} \hat{x} \bar{y} \dot{a} \ddot{b} \tilde{n} \overline{AB} \underline{cd} \widehat{xyz} \widetilde{abc})",
        R"(\text{velocidade média} \mathrm{d}x \mathbf{F} \mathit{fit} \mathbb{R} \mathcal{L} \operatorname{mdc}(a,b))",
        R"(\begin{matrix} a & b \\ c & d \end{matrix} \begin{pmatrix} 1 \\ 2 \end{pmatrix} \begin{bmatrix} x \end{bmatrix} \begin{vmatrix} a & b \\ c & d \end{vmatrix})",
        R"(f(x) = \begin{cases} x & x \geq 0 \\ -x & x < 0 \end{cases})",
        R"(\begin{aligned} a &= b \\ &= c \end{aligned} \begin{gathered} x \\ y \end{gathered} \begin{array}{c|c} 1 & 2 \\ \hline 3 & 4 \end{array})",
        R"(\to \rightarrow \leftarrow \Rightarrow \Leftarrow \Leftrightarrow \iff \implies \mapsto \longrightarrow \uparrow \downarrow)",
        R"(a\,b\:c\;d\!e\quad f\qquad g\ h~i)",
        R"(25^\circ\text{C} \quad 30\degree \quad 10\,\mathrm{m/s^2} \quad 5\,\text{kg}\cdot\text{m}^2)",
        R"(\text{H}_2\text{SO}_4 + H_2O \to \text{CO}_2)",
        R"(\sin x \cos x \tan x \cot x \sec x \csc x \log_2 x \ln x \exp x \arcsin x \sinh x)",
        R"(\binom{n}{k} {n \choose k} \frac{a}{b} {a \over b})",
        R"(\overset{!}{=} \underset{x}{\max} \stackrel{def}{=} \xrightarrow{f} \xleftarrow[b]{a} \overrightarrow{AB})",
        R"(\overbrace{a+b}^{n} \underbrace{c+d}_{m} \boxed{x=1} \phantom{x} \color{red}{y} \textcolor{blue}{z})",
        R"(\displaystyle\sum_i \textstyle\sum_i \scriptstyle x \scriptscriptstyle y)",
        R"(\ldots \cdots \vdots \ddots \% \$ \# \& \_ \{ \})",
        R"(\mathbb{N} \subset \mathbb{Z} \subset \mathbb{Q} \subset \mathbb{R} \subset \mathbb{C})",
        R"(\text{área}, \text{não}, \text{função}, \text{ação}, \text{é})",
        R"(x \bmod 3 \quad a \equiv b \pmod{n})",
        R"(a \\ b)",
        R"(\mathop{\mathrm{Res}}_{z=0} f \mathrel{:=} g \mathbin{\#} h)",
    };
    // The formula doubles as the row name. Its text is decoded as UTF-8 because some entries
    // contain accented letters.
    for (const char *f : formulas)
        QTest::newRow(f) << QString::fromUtf8(f);
}

// Works at two levels: first through MathFormula in both styles for validity and size, then
// through the parser and layout directly, because the items of the box carry the glyph index and
// face that are checked below.
void TestMath::supportedFormulasUseRealGlyphs()
{
    QFETCH(QString, source);
    for (MathStyle style : {MathStyle::Display, MathStyle::Text}) {
        const MathFormula f = typeset(source, style);
        QVERIFY2(f.isValid(), qPrintable(f.errorMessage()));
        QVERIFY(f.width() > 0);
        QVERIFY(f.ascent() > 0);
    }
    // Every glyph comes from a KaTeX face: no missing glyph boxes, no system fallback.
    const math::ParseResult parsed = math::parseFormula(source);
    QVERIFY(parsed.ok());
    const math::Box box = math::layoutFormula(parsed.list, true);
    // Items that are not glyphs are skipped, since the glyph index and face are only meaningful
    // for the glyph type.
    for (const math::Item &it : box.items) {
        if (it.type != math::Item::Type::Glyph)
            continue;
        // Glyph index 0 is the font's "missing glyph" entry, so a non-zero index shows that the
        // face has the character. The message pads the code point to four hex digits, for example
        // U+002b for a plus sign.
        QVERIFY2(it.glyph != 0, qPrintable(QStringLiteral("U+%1").arg(uint(it.cp), 4, 16, QLatin1Char('0'))));
        QVERIFY2(it.face != MathFace::Fallback,
                 qPrintable(QStringLiteral("U+%1 from the fallback face").arg(uint(it.cp), 4, 16, QLatin1Char('0'))));
    }
}

void TestMath::unsupportedInputGivesAnError_data()
{
    QTest::addColumn<QString>("source");
    // Holds a fragment that the error text must contain, not the whole message, so the wording
    // around it can change without touching the table.
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown command") << R"(x + \foo{y})" << R"(Comando desconhecido: \foo)";
    QTest::newRow("unclosed brace") << R"(\frac{1}{2)" << "sem a '}'";
    QTest::newRow("stray closing brace") << "x}" << "sem a '{'";
    QTest::newRow("double superscript") << "x^2^3" << "Expoente duplo";
    QTest::newRow("double subscript") << "x_1_2" << "Índice duplo";
    QTest::newRow("left without right") << R"(\left( x)" << R"(\left sem \right)";
    QTest::newRow("right without left") << R"(x \right))" << R"(sem \left)";
    QTest::newRow("unknown environment") << R"(\begin{foo} x \end{foo})" << "Ambiente desconhecido: foo";
    QTest::newRow("mismatched end") << R"(\begin{pmatrix} a \end{bmatrix})" << "fechado por";
    QTest::newRow("missing end") << R"(\begin{pmatrix} a & b)" << R"(sem \end)";
    QTest::newRow("ampersand outside table") << "a & b" << "fora de um ambiente de tabela";
    QTest::newRow("missing argument") << R"(\frac{1})" << R"(Falta o argumento de \frac)";
    QTest::newRow("unclosed optional") << R"(\sqrt[3{x})" << "Colchete";
    QTest::newRow("unclosed text") << R"(\text{abc)" << "sem a '}'";
    QTest::newRow("unknown text command") << R"(\text{a \foo b})" << R"(\foo)";
    QTest::newRow("unknown colour") << R"(\color{notacolour}{x})" << "Cor desconhecida";
    QTest::newRow("bad delimiter") << R"(\left x \right))" << "Delimitador inválido";
    QTest::newRow("limits after a letter") << R"(x\limits_0)" << "operador";
    // An ordinary string literal, not a raw one: the source is x, a space and one backslash with
    // nothing after it.
    QTest::newRow("trailing backslash") << "x \\" << "Barra invertida";
    // The 200 opening braces are matched by 200 closing ones, so the depth is the only thing that
    // can be rejected here.
    QTest::newRow("deep nesting") << QString(200, u'{') + QString(200, u'}') << "aninhada";
    QTest::newRow("bad dimension") << R"(a \hspace{lots} b)" << "Medida inválida";
}

// An invalid formula has to stay usable: it keeps its source for the caller's fallback, reports
// zero width, and can be painted without leaving a mark.
void TestMath::unsupportedInputGivesAnError()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const MathFormula f = typeset(source);
    QVERIFY(!f.isValid());
    QVERIFY2(f.errorMessage().contains(message), qPrintable(f.errorMessage()));
    QCOMPARE(f.source(), source);
    QCOMPARE(f.width(), 0.0);
    // Callers paint their fallback; the formula itself draws nothing.
    QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new QImage are uninitialised, so without the fill the check for an untouched
    // image would mean nothing.
    img.fill(Qt::white);
    QPainter p(&img);
    f.paint(p, QPointF(10, 50));
    p.end();
    QVERIFY(paintedBox(img).isNull());
}

void TestMath::fractionStacksAroundItsBar_data()
{
    QTest::addColumn<QString>("source");
    // The style travels as an int and the code points as uint. The test casts the style back to
    // MathStyle.
    QTest::addColumn<int>("style");
    QTest::addColumn<uint>("numerator");
    QTest::addColumn<uint>("denominator");
    QTest::newRow("frac display") << R"(\frac{a}{b})" << int(MathStyle::Display) << uint('a') << uint('b');
    QTest::newRow("frac text") << R"(\frac{a}{b})" << int(MathStyle::Text) << uint('a') << uint('b');
    QTest::newRow("dfrac in text") << R"(\dfrac{x}{y})" << int(MathStyle::Text) << uint('x') << uint('y');
    QTest::newRow("tfrac in display") << R"(\tfrac{3}{4})" << int(MathStyle::Display) << uint('3') << uint('4');
    QTest::newRow("over") << R"({p \over q})" << int(MathStyle::Display) << uint('p') << uint('q');
    // The denominator symbol is the last letter, z, so its ink marks the right end of the
    // denominator and not its left end.
    QTest::newRow("wide denominator") << R"(\frac{1}{x+y+z})" << int(MathStyle::Display) << uint('1') << uint('z');
}

// Finds one symbol of each part by code point and checks it against the single bar. The
// numerator's ink height is then compared with the same symbol at full size to see which size the
// fraction command selected.
void TestMath::fractionStacksAroundItsBar()
{
    QFETCH(QString, source);
    QFETCH(int, style);
    QFETCH(uint, numerator);
    QFETCH(uint, denominator);
    const MathFormula f = typeset(source, MathStyle(style));
    QVERIFY(f.isValid());
    const QRectF num = firstInk(f, numerator);
    const QRectF den = firstInk(f, denominator);
    // Exactly one rule is expected, so the sources in this table cannot nest fractions or use
    // other constructs that draw rules.
    QCOMPARE(f.rules().size(), 1);
    const QRectF bar = f.rules().first();
    // With y growing downwards, the numerator is above the bar when its bottom edge has the
    // smaller value.
    QVERIFY(num.bottom() < bar.top());
    QVERIFY(den.top() > bar.bottom());
    // The bar sits on the math axis, above the baseline.
    QVERIFY(bar.center().y() < 0);
    // The bar covers both parts.
    QVERIFY(bar.left() <= std::min(num.left(), den.left()) + 0.05 * kSize);
    // The bar may fall short of the ink by up to 1 unit (0.05 * 20) at either end.
    QVERIFY(bar.right() >= std::max(num.right(), den.right()) - 0.05 * kSize);
    // Taller than the numerator alone, which is centred over the bar.
    const QString numSource = source.contains(QLatin1String("over")) ? QStringLiteral("p") : QString(QChar(char16_t(numerator)));
    // Sets the numerator symbol alone in the same style, so that the comparison shows the height
    // added by stacking and not a change of style.
    QVERIFY(f.height() > typeset(numSource, MathStyle(style)).height());
    if (!source.contains(QLatin1String("x+y+z")))
        QVERIFY(std::abs(num.center().x() - bar.center().x()) < 0.2 * kSize);
    // \dfrac is display size whatever the style; \tfrac is text size even in display.
    const qreal numeratorHeight = num.height();
    // Reference height from the default display style. If the symbol is 10 units high there,
    // \dfrac has to keep it above 9.5 even in text style, while \tfrac has to bring it below 8.
    const qreal fullSize = firstInk(typeset(QString(QChar(char16_t(numerator)))), numerator).height();
    if (source.startsWith(QLatin1String("\\dfrac")))
        QVERIFY(numeratorHeight > 0.95 * fullSize);
    // In TeX the numerator of a text style fraction is set in script style, hence the smaller
    // limit. \frac in display style is left out of both checks.
    if (source.startsWith(QLatin1String("\\tfrac")) || (source.startsWith(QLatin1String("\\frac")) && style == int(MathStyle::Text)))
        QVERIFY(numeratorHeight < 0.8 * fullSize);
}

void TestMath::scriptsSitAboveAndBelowTheBaseline_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<uint>("base");
    QTest::addColumn<uint>("script");
    // True for a script that must stand above the baseline, false for one that must reach below
    // it. The "both" rows use one source twice, to check each of its scripts separately.
    QTest::addColumn<bool>("above");
    QTest::newRow("superscript") << "x^2" << uint('x') << uint('2') << true;
    QTest::newRow("subscript") << "x_2" << uint('x') << uint('2') << false;
    QTest::newRow("both, sup") << "x_i^2" << uint('x') << uint('2') << true;
    QTest::newRow("both, sub") << "x_i^2" << uint('x') << uint('i') << false;
    QTest::newRow("water") << "H_2O" << uint('H') << uint('2') << false;
    QTest::newRow("acid, text") << R"(\text{H}_2\text{SO}_4)" << uint('O') << uint('4') << false;
    // The base is the digit 5, the one next to the script. \circ is drawn as U+2218, not as the
    // degree sign.
    QTest::newRow("degree") << R"(25^\circ\text{C})" << uint('5') << uint(0x2218) << true;
    // The apostrophe in the source is drawn as the prime character U+2032, so that is the code
    // point to look for.
    QTest::newRow("prime") << "f'" << uint('f') << uint(0x2032) << true;
    QTest::newRow("group exponent") << "e^{i\\pi}" << uint('e') << uint(0x3C0) << true;
    QTest::newRow("exponent of a group") << "(a+b)^2" << uint(')') << uint('2') << true;
}

// Compares the script with its base for position, and with the same symbol set on its own for
// size, in both styles.
void TestMath::scriptsSitAboveAndBelowTheBaseline()
{
    QFETCH(QString, source);
    QFETCH(uint, base);
    QFETCH(uint, script);
    QFETCH(bool, above);
    for (MathStyle style : {MathStyle::Display, MathStyle::Text}) {
        const MathFormula f = typeset(source, style);
        QVERIFY(f.isValid());
        const QRectF b = inkOf(f, base).last();
        const QRectF s = inkOf(f, script).last();
        // Scripts are to the right of their base, and smaller than the same symbol unscripted.
        QVERIFY(s.left() >= b.left() + b.width() * 0.5);
        // The row gives a code point, but setting it alone needs source text. The three symbols
        // outside ASCII go back to their commands and the rest are used as they are. The char32_t
        // copy exists because fromUcs4 takes a pointer to that type.
        const char32_t cp = script;
        const QString symbol = cp == 0x2218 ? QStringLiteral("\\circ") : cp == 0x2032 ? QStringLiteral("\\prime") : cp == 0x3C0 ? QStringLiteral("\\pi") : QString::fromUcs4(&cp, 1);
        const QRectF alone = firstInk(typeset(symbol, style), script);
        // The size check is passed over when the lone symbol yields no ink under that code point,
        // since there is nothing to compare with.
        if (!alone.isNull())
            QVERIFY(s.height() < alone.height() * 0.8);
        // A superscript must lie wholly above the baseline and start higher than its base. A
        // subscript only has to reach below the baseline and start lower than the top of its base,
        // so it may overlap the base vertically.
        if (above) {
            QVERIFY(s.bottom() < 0);
            QVERIFY(s.top() < b.top());
        } else {
            QVERIFY(s.bottom() > 0);
            QVERIFY(s.top() > b.top());
        }
    }
}

// Each source has n as its upper limit and a 0 or 1 in its lower one, because the test finds the
// limits by those characters.
void TestMath::limitsFollowTheStyle_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("style");
    QTest::addColumn<uint>("op");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("sum display") << R"(\sum_{i=1}^{n} i)" << int(MathStyle::Display) << uint(0x2211) << true;
    QTest::newRow("sum text") << R"(\sum_{i=1}^{n} i)" << int(MathStyle::Text) << uint(0x2211) << false;
    QTest::newRow("prod display") << R"(\prod_{k=1}^{n} k)" << int(MathStyle::Display) << uint(0x220F) << true;
    // An operator spelled in letters is represented by one of them: m for lim here, u for sup
    // further down. The letter must not also occur earlier in the formula.
    QTest::newRow("lim display") << R"(\lim_{x \to 0}^{n} f)" << int(MathStyle::Display) << uint('m') << true;
    QTest::newRow("lim text") << R"(\lim_{x \to 0}^{n} f)" << int(MathStyle::Text) << uint('m') << false;
    QTest::newRow("int display beside") << R"(\int_{0}^{n} f)" << int(MathStyle::Display) << uint(0x222B) << false;
    QTest::newRow("int limits") << R"(\int\limits_{0}^{n} f)" << int(MathStyle::Display) << uint(0x222B) << true;
    QTest::newRow("oint display beside") << R"(\oint_{0}^{n} f)" << int(MathStyle::Display) << uint(0x222E) << false;
    QTest::newRow("sum nolimits") << R"(\sum\nolimits_{0}^{n} i)" << int(MathStyle::Display) << uint(0x2211) << false;
    QTest::newRow("sum limits in text") << R"(\sum\limits_{0}^{n} i)" << int(MathStyle::Text) << uint(0x2211) << true;
    QTest::newRow("operatorname star") << R"(\operatorname*{sup}_{0}^{n} f)" << int(MathStyle::Display) << uint('u') << true;
}

// Locates the operator and both limits by code point, then checks one of two arrangements: limits
// stacked over and under the operator, or set beside it as scripts.
void TestMath::limitsFollowTheStyle()
{
    QFETCH(QString, source);
    QFETCH(int, style);
    QFETCH(uint, op);
    QFETCH(bool, stacked);
    const MathFormula f = typeset(source, MathStyle(style));
    QVERIFY2(f.isValid(), qPrintable(f.errorMessage()));
    const QRectF o = inkOf(f, op).first();
    const QRectF upper = inkOf(f, 'n').last();
    // Takes the 0 where there is one, as in "x \to 0", and otherwise the 1 of "i=1" or "k=1".
    const QRectF lower = inkOf(f, '0').isEmpty() ? firstInk(f, '1') : inkOf(f, '0').first();
    QVERIFY(!upper.isNull() && !lower.isNull());
    if (stacked) {
        // Above and below, overlapping the operator horizontally.
        QVERIFY(upper.bottom() <= o.top() + 0.05 * kSize);
        // The limits may intrude on the operator's ink by at most 1 unit, here and in the matching
        // check for the upper one.
        QVERIFY(lower.top() >= o.bottom() - 0.05 * kSize);
        // Half an em of slack on each side, because for a named operator the measured ink is a
        // single letter and not the whole word.
        QVERIFY(upper.right() > o.left() - 0.5 * kSize && upper.left() < o.right() + 0.5 * kSize);
    } else {
        // Beside it, as scripts.
        QVERIFY(upper.left() >= o.right() - 0.45 * kSize);
        // A subscript may tuck in under the operator, so it only has to start past 30% of the
        // operator's width. The upper script is held to the right edge, less 9 units (0.45 * 20).
        QVERIFY(lower.left() >= o.left() + o.width() * 0.3);
        QVERIFY(upper.bottom() < lower.top());
    }
    // The display operator is the larger one.
    if (op == 0x2211 && style == int(MathStyle::Display) && stacked) {
        // Only stacked display sums are compared with the text size symbol: if that one is 20
        // units high, the display one must exceed 24.
        const QRectF small = inkOf(typeset(QStringLiteral("\\sum"), MathStyle::Text), 0x2211).first();
        QVERIFY(o.height() > small.height() * 1.2);
    }
}

// The delimiters are kept apart from the content so that the test can set the same pair around a
// single x, around the content, and leave it off altogether.
void TestMath::delimitersGrowWithTheirContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("parentheses, fraction") << R"(\frac{a}{b})" << "(" << ")";
    QTest::newRow("parentheses, nested fraction") << R"(\frac{\frac{a}{b}}{\frac{c}{d}})" << "(" << ")";
    QTest::newRow("parentheses, tall matrix") << R"(\begin{matrix} a \\ b \\ c \\ d \\ e \end{matrix})" << "(" << ")";
    QTest::newRow("brackets, tall matrix") << R"(\begin{matrix} a \\ b \\ c \\ d \\ e \end{matrix})" << "[" << "]";
    QTest::newRow("braces, tall matrix") << R"(\begin{matrix} a \\ b \\ c \\ d \\ e \end{matrix})" << R"(\{)" << R"(\})";
    QTest::newRow("bars, tall matrix") << R"(\begin{matrix} a \\ b \\ c \\ d \\ e \end{matrix})" << "|" << "|";
    QTest::newRow("angles, fraction") << R"(\frac{a}{b})" << R"(\langle)" << R"(\rangle)";
}

// Typesets three formulas: the pair around an x, the pair around the content, and the content
// bare. The first shows that the pair has grown, the last gives the height it must cover.
void TestMath::delimitersGrowWithTheirContent()
{
    QFETCH(QString, content);
    QFETCH(QString, left);
    QFETCH(QString, right);
    // The space after the first placeholder matters for \langle: without it the command name would
    // run into the x.
    const MathFormula small = typeset(QStringLiteral("\\left%1 x \\right%2").arg(left, right));
    const MathFormula big = typeset(QStringLiteral("\\left%1 %2 \\right%3").arg(left, content, right));
    const MathFormula bare = typeset(content);
    QVERIFY(small.isValid() && big.isValid() && bare.isValid());
    QVERIFY(big.height() > small.height() * 1.3);
    // The delimiters reach over (nearly all of) the content's height, left and right of it.
    const QRectF inner = allInk(bare);
    // At least 90% of the bare content's ink height must remain when the delimiters are added, and
    // the total width must increase.
    const QRectF outer = allInk(big);
    QVERIFY(outer.height() >= inner.height() * 0.9);
    QVERIFY(big.width() > bare.width());
    // The left delimiter alone spans the content: its ink is everything left of the content.
    QRectF leftInk;
    // Both delimiters together add big.width() - bare.width(), so about half of that belongs to
    // the left one. With 16 extra units, ink ending within 8.2 units of the leftmost edge counts
    // as left delimiter. Pieces are united because a tall delimiter may consist of several.
    for (const MathGlyphInfo &g : big.glyphs()) {
        if (g.rect.right() < outer.left() + (big.width() - bare.width()) / 2 + 0.01 * kSize)
            leftInk = leftInk.united(g.rect);
    }
    // Rules are gathered in the same way, so a delimiter, or part of one, that is drawn as a rule
    // is measured too.
    for (const QRectF &r : big.rules()) {
        if (r.right() < outer.left() + (big.width() - bare.width()) / 2 + 0.01 * kSize)
            leftInk = leftInk.united(r);
    }
    QVERIFY(!leftInk.isNull());
    // The angle bracket is held to 80% of the content's height and the other delimiters to 90%.
    QVERIFY2(leftInk.height() >= inner.height() * (left == QLatin1String("\\langle") ? 0.8 : 0.9),
             qPrintable(QStringLiteral("%1 < %2").arg(leftInk.height()).arg(inner.height())));
}

// Cells are single letters between a and k, which is the range the test counts. A letter outside
// it would be ignored and the row or column totals would come out short.
void TestMath::arraysHaveTheirRowsAndColumns_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("matrix 2x2") << R"(\begin{matrix} a & b \\ c & d \end{matrix})" << 2 << 2;
    QTest::newRow("pmatrix 2x3") << R"(\begin{pmatrix} a & b & c \\ d & e & f \end{pmatrix})" << 2 << 3;
    QTest::newRow("bmatrix 3x3") << R"(\begin{bmatrix} a & b & c \\ d & e & f \\ g & h & k \end{bmatrix})" << 3 << 3;
    QTest::newRow("vmatrix 2x2") << R"(\begin{vmatrix} a & b \\ c & d \end{vmatrix})" << 2 << 2;
    QTest::newRow("row vector") << R"(\begin{pmatrix} a & b & c & d \end{pmatrix})" << 1 << 4;
    // The line break after the last row must not open a fourth, empty row, so 3 is expected.
    QTest::newRow("column vector, trailing break") << R"(\begin{bmatrix} a \\ b \\ c \\ \end{bmatrix})" << 3 << 1;
    QTest::newRow("cases") << R"(\begin{cases} a & b \\ c & d \\ e & f \end{cases})" << 3 << 2;
    QTest::newRow("array") << R"(\begin{array}{lcr} a & b & c \\ d & e & f \end{array})" << 2 << 3;
}

// Recovers the grid from glyph positions by counting distinct baselines and distinct column
// positions. It then checks that the middle of the block, (ascent - descent) / 2, lies 5 units
// above the baseline give or take 3, which is where the math axis is taken to be.
void TestMath::arraysHaveTheirRowsAndColumns()
{
    QFETCH(QString, source);
    QFETCH(int, rows);
    QFETCH(int, columns);
    const MathFormula f = typeset(source);
    QVERIFY2(f.isValid(), qPrintable(f.errorMessage()));
    QList<qreal> baselines;
    QList<qreal> centres;
    QList<qreal> lefts;
    for (const MathGlyphInfo &g : f.glyphs()) {
        // Leaves out delimiters, which would otherwise be counted as extra columns.
        if (g.codepoint < 'a' || g.codepoint > 'k')
            continue;
        // Adds a value only if no stored one is within 5 units (0.25 * 20). Baselines of -12, -12
        // and 12 therefore count as two rows, and small differences in letter width do not split a
        // column.
        auto seen = [](QList<qreal> &list, qreal v) {
            for (qreal x : list) {
                if (std::abs(x - v) < 0.25 * kSize)
                    return;
            }
            list.append(v);
        };
        // Rows are told apart by the glyph's origin and not by its ink, because the ink of b
        // starts higher than that of a on the same baseline.
        seen(baselines, g.origin.y());
        seen(centres, g.rect.center().x());
        seen(lefts, g.rect.left());
    }
    QCOMPARE(baselines.size(), rows);
    // Columns are counted by their left edges in the {lcr} row, where each has its own alignment,
    // and by their centres in the others.
    if (source.contains(QLatin1String("{lcr}")))
        QCOMPARE(lefts.size(), columns);
    else
        QCOMPARE(centres.size(), columns);
    // Rows go down the page in order, a whole line apart at least.
    std::sort(baselines.begin(), baselines.end());
    // Neighbouring baselines must be more than 18 units apart (0.9 * 20). A single row has no pair
    // to compare.
    for (int i = 1; i < baselines.size(); ++i)
        QVERIFY(baselines[i] - baselines[i - 1] > 0.9 * kSize);
    // The block is centred on the math axis.
    QVERIFY(std::abs((f.ascent() - f.descent()) / 2 - 0.25 * kSize) < 0.15 * kSize);
}

void TestMath::radicalCoversItsBody_data()
{
    QTest::addColumn<QString>("source");
    // A letter in the top line of the body, such as the numerator or the first matrix row, so that
    // "the bar is above it" means above the whole body.
    QTest::addColumn<uint>("body");
    QTest::newRow("letter") << R"(\sqrt{x})" << uint('x');
    QTest::newRow("fraction") << R"(\sqrt{\frac{a}{b}})" << uint('a');
    QTest::newRow("index") << R"(\sqrt[3]{x})" << uint('x');
    QTest::newRow("tall") << R"(\sqrt{\begin{matrix} a \\ b \\ c \\ d \end{matrix}})" << uint('a');
}

// Identifies the radical's bar among the rules and its sign among the glyphs, then compares both
// with the body's ink. The sign's height is judged against the body typeset on its own.
void TestMath::radicalCoversItsBody()
{
    QFETCH(QString, source);
    QFETCH(uint, body);
    const MathFormula f = typeset(source);
    QVERIFY(f.isValid());
    const QRectF b = firstInk(f, body);
    // The bar spans the body above it; the sign stands to its left.
    QRectF bar;
    // Keeps the topmost rule that is wider than it is high and at least as wide as the letter. In
    // the fraction row this passes over the fraction's own bar, which lies lower.
    for (const QRectF &r : f.rules()) {
        if (r.width() > r.height() && r.width() >= b.width() && (bar.isNull() || r.top() < bar.top()))
            bar = r;
    }
    QVERIFY(!bar.isNull());
    QVERIFY(bar.bottom() <= b.top());
    QVERIFY(bar.left() <= b.left() && bar.right() >= b.right());
    // Cutting at the first brace leaves the body as a group of its own: \sqrt[3]{x} becomes {x},
    // with the index gone as well.
    const QRectF content = allInk(typeset(source.mid(source.indexOf(u'{'))));
    QRectF sign;
    for (const MathGlyphInfo &g : f.glyphs()) {
        // The sign may be drawn with any of these code points and possibly more than one glyph, so
        // the matching ones are united before measuring.
        if (g.codepoint == 0x221A || g.codepoint == 0x23B7 || g.codepoint == 0xE001)
            sign = sign.united(g.rect);
    }
    QVERIFY(!sign.isNull());
    QVERIFY(sign.right() <= b.left() + 0.05 * kSize);
    QVERIFY(sign.height() >= content.height() * 0.95);
    // The index stands wholly above the baseline and ends before the body starts.
    if (source.contains(QLatin1String("[3]"))) {
        const QRectF index = firstInk(f, '3');
        QVERIFY(index.bottom() < 0);
        QVERIFY(index.right() < b.left());
        QVERIFY(index.height() < b.height() * 1.5);
    }
}

void TestMath::accentsSitOverTheirBase_data()
{
    QTest::addColumn<QString>("source");
    // Code point of the mark as drawn, which is not the character typed in the source. 0 means
    // that the mark is a rule and has to be looked for among the rules instead.
    QTest::addColumn<uint>("accent");
    QTest::newRow("hat") << R"(\hat{x})" << uint(0x2C6);
    QTest::newRow("bar") << R"(\bar{y})" << uint(0x2C9);
    QTest::newRow("dot") << R"(\dot{a})" << uint(0x2D9);
    QTest::newRow("ddot") << R"(\ddot{a})" << uint(0xA8);
    QTest::newRow("tilde") << R"(\tilde{n})" << uint(0x2DC);
    QTest::newRow("vec") << R"(\vec{v})" << uint(0x20D7);
    QTest::newRow("hat on capital") << R"(\hat{A})" << uint(0x2C6);
    QTest::newRow("overline") << R"(\overline{AB})" << uint(0);
    QTest::newRow("underline") << R"(\underline{ab})" << uint(0);
}

// Splits the ink into mark and base and checks where the mark ends, how close it sits and whether
// it is centred, or for a rule whether it spans the base.
void TestMath::accentsSitOverTheirBase()
{
    QFETCH(QString, source);
    QFETCH(uint, accent);
    const MathFormula f = typeset(source);
    QVERIFY(f.isValid());
    QRectF base;
    for (const MathGlyphInfo &g : f.glyphs()) {
        // With accent 0 no glyph is excluded, so for overline and underline the base is all the
        // letters.
        if (g.codepoint != accent)
            base = base.united(g.rect);
    }
    QRectF mark = accent ? firstInk(f, accent) : (f.rules().isEmpty() ? QRectF() : f.rules().first());
    QVERIFY(!mark.isNull());
    // The underline is the one mark below its base, so it gets its own checks and returns before
    // those that expect a mark above.
    if (source.startsWith(QLatin1String("\\underline"))) {
        QVERIFY(mark.top() > 0);
        QVERIFY(mark.width() >= base.width());
        return;
    }
    QVERIFY(mark.bottom() <= base.top() + 0.05 * kSize);
    // Together with the check before it this bounds the gap: for a base whose top is at -9, the
    // mark must end above -8 or at it, yet below -17.
    QVERIFY(mark.bottom() > base.top() - 0.4 * kSize);
    // An accent is centred to within 3 units (0.15 * 20), while an overline must reach past the
    // base on both sides or match it.
    if (accent)
        QVERIFY(std::abs(mark.center().x() - base.center().x()) < 0.15 * kSize);
    else
        QVERIFY(mark.left() <= base.left() && mark.right() >= base.right());
}

void TestMath::atomSpacingFollowsClasses_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tight");  // the same symbols with no spacing between them
    QTest::addColumn<double>("extraEm");
    // The three TeX spaces in ems, counted in eighteenths of an em. At size 20 they come to about
    // 3.3, 4.4 and 5.6 units.
    const double thin = 3.0 / 18, med = 4.0 / 18, thick = 5.0 / 18;
    // A binary operator has a medium space on each side. Bracing each symbol makes it an ordinary
    // atom, which removes the spacing but leaves the same glyphs to compare with.
    QTest::newRow("binary plus") << "a+b" << "{a}{+}{b}" << 2 * med;
    QTest::newRow("unary minus") << "-b" << "{-}{b}" << 0.0;
    // After a relation the minus counts as a sign and not as an operator, so the only spaces are
    // the two thick ones around the equals sign.
    QTest::newRow("minus after relation") << "a=-b" << "{a}{=}{-}{b}" << 2 * thick;
    QTest::newRow("relation") << "a=b" << "{a}{=}{b}" << 2 * thick;
    QTest::newRow("punctuation") << "a,b" << "{a}{,}{b}" << thin;
    QTest::newRow("operator name") << R"(\sin x)" << R"({\mathrm{sin}}{x})" << thin;
    QTest::newRow("thin space") << R"(a\,b)" << "{a}{b}" << thin;
    QTest::newRow("quad") << R"(a\quad b)" << "{a}{b}" << 1.0;
    QTest::newRow("negative space") << R"(a\!b)" << "{a}{b}" << -thin;
    // Medium spaces are dropped in script style, so both forms must have the same width although
    // one contains a binary plus.
    QTest::newRow("script style keeps no space") << R"(x^{a+b})" << "x^{{a}{+}{b}}" << 0.0;
}

// The glyphs of both sources are the same, so their difference in width is the spacing alone. For
// a+b it should be 20 * 8/18, about 8.89. The tolerance of 0.4 is well below the 1.1 units between
// neighbouring kinds of space, so one kind cannot pass for another.
void TestMath::atomSpacingFollowsClasses()
{
    QFETCH(QString, source);
    QFETCH(QString, tight);
    QFETCH(double, extraEm);
    const MathFormula spaced = typeset(source, MathStyle::Text);
    const MathFormula packed = typeset(tight, MathStyle::Text);
    QVERIFY(spaced.isValid() && packed.isValid());
    QVERIFY2(std::abs(spaced.width() - packed.width() - extraEm * kSize) < 0.02 * kSize,
             qPrintable(QStringLiteral("%1 vs %2").arg(spaced.width() - packed.width()).arg(extraEm * kSize)));
}

void TestMath::layoutScalesWithFontSize()
{
    const QString source = QStringLiteral(R"(\int_0^1 \frac{x^2}{\sqrt{1+x}}\,dx)");
    const MathFormula a = MathFormula::typeset(source, MathStyle::Display, 12);
    const MathFormula b = MathFormula::typeset(source, MathStyle::Display, 36);
    QVERIFY(a.isValid() && b.isValid());
    // Comparing rounded hundredths absorbs floating point noise while still demanding that 36
    // gives three times the metrics of 12.
    QCOMPARE(qRound(b.width() * 100), qRound(a.width() * 3 * 100));
    QCOMPARE(qRound(b.ascent() * 100), qRound(a.ascent() * 3 * 100));
    QCOMPARE(qRound(b.descent() * 100), qRound(a.descent() * 3 * 100));
}

void TestMath::paintsAtTheMeasuredPlaceOnImages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("fraction at 1x") << R"(\frac{a+b}{c})" << 1.0;
    QTest::newRow("fraction at 1.8x") << R"(\frac{a+b}{c})" << 1.8;
    QTest::newRow("sum at 2x") << R"(\sum_{i=1}^{n} x_i)" << 2.0;
    QTest::newRow("matrix at 1.8x") << R"(\begin{pmatrix} 1 & 0 \\ 0 & 1 \end{pmatrix})" << 1.8;
}

// Compares the ink found in the pixels with the width and height the formula reports, including
// device pixel ratios that are not whole numbers.
void TestMath::paintsAtTheMeasuredPlaceOnImages()
{
    QFETCH(QString, source);
    QFETCH(qreal, dpr);
    const MathFormula f = MathFormula::typeset(source, MathStyle::Display, 30);
    QVERIFY(f.isValid());
    // paint() takes the left end of the baseline, so adding the ascent to y puts the top of the
    // measured box at 20, with a margin of 20 all round.
    const QPointF origin(20, 20 + f.ascent());
    // The image is allocated in device pixels: a logical width of 80 at a ratio of 1.8 becomes
    // 144.
    QImage img((QSizeF(f.width() + 40, f.height() + 40) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is created, so that it draws in logical units and scales them to the
    // larger pixel grid itself.
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    f.paint(p, origin);
    p.end();
    const QRect painted = paintedBox(img);
    QVERIFY(!painted.isNull());
    // The painted ink fills the measured box (in device pixels), within a few pixels.
    const QRectF box = QRectF(20, 20, f.width(), f.height());
    // paintedBox() counts device pixels, so the logical box is scaled by the ratio before the two
    // are compared.
    const QRectF device(box.topLeft() * dpr, box.size() * dpr);
    const qreal slack = 3 * dpr;
    QVERIFY2(painted.left() >= device.left() - slack && painted.right() <= device.right() + slack,
             qPrintable(QStringLiteral("x %1..%2 in %3..%4").arg(painted.left()).arg(painted.right()).arg(device.left()).arg(device.right())));
    QVERIFY(painted.top() >= device.top() - slack && painted.bottom() <= device.bottom() + slack);
    // The checks above only stop ink from leaving the box. These two stop it from being far
    // smaller than the box, as it would be if it were drawn without the ratio.
    QVERIFY(painted.width() > device.width() * 0.8);
    QVERIFY(painted.height() > device.height() * 0.8);
}

void TestMath::colourInsideFormulaSurvivesOverride()
{
    // \textcolor colours its argument; \color everything after it in its group.
    const MathFormula f = MathFormula::typeset(
        QStringLiteral(R"(\textcolor{#ff0000}{\blacksquare} \blacksquare {\color{#00c000} \blacksquare \blacksquare})"),
        MathStyle::Display, 40, Qt::black);
    QVERIFY2(f.isValid(), qPrintable(f.errorMessage()));
    // Filled squares are used because the middle of each is solid colour, away from blended edges.
    // They come in source order: one in \textcolor, one plain, then two after \color.
    const QList<QRectF> squares = inkOf(f, 0x25A0);
    QCOMPARE(squares.size(), 4);
    QImage img(QSize(int(f.width()) + 20, int(f.height()) + 20), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    const QPointF origin(10, 10 + f.ascent());
    // The formula was typeset in black and is painted with a blue override. The plain square must
    // turn blue while the explicitly coloured ones keep their colours.
    f.paint(p, origin, QColor(0, 0, 255));
    p.end();
    const QColor red = img.pixelColor((squares[0].center() + origin).toPoint());
    const QColor blue = img.pixelColor((squares[1].center() + origin).toPoint());
    QVERIFY2(red.red() > 200 && red.blue() < 60, qPrintable(red.name()));
    QVERIFY2(blue.blue() > 200 && blue.red() < 60, qPrintable(blue.name()));
    // Both squares after \color are checked, since the command applies to the rest of its group
    // and not just to the next symbol.
    for (int i : {2, 3}) {
        const QColor green = img.pixelColor((squares[i].center() + origin).toPoint());
        QVERIFY2(green.green() > 150 && green.red() < 60 && green.blue() < 60, qPrintable(green.name()));
    }
}

// Checks the PDF twice: the raw bytes for how the text was stored, and a rasterised page for where
// it landed. The external tool is looked up first, and without it the whole test is skipped.
void TestMath::paintsVectorGlyphsIntoPdf()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("formula.pdf"));
    const MathFormula f = MathFormula::typeset(QStringLiteral(R"(x = \frac{-b \pm \sqrt{b^2-4ac}}{2a})"),
                                               MathStyle::Display, 40);
    {
        // The braces end the painter and then the writer, in reverse order of creation. The file
        // is complete only after that, so it must not be read inside this scope.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        // One logical pixel per point-ish: scale from 300 dpi device units.
        p.scale(300.0 / 96, 300.0 / 96);
        f.paint(p, QPointF(50, 50 + f.ascent()));
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Vector output: nothing in the page is a raster image, and the faces are embedded
    // (text, not outlines).
    QVERIFY(!bytes.contains("/Subtype /Image"));
    // /FontFile2 is the PDF key for an embedded TrueType font program.
    QVERIFY(bytes.contains("/FontFile2"));
    // Rasterise the page and find the formula's ink where it was drawn.
    QProcess proc;
    // At 96 dpi one pixel equals one logical unit of the drawing, so page pixels compare directly
    // with the formula's metrics. The -singlefile option keeps a page number out of the name,
    // giving page.png.
    proc.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                          pdf, dir.filePath(QStringLiteral("page"))});
    // False after 30 seconds, and also if the program could not be started.
    QVERIFY(proc.waitForFinished(30000));
    QCOMPARE(proc.exitCode(), 0);
    QImage page(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // paintedBox() reads 32-bit pixels, while a loaded PNG may have another layout.
    page = page.convertToFormat(QImage::Format_ARGB32);
    const QRect painted = paintedBox(page);
    QVERIFY(!painted.isNull());
    // The ink should start where the formula was placed, at x = 50. The few pixels of tolerance
    // cover side bearings and antialiasing.
    QVERIFY(std::abs(painted.left() - 50) < 6);
    QVERIFY(std::abs(painted.width() - f.width()) < 8);
    QVERIFY(std::abs(painted.height() - f.height()) < 8);
}

void TestMath::viewShrinksToWidthAndBuildsFallback()
{
    MathView view(QStringLiteral(R"(\sum_{i=1}^{n} i^2 = \frac{n(n+1)(2n+1)}{6})"), MathStyle::Display, 24, Qt::black);
    const QSize natural = view.sizeHint();
    QVERIFY(natural.width() > 100);
    // Extra room must not enlarge the formula: twice the natural width still asks for the natural
    // height.
    QCOMPARE(view.heightForWidth(natural.width() * 2), natural.height());
    // Half the width gives a scale of one half and so half the height, with one pixel allowed for
    // rounding.
    QVERIFY(view.heightForWidth(natural.width() / 2) <= natural.height() / 2 + 1);
    view.resize(natural.width() / 2, view.heightForWidth(natural.width() / 2));
    QVERIFY(std::abs(view.drawScale() - 0.5) < 0.02);

    QString seenSource, seenMessage;
    MathView broken;
    // The builder is installed before setFormula(), because the values it captures are checked as
    // soon as that call returns. It writes to locals by reference, and they are declared before
    // the view so that they outlive it.
    broken.setErrorBuilder([&](const QString &source, const QString &message, QWidget *parent) -> QWidget * {
        seenSource = source;
        seenMessage = message;
        // Giving the label the parent passed in hands over its ownership, and is what lets
        // findChild() locate it below.
        auto *label = new QLabel(parent);
        // Plain text keeps QLabel from interpreting characters of the source as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(source);
        return label;
    });
    broken.setFormula(QStringLiteral(R"(\frac{1}{)"), MathStyle::Text, 16, Qt::black);
    QCOMPARE(seenSource, QStringLiteral(R"(\frac{1}{)"));
    QVERIFY(!seenMessage.isEmpty());
    QVERIFY(broken.findChild<QLabel *>());
}

#include "tst_math.moc"

// The "typeset" column holds the rewritten source expected back, not a layout. H_2O, for instance,
// should become \mathrm{H}_2\mathrm{O}. The last group expects its input unchanged, although names
// such as BC, V_1 and H_0 could be read as element symbols.
void TestMath::chemicalFormulasAreUpright_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("typeset");
    const auto rm = [](const char *symbol) { return QStringLiteral("\\mathrm{%1}").arg(QLatin1String(symbol)); };
    QTest::newRow("water") << "H_2O" << rm("H") + "_2" + rm("O");
    QTest::newRow("glucose") << "C_6H_{12}O_6" << rm("C") + "_6" + rm("H") + "_{12}" + rm("O") + "_6";
    QTest::newRow("oxygen gas") << "O_2" << rm("O") + "_2";
    QTest::newRow("two-letter symbols") << "NaCl" << rm("Na") + rm("Cl");
    // Case decides the reading: a capital O starts a new symbol, so two separate \mathrm groups
    // are expected.
    QTest::newRow("carbon and oxygen, not cobalt") << "CO_2" << rm("C") + rm("O") + "_2";
    QTest::newRow("isotope") << "^{37}Cl" << "^{37}" + rm("Cl");
    QTest::newRow("ion") << "Fe^{3+}" << rm("Fe") + "^{3+}";
    QTest::newRow("reaction with a coefficient")
        << "CH_4 + x\\,O_2 \\rightarrow CO_2" << rm("C") + rm("H") + "_4 + x\\," + rm("O") + "_2 \\rightarrow " + rm("C") + rm("O") + "_2";
    // Mathematics that looks alike stays as it is.
    for (const char *math : {"AB = 5", "BC", "ABC", "V_1", "P_2", "x^2 + y^2", "\\lambda_{max} T", "H_0", "\\operatorname{sen} x", "2\\,\\Omega"})
        QTest::newRow(math) << QString::fromUtf8(math) << QString::fromUtf8(math);
}

// A pure text comparison without layout, exact down to the spaces. The local named typeset hides
// the helper function of that name here.
void TestMath::chemicalFormulasAreUpright()
{
    QFETCH(QString, source);
    QFETCH(QString, typeset);
    QCOMPARE(math::uprightChemistry(source), typeset);
}

// Typeset, the symbols of a reaction are roman and its coefficient italic; a quantity
// outside chemistry stays italic.
void TestMath::chemistryKeepsItsVariablesItalic()
{
    // Rewrites, parses and lays out the source, then returns the face of the first glyph with the
    // given code point. A symbol that is not found gives Fallback, which none of the comparisons
    // below expects, so a missing glyph fails the test as well.
    const auto faceOf = [](const QString &source, char32_t cp) {
        const math::ParseResult parsed = math::parseFormula(math::uprightChemistry(source));
        const math::Box box = math::layoutFormula(parsed.list, false);
        for (const math::Item &it : box.items) {
            if (it.type == math::Item::Type::Glyph && it.cp == cp)
                return it.face;
        }
        return MathFace::Fallback;
    };
    QCOMPARE(faceOf(QStringLiteral("x\\,O_2 \\rightarrow CO_2"), U'O'), MathFace::MainRegular);
    QCOMPARE(faceOf(QStringLiteral("x\\,O_2 \\rightarrow CO_2"), U'x'), MathFace::MathItalic);
    QCOMPARE(faceOf(QStringLiteral("V_1"), U'V'), MathFace::MathItalic);
    QVERIFY(MathFormula::typeset(QStringLiteral("H_2O"), MathStyle::Text, kSize).isValid());
}

// Entry point for a runner, returning QTest's result, where 0 means that nothing failed. The
// caller must have created a QApplication first, since the tests build widgets and qExec() does
// not create one.
int runMathTests(int argc, char **argv)
{
    TestMath t;
    return QTest::qExec(&t, argc, argv);
}
