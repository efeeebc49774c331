// Writes the profile header views to PNG files for a person to look at: the showcase hero
// of the own and of another student's profile at 390×844, 1024×768 and 1440×900, the
// developer panel's frames tile, the nine frames at 144 px in each tone, the level ring at
// its edges, and the performance section at a phone's and a desktop's width. Portraits are
// drawn locally, covers and frames at rest. Usage: render_profile_hero [output folder].

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "core/theme/app_theme.h"
#include "core/utils/level_utils.h"
#include "core/user/avatar/avatar_request.h"
#include "core/user/widgets/avatar_view_source.h"
#include "features/user/profile/widgets/analysis/performance_section.h"
#include "core/widgets/profile_level_ring.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/avatar_frames_gallery.h"
#include "features/user/profile/widgets/header/showcase_hero.h"
#include "features/user/profile/widgets/header/showcase_hero_samples.h"
#include "local_backend/services/avatar_image_service.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;

namespace {
// Renders the profile's header views and its performance section from sample data and saves them
// as PNG files. Each render function builds its widgets on a dark page, or shows a gallery as it
// is, and passes them to save(), which settles the layout and grabs. The avatars inside the
// heroes, frames and rings take their pictures from a source that main() installs; it generates
// the SVG in this process. That source, the output folder and reduced motion must be in place
// before the first render function runs.
QString g_out;

// A few rounds, since handling a layout event can post further ones.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// The caller owns the page and deletes it after the grab, which also removes the widgets placed on
// it.
QWidget *page(int width, int height)
{
    auto *p = new QWidget();
    p->setAttribute(Qt::WA_DontShowOnScreen);
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    p->setPalette(palette);
    p->resize(width, height);
    return p;
}

void renderHeroes()
{
    const QList<ShowcaseHeroSample> samples = showcaseHeroSamples();
    const struct {
        int w;
        int h;
    } sizes[] = {{390, 844}, {1024, 768}, {1440, 900}};
    // Sample 0 is saved as "own" and sample 1 as "visitor", so the sample list must hold at least
    // two, in that order.
    for (const int index : {0, 1}) {
        const ShowcaseHeroSample &sample = samples[index];
        for (const auto &size : sizes) {
            QWidget *frame = page(size.w, size.h);
            auto *column = new QVBoxLayout(frame);
            const int inset = size.w < 700 ? 16 : 32;
            column->setContentsMargins(inset, inset, inset, inset);
            // The wide choice depends on the width left between the margins, not on the window:
            // 358 for 390, 960 for 1024 and 1376 for 1440. A showcase without an accent colour
            // passes an empty string on to resolveAccent.
            ShowcaseHeroParams params{sample.showcase, AppTheme::resolveAccent(sample.showcase.identity.accentColor.value_or(QString())),
                                      ShowcaseHero::wideAt(size.w - 2 * inset), false, {}};
            params.actions.followers = [] {};
            params.actions.following = [] {};
            params.actions.ranking = [] {};
            params.actions.olympiad = [](const OlympiadRef &) {};
            // The sample's own owner flag, not the index, decides the actions: an owner gets edit
            // and avatar, anyone else gets follow. The callbacks do nothing, as nobody clicks in a
            // still picture.
            if (sample.showcase.isOwner) {
                params.actions.edit = [] {};
                params.actions.avatar = [] {};
            } else {
                params.actions.follow = [] {};
            }
            column->addWidget(new ShowcaseHero(params, frame));
            column->addStretch(1);
            frame->show();
            save(frame, QStringLiteral("hero_%1_%2x%3").arg(index == 0 ? QStringLiteral("own") : QStringLiteral("visitor")).arg(size.w).arg(size.h));
            delete frame;
        }
    }
}

// Saves the frames gallery as one tall picture, then a grid with one row per frame and one column
// per tone.
void renderFramesTile()
{
    AvatarFramesGallery gallery;
    gallery.setAttribute(Qt::WA_DontShowOnScreen);
    // Tall enough to take in far more of the gallery than a real window would, as the grab covers
    // only the widget's own area.
    gallery.resize(1440, 2600);
    gallery.show();
    save(&gallery, QStringLiteral("frames_tile"));
    // The frames grid alone, and every frame at 144 in each tone.
    QWidget *grid = page(1440, 1450);
    auto *layout = new QGridLayout(grid);
    int row = 0;
    for (const AvatarFrameInfo &frame : avatarFrames()) {
        int col = 0;
        for (const FrameToneInfo &tone : frameTones()) {
            AvatarFrameRingParams p;
            p.userId = QStringLiteral("molduras");
            p.name = QStringLiteral("Ana Souza");
            // The same style and seed in each cell, so the portrait stays equal and only frame and
            // tone differ.
            p.avatarConfig = Json{{"style", "lorelei"}, {"seed", "molduras"}};
            p.xp = 3100;
            // Set by hand and not worked out from the XP, unlike in renderLevelRings().
            p.level = 12;
            p.size = 144;
            p.accent = QColor(0xFF8B45A3);
            p.frame = frame.frame;
            p.tone = tone.tone;
            // The column moves on after each tone and starts again at 0 for the next frame.
            layout->addWidget(new AvatarFrameRing(p, grid), row, col++);
        }
        ++row;
    }
    grid->show();
    save(grid, QStringLiteral("frames_144_all_tones"));
    delete grid;
}

void renderLevelRings()
{
    // Five slots of 170 px make 850; the rings take 5 * 152 = 760, which leaves 90 px for the
    // margins and the gaps between them.
    QWidget *strip = page(5 * 170, 180);
    auto *row = new QHBoxLayout(strip);
    // The level is computed from the same XP that the ring gets, so the number shown and the
    // progress belong together.
    for (const qint64 xp : {qint64(0), qint64(100), qint64(130), qint64(180), qint64(224)})
        row->addWidget(new ProfileLevelRing(
            ProfileLevelRingParams{QStringLiteral("ring"), QStringLiteral("Ana Souza"), Json{{"style", "tovik"}, {"seed", "ring"}}, xp,
                                   LevelUtils::levelFromXp(xp), 152, QColor(0xFF8B45A3), {}},
            strip));
    strip->show();
    save(strip, QStringLiteral("level_ring_152"));
    delete strip;
}

// Builds one row of the performance section. The name doubles as the id, so names should differ
// within a list; accuracy is a percentage from 0 to 100, and the short name is passed only for
// olympiads.
PerformanceSlice perfSlice(const QString &name, PerformanceKind kind, qint64 attempts, double accuracy,
                           std::optional<QString> shortName = std::nullopt)
{
    PerformanceSlice s;
    s.name = name;
    s.id = name;
    s.kind = kind;
    s.totalAttempts = attempts;
    s.accuracyPct = accuracy;
    s.olympiadShortName = std::move(shortName);
    return s;
}

void renderPerformance()
{
    PerformanceBreakdown b;
    b.visible = true;
    // Mixes many attempts with few: the last olympiad has 100 percent from only 3 attempts, next
    // to 88 percent from 40.
    b.olympiads = {perfSlice(QStringLiteral("Olimpíada Brasileira de Matemática das Escolas Públicas"), PerformanceKind::olympiad, 40, 88,
                             QStringLiteral("OBMEP")),
                   perfSlice(QStringLiteral("Olimpíada Brasileira de Física"), PerformanceKind::olympiad, 30, 45, QStringLiteral("OBF")),
                   perfSlice(QStringLiteral("Olimpíada Brasileira de Química"), PerformanceKind::olympiad, 3, 100, QStringLiteral("OBQ"))};
    // 79.6 is the one accuracy here that isn't a whole number, so it shows how the section deals
    // with a fraction.
    b.enem = {perfSlice(QStringLiteral("Matemática"), PerformanceKind::enem, 20, 70),
              perfSlice(QStringLiteral("Ciências da Natureza"), PerformanceKind::enem, 12, 79.6)};
    // Sorted neither by accuracy (62, 81, 38) nor by attempts (15, 25, 9), so any order seen in
    // the picture comes from the section.
    b.subjects = {perfSlice(QStringLiteral("Geometria"), PerformanceKind::subject, 15, 62),
                  perfSlice(QStringLiteral("Álgebra"), PerformanceKind::subject, 25, 81),
                  perfSlice(QStringLiteral("Cinemática"), PerformanceKind::subject, 9, 38)};
    for (const int width : {390, 800}) {
        QWidget *frame = page(width, 100);
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(16, 16, 16, 16);
        auto *section = new PerformanceSection(PerformanceSectionParams{b, QColor(0xFF8B45A3), true, [](const PerformanceSlice &) {}, 1}, frame);
        column->addWidget(section);
        // The section's height depends on its width, so it is asked for at the width between the
        // margins, 358 for the 390 page, and the 32 px of margins are added back. This is done
        // before show() so the first layout already has the final size.
        frame->resize(width, section->heightForWidth(width - 32) + 32);
        frame->show();
        save(frame, QStringLiteral("performance_%1").arg(width));
        delete frame;
    }
}
} // namespace

