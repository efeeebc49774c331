// The results screen's body and its share card as PNG files, for looking at them:
//   QT_QPA_PLATFORM=offscreen render_results [folder]
// Each sample result (result_samples.h) at 390 × 844, 1024 × 768 and 1440 × 900 under the
// screen's app bar, every block revealed; the share sheet in both forms and the card at
// 1080 × 1920. No backend: the question strip gets a fixed reference.
#include "core/app/app_paths.h"
#include "core/app/backend_config.h"
#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "core/motion/app_motion.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/simulations/widgets/results/result_share_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "platform/async/async.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "result_samples.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

using namespace kelvra;

namespace {
result_strip::Reference sampleReference(qint64 total, bool room)
{
    result_strip::Reference r;
    for (qint64 n = 1; n <= total; ++n) {
        r.expected.insert(n, 30 + (n * 37) % 60);
        if (room)
            r.room.insert(n, (n * 53) % 100);
    }
    return r;
}

class PageBackdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::PageBackground.color()); }
};

void settle(QWidget *w)
{
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
    w->repaint();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppMotion::setReduced(true);
    // The address the card and its QR code carry: what a product build is given.
    app.setProperty(kLocalBackendUrlProperty, QStringLiteral("https://kelvra.app"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("result_pictures");
    QDir().mkpath(folder);
    const QList<QSize> sizes{{390, 844}, {1024, 768}, {1440, 900}};
    for (const auto &[name, result] : bench::resultSamples()) {
        for (const QSize &size : sizes) {
            PageBackdrop window;
            window.resize(size);
            auto *col = new QVBoxLayout(&window);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(0);
            CustomAppBarOptions o;
            o.title = result.roomTitle;
            o.featureIcon = 0xE373;
            o.bottomBorder = true;
            col->addWidget(new CustomAppBar(o));
            SimRevealController reveal;
            reveal.revealAll();
            ResultBlocks blocks;
            blocks.result = result;
            blocks.roomId = QStringLiteral("sample");
            blocks.reveal = &reveal;
            const result_strip::Reference ref = sampleReference(result.total, result.membersTotal > 1);
            blocks.stripLoader = [ref](QString, bool) -> QCoro::Task<result_strip::Reference> { co_return ref; };
            QWidget *body = size.width() >= 980 ? static_cast<QWidget *>(new SimulationResultDesktopScreen(blocks))
                                                : static_cast<QWidget *>(new SimulationResultMobileScreen(blocks));
            col->addWidget(body, 1);
            window.show();
            settle(&window);
            window.grab().save(QStringLiteral("%1/results-%2-%3x%4.png").arg(folder, name).arg(size.width()).arg(size.height()));
        }
    }
    // The share sheet as the next steps open it (a bottom sheet below 700 px, a desktop
    // dialog from there), first while its actions are still being asked for, then with them.
    const SimulationResultModel podium = bench::resultSamples().at(1).second;
    for (const QSize &size : sizes) {
        PageBackdrop window;
        window.resize(size);
        auto *context = new QWidget(&window);
        context->setGeometry(window.rect());
        window.show();
        settle(&window);
        fireAndForget(ResultShareSheet::show(context, podium), "render share sheet");
        auto *sheet = window.findChild<ResultShareSheet *>();
        if (sheet && !sheet->availableLabels()) {
            window.repaint();
            window.grab().save(QStringLiteral("%1/share-sheet-pending-%2x%3.png").arg(folder).arg(size.width()).arg(size.height()));
        }
        for (int i = 0; i < 40; ++i)
            QCoreApplication::processEvents();
        settle(&window);
        window.grab().save(QStringLiteral("%1/share-sheet-%2x%3.png").arg(folder).arg(size.width()).arg(size.height()));
        if (sheet && size.width() < 700)
            StoryCaptureService::renderImage(sheet->boundary(), 3).save(folder + QStringLiteral("/share-card-1080x1920.png"));
    }
    return 0;
}
