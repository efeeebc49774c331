// Renders the maintenance pages (whole application and one feature, with a Markdown body
// and a contact line), the home-entry pre-notice (dialog and sheet) and the countdown strip
// over the home tab at 390 × 844, 1024 × 768 and 1440 × 900, from a local backend's status
// document:   render_maintenance [output folder]   (default: /tmp)
// Files: maintenance-<full|timer>-<w>x<h>.png, notice-<w>x<h>.png, strip-<w>x<h>.png.

#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_notice.h"
#include "core/services/maintenance_notice_tracker.h"
#include "core/services/maintenance_service.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/maintenance/maintenance_countdown_banner.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "shell_fixture.h"
#include "support/local_session.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace kelvra;

namespace {

// Publishes a status document to the local backend, has the shared maintenance service load it,
// and saves what the app shows for it. Three situations follow one another: a window already
// running, one three hours ahead and one four minutes ahead. Each document must be published
// before the widgets that picture it are made, because there is one service instance and it holds
// one situation at a time. Times are offsets from the clock when the document is built, so the
// pictures don't depend on the day of the run. The %1 in this body takes the address of the
// backend's figures.
const char *const kBody = "## O que vai mudar\n\nVamos trocar o **servidor principal** e a fila de simulados. "
                          "Nada do que você estudou se perde.\n\n"
                          "- o Banco de Questões volta primeiro\n- os Simulados voltam logo depois\n\n"
                          "> Dica: aproveite para revisar seus cadernos.\n\n"
                          "Acompanhe em [kelvra.com.br/status](kelvra.com.br/status).\n\n"
                          "![Parábola](%1/parabola.png)";
// Known only once the backend runs, so main fills it after session.start() and before the first
// call of windowFrom with a body.
QString g_figures;

// `startInSecs` counts from now and may be negative for a window that has already begun;
// `lengthSecs` counts from the start, not from now. With -300 and 3000 the window began 5 minutes
// ago and ends in 2700 seconds, or 45 minutes. The id also matters to the notice, whose stored key
// is built from it.
Json windowFrom(const char *id, qint64 startInSecs, qint64 lengthSecs, bool body)
{
    const QDateTime start = Clock::now().addSecs(startInSecs);
    Json w{{"id", id},
           {"starts_at", start.toString(Qt::ISODate)},
           {"ends_at", start.addSecs(lengthSecs).toString(Qt::ISODate)},
           {"title", "Estamos trocando o servidor"},
           {"summary", "O Kelvra volta às 16h. Seu progresso está salvo."},
           {"contact_email", "equipe@kelvra.com.br"}};
    // Without a body the key is left out altogether, not sent as an empty text.
    if (body)
        w["body_md"] = QString::fromUtf8(kBody).arg(g_figures);
    return w;
}

// Replaces the whole situation: the document goes to the backend, the service is reset so that the
// previous one doesn't linger, and a refresh loads the new one. True means that the refresh both
// finished and didn't fail.
bool publishAndRefresh(test::LocalSession &session, const Json &document)
{
    // Any answer but 204 returns before the reset, so the service keeps the situation it had.
    if (session.control(QStringLiteral("edge/status"), document) != 204)
        return false;
    MaintenanceService::instance().resetForTests();
    auto done = test::runTask(MaintenanceService::instance().refresh(true));
    return done.finished() && !done.failed();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    bench::prepareShellWorld();
    g_figures = session.backend().figuresUrl().toString();
    // Points the service at the local backend's edge address, which has to happen before the first
    // publishAndRefresh.
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    bool ok = true;
    const QList<QSize> sizes{QSize(390, 844), QSize(1024, 768), QSize(1440, 900)};

    for (const bool whole : {true, false}) {
        // The two documents differ in where the window sits: under "full" for the whole
        // application, or under "features" by the feature's name, which must match the
        // MaintenanceFeature given to the screen below. The feature's window began 60 seconds ago
        // and lasts 1800, leaving 29 minutes.
        ok &= publishAndRefresh(session, whole ? Json{{"full", windowFrom("geral", -300, 3000, true)}}
                                               : Json{{"features", Json{{"timer", windowFrom("foco", -60, 1800, true)}}}});
        for (const QSize size : sizes) {
            const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QWidget window;
            window.resize(size);
            // No feature (nullopt) asks for the page of the whole application. The page is a child
            // of the local `window`, which deletes it at the end of each pass.
            auto *page = new MaintenanceScreen(whole ? std::nullopt : std::optional(MaintenanceFeature::timer), nullptr, &window);
            page->resize(size);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            QTest::qWait(300);
            ok &= bench::saveShot(&window, QStringLiteral("%1/maintenance-%2-%3.png").arg(out, whole ? "full" : "timer", tag));
        }
    }

    // A window three hours away, over two features: the notice of its "today" band.
    ok &= publishAndRefresh(session, Json{{"features", Json{{"simulations", windowFrom("sim", 3 * 3600, 2 * 3600, true)},
                                                            {"questions", windowFrom("sim", 3 * 3600, 2 * 3600, true)}}}});
    for (const QSize size : sizes) {
        // Both the memory of this run and the stored key are cleared for each size; otherwise the
        // notice shown at the first size could count as seen at the next. Both features above
        // share the id "sim", so one key covers them.
        MaintenanceNoticeTracker::forgetRunForTests();
        AppStorage::settings().remove(MaintenanceNoticeTracker::key(QStringLiteral("sim")));
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QWidget window;
        QPalette page = window.palette();
        page.setColor(QPalette::Window, QColor(0xFF1A1A1A));
        window.setPalette(page);
        window.setAutoFillBackground(true);
        window.resize(size);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // Only started, since the notice has to stay open while its picture is taken.
        auto shown = test::startTask(MaintenanceNotice::maybeShow(&window));
        QTest::qWait(400);
        ok &= bench::saveShot(&window, QStringLiteral("%1/notice-%2.png").arg(out, tag));
        // A task that has already ended means no notice is waiting for an answer, so the picture
        // can't be the intended one and the run fails.
        if (shown.finished())
            ok = false;
    }

    // The whole application stops in four minutes: the strip over the home tab.
    ok &= publishAndRefresh(session, Json{{"full", windowFrom("geral", 240, 3600, false)}});
    Router &router = appRouter();
    // One banner serves the three sizes and is only resized between them, so the countdown keeps
    // running from one picture to the next.
    MaintenanceCountdownBanner banner(new Navigator(&router));
    banner.show();
    router.go(QStringLiteral("/hoje"));
    for (const QSize size : sizes) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        banner.resize(size);
        (void)QTest::qWaitForWindowExposed(&banner);
        QTest::qWait(400);
        ok &= bench::saveShot(&banner, QStringLiteral("%1/strip-%2.png").arg(out, tag));
    }
    return ok ? 0 : 1;
}
