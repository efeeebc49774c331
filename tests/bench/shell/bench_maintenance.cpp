// Times the notice Markdown body and the maintenance page:   bench_maintenance
//  - a 3,000-word notice (headings, lists, a table, four pictures) laid out at 1440 and 390
//    wide: the first layout, then a resize to the other width and a rebuild of the text;
//  - the maintenance page's one-second redraw (the tick and the paint of the whole page).
// Prints the median and the worst of each. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_service.h"
#include "core/widgets/announcement_markdown_body.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "shell_fixture.h"
#include "support/local_session.h"
#include "support/manual_timers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace kelvra;

namespace {

QString longNotice()
{
    static const char *const kWords[] = {"servidor", "manutenção", "questões", "simulados", "progresso", "estudo",
                                         "revisão", "olimpíada", "caderno", "ranking", "liga", "foco"};
    QString md;
    int words = 0;
    int section = 0;
    while (words < 3000) {
        md += QStringLiteral("## Parte %1\n\n").arg(++section);
        for (int p = 0; p < 3; ++p) {
            for (int w = 0; w < 60; ++w, ++words)
                md += QString::fromLatin1(kWords[(words * 7 + w) % 12]) + (w % 9 == 8 ? QStringLiteral(", ") : QStringLiteral(" "));
            md += QStringLiteral("**fim**.\n\n");
        }
        md += QStringLiteral("- um item da lista com algumas palavras\n- outro item\n  - um item dentro\n\n");
        words += 14;
        if (section == 2)
            md += QStringLiteral("| Etapa | Início | Fim |\n|---|---|---|\n| Banco | 14:00 | 15:00 |\n| Simulados | 15:00 | 16:00 |\n\n");
        if (section <= 4)
            md += QStringLiteral("![figura %1](asset:screenshots/timer.png)\n\n").arg(section);
    }
    return md;
}

struct Stats {
    double median = 0;
    double worst = 0;
};

template <typename F>
Stats timeIt(int runs, F &&step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void print(const char *what, const Stats &s)
{
    std::printf("%-46s median %7.2f ms   worst %7.2f ms\n", what, s.median, s.worst);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Motion::setReduced(true);
    bench::prepareShellWorld();

    const QString md = longNotice();
    {
        QElapsedTimer first;
        first.start();
        AnnouncementMarkdownBody body(md, {}, 14);
        body.resize(1440, body.heightForWidth(1440));
        std::printf("%-46s %7.2f ms\n", "notice: first build and layout at 1440", first.nsecsElapsed() / 1e6);
        print("notice: resize to a new width and lay out", timeIt(40, [&body](int i) {
                  // A width not laid out before (each width's height is kept).
                  const int w = i % 2 ? 1440 - i : 390 + i;
                  body.resize(w, body.heightForWidth(w));
              }));
        print("notice: rebuild the text and lay out", timeIt(20, [&body, &md](int i) {
                  body.setMarkdown(i % 2 ? md : md + QStringLiteral(" "));
                  const int w = i % 4 < 2 ? 1440 : 390;
                  body.resize(w, body.heightForWidth(w));
              }));
    }

    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    const QDateTime now = Clock::now();
    Json w{{"id", "geral"},
           {"starts_at", now.addSecs(-60).toString(Qt::ISODate)},
           {"ends_at", now.addSecs(3 * 3600).toString(Qt::ISODate)},
           {"body_md", "## O que muda\n\n- mais **rápido**\n- mais estável"}};
    if (session.control(QStringLiteral("edge/status"), Json{{"full", w}}) != 204)
        return 1;
    (void)test::runTask(MaintenanceService::instance().refresh(true));
    ScopedFixedClock clock(Clock::now());
    test::ManualTimers timers(true); // each tick moves the clock: the countdown changes
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        MaintenanceScreen page(std::nullopt, &timers);
        page.resize(size);
        page.show();
        (void)QTest::qWaitForWindowExposed(&page);
        QTest::qWait(100);
        print(size.width() == 390 ? "page: one-second redraw at 390 x 844" : "page: one-second redraw at 1440 x 900",
              timeIt(60, [&timers](int) {
                  timers.advance(1000);
                  QApplication::processEvents(); // what the tick marked dirty is painted
              }));
    }
    return 0;
}
