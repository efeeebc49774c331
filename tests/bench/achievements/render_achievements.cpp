// Renders both achievements screens, the emblem detail (dialog and sheet), the unlock
// toast and the five tiers' medallions into PNG files at 390 × 844, 1024 × 768 and
// 1440 × 900:   render_achievements [output folder]   (default: /tmp)
// Runs offscreen unless QT_QPA_PLATFORM says otherwise, on an in-process local backend.

#include "achievements_bench_fixture.h"
#include "features/user/achievements/achievement_controller.h"
#include "core/services/achievements/achievement_notifier.h"
#include "features/user/achievements/achievement_unlock_overlay.h"
#include "features/user/achievements/achievements_screen.h"
#include "core/widgets/achievements/emblem_detail.h"
#include "core/widgets/achievements/emblem_medallion.h"
#include "features/user/achievements/public_achievements_screen.h"
#include "platform/async/async.h"
#include "support/rpc_calls.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

using namespace kelvra;

namespace {
// Draws one column per tier and two rows, the upper with the last paint argument false and the
// lower with true; each cell holds a 112 px medallion above a 48 px one. Returns whether the PNG
// was written.
bool renderMedallions(const QString &path)
{
    const std::vector<Achievement> sample = bench::syntheticCatalogue(5);
    // Cells are 140 by 170 with a 20 px margin, giving 720 by 360.
    QImage image(5 * 140 + 20, 2 * 170 + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFF1A1A1A));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int t = 0; t < 5; ++t) {
        // Goes through JSON to override fields. All five get progress 4 of 10, where the synthetic
        // rows differ: entry 3, for one, is a timed one with 5580 of 36000.
        Json row = sample[size_t(t)].toJson();
        row["tier"] = t + 1;
        row["progress_value"] = 4;
        row["requirement_value"] = 10;
        const Achievement a = Achievement::fromJson(row);
        for (int locked = 0; locked < 2; ++locked) {
            // For t = 2 in the lower row this is (300, 190). The small medallion then sits at
            // (332, 308), centred because (112 - 48) / 2 = 32, and ends at 356, inside the image.
            const QPointF at(20 + t * 140, 20 + locked * 170);
            paintEmblemMedallion(p, QRectF(at, QSizeF(112, 112)), a, locked == 1);
            paintEmblemMedallion(p, QRectF(at + QPointF(32, 118), QSizeF(48, 48)), a, locked == 1);
        }
    }
    // Finishes painting before the image is read for saving.
    p.end();
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
} // namespace

// Exits with 1 when the backend cannot start or an image cannot be saved, otherwise with 0.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // Creates missing parent folders as well, since saving an image does not create them.
    QDir().mkpath(out);
    test::LocalSession session;
    QString uid;
    if (!bench::startAchievementsWorld(session, &uid))
        return 1;
    // Level 5, three questions answered, one right: a few unlocks and some progress.
    (void)session.setProfileColumns(Json{{"xp", 400}, {"total_questions_answered", 3}, {"username", "bancada"}});
    (void)test::callRpc(QStringLiteral("trigger_achievement_checks"),
                        Json{{"p_checks", Json::array({Json{{"trigger_type", "level_reached"}, {"value", 5}},
                                                       Json{{"trigger_type", "total_questions"}, {"value", 3}}})}});
    // ok gathers the result of each save, so one failed file does not stop the later ones from
    // being rendered.
    bool ok = renderMedallions(out + QStringLiteral("/medallions.png"));
    // Each block below has its own window, destroyed with its child widgets before the next one
    // opens.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        {
            QWidget window;
            window.resize(size);
            auto *screen = new AchievementsScreen(&window);
            screen->resize(size);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            (void)test::waitUntil([screen] { return screen->bodyState() == QLatin1String("cards"); }, 5000);
            ok &= bench::saveShot(&window, QStringLiteral("%1/achievements-%2.png").arg(out, tag));
            // A local copy, so the iterator found in it stays valid while the waits below run
            // events.
            const std::vector<Achievement> list = screen->controller().filteredSorted();
            for (const bool locked : {false, true}) {
                // With locked false this takes the first unlocked entry; with locked true, the
                // first one still locked whose progress is above zero.
                const auto it = std::find_if(list.begin(), list.end(), [locked](const Achievement &a) {
                    return a.isUnlocked != locked && (locked ? a.progressValue > 0 : true);
                });
                // A missing match skips that picture and leaves ok as it was.
                if (it == list.end())
                    continue;
                // Not awaited, so main can go on to photograph the detail while it is open.
                fireAndForget(showEmblemDetail(screen, *it, locked), "detail");
                QTest::qWait(400);
                ok &= bench::saveShot(&window, QStringLiteral("%1/detail-%2-%3.png").arg(out, tag, locked ? "locked" : "unlocked"));
                // Closes the detail before the next one opens or the window goes away. The key
                // goes to the focused widget, or to the window when nothing has focus.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
                QTest::qWait(300);
            }
        }
        {
            QWidget window;
            window.resize(size);
            // Looks the student up by the username written to the profile above.
            auto *screen = new PublicAchievementsScreen(QStringLiteral("bancada"), &window);
            screen->resize(size);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            (void)test::waitUntil([screen] { return !screen->loading(); }, 5000);
            ok &= bench::saveShot(&window, QStringLiteral("%1/public-%2.png").arg(out, tag));
        }
        {
            QWidget window;
            window.resize(size);
            auto *overlay = new AchievementUnlockOverlay(new AchievementsScreen, &window);
            overlay->resize(size);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            QTest::qWait(300);
            // A catalogue of one holds only entry 0, which is unlocked because 0 % 4 == 0.
            const std::vector<Achievement> sample = bench::syntheticCatalogue(1);
            // Pushed after the overlay is on screen, and given 900 ms before the shot for the
            // toast to appear.
            AchievementNotifier::instance().push(sample);
            QTest::qWait(900);
            ok &= bench::saveShot(&window, QStringLiteral("%1/toast-%2.png").arg(out, tag));
            // The notifier is shared and outlives this window, so it is emptied before the next
            // size pushes the same entry again.
            AchievementNotifier::instance().clear();
        }
    }
    session.stop();
    return ok ? 0 : 1;
}
