// Renders the debug panel as the home shell shows it on the fifth tab (unlocked by five
// taps, routed to "/debug"), and the focus image export its "Export — …" tiles open, at
// 390 × 844 and 1440 × 900 into PNG files:   render_debug [output folder]   (default: /tmp)
// Files: debug-<w>x<h>.png and debug-export-<period>-<w>x<h>.png (the export page alone). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "core/export/image_export_screen.h"
#include "core/motion/debug_unlock.h"
#include "features/pages/debug/debug_action_tile.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/home/main_navigation_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace kelvra;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    bench::prepareShellWorld();
    for (int i = 0; i < DebugUnlock::kTapsToUnlock; ++i)
        DebugUnlock::instance().registerTap();
    bool ok = DebugUnlock::instance().unlocked();
    Router &router = appRouter();
    Navigator nav(&router);
    nav.resize(390, 844);
    nav.show();
    (void)QTest::qWaitForWindowExposed(&nav);
    router.go(QStringLiteral("/debug"));
    QTest::qWait(1500); // the shell's entrance runs once, reduced motion or not
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        nav.resize(size);
        DebugScreen *panel = nullptr;
        (void)QTest::qWaitFor([&] { return (panel = nav.findChild<DebugScreen *>()) && panel->isVisible(); });
        ok &= panel != nullptr && bench::saveShot(&nav, QStringLiteral("%1/debug-%2.png").arg(out, tag));
        if (!panel)
            continue;
        for (const char *period : {"Hoje", "Esta Semana", "Este Mês", "Este Ano"}) {
            DebugActionTile *tile = panel->tile(QStringLiteral("Export — ") + QString::fromUtf8(period));
            if (!tile) {
                ok = false;
                continue;
            }
            QTest::mouseClick(tile, Qt::LeftButton);
            ImageExportScreen *page = nullptr;
            (void)QTest::qWaitFor([&] { return (page = nav.findChild<ImageExportScreen *>()) && page->isVisible(); });
            QString name = QString::fromUtf8(period).toLower();
            name.replace(QLatin1Char(' '), QLatin1Char('-'));
            ok &= page != nullptr && bench::saveShot(page, QStringLiteral("%1/debug-export-%2-%3.png").arg(out, name, tag));
            if (page)
                page->closeScreen();
            (void)QTest::qWaitFor([&] { return nav.findChild<ImageExportScreen *>() == nullptr; });
        }
    }
    return ok ? 0 : 1;
}