int main(int argc, char **argv)
{
    // QApplication reads this variable while it is constructed, so a default set later would have
    // no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::current().filePath(QStringLiteral("profile_hero_png"));
    QDir().mkpath(g_out);
    AvatarViewSource source;
    // The two callbacks work as a pair: this one turns an avatar's config into a request address,
    // and peek answers that address with a picture.
    source.requestFor = [](const Json &config, const QString &userId) { return avatar::buildAvatarUri(config, userId); };
    source.peek = [](const QUrl &request) -> std::optional<QString> {
        // Takes the part after the last slash as the style, so a path ending in "/lorelei" gives
        // "lorelei", and hands the query over as the options.
        const auto svg = backend::AvatarImageService::generate(request.path().section(QLatin1Char('/'), -1), QUrlQuery(request));
        // The generator returns either the SVG bytes or another alternative; in the second case
        // peek reports that it has no picture.
        if (const auto *bytes = std::get_if<QByteArray>(&svg))
            return QString::fromUtf8(*bytes);
        return std::nullopt;
    };
    // Keeps the source installed until main() returns, so it has to be created before the renders
    // and outlive them.
    ScopedAvatarViewSource portraits(source);
    renderHeroes();
    renderFramesTile();
    renderLevelRings();
    renderPerformance();
    return 0;
}
