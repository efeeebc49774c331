// Figures for the conversation store (Google Benchmark, smoke-run by CTest):
//   bench_ai_conversations --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// BM_ListFortyConversations: the list read after every save, 40 conversations of 30
// messages each (steps, insight cards, routes, a draft and a cycle plan on the replies) in
// a real box file. BM_StorageRoundTripThirty: 30 messages written to their storage form and
// read back.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/screens/ai/services/ai_conversation_service.h"
#include "support/coro_test.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Times the conversation store and the message format over one fixed set of 30 messages. Both
// benchmarks build that set before their timed loops, so making it costs the figures nothing. The
// list benchmark opens a store in a temporary folder, saves 40 conversations through the service
// and then times only the reading of the list. The round trip touches no store and converts the
// messages in memory.
QList<ChatMessage> benchMessages()
{
    const QDateTime start(QDate(2026, 4, 1), QTime(8, 0));
    // The parse result is dereferenced unchecked, so this literal has to stay valid JSON.
    const auto plan = StudyCyclePlan::fromJson(*parseJson(QByteArray(
        R"({"kind":"adjustWeights","rationale":"Mais peso em Matemática nesta semana.","ready":true,)"
        R"("changes":[{"type":"adjust_weight","subject":"Matemática","weight":8}]})")));
    QList<ChatMessage> out;
    for (int i = 0; i < 30; ++i) {
        ChatMessage m;
        // Even indexes are the student's and odd ones the assistant's, which gives 15 messages of
        // each.
        m.role = i % 2 == 0 ? ChatRole::user : ChatRole::assistant;
        m.timestamp = start.addSecs(i * 30);
        m.content = QStringLiteral("Mensagem %1: como eu resolvo uma questão de contagem com restrições? ").arg(i).repeated(3);
        if (m.role == ChatRole::assistant) {
            m.steps = {{QStringLiteral("contexto"), QStringLiteral("Lendo seu contexto")},
                       {QStringLiteral("banco"), QStringLiteral("Buscando questões")}};
            m.thinkingMs = 1200 + i;
            m.sessionSummary = QStringLiteral("O aluno estuda contagem para a OBMEP.");
            m.insightCards = {AiInsightCard{QStringLiteral("acc"), QStringLiteral("Acertos"), QStringLiteral("72%"),
                                            QStringLiteral("últimos 7 dias"), QStringLiteral("green")}};
            m.suggestedRoutes = {AiSuggestedRoute{QStringLiteral("Abrir ciclo"), QStringLiteral("/ciclo-de-estudos"), std::nullopt}};
            // Picks i = 1, 7, 13, 19 and 25, all odd, so five of the 15 replies carry a draft.
            if (i % 6 == 1)
                m.simulationDraft = SimulationDraft::fromJson(*parseJson(QByteArray(
                    R"({"title":"Contagem","questionCount":10,"subject":"matematica","questionIds":["a","b","c"]})")));
            // Picks i = 3, 13 and 23, so three replies carry the plan and message 13 carries both
            // a plan and a draft.
            if (i % 10 == 3)
                m.studyCyclePlan = plan;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Keeps the store open for one benchmark. The destructor's body runs before the members are
// destroyed, so storage shuts down while its folder still exists.
class BenchStores {
public:
    BenchStores()
    {
        AppStorage::configure(m_dir.path());
        (void)test::runTask(HiveDB::instance().init());
    }
    ~BenchStores() { AppStorage::shutdown(); }

private:
    QTemporaryDir m_dir;
};

void BM_ListFortyConversations(benchmark::State &state)
{
    BenchStores stores;
    AiConversationService service;
    const QList<ChatMessage> messages = benchMessages();
    for (int i = 0; i < 40; ++i) {
        AiConversation c;
        // Each id differs by i, so the saves are 40 separate conversations, the count checked in
        // the loop.
        c.id = QString::number(1775000000000000LL + i);
        c.title = QStringLiteral("Conversa %1").arg(i);
        c.createdAt = QDateTime(QDate(2026, 4, 1), QTime(8, 0)).addSecs(i * 3600);
        c.updatedAt = c.createdAt.addSecs(900);
        c.messages = messages;
        (void)test::runTask(service.upsert(QStringLiteral("aluno-1"), c));
    }
    for (auto _ : state) {
        auto list = service.listConversations(QStringLiteral("aluno-1"));
        benchmark::DoNotOptimize(list);
        if (list.size() != 40)
            state.SkipWithError("not 40 conversations");
    }
}
BENCHMARK(BM_ListFortyConversations)->Unit(benchmark::kMillisecond);

void BM_StorageRoundTripThirty(benchmark::State &state)
{
    const QList<ChatMessage> messages = benchMessages();
    for (auto _ : state) {
        // Declared inside the loop, so growing the list and freeing it are part of the measured
        // time.
        QList<ChatMessage> back;
        for (const ChatMessage &m : messages)
            back.push_back(ChatMessage::fromHistoryJson(m.toStorageJson()));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_StorageRoundTripThirty)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark flags out of argc and argv before the run.
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
