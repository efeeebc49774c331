// The cycle file's costs (Google Benchmark, smoke-run by CTest):
// - lenientReadAtTheCaps: a 1 MiB chat answer (prose around, comments, trailing commas)
//   holding a group at the caps (30 subjects, 800 topics), read through the lenient path
//   (median budget 60 ms);
// - exportBytesLargeGroup: the bytes of a 30-subject, 800-topic group (budget 15 ms).
// Run: bench_cycle_files --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "features/screens/study_cycle/services/study_cycle_export_service.h"

#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Times writing and reading a study cycle file on one large generated group. The export benchmark
// turns that group into bytes; the reading benchmark takes the same export, roughens it into
// something like a chat answer and parses it. Both prepare their input before the loop, so only
// the service calls are timed.
StudyCycleGroup bcfLargeGroup()
{
    StudyCycleGroup g;
    g.id = QStringLiteral("g");
    g.label = QStringLiteral("ENEM completo");
    int order = 0;
    for (int s = 0; s < 30; ++s) {
        StudyCycleSubject subject;
        subject.id = QStringLiteral("s%1").arg(s);
        subject.name = QStringLiteral("Matéria %1").arg(s);
        // 20 × 27 + 10 × 26 = 800.
        const int topics = s < 20 ? 27 : 26; // 800 in all
        for (int t = 0; t < topics; ++t) {
            StudyCycleTopic topic;
            topic.name = QStringLiteral("Conteúdo %1.%2 com um nome razoavelmente longo").arg(s).arg(t);
            topic.note = QStringLiteral("Revisar a teoria e fazer questões de provas anteriores.");
            topic.linkUrl = QStringLiteral("https://exemplo.com.br/materia/%1/conteudo/%2").arg(s).arg(t);
            // The order runs on across subjects, from 0 to 799, and does not restart in each one.
            topic.displayOrder = order++;
            subject.topics << topic;
        }
        g.allSubjects << subject;
    }
    return g;
}

void lenientReadAtTheCaps(benchmark::State &state)
{
    state.counters["budget_ms"] = 60;
    const QByteArray doc = StudyCycleExportService::instance().buildExportBytes(QStringLiteral("Lia"), bcfLargeGroup(), false, false,
                                                                              std::nullopt, std::nullopt);
    QByteArray text = "Claro! Aqui está o seu ciclo:\n\n" + doc;
    text.replace("\"topics\": [", "\"topics\": [ // conteúdos\n");
    // This matches the exporter's exact line breaks and indentation, as the replacement before it
    // matches its spacing. If that format changes, nothing is replaced and the benchmark quietly
    // reads text without trailing commas or comments inside the document.
    text.replace("}\n        ]", "},\n        ]");
    text += "\n\nBons estudos!";
    // Each added line has 7 bytes and the last goes in below the limit less 16, so padding ends at
    // least 10 bytes under the limit. The truncation after it therefore cuts only a text that was
    // too long before any padding.
    while (text.size() < StudyCycleExportService::kMaxFileBytes - 16)
        text += "\n// fim";
    text.truncate(StudyCycleExportService::kMaxFileBytes);
    for (auto _ : state) {
        StudyCycleExportFile file = StudyCycleExportService::instance().parseImportFile(text);
        benchmark::DoNotOptimize(file);
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(lenientReadAtTheCaps)->Unit(benchmark::kMillisecond);

void exportBytesLargeGroup(benchmark::State &state)
{
    state.counters["budget_ms"] = 15;
    const StudyCycleGroup group = bcfLargeGroup();
    for (auto _ : state) {
        QByteArray bytes = StudyCycleExportService::instance().buildExportBytes(QString(), group, false, false, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(exportBytesLargeGroup)->Unit(benchmark::kMillisecond);

} // namespace

KELVRA_BENCHMARK_MAIN();
