// Figures for the rich content parser, the formula clean-up and line breaker, and the
// display-formula block (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_utils --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
#include "core/utils/rich_content_parser.h"
#include "core/utils/sanitize_latex.h"
#include "core/utils/split_display_math.h"
#include "core/widgets/block_math.h"
#include "platform/text/math_fonts.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// About 1,000 characters: ten inline formulas, a price in reais and a figure.
QString statement(int variant)
{
    QString s = QStringLiteral("Questão %1. Uma loja vende cadernos por R$ 12,50 cada. ").arg(variant);
    const QString sentence = QStringLiteral("Considere a função dada no enunciado e o gráfico ao lado, ");
    for (int i = 0; i < 10; ++i)
        s += sentence + QStringLiteral("com $f_{%1}(x) = %1x^2 + \\frac{x}{%2}$; ").arg(i).arg(i + 2);
    s += QStringLiteral("![Figura 1](https://kelvra.com.br/figuras/q%1.png) Assinale a alternativa correta.").arg(variant);
    return s;
}

// More distinct texts than the memo keeps, visited in turn: every parse is a miss.
void parseStatementUncached(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QStringList texts;
    for (int i = 0; i < 4 * RichContentParser::kMemoCapacity; ++i)
        texts << statement(i);
    state.counters["chars"] = double(texts.front().size());
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RichContentParser::parse(texts[next]));
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(parseStatementUncached)->Unit(benchmark::kMicrosecond);

void parseStatementCached(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const QString text = statement(0);
    (void)RichContentParser::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(RichContentParser::parse(text));
}
BENCHMARK(parseStatementCached)->Unit(benchmark::kNanosecond);

const QString kLongDisplay = QStringLiteral(
    "\\begin{equation} f(x) = \\sen^2 x + \\cos^2 x + \\tg x \\cdot \\cotg x = \\frac{1 + \\tg^2 x}{\\sec^2 x} "
    "+ \\left( \\frac{x - 1}{x + 1} \\right)^2 - 2 \\le \\sqrt{x^2 + 1} \\quad x \\in \\R \\label{eq:1} \\end{equation}");

void sanitizeAndSplitLongDisplay(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    for (auto _ : state)
        benchmark::DoNotOptimize(splitDisplayMath(sanitizeLatex(kLongDisplay)));
}
BENCHMARK(sanitizeAndSplitLongDisplay)->Unit(benchmark::kMicrosecond);

const QString kSixPieces = QStringLiteral(
    "f(x) = (x+1)^2 = x^2 + 2x + 1 = \\frac{2x^2 + 4x + 2}{2} = \\sqrt{\\left(x^2 + 2x + 1\\right)^2} "
    "= \\left(x + 1\\right)\\left(x + 1\\right)");

// A new block each time (split, pieces typeset from the layout cache, wrap) laid out at a
// phone width.
void layOutSixPieceBlock(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    int width = 390;
    for (auto _ : state) {
        BlockMath block(kSixPieces, 20, Qt::black);
        benchmark::DoNotOptimize(block.heightForWidth(width));
        width = width == 390 ? 391 : 390;
    }
}
BENCHMARK(layOutSixPieceBlock)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadMathFonts(kelvra::test::buildDataPath(u"fonts"));
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
