// Renders a sheet of formulas (and a Markdown sample) to PNG files for looking at them:
//   text_samples <output folder>
#include "platform/text/markdown_view.h"
#include "platform/text/math_fonts.h"
#include "platform/text/math_formula.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>

using namespace kelvra;

namespace {

// One formula list feeds two image sheets and a PDF page, and one Markdown text is drawn in light,
// dark and with simulated mouse input. Everything is drawn off screen straight into images or the
// PDF, without opening a window. main() normally writes all six files; given --big and a formula
// it draws just that one, enlarged, and its exit code tells whether the formula was valid. Fonts
// are registered before anything is typeset, since all sizes are measured with them.
const char *const kFormulas[] = {
    R"(x^2 + y^2 = r^2)",
    R"(\frac{a+b}{c-d} \cdot \dfrac{1}{2} \tfrac{3}{4})",
    R"(x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a})",
    R"(\sqrt[3]{x+1} + \sqrt{\frac{a}{b}})",
    R"(\sum_{i=1}^{n} i = \frac{n(n+1)}{2})",
    R"(\int_0^1 x^2\,dx = \frac{1}{3} \quad \oint_C f\,dz)",
    R"(\lim_{x \to 0} \frac{\sin x}{x} = 1)",
    R"(\prod_{k=1}^{\infty} \left(1 + \frac{1}{k^2}\right))",
    R"(\left[ \frac{a}{b} \right] \left\{ x \middle| x > 0 \right\} \left| \frac{1}{2} \right|)",
    R"(\vec{v} \hat{x} \bar{y} \dot{a} \ddot{b} \tilde{n} \overline{AB} \underline{cd})",
    R"(\text{H}_2\text{SO}_4 \quad H_2O \quad 25\,^\circ\text{C} \quad 10\,\mathrm{m/s^2})",
    R"(\mathbb{R} \mathbb{N} \mathcal{L} \mathbf{F} = m\mathbf{a} \quad \operatorname{mdc}(a,b))",
    R"(\begin{pmatrix} a & b \\ c & d \end{pmatrix} \begin{bmatrix} 1 & 0 & 0 \\ 0 & 1 & 0 \\ 0 & 0 & 1 \end{bmatrix} \begin{vmatrix} x & y \\ z & w \end{vmatrix})",
    R"(f(x) = \begin{cases} x^2, & \text{se } x \geq 0 \\ -x, & \text{se } x < 0 \end{cases})",
    R"(a \leq b \geq c \neq d \approx e \equiv f \in A \subset B \to \infty \Rightarrow \partial \nabla)",
    R"(\alpha \beta \gamma \delta \epsilon \theta \lambda \mu \pi \sigma \phi \omega \Gamma \Delta \Omega)",
    R"(\sin^2 x + \cos^2 x = 1 \quad \log_2 8 = 3 \quad \ln e = 1)",
    R"(\begin{aligned} a &= b + c \\ &= d \end{aligned})",
    R"(\left( \frac{\frac{a}{b}}{\frac{c}{d}} \right) \Bigg( \bigg( \Big( \big( x \big) \Big) \bigg) \Bigg))",
    R"(x \xrightarrow[abaixo]{acima} y \quad \overrightarrow{AB} \quad \overbrace{a+b+c}^{3} \quad \underbrace{x+y}_{2})",
    R"(\binom{n}{k} = \frac{n!}{k!(n-k)!} \quad 2^{10} = 1024 \quad e^{i\pi} + 1 = 0)",
    R"(\sqrt{\sqrt{\sqrt{\frac{\frac{1}{2}}{\frac{3}{4}}}}} \quad \left( \begin{matrix} a \\ b \\ c \\ d \\ e \end{matrix} \right))",
};

// Works in two passes: the first typesets every formula and adds up the height, the second draws
// them on an image of exactly that height.
void drawSheet(const QString &path, MathStyle style, qreal size, qreal dpr)
{
    const int width = 1100;
    QList<MathFormula> formulas;
    qreal height = 20;
    for (const char *src : kFormulas) {
        formulas.append(MathFormula::typeset(QString::fromUtf8(src), style, size, QColor(0x1c, 0x1c, 0x2e)));
        // The drawing loop must advance y by the same amount, or rows would run past the image. At
        // size 24 a formula 40 high takes 64, and one 10 high takes 24 + 24 = 48; the minimum also
        // leaves room for an error text.
        height += std::max<qreal>(formulas.back().height(), size) + 24;
    }
    // The image is sized in device pixels while the painter works in logical units: a width of
    // 1100 at 1.8 gives 1980 pixels.
    QImage img(QSize(width, int(height)) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    qreal y = 20;
    for (const MathFormula &f : formulas) {
        // Formulas are placed by their baseline and not their top edge, so the ascent is added to
        // the row's top.
        const qreal baseline = y + f.ascent();
        // The pink line marks the baseline and sticks out 10 units on each side of the formula,
        // and the blue box shows its measured size, so wrong metrics are easy to see.
        p.setPen(QColor(255, 160, 160));
        p.drawLine(QPointF(10, baseline), QPointF(30 + f.width(), baseline));
        p.setPen(QColor(190, 210, 255));
        p.drawRect(QRectF(20, y, f.width(), f.height()));
        if (f.isValid())
            f.paint(p, QPointF(20, baseline));
        else {
            // A formula that doesn't parse keeps its row and shows its source and the error
            // message there.
            p.setPen(Qt::red);
            p.drawText(QPointF(20, baseline), f.source() + QStringLiteral("  → ") + f.errorMessage());
        }
        y += std::max<qreal>(f.height(), size) + 24;
    }
    // The painter has to be finished before its image is saved.
    p.end();
    img.save(path);
}

// Besides ordinary elements it holds the awkward cases: prices with a dollar sign that must stay
// text, dollar signs inside code, raw HTML and entities, an unfinished formula, an unknown command
// and an image.
const char *const kMarkdown = R"md(# Questão 12 — Cinemática

Um carro parte do repouso com aceleração constante $a = 2\,\mathrm{m/s^2}$. Após $t$ segundos,
sua velocidade é $v = at$ e a distância percorrida é $d = \frac{1}{2}at^2$. Preços como R$ 5,00 e R$10 ficam como texto.

$$x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a}$$

## Alternativas

1. **Primeira**: $\sum_{i=1}^{n} i = \frac{n(n+1)}{2}$
2. *Segunda*, com `código` e ~~riscado~~
3. Terceira, com um [link seguro](https://kelvra.app) e um [link perigoso](javascript:alert(1))
   - item aninhado com $\sqrt{2}$
   - outro item

> Citação: a água ($\text{H}_2\text{O}$) ferve a $100\,^\circ\text{C}$
> ao nível do mar.

| Grandeza | Símbolo | Unidade |
|:---------|:-------:|--------:|
| Força | $F$ | N |
| Energia | $E = mc^2$ | J |

```
int main() { return 0; } // $não é fórmula$
```

<b>HTML fica como texto</b> & entidades: &lt;tag&gt; &copy;

---

Fórmula inválida: $\frac{1}{$ e comando desconhecido $\foo{x}$.

![figura](figuras/a.png)
)md";

// Draws the sample 560 units wide, as tall as its content needs. With interact set, a text
// selection and a hovered link are part of the picture.
void drawMarkdown(const QString &path, qreal dpr, bool dark, bool interact = false)
{
    MarkdownView view;
    MarkdownStyle style = MarkdownStyle::standard(16, dark ? QColor(Qt::white) : QColor(0x1c, 0x1c, 0x2e));
    const QStringList families = {QStringLiteral("Poppins"), QStringLiteral("DejaVu Sans")};
    style.paragraph.families = families;
    // Taken by reference, so the families are changed in the style itself and not in a copy.
    for (auto &h : style.headings)
        h.families = families;
    style.paragraph.lineHeight = 1.62;
    style.linkColor = dark ? QColor(0xab, 0x68, 0xc4) : QColor(0x6a, 0x1b, 0x9a);
    style.linkHoverColor = QColor(0xec, 0xc8, 0x55);
    style.quoteBackground = QColor(0xab, 0x68, 0xc4, 20);
    style.quoteBarColor = QColor(0xab, 0x68, 0xc4);
    style.bulletColor = QColor(0xec, 0xc8, 0x55);
    style.codeColor = style.linkColor;
    // A faint tint in either theme: white at 16 of 255 on dark, black at 10 of 255 on light.
    style.tableHeadBackground = dark ? QColor(255, 255, 255, 16) : QColor(0, 0, 0, 10);
    view.setMarkdownStyle(style);
    MarkdownRenderOptions options;
    // A single line end in the source becomes a visible line break, so the wrapped opening
    // paragraph keeps its two lines.
    options.softBreaksAsLineBreaks = true;
    view.setRenderOptions(options);
    // Shows an image as a framed label instead of loading it, here "[imagem: figura —
    // figuras/a.png]". Plain text format is set so that markup in the description or address isn't
    // interpreted.
    view.setImageBuilder([](const QString &url, const QString &alt, QWidget *parent) -> QWidget * {
        auto *label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setText(QStringLiteral("[imagem: ") + alt + QStringLiteral(" — ") + url + QLatin1Char(']'));
        label->setStyleSheet(QStringLiteral("border: 1px solid #888; padding: 20px;"));
        return label;
    });
    view.setMarkdown(QString::fromUtf8(kMarkdown));
    const int width = 560;
    // Asked for after the style, the options and the text are set, because the height depends on
    // all three.
    view.resize(width, view.heightForWidth(width));
    if (interact) {
        // A drag across the first paragraphs and the pointer over the first link.
        auto send = [&view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            // Each event is delivered at once, without an event loop. A move names no button of
            // its own but lists the ones held down, and a release lists none.
            QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(&view, &e);
        };
        send(QEvent::MouseButtonPress, QPoint(200, 70), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(300, 160), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(300, 160), Qt::LeftButton, Qt::NoButton);
        // A link that wraps has one rectangle per line, and the pointer goes to the middle of the
        // first. It is the last event sent, so the link is still hovered when the view is drawn.
        const QList<QRectF> link = view.linkRects(0);
        if (!link.isEmpty())
            send(QEvent::MouseMove, link.first().center().toPoint(), Qt::NoButton, Qt::NoButton);
    }
    QImage img(view.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(dark ? QColor(0x12, 0x12, 0x1e) : QColor(Qt::white));
    // Passing only DrawChildren leaves out the widget's window background, so the colour filled in
    // above stays visible.
    view.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    img.save(path);
}

// The formula sheet and the Markdown sample on one PDF page, drawn as vectors.
void drawPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QPainter p(&writer);
    // The writer has 300 dots to the inch, and the scale turns them into units of 1/96 inch as on
    // screen: size 14 becomes 14 × 3.125 = 43.75 dots.
    p.scale(300.0 / 96, 300.0 / 96);
    qreal y = 10;
    for (const char *src : kFormulas) {
        const MathFormula f = MathFormula::typeset(QString::fromUtf8(src), MathStyle::Display, 14);
        // Stops at the first formula that would pass 1000 units, about 265 mm; the writer's
        // default A4 page has 277 mm between its margins. No second page is started.
        if (y + f.height() > 1000)
            break;
        f.paint(p, QPointF(0, y + f.ascent()));
        y += f.height() + 10;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadMathFonts(kelvra::test::buildDataPath(u"fonts"));
    // Registers each Poppins file, because the Markdown styles ask for that family by name.
    for (const QString &f : QDir(kelvra::test::buildDataPath(u"fonts")).entryList({QStringLiteral("Poppins*.ttf")}))
        QFontDatabase::addApplicationFont(kelvra::test::buildDataPath(u"fonts/") + f);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // Creates the folder with any missing parents, since saving an image doesn't.
    QDir().mkpath(out);
    // The output folder still comes first: <folder> --big <formula> [text]. The count is checked
    // before argv[3] is read, and without the word "text" the display style is used.
    if (argc > 3 && QByteArray(argv[2]) == "--big") {
        // One formula drawn large, for a close look.
        const MathStyle style = argc > 4 && QByteArray(argv[4]) == "text" ? MathStyle::Text : MathStyle::Display;
        const MathFormula f = MathFormula::typeset(QString::fromUtf8(argv[3]), style, 64);
        // Leaves a margin of 20 on each side, which is why the formula starts at 20 and its
        // baseline lies at 20 plus the ascent.
        QImage img(QSize(int(f.width()) + 40, int(f.height()) + 40), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QColor(255, 160, 160));
        p.drawLine(QPointF(0, 20 + f.ascent()), QPointF(img.width(), 20 + f.ascent()));
        f.paint(p, QPointF(20, 20 + f.ascent()));
        p.end();
        img.save(out + QStringLiteral("/big.png"));
        // The picture is written either way; the exit code is 1 for a formula that didn't parse.
        return f.isValid() ? 0 : 1;
    }
    // The sheets cover both styles and both pixel densities, 1.0 and 1.8.
    drawSheet(out + QStringLiteral("/formulas_display.png"), MathStyle::Display, 24, 1.0);
    drawSheet(out + QStringLiteral("/formulas_text.png"), MathStyle::Text, 18, 1.8);
    drawMarkdown(out + QStringLiteral("/markdown_light.png"), 1.0, false);
    drawMarkdown(out + QStringLiteral("/markdown_dark.png"), 1.8, true);
    drawMarkdown(out + QStringLiteral("/markdown_interaction.png"), 1.0, false, true);
    drawPdf(out + QStringLiteral("/formulas.pdf"));
    return 0;
}
