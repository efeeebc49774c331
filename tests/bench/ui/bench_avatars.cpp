// Avatars: painting a 1440×900 frame holding a 200-row list (8 columns of 25 rows) of
// distinct portraits already in memory, and the local image service drawing one SVG.

#include "core/app/app_fonts.h"
#include "core/user/widgets/avatar_view_source.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "local_backend/services/avatar_image_service.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// The grid fills the frame exactly: 8 × 180 = 1440 wide and 200 / 8 = 25 rows × 36 = 900 high.
// Keep kRows a multiple of kColumns, since the integer division would leave a partial last row
// outside the frame.
constexpr int kRows = 200;
constexpr int kColumns = 8;
constexpr int kRowHeight = 36;
constexpr int kColumnWidth = 180;

void BM_PaintAvatarList(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // Static, so the captureless peek below can reach it. It outlives a repetition; the next one
    // inserts the same keys again and replaces their values.
    static QHash<QString, QString> memory;
    const char *segments[] = {"tovik", "open-peeps", "lorelei"};
    for (int i = 0; i < kRows; ++i) {
        const QString seed = QStringLiteral("row%1").arg(i);
        const auto svg = backend::AvatarImageService::generate(QLatin1String(segments[i % 3]),
                                                               QUrlQuery(QStringLiteral("seed=%1&radius=50&bg=b6e3f4").arg(seed)));
        // std::get throws if the service returned anything but an SVG, which ends the run rather
        // than timing a list with a portrait missing.
        memory.insert(QStringLiteral("a://") + seed, QString::fromUtf8(std::get<QByteArray>(svg)));
    }
    AvatarViewSource source;
    source.requestFor = [](const Json &config, const QString &) { return QUrl(QStringLiteral("a://") + readString(config, "seed")); };
    source.peek = [](const QUrl &r) -> std::optional<QString> {
        const auto it = memory.constFind(r.toString());
        return it == memory.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };
    // Declared before the frame, so it is in place when the widgets are built and is released only
    // after they are destroyed.
    ScopedAvatarViewSource scope(source);

    QWidget frame;
    frame.resize(kColumns * kColumnWidth, (kRows / kColumns) * kRowHeight);
    frame.setAutoFillBackground(true);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    frame.setPalette(palette);
    for (int i = 0; i < kRows; ++i) {
        // Cells fill left to right, then down: i = 10 lands at x = 360, y = 36. The 32-pixel
        // avatar leaves 2 pixels above and below, and the name starts 8 pixels after it.
        const int x = (i % kColumns) * kColumnWidth;
        const int y = (i / kColumns) * kRowHeight;
        UserAvatarParams a;
        a.userId = QStringLiteral("u%1").arg(i);
        a.name = QStringLiteral("Aluno %1").arg(i);
        a.size = 32;
        a.avatarConfig = Json{{"seed", QStringLiteral("row%1").arg(i).toStdString()}};
        (new UserAvatarWidget(a, &frame))->move(x + 4, y + 2);
        UserNameParams n;
        n.name = a.name;
        n.textStyle = ui::TextStyle{13, ui::FontWeight::SemiBold};
        (new UserNameWidget(n, &frame))->setGeometry(x + 44, y + 8, kColumnWidth - 48, 20);
    }
    frame.show();
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    frame.render(&image); // the first frame renders every portrait into its pixmap
    for (auto _ : state) {
        frame.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintAvatarList)->Unit(benchmark::kMillisecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

void BM_GenerateOneSvg(benchmark::State &state)
{
    // In milliseconds, while this benchmark's times are shown in microseconds: 16 here stands
    // against 16000 there.
    state.counters["budget_ms"] = 16;
    int n = 0;
    const char *segments[] = {"tovik", "open-peeps", "lorelei"};
    for (auto _ : state) {
        // n changes both the style and the seed, so no drawing repeats within a run and the mean
        // covers the three styles in turn.
        const auto svg = backend::AvatarImageService::generate(
            QLatin1String(segments[n % 3]), QUrlQuery(QStringLiteral("seed=s%1&radius=50&bg=c0aede").arg(n)));
        benchmark::DoNotOptimize(svg);
        ++n;
    }
}
BENCHMARK(BM_GenerateOneSvg)->Unit(benchmark::kMicrosecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform is chosen there; this replaces any
    // value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
