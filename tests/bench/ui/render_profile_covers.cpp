// Writes every profile cover to PNG through the cover view (background, drawing, shade) at
// the hero's two sizes, 375×112 (bottom corners rounded by 28, falloff 0.17) and 1200×280
// (falloff 0.12), in a dark and a light accent, plus a contact sheet of each size and accent,
// and the developer panel's covers tile at 390×844 and 1440×900:
//   render_profile_covers [output folder]   (default: /tmp/profile_covers)

#include "core/motion/app_motion.h"
#include "features/user/profile/cover/profile_covers_gallery.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "core/app/app_fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

using namespace kelvra;

// Draws each profile cover in two forms and two accents, saving every picture on its own and also
// pasting it into a contact sheet for that form and accent. The covers are grabbed from views that
// are never shown, one after the other, in the order of ProfileCovers::all(), which also fixes
// their place on the sheet. After that the covers gallery is shown and grabbed at a phone and a
// desktop size. The exit code is 0 only if all the single cover pictures were saved; sheets and
// gallery tiles don't count towards it.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true); // complete pictures
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/profile_covers");
    QDir().mkpath(out);
    // One way the hero shows a cover; without corners the view is given no rounding at all.
    struct Form {
        QSize size;
        double falloff;
        std::optional<CoverCorners> corners;
    };
    const std::vector<Form> forms{{QSize(375, 112), 0.17, CoverCorners{0, 0, 28, 28}}, {QSize(1200, 280), 0.12, std::nullopt}};
    const std::vector<std::pair<QString, QColor>> accents{{QStringLiteral("roxo"), QColor(0xFF8B45A3)},
                                                          {QStringLiteral("dourado"), QColor(0xFFECC855)}};
    int written = 0;
    for (const Form &form : forms) {
        for (const auto &[name, accent] : accents) {
            const int columns = form.size.width() < 600 ? 4 : 2;
            // Rounds up so that a part-filled last row still gets space: 9 covers in 4 columns
            // give (9 + 3) / 4 = 3 rows.
            const int rows = (int(ProfileCovers::all().size()) + columns - 1) / columns;
            QImage sheet(QSize(columns * (form.size.width() + 8), rows * (form.size.height() + 8)), QImage::Format_ARGB32);
            sheet.fill(QColor(0xFF101010));
            QPainter sp(&sheet);
            int i = 0;
            for (const ProfileCover &cover : ProfileCovers::all()) {
                // The height is passed in the settings as well as set by the resize below; both
                // come from the same form, so they agree.
                ProfileCoverView view(ProfileCoverView::Settings{cover.key, accent, double(form.size.height()), form.falloff, form.corners});
                view.resize(form.size);
                const QImage image = view.grab().toImage();
                // Counts a picture only when save() reports success, for the check at the end.
                written += image.save(QStringLiteral("%1/%2-%3x%4-%5.png").arg(out, cover.key).arg(form.size.width()).arg(form.size.height()).arg(name)) ? 1 : 0;
                // Cells are 8 px larger than the cover, which leaves a dark gap. In the small form
                // cover 5 lands in column 1, row 1, at (383, 120).
                sp.drawImage(QPoint((i % columns) * (form.size.width() + 8), (i / columns) * (form.size.height() + 8)), image);
                ++i;
            }
            // The painter must let go of the image before the sheet is written.
            sp.end();
            sheet.save(QStringLiteral("%1/sheet-%2x%3-%4.png").arg(out).arg(form.size.width()).arg(form.size.height()).arg(name));
        }
    }
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        ProfileCoversGallery gallery;
        // The wide tile takes the height and falloff of the wide form above; the narrow one keeps
        // the gallery's defaults.
        if (size.width() > 700) {
            gallery.setCoverHeight(280);
            gallery.setFalloffCenter(0.12);
        }
        gallery.resize(size);
        gallery.show();
        QCoreApplication::processEvents();
        gallery.grab().save(QStringLiteral("%1/tile-%2x%3.png").arg(out).arg(size.width()).arg(size.height()));
    }
    // With 9 covers this would be 9 * 2 * 2 = 36.
    const int expected = int(ProfileCovers::all().size() * forms.size() * accents.size());
    return written == expected ? 0 : 1;
}
