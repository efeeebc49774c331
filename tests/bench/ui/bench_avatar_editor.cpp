// The avatar editor at 1440×900: a tap on a chip of the 48-chip hair page of "Peeps" to
// the painted frame (the screen repainted whole), with every portrait already in memory.
// The median must stay under one 60 Hz frame (16 ms).

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/user/widgets/avatar_svg_view.h"
#include "features/user/avatar/widgets/avatar_preview_panel.h"
#include "core/user/widgets/avatar_view_source.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/avatar/widgets/avatar_option_chip.h"
#include "features/user/avatar/widgets/avatar_option_page.h"
#include "local_backend/services/avatar_image_service.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUrlQuery>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// The local service's picture of a request, drawn once and then kept.
std::optional<QString> fromMemory(const QUrl &request)
{
    static QHash<QString, QString> memory;
    const QString key = request.toString();
    if (auto it = memory.constFind(key); it != memory.constEnd())
        return *it;
    const auto svg = backend::AvatarImageService::generate(request.path().section(QLatin1Char('/'), -1), QUrlQuery(request));
    if (!std::holds_alternative<QByteArray>(svg))
        return std::nullopt;
    return *memory.insert(key, QString::fromUtf8(std::get<QByteArray>(svg)));
}

void tap(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void BM_ChipTapToPaintedFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    AvatarViewSource source = AvatarViewSource::services();
    source.peek = fromMemory;
    ScopedAvatarViewSource scope(source);

    AvatarEditorScreen screen(QString(), QString(), false);
    screen.resize(1440, 900);
    screen.show();
    (void)QTest::qWaitForWindowExposed(&screen);
    (void)QTest::qWaitFor([&] { return !screen.controller()->isLoading(); }, 5000);
    screen.controller()->setStyle(QStringLiteral("openPeeps"));
    screen.pageView()->switcher()->jumpToPage(1);
    QApplication::processEvents();
    const QList<AvatarOptionChip *> chips = screen.page(1)->chips();
    // Warm-up: every portrait the loop will show is drawn once and in memory.
    for (int i = 0; i < 2; ++i) {
        tap(chips.at(i));
        screen.repaint();
    }
    int n = 0;
    for (auto _ : state) {
        tap(chips.at(n++ % 2));
        screen.repaint();
    }
    if (!screen.preview()->avatar()->showsPortrait() || !chips.at((n + 1) % 2)->isSelected())
        state.SkipWithError("the tap did not reach the preview and the chips");
}
BENCHMARK(BM_ChipTapToPaintedFrame)->Unit(benchmark::kMillisecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
