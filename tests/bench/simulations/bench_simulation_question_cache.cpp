// Figures for the room question cache: set then get of a 90-question room whose
// settings file already holds three other rooms, the settings file saved to disk in
// each run (as the next event-loop turn would) and the room read back after the memory
// layer was cleared, so that get decodes the stored text.
#include "core/db/app_storage.h"
#include "features/screens/simulations/services/simulation_question_cache.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

QList<SimulationQuestion> cacheBenchQuestions(int room)
{
    QList<SimulationQuestion> out;
    for (int order = 1; order <= 90; ++order) {
        QString statement = QStringLiteral("Questão %1 da sala %2. ").arg(order).arg(room);
        while (statement.size() < 1200)
            statement += QStringLiteral("O gráfico mostra a variação da população urbana ao longo das décadas; ");
        Json alternatives = Json::array();
        for (int i = 0; i < 5; ++i)
            alternatives.push_back(Json{{"id", QStringLiteral("%1-%2-%3").arg(room).arg(order).arg(i).toStdString()},
                                        {"text", "Alternativa com um texto de tamanho médio."},
                                        {"order_index", i}});
        out << SimulationQuestion::fromJson(Json{{"id", QString::number(order).toStdString()},
                                                 {"order", order},
                                                 {"statement", statement.toStdString()},
                                                 {"simulation_type", "enem"},
                                                 {"discipline", "matematica"},
                                                 {"alternatives", alternatives}});
    }
    return out;
}

void setThenGetOf90(benchmark::State &state)
{
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    auto &cache = SimulationQuestionCache::instance();
    SimulationQuestionCache::Facts facts;
    facts.durationSeconds = 19800;
    facts.title = QStringLiteral("Simulado ENEM");
    facts.code = QStringLiteral("ABC234");
    facts.maxMembers = 4;
    for (int room = 1; room <= 3; ++room)
        cache.set(QStringLiteral("room-%1").arg(room), cacheBenchQuestions(room), facts);
    const QList<SimulationQuestion> questions = cacheBenchQuestions(4);
    for (auto _ : state) {
        cache.set(QStringLiteral("room-4"), questions, facts);
        (void)AppStorage::settings().flush();
        cache.clearMemory();
        benchmark::DoNotOptimize(cache.get(QStringLiteral("room-4")));
    }
    AppStorage::shutdown();
}
BENCHMARK(setThenGetOf90)->Unit(benchmark::kMillisecond);

} // namespace
