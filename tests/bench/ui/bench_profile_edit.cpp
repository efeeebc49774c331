// The edit page's preview and cover picker: a setter change (the accent, alternating) to the
// painted pinned header with its preview at 390×844; the cover grid's first paint (all 23
// thumbnails painted) and a rebuild of the grid with the same accent (must paint no cover);
// and one scroll step of the pinned header (its new height, fades and paint). Portraits come
// from memory (the local avatar drawing), so no request is timed.

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "core/user/avatar/avatar_request.h"
#include "core/user/widgets/avatar_view_source.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/edit/cover_picker.h"
#include "features/user/profile/edit/edit_live_preview.h"
#include "features/user/profile/edit/edit_preview_header.h"
#include "local_backend/services/avatar_image_service.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QUrlQuery>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <cstring>

using namespace kelvra;

namespace {
constexpr int kPhoneWidth = 390;
constexpr int kPickerWidth = 326; // the phone's "Capa" card content

// Stands in for the avatar service with two lambdas: requestFor builds the same address the app
// would ask for, and peek answers it at once by drawing the SVG in this process.
AvatarViewSource localPortraits()
{
    AvatarViewSource source;
    source.requestFor = [](const Json &config, const QString &userId) { return avatar::buildAvatarUri(config, userId); };
    source.peek = [](const QUrl &request) -> std::optional<QString> {
        // Static, so the drawings are shared by every copy of the lambda and last until the
        // process ends.
        static QHash<QString, QString> kept;
        // The whole address is the key, query included, so two configurations of the same user are
        // kept apart.
        const QString key = request.toString();
        if (const auto it = kept.constFind(key); it != kept.constEnd())
            return *it;
        // Section -1 is the last path segment (/x/y/ana gives ana); the drawing options come from
        // the query.
        const auto svg = backend::AvatarImageService::generate(request.path().section(QLatin1Char('/'), -1), QUrlQuery(request));
        if (const auto *bytes = std::get_if<QByteArray>(&svg))
            return kept.insert(key, QString::fromUtf8(*bytes)).value();
        // A result that holds no bytes is not kept, so the next peek for that address draws again.
        return std::nullopt;
    };
    return source;
}

// Gives the controller a cover, a toned frame, a title and a featured olympiad, so that the
// preview has all of them to draw. Used before the header is built, outside the timed loops.
void richEdit(ProfileEditController &c)
{
    c.setCoverTheme(QStringLiteral("primos"));
    c.setFrame(AvatarFrame::orbita);
    c.setFrameTone(FrameTone::gelo);
    c.setTitle(QStringLiteral("liga"));
    OlympiadRef obmep;
    obmep.id = QStringLiteral("o1");
    obmep.shortName = QStringLiteral("OBMEP");
    c.setFeaturedOlympiads({obmep});
}

// Draws the widget at the image's top left corner, over pixels zeroed to transparent so that no
// earlier frame shows through. DoNotOptimize keeps the compiler from dropping the work. What lies
// outside the image is clipped.
void render(QWidget &w, QImage &image)
{
    std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    w.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

void setterToPaintedPreview(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // Declared before the header, which is given its address, so it is destroyed after it.
    ProfileEditController c;
    richEdit(c);
    const QString bio = QStringLiteral("Rumo à OBMEP, um dia de cada vez.");
    auto *preview = new EditLivePreview(&c, QStringLiteral("Ana Lima"), bio);
    // The height depends on whether the bio is shown, so the header, its preview and the image all
    // take this one value.
    const int h = EditLivePreview::heightFor(&c, EditLivePreview::showsBio(&c, bio));
    EditPreviewHeaderDelegate header(&c, QStringLiteral("Ana Lima"), bio, preview, h);
    header.setAttribute(Qt::WA_DontShowOnScreen);
    header.resize(kPhoneWidth, h);
    header.show();
    QCoreApplication::processEvents();
    QImage image(QSize(kPhoneWidth, h), QImage::Format_ARGB32_Premultiplied);
    // One frame is drawn before the loop, which leaves the first paint's one-time work out of the
    // figures.
    render(header, image);
    bool ocean = false;
    for (auto _ : state) {
        ocean = !ocean;
        // The colour and no accent take turns, so each pass sets a value other than the last;
        // setting the same one twice could leave nothing to update.
        c.setAccentColor(ocean ? std::optional<QString>(QStringLiteral("#1E88E5")) : std::nullopt);
        // No event loop runs here, so layout requests posted by the setter are delivered by hand
        // before the frame is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        render(header, image);
    }
}

void coverGridFirstPaint(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QImage image(QSize(kPickerWidth, 1000), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied on each pass; otherwise thumbnails kept from the pass before would be reused and
        // this would no longer be a first paint.
        CoverThumbnails::clear();
        CoverPicker picker(QStringLiteral("primos"), QColor(0xFF1E88E5), {});
        picker.setAttribute(Qt::WA_DontShowOnScreen);
        picker.resize(kPickerWidth, picker.heightForWidth(kPickerWidth));
        state.ResumeTiming();
        render(picker, image);
    }
}

// Checks as well as times: the kept thumbnails must serve a new picker with another cover
// selected, as long as the accent is the same.
void coverGridRebuildSameAccent(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QImage image(QSize(kPickerWidth, 1000), QImage::Format_ARGB32_Premultiplied);
    {
        // Fills the thumbnail store before the count is read. It is never shown: QWidget::render
        // also lays out and draws a hidden widget.
        CoverPicker warm(QStringLiteral("primos"), QColor(0xFF1E88E5), {});
        warm.resize(kPickerWidth, warm.heightForWidth(kPickerWidth));
        render(warm, image);
    }
    // Read after the warm picker's frame, so its own paints are not held against the loop.
    const int painted = CoverThumbnails::paints();
    for (auto _ : state) {
        CoverPicker picker(QStringLiteral("ondas"), QColor(0xFF1E88E5), {});
        picker.setAttribute(Qt::WA_DontShowOnScreen);
        picker.resize(kPickerWidth, picker.heightForWidth(kPickerWidth));
        render(picker, image);
    }
    // Compared once after the loop, so a single cover painted in any pass marks the benchmark as
    // failed.
    if (CoverThumbnails::paints() != painted)
        state.SkipWithError("a rebuild with the same accent painted a cover");
}

// Times the pinned header alone: setShrink is called directly, with no scroll area or wheel
// events. The bio is empty, hence the height for a preview without one.
void headerScrollStep(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    ProfileEditController c;
    richEdit(c);
    auto *preview = new EditLivePreview(&c, QStringLiteral("Ana Lima"), QString());
    const int h = EditLivePreview::heightFor(&c, false);
    EditPreviewHeaderDelegate header(&c, QStringLiteral("Ana Lima"), QString(), preview, h);
    header.setAttribute(Qt::WA_DontShowOnScreen);
    header.resize(kPhoneWidth, h);
    header.show();
    QCoreApplication::processEvents();
    QImage image(QSize(kPhoneWidth, h), QImage::Format_ARGB32_Premultiplied);
    double shrink = 0;
    for (auto _ : state) {
        // Moves 3 px a pass and starts again past the full height: with h at 300 it goes 3, 6 and
        // so on to 300, then 0.
        shrink += 3;
        if (shrink > h)
            shrink = 0;
        header.setShrink(shrink);
        render(header, image);
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which loads the platform plugin in its constructor. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true); // the cover and the frame at rest, as after their intros
    // A named local, so the source stays in place until main returns; as a temporary it would be
    // gone before the first benchmark ran.
    ScopedAvatarViewSource portraits(localPortraits());
    benchmark::RegisterBenchmark("preview/setter-to-paint/390x844", setterToPaintedPreview)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("covers/first-paint/23", coverGridFirstPaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("covers/rebuild-same-accent", coverGridRebuildSameAccent)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("header/scroll-step", headerScrollStep)->Unit(benchmark::kMillisecond);
    // Takes the library's own flags, such as the benchmark filter, out of argv; it must run before
    // the benchmarks do.
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
