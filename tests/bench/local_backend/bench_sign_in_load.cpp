// A student's question bank read while 50 students sign in at the shipped hashing strength
// (310,000 PBKDF2-SHA256 rounds each), beside the same read with nothing else going on.
// The backend runs on a thread of its own, as the host runs it; each student is a client
// of its own. Counters: alone_p50_us, alone_p99_us, loaded_p50_us, loaded_p99_us,
// p99_ratio (loaded over alone; the target is 3 at most) and the sign-ins' wall time.
//   build/bin/bench_sign_in_load

#include "bench/bench_report.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kStudents = 50;
const QByteArray kPassword = "senha-forte-42";
const QByteArray kBankRead = R"({"p_limit":10,"p_offset":0,"p_statuses":["unanswered","incorrect"],"p_search":null})";

QNetworkRequest requestTo(const kelvra::backend::ThreadedLocalBackend &b, const QString &path, const QByteArray &bearer = {})
{
    QNetworkRequest request(QUrl(b.baseUrl().toString() + path));
    request.setRawHeader("apikey", b.publishableKey().toLatin1());
    request.setRawHeader("Authorization", "Bearer " + (bearer.isEmpty() ? b.publishableKey().toLatin1() : bearer));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return request;
}

QByteArray studentBody(int i)
{
    return kelvra::toJsonBytes(kelvra::Json{{"email", QStringLiteral("aluno%1@kelvra.test").arg(i)}, {"password", kPassword.toStdString()}});
}

// Sends one request to each student's own client and waits for all; onEach runs while
// they are out, until it returns false or they are all in. False when any failed.
bool forEveryStudent(std::vector<std::unique_ptr<QNetworkAccessManager>> &clients, const kelvra::backend::ThreadedLocalBackend &b,
                     const QString &path, const std::function<bool()> &whileOut, std::vector<QByteArray> *tokens = nullptr)
{
    int out = 0;
    bool ok = true;
    QEventLoop loop;
    for (int i = 0; i < kStudents; ++i) {
        QNetworkReply *reply = clients[size_t(i)]->post(requestTo(b, path), studentBody(i));
        ++out;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, i] {
            const QByteArray bytes = reply->readAll();
            ok = ok && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            if (tokens)
                (*tokens)[size_t(i)] = kelvra::readString(kelvra::parseJson(bytes).value_or(kelvra::Json()), "access_token").toLatin1();
            reply->deleteLater();
            if (--out == 0)
                loop.quit();
        });
    }
    while (out > 0) {
        if (!whileOut || !whileOut())
            loop.exec();
    }
    return ok;
}

// One bank read, waited for; its time in microseconds, or a negative number on failure.
double bankRead(QNetworkAccessManager &nam, const QNetworkRequest &request)
{
    QElapsedTimer t;
    t.start();
    QNetworkReply *reply = nam.post(request, kBankRead);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && !reply->readAll().isEmpty();
    reply->deleteLater();
    return ok ? double(t.nsecsElapsed()) / 1000.0 : -1.0;
}

double percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(q * double(values.size())))];
}

void BM_BankReadWhileStudentsSignIn(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    kelvra::backend::LocalBackendOptions options; // the shipped password strength
    kelvra::backend::ThreadedLocalBackend backend(options);
    if (!backend.start()) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    std::vector<std::unique_ptr<QNetworkAccessManager>> students;
    for (int i = 0; i < kStudents; ++i)
        students.push_back(std::make_unique<QNetworkAccessManager>());
    std::vector<QByteArray> tokens(kStudents);
    if (!forEveryStudent(students, backend, QStringLiteral("/auth/v1/signup"), {}, &tokens)) {
        state.SkipWithError("a sign-up failed");
        return;
    }
    QNetworkAccessManager reader;
    const QNetworkRequest read = requestTo(backend, QStringLiteral("/rest/v1/rpc/get_filtered_questions_by_status"), tokens.front());
    if (bankRead(reader, read) < 0) {
        state.SkipWithError("the bank read failed");
        return;
    }
    std::vector<double> alone;
    std::vector<double> loaded;
    double signInMs = 0;
    bool failed = false;
    for (auto _ : state) {
        for (int i = 0; i < 300 && !failed; ++i) {
            const double us = bankRead(reader, read);
            failed = us < 0;
            alone.push_back(us);
        }
        QElapsedTimer wall;
        wall.start();
        const bool signedIn = forEveryStudent(students, backend, QStringLiteral("/auth/v1/token?grant_type=password"), [&] {
            const double us = bankRead(reader, read);
            failed = failed || us < 0;
            loaded.push_back(us);
            return !failed;
        });
        signInMs += double(wall.nsecsElapsed()) / 1e6;
        failed = failed || !signedIn;
        if (failed) {
            state.SkipWithError("a read or a sign-in failed");
            return;
        }
    }
    const double aloneP99 = percentile(alone, 0.99);
    const double loadedP99 = percentile(loaded, 0.99);
    state.counters["alone_p50_us"] = percentile(alone, 0.50);
    state.counters["alone_p99_us"] = aloneP99;
    state.counters["loaded_p50_us"] = percentile(loaded, 0.50);
    state.counters["loaded_p99_us"] = loadedP99;
    state.counters["loaded_reads"] = double(loaded.size());
    state.counters["p99_ratio"] = aloneP99 > 0 ? loadedP99 / aloneP99 : 0;
    state.counters["sign_ins_ms"] = signInMs / double(state.iterations());
    // The figure: the student's read at its 99th percentile under the sign-ins, beside the
    // same read alone.
    state.counters["figure_ms"] = loadedP99 / 1e3;
    state.counters["floor_ms"] = aloneP99 / 1e3;
}

} // namespace

BENCHMARK(BM_BankReadWhileStudentsSignIn)->Iterations(kelvra::bench::iterations(3))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
