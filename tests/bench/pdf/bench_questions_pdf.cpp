// How long a question PDF takes, from the config to the bytes, with the generator's cache
// and the formula images cold each round and the figures served by an in-process local
// backend; and whether the event loop kept ticking while the worker laid the pages out.
//   taskset -c 2 bench_questions_pdf
#include "bench/bench_smoke.h"
#include "core/services/pdf/services/pdf_math_rasterizer_service.h"
#include "core/services/pdf/services/questions_pdf_service.h"
#include "pdf_bench_fixture.h"
#include "question_pdf_fixture.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace kelvra;

namespace {

struct Round {
    double ms = 0;
    int ticks = 0;
};

Round once(const QuestionsPdfConfig &config)
{
    QuestionsPdfService::clearCacheForTests();
    PdfMathRasterizerService::instance().clearCache();
    test::EventLoopChecker loop(5);
    QElapsedTimer timer;
    timer.start();
    auto built = test::runTask(QuestionsPdfService::generateBytes(config), 120000);
    Round r;
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    r.ticks = loop.ticks();
    if (!built.finished() || built.failed())
        r.ms = -1;
    return r;
}

// Prints the rounds' median against the budget; false when a round did not build its PDF.
bool report(const char *name, const char *figure, double budgetMs, const QuestionsPdfConfig &config, int rounds)
{
    std::vector<Round> all;
    for (int i = 0; i < rounds; ++i)
        all.push_back(once(config));
    std::sort(all.begin(), all.end(), [](const Round &a, const Round &b) { return a.ms < b.ms; });
    const Round &median = all[all.size() / 2];
    std::printf("%-32s median %8.1f ms  min %8.1f ms  max %8.1f ms  loop ticks (median run) %d\n", name, median.ms,
                all.front().ms, all.back().ms, median.ticks);
    bench::figure(figure, median.ms, budgetMs);
    return all.front().ms >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::prepareApplication();
    backend::LocalBackend backend;
    if (!backend.start()) {
        std::fprintf(stderr, "local backend: %s\n", qPrintable(backend.errorString()));
        return 1;
    }
    QList<PdfQuestion> one = bench::seededOlympiad(backend, 40);
    // The first seeded question with a formula and no figure, alone on its page.
    auto formula = std::find_if(one.begin(), one.end(), [](const PdfQuestion &q) {
        return q.statement.contains(QLatin1Char('$')) && q.imageUrls.isEmpty() && !q.statement.contains(QLatin1String("!["));
    });
    if (formula == one.end())
        return 1;
    PdfQuestion single = *formula;
    single.number = 1;
    bool built = report("1 question with formulas", "questions_pdf.one_with_formulas", 100,
                        bench::seededConfig(QStringLiteral("Banco de Questões"), PdfSourceContext::olimpiadas, {single}),
                        bench::iterations(15));
    built &= report("50 seeded questions", "questions_pdf.fifty_seeded", 1000,
                    bench::seededConfig(QStringLiteral("Banco de Questões"), PdfSourceContext::olimpiadas, bench::seededOlympiad(backend, 50)),
                    bench::iterations(5));
    return built ? 0 : 1;
}
