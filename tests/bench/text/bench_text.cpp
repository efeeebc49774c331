// Typesetting and Markdown figures for the text layer (Google Benchmark, smoke-run by CTest):
//   bench_text --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
#include "platform/text/markdown_layout.h"
#include "platform/text/math_fonts.h"
#include "platform/text/math_formula.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Four benchmarks time typesetting a formula from scratch, painting one from the cache, and laying
// out and painting a whole statement, once with its Markdown parsed beforehand and once with
// parsing included. The last two use the same generated text and style, so the gap between them is
// roughly the cost of parsing. Each one reports a 16 ms budget as a counter next to its times.
// main() loads the math fonts before any of them runs, because typesetting measures with those
// fonts.
const QString kFormulas[] = {
    QStringLiteral(R"(x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a})"),
    QStringLiteral(R"(\int_0^{\pi} \sin^2 x \, dx = \frac{\pi}{2})"),
    QStringLiteral(R"(v = v_0 + a t \quad \text{e} \quad s = s_0 + v_0 t + \frac{a t^2}{2})"),
    QStringLiteral(R"(\lim_{n \to \infty} \left(1 + \frac{1}{n}\right)^n = e)"),
    QStringLiteral(R"(\text{H}_2\text{SO}_4 + 2\,\text{NaOH} \to \text{Na}_2\text{SO}_4 + 2\,\text{H}_2\text{O})"),
};

// Parse and layout, without the layout cache.
void typesetQuestionFormula(benchmark::State &state)
{
    // Only a figure in the report: nothing here compares the measured time with it.
    state.counters["budget_ms"] = 16;
    // The first argument is the index into kFormulas, the second picks display (1) or text (0)
    // style.
    const QString &source = kFormulas[state.range(0)];
    const MathStyle style = state.range(1) ? MathStyle::Display : MathStyle::Text;
    for (auto _ : state) {
        qreal width = 0;
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(typesetUncached(source, style, &width));
        benchmark::DoNotOptimize(width);
    }
}
// Five formulas in two styles make ten runs. A formula added to kFormulas is measured only once
// its index is listed here.
BENCHMARK(typesetQuestionFormula)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A cache hit plus painting at 1.8 pixels per point, as the PDF capture does.
void paintCachedFormula(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QImage img(600, 120, QImage::Format_ARGB32_Premultiplied);
    // The 600 × 120 pixels become about 333 × 67 points, so the baseline at y = 60 lies near the
    // bottom edge.
    img.setDevicePixelRatio(1.8);
    QPainter p(&img);
    for (auto _ : state) {
        // Source, style and size are the same in every round, so after the first typesetting the
        // formula comes from the cache. The painter is opened outside the loop and its setup isn't
        // timed.
        const MathFormula f = MathFormula::typeset(kFormulas[0], MathStyle::Display, 16);
        f.paint(p, QPointF(10, 60));
    }
}
BENCHMARK(paintCachedFormula)->Unit(benchmark::kMicrosecond);

// A statement of about 2,000 characters with 10 inline formulas, new each time (so no
// formula comes from the cache): parse, typeset, lay out at 600 px and paint.
QString statement(int variant)
{
    QString md = QStringLiteral("## Questão %1\n\n").arg(variant);
    const QString sentence = QStringLiteral(
        "Um corpo de massa constante desloca-se sobre uma superfície horizontal com atrito desprezível, "
        "sob a ação de uma força que varia com o tempo de acordo com o gráfico apresentado. ");
    for (int i = 0; i < 10; ++i) {
        md += sentence;
        // The first arg() fills both places marked %1 and the second fills %2. With i = 3 and
        // variant 100 the factor is 100 % 97 = 3, giving F_{3}(t) = 3\,t^2 + \frac{3}{2}.
        md += QStringLiteral("Considere $F_{%1}(t) = %2\\,t^2 + \\frac{%1}{2}$ newtons. ").arg(i).arg(variant % 97);
        // Splits the text after the fifth of ten rounds, so the layout has two body paragraphs
        // below the heading.
        if (i == 4)
            md += QStringLiteral("\n\n");
    }
    return md;
}

void layoutAndPaintStatement(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QImage img(600, 1400, QImage::Format_ARGB32_Premultiplied);
    MarkdownStyle style = MarkdownStyle::standard(16, Qt::black);
    style.paragraph.families = {QStringLiteral("Poppins"), QStringLiteral("DejaVu Sans")};
    int variant = 0;
    qsizetype chars = 0;
    for (auto _ : state) {
        // Building and parsing the text happen with the clock stopped; timing starts at the empty
        // layout.
        state.PauseTiming();
        const QString md = statement(++variant);
        chars = md.size();
        const MarkdownDocument doc = MarkdownDocument::parse(md);
        state.ResumeTiming();
        MarkdownLayout layout;
        layout.setContent(doc, style, {}, false);
        layout.layout(600);
        // Declared after the layout and inside the loop, so the painter closes before the next
        // round opens one on the same image.
        QPainter p(&img);
        layout.paint(p, QPointF(0, 0));
    }
    // The length of the last statement, to read the times against.
    state.counters["chars"] = double(chars);
}
BENCHMARK(layoutAndPaintStatement)->Unit(benchmark::kMillisecond);

void parseLayoutAndPaintStatement(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QImage img(600, 1400, QImage::Format_ARGB32_Premultiplied);
    MarkdownStyle style = MarkdownStyle::standard(16, Qt::black);
    style.paragraph.families = {QStringLiteral("Poppins"), QStringLiteral("DejaVu Sans")};
    int variant = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const QString md = statement(++variant);
        state.ResumeTiming();
        MarkdownLayout layout;
        // Parsing happens inside the timed part here, unlike in the benchmark above.
        layout.setContent(MarkdownDocument::parse(md), style, {}, false);
        layout.layout(600);
        QPainter p(&img);
        layout.paint(p, QPointF(0, 0));
    }
}
BENCHMARK(parseLayoutAndPaintStatement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Fonts and text painting need the application object, so it comes first.
    QApplication app(argc, argv);
    loadMathFonts(kelvra::test::buildDataPath(u"fonts"));
    // Takes the benchmark flags out of argv before the run.
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
