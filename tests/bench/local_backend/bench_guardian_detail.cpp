// "guardian_teen_detail" over loopback for a teen with a year of use, 300 people who
// follow it and 100 rooms shared with others, read by the teen's guardian. Per-call
// latency percentiles as counters. Run on one core:
//   taskset -c 7 bench_guardian_detail

#include "bench_backend_client.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrlQuery>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using kelvra::Json;
using kelvra::readObject;
using kelvra::readString;

// Prepares a teen's account and then becomes the guardian's client: the teen signs up, is linked
// to the guardian's address and gets its data, and the guardian signs in with the code from the
// mail. Each step needs the one before it. The early returns leave ok false, and so does a missing
// guardian token or a detail call that is not answered with 200.
struct GuardianFixture : kelvra::bench::BenchBackendClient {
    GuardianFixture()
    {
        if (!start(QStringLiteral("bench-adolescente@kelvra.test")))
            return;
        // Kept because the session changes hands below: the guardian's calls still have to name
        // the teen.
        teen = userId;
        int status = 0;
        (void)send("/__test/user_profile", Json{{"user_id", teen}, {"birth_month", 1}, {"birth_year", 2013}}, "PUT", &status);
        (void)send("/__test/guardian_link", Json{{"user_id", teen}, {"guardian_email", "bench-responsavel@kelvra.test"}}, "PUT", &status);
        // A wrong status here is only logged. The detail call at the end of the constructor
        // decides whether the fixture can be used.
        if (status != 204)
            qWarning("the link answered %d", status);
        if (!send("/__test/guardian_detail_fixture", Json{{"user_id", teen}}, "PUT").contains("follows")) {
            qWarning("fixture control failed");
            return;
        }
        // Drops the teen's session before the guardian signs in; token stays empty until the
        // verify reply fills it.
        token.clear();
        (void)send("/guardian/login", Json{{"email", "bench-responsavel@kelvra.test"}}, "POST", &status);
        if (status != 200)
            qWarning("the code request answered %d", status);
        const Json mails = outbox(QStringLiteral("bench-responsavel@kelvra.test"));
        // mails.back() below needs an array with at least one message, so anything else ends the
        // build here.
        if (!mails.is_array() || mails.empty()) {
            qWarning("no sign-in mail");
            return;
        }
        const Json session = send("/auth/v1/verify", Json{{"type", "email"}, {"email", "bench-responsavel@kelvra.test"},
                                                         {"token", readString(mails.back(), "code")}});
        // From here on the client holds the guardian's session, which is the one the benchmark
        // reads with.
        token = readString(session, "access_token").toLatin1();
        if (token.isEmpty())
            qWarning("no guardian session");
        // One untimed call proves that this guardian can read this teen. It insists on 200, while
        // the timed loop only rejects a status of 300 or more.
        int detailStatus = 0;
        (void)rpc("guardian_teen_detail", Json{{"p_teen_id", teen}}, &detailStatus);
        if (detailStatus != 200)
            qWarning("the detail answered %d", detailStatus);
        ok = !token.isEmpty() && detailStatus == 200;
    }
    // The mail sent to the address (GET, no body).
    Json outbox(const QString &email)
    {
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(server->baseUrl().toString() + QStringLiteral("/__test/outbox?email=") + email)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop is entered only for an unfinished reply: a finished signal that has already
        // fired could not quit a loop started after it.
        if (!reply->isFinished())
            loop.exec();
        // A body that does not parse falls back to a default Json, which is why the constructor
        // tests is_array() before using the result.
        const Json out = kelvra::parseJson(reply->readAll()).value_or(Json())["messages"];
        reply->deleteLater();
        return out;
    }
    QString teen;
    bool ok = false;
};

GuardianFixture &guardianFixture()
{
    // Built on the first call, so the sign-in steps run once however often the library repeats the
    // benchmark. The object is never deleted and so does not outlive the application object with
    // work left to do in a destructor.
    static GuardianFixture *f = new GuardianFixture;
    return *f;
}

void BM_TeenDetailYearOfUse300Follows100Rooms(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    GuardianFixture &f = guardianFixture();
    if (!f.ok) {
        state.SkipWithError("the fixture did not build");
        return;
    }
    // Built once, so making the parameters is not part of a timed call.
    const Json params{{"p_teen_id", f.teen}};
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        int status = 0;
        (void)f.rpc("guardian_teen_detail", params, &status);
        // The clock is read before the sample is stored, so growth of the vector does not count
        // towards the call's latency.
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (status >= 300) {
            state.SkipWithError("a call failed");
            return;
        }
    }
    std::sort(micros.begin(), micros.end());
    // With 40 samples, 0.90 gives index 36, the 37th smallest; with a single sample both
    // percentiles are that sample. The sort above is required for this.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_ms"] = at(0.50) / 1000.0;
    // Samples are in microseconds, so 84,500 is reported as 84.5 ms.
    state.counters["p90_ms"] = at(0.90) / 1000.0;
}

} // namespace

// The registration runs during static initialisation, so minTime() is evaluated before main has
// parsed any flags.
BENCHMARK(BM_TeenDetailYearOfUse300Follows100Rooms)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
