// Figures of the profile pages over the local backend on loopback: another student's
// profile answered from memory, from the tap (the page made) to its painted 1440×900 frame;
// and the own rich profile scrolled at 390×844 in 40 px steps, the app's work per frame
// (this thread's processor time from the move to the painted frame); and a keystroke in the
// edit page's bio with its live preview at 390×844, to the painted frame. Printed percentiles.
//   bench_profile_pages [folder for the first opened and the last scrolled frame]

#include "app/features/user/profile/profile_world.h"
#include "bench/bench_smoke.h"
#include "bench/frame_samples.h"
#include "core/app/app_paths.h"
#include "features/user/profile/layout/profile_layout.h"
#include "features/user/profile/screens/profile_body.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/screens/profile_screen.h"
#include "features/user/profile/screens/profile_view_screen.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;
using kelvra::bench::FrameSamples;
using kelvra::bench::percentile;

namespace {

constexpr int kProfileOpens = 15;
constexpr int kProfileStepPx = 40;
constexpr int kProfileKeystrokes = 40;

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // processEvents() leaves deferred deletes to the loop that posted them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A showcase fixture held in the service's memory under the given student.
bool hold(const char *fixture, const QString &username, const QString &userId)
{
    Json reply = profileFixture(fixture);
    reply["identity"]["username"] = username;
    reply["identity"]["user_id"] = userId;
    const auto showcase = ProfileShowcase::fromJson(reply);
    if (!showcase)
        return false;
    ProfileShowcaseService::instance().patch(username, *showcase);
    return true;
}

std::unique_ptr<QWidget> window(QSize size)
{
    auto w = std::make_unique<QWidget>();
    w->resize(size);
    w->show();
    settle();
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(buildDataPath());
    (void)ui::loadKitFonts(buildDataPath(u"fonts"));
    ui::Motion::setReduced(true);
    ProfileWorld world;
    if (!world.start()) {
        std::printf("the local backend did not start\n");
        return 1;
    }
    const QString other = world.others.first();
    if (!hold("showcase_visitor", other, world.ids.value(other)) || !hold("showcase_owner", QStringLiteral("eu_mesmo"), world.uid)) {
        std::printf("the fixtures did not read\n");
        return 1;
    }

    // From memory: made, shown with its layout and painted.
    FrameSamples opens;
    {
        auto host = window(QSize(1440, 900));
        for (int i = 0; i < kProfileOpens; ++i) {
            opens.start();
            auto *page = new ProfileViewScreen(other, host.get());
            page->setGeometry(host->rect());
            page->show();
            while (page->body()->shown() != ProfileBody::Shown::layout)
                QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            host->repaint();
            opens.stop();
            if (i == 0 && argc > 1)
                host->grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/profile-from-memory.png"));
            delete page;
            settle();
        }
    }
    std::printf("profile from memory to the painted 1440x900 frame (%d opens): wall p50 %.2f ms, p90 %.2f ms; cpu p50 %.2f ms "
                "(target 50 ms)\n",
                kProfileOpens, percentile(opens.wall, 0.5), percentile(opens.wall, 0.9), percentile(opens.cpu, 0.5));
    bench::figure("profile.open_from_memory.1440x900", percentile(opens.wall, 0.5), 50);

    // The own rich profile scrolled from top to bottom.
    auto host = window(QSize(390, 844));
    auto *tab = new ProfileScreen(host.get());
    tab->setGeometry(host->rect());
    tab->show();
    if (!waitUntil([&] { return tab->body()->shown() == ProfileBody::Shown::layout; }, 10000)) {
        std::printf("the own profile did not show\n");
        return 1;
    }
    // The page's own reads answer with the new student's near-empty showcase and replace
    // the rich one held before it opened: once they are in, the rich one is held again.
    for (int i = 0; i < 20; ++i)
        settle();
    if (!hold("showcase_owner", QStringLiteral("eu_mesmo"), world.uid)) {
        std::printf("the fixtures did not read\n");
        return 1;
    }
    settle();
    auto *layout = tab->findChild<ProfileLayout *>();
    QScrollBar *bar = layout && layout->scrollArea() ? layout->scrollArea()->verticalScrollBar() : nullptr;
    if (!bar || bar->maximum() <= 0) {
        std::printf("nothing to scroll\n");
        return 1;
    }
    FrameSamples frames;
    while (bar->value() < bar->maximum()) {
        frames.start();
        bar->setValue(bar->value() + kProfileStepPx);
        QCoreApplication::sendPostedEvents(); // layout requests, then the window's paint
        frames.stop();
    }
    if (argc > 1)
        host->grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/profile-scrolled-end.png"));
    std::printf("own rich profile scrolled at 390x844, %d px a frame (%zu frames over %d px): app work p50 %.2f ms, p95 %.2f ms; "
                "wall p95 %.2f ms (target p95 10 ms)\n",
                kProfileStepPx, frames.cpu.size(), bar->maximum(), percentile(frames.cpu, 0.5), percentile(frames.cpu, 0.95),
                percentile(frames.wall, 0.95));
    delete tab;
    bench::figure("profile.own_scroll.390x844.p95", percentile(frames.cpu, 0.95), 10);
    settle();

    // Typing in the bio: the counter, the bar and the live preview follow each key.
    auto *edit = new ProfileEditScreen(QStringLiteral("eu_mesmo"), host.get());
    edit->setGeometry(host->rect());
    edit->show();
    if (!waitUntil([&] { return !edit->controller()->loading(); }, 10000)) {
        std::printf("the edit page did not load\n");
        return 1;
    }
    settle();
    edit->bioField()->setFocus();
    edit->bioField()->moveCursor(QTextCursor::End);
    settle();
    FrameSamples keys;
    for (int i = 0; i < kProfileKeystrokes; ++i) {
        keys.start();
        QTest::keyClick(edit->bioField(), char('a' + i % 26));
        QCoreApplication::sendPostedEvents();
        keys.stop();
    }
    if (argc > 1)
        host->grab().save(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/profile-edit-typed.png"));
    std::printf("a bio keystroke with the live preview at 390x844 (%d keys): wall p50 %.2f ms, p95 %.2f ms; cpu p50 %.2f ms "
                "(target 16 ms)\n",
                kProfileKeystrokes, percentile(keys.wall, 0.5), percentile(keys.wall, 0.95), percentile(keys.cpu, 0.5));
    bench::figure("profile.bio_keystroke.390x844", percentile(keys.wall, 0.5), 16);
    delete edit;
    settle();
    return 0;
}
