// Figures for the simulation values (Google Benchmark, smoke-run by CTest); the backend's
// procedures are measured in bench_simulation_procedures.cpp. Run:
//   bench_simulations --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// A 90-question room-questions reply read from its bytes into records, every question
// converted for the bank's card; and the answer book's batch and merge over 90 states.
#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "features/screens/simulations/models/exam_answer_book.h"
#include "features/screens/simulations/models/room_questions_data.h"

#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kQuestions = 90;

// An ENEM question of about the size the backend sends: a statement of some 1,200
// characters with a figure, a file, an asset and five alternatives with opaque ids.
Json question(int order)
{
    // Ids start above the order so that the two can't be mixed up: order 7 gets id 9007, and its
    // alternatives below run from 9007-A to 9007-E.
    const QString id = QString::number(9000 + order);
    QString statement = QStringLiteral("Texto de apoio %1. ").arg(order);
    // Whole sentences are added until the text reaches 1,200 characters, so it may end a little
    // over. The figure's markdown comes after the loop and is therefore never cut.
    while (statement.size() < 1200)
        statement += QStringLiteral("O gráfico mostra a variação da população urbana ao longo das décadas; ");
    statement += QStringLiteral("![Figura](https://cdn.kelvra.com.br/enem/%1.png)").arg(id);
    Json alternatives = Json::array();
    for (int i = 0; i < 5; ++i)
        alternatives.push_back(Json{{"id", QString(id + QLatin1Char('-') + QChar(u'A' + i)).toStdString()},
                                    {"text", QStringLiteral("Alternativa %1 com um texto de tamanho médio.").arg(i).toStdString()},
                                    {"image_url", nullptr},
                                    {"order_index", i}});
    return Json{{"id", 9000 + order},
                {"order", order},
                {"statement", statement.toStdString()},
                {"year", 2023},
                {"level", 0},
                {"stage", 0},
                {"question_type", "objetiva"},
                {"difficulty", 6},
                {"olympiad_id", ""},
                {"simulation_type", "enem"},
                {"discipline", "ciencias-humanas"},
                {"language", nullptr},
                {"files", Json::array({"https://cdn.kelvra.com.br/enem/" + id.toStdString() + "-1.png"})},
                {"alternatives", alternatives},
                {"assets", Json::array({Json{{"url", "https://cdn.kelvra.com.br/enem/a.png"}, {"type", "image"},
                                             {"order_index", 0}}})}};
}

// Builds the reply as bytes, since the benchmark has to pay for the JSON parsing as well as for
// the records.
QByteArray roomQuestionsReply()
{
    Json questions = Json::array();
    Json answers = Json::array();
    for (int order = 1; order <= kQuestions; ++order) {
        questions.push_back(question(order));
        // Every third question stays unanswered, which leaves 60 answers for the 90 questions. Of
        // the answered ones, those whose order is a multiple of 7 are flagged, such as 7 and 14,
        // but not 21, which is skipped here.
        if (order % 3 != 0)
            answers.push_back(Json{{"order", order}, {"choice", "B"}, {"eliminated", Json::array({"A"})},
                                   {"flagged", order % 7 == 0}, {"seq", order}, {"seconds", 40 + order}});
    }
    return toJsonBytes(Json{{"success", true},
                            {"questions", questions},
                            {"server_now", "2026-06-01T12:00:00.123456+00:00"},
                            {"started_at", "2026-06-01T11:50:00+00:00"},
                            {"my_status", "in_progress"},
                            {"show_progress", true},
                            {"my_answers", answers},
                            {"duration_seconds", 19800},
                            {"title", "Simulado ENEM"},
                            {"code", "ABC123"},
                            {"max_members", 4}});
}

void readRoomQuestionsAndConvert(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    // Built once, outside the loop: only the parsing, the records and the conversion are timed.
    const QByteArray bytes = roomQuestionsReply();
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        const RoomQuestionsData data = RoomQuestionsData::fromJson(parseJson(bytes).value());
        QList<QuestionModel> shown;
        // Room for all the cards is taken at once, so the figure doesn't include the list growing
        // step by step.
        shown.reserve(data.questions.size());
        for (const SimulationQuestion &q : data.questions)
            shown << SimulationQuestionAdapter::toQuestionModel(q);
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(readRoomQuestionsAndConvert)->Unit(benchmark::kMillisecond);

// 90 answered questions: a third confirmed, a third changed since, a third with only
// their time grown past what the server took.
ExamAnswerBook bookOf90(QHash<qint64, qint64> &sentSeconds)
{
    ExamAnswerBook book;
    for (int order = 1; order <= kQuestions; ++order) {
        ExamAnswerState s;
        s.choice = QStringLiteral("%1-A").arg(order);
        s.eliminated.insert(QStringLiteral("%1-C").arg(order));
        s.seconds = 30;
        book.apply(order, s);
    }
    // The first batch is built while sentSeconds is still empty, then acknowledged as if the
    // server had taken it. Only after that are its seconds noted, so the later edits are measured
    // against a confirmed state.
    const QList<ExamAnswerChange> first = book.buildBatch(sentSeconds);
    book.acknowledge(first);
    for (const ExamAnswerChange &c : first)
        sentSeconds.insert(c.order, c.secs);
    // Splits the 90 by remainder, 30 questions each: order 1 changes its choice from 1-A to 1-B,
    // order 2 goes from 30 to 60 seconds with the same choice, and order 3 is left as confirmed.
    for (int order = 1; order <= kQuestions; ++order) {
        if (order % 3 == 1)
            book.apply(order, book.stateOf(order).copyWith({.choice = QStringLiteral("%1-B").arg(order)}));
        else if (order % 3 == 2)
            book.setSeconds(order, 60);
    }
    return book;
}

void buildBatchOf90(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QHash<qint64, qint64> sent;
    const ExamAnswerBook base = bookOf90(sent);
    for (auto _ : state) {
        // Each run works on a fresh copy of the prepared book, so no run sees what an earlier one
        // did to it. The copy is made with the timer paused to keep it out of the figure.
        state.PauseTiming();
        ExamAnswerBook book = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(book.buildBatch(sent));
    }
}
BENCHMARK(buildBatchOf90)->Unit(benchmark::kMicrosecond);

void mergeServerOf90(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QHash<qint64, qint64> sent;
    const ExamAnswerBook base = bookOf90(sent);
    // The server's copy: older for some questions, newer for others.
    QMap<qint64, ExamAnswerState> server;
    // Even orders get a high sequence number (order 2 gets 502) and odd ones get 1, so the merge
    // meets both cases in equal number, 45 each. The 45 seconds lie between the book's own 30 and
    // 60, so the server's time is ahead for some questions and behind for others.
    for (int order = 1; order <= kQuestions; ++order) {
        ExamAnswerState s;
        s.choice = QStringLiteral("%1-D").arg(order);
        s.seq = order % 2 == 0 ? 500 + order : 1;
        s.seconds = 45;
        server.insert(order, s);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // mergeServer changes the book in place; without a new copy, each run after the first
        // would merge into a book that already holds the server's answers.
        ExamAnswerBook book = base;
        state.ResumeTiming();
        book.mergeServer(server);
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(mergeServerOf90)->Unit(benchmark::kMicrosecond);

} // namespace

KELVRA_BENCHMARK_MAIN();
