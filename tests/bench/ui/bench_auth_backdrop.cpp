// The sign-in backdrop at 1440×900: the median time of one frame (the gradient and the
// three glows rendered into the cache, as each 66 ms tick does, and the cache put on the
// widget), and what a keystroke in the e-mail field repaints. Prints the figures; exits 1
// when the median is 4 ms or more or when a keystroke repaints the backdrop or a widget
// beside the field.
// Build: cmake --build build --target bench_auth_backdrop; run: taskset -c 0 build/bench/bench_auth_backdrop

#include "bench/bench_smoke.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/ui/motion.h"

#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

// Counts the paints of a widget without changing how it paints.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    ui::Motion::setReduced(true); // no ticks of its own while measuring

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *card = new QWidget;
    card->setAttribute(Qt::WA_OpaquePaintEvent);
    card->setFixedSize(500, 600);
    auto *field = new QLineEdit(card);
    field->setGeometry(32, 200, 436, 48);
    auto *label = new QWidget; // a transparent neighbour of the card
    label->setFixedSize(300, 300);
    column->addWidget(label);
    column->addWidget(card);
    AnimatedGradientBackground backdrop(page, std::chrono::milliseconds(14000));
    backdrop.resize(1440, 900);
    backdrop.show();
    (void)QTest::qWaitForWindowExposed(&backdrop);

    QImage frame(AnimatedGradientBackground::frameSizeFor(QSize(1440, 900)), QImage::Format_RGB32);
    QImage screen(1440, 900, QImage::Format_RGB32);
    constexpr int kRuns = 200;
    std::vector<double> render, full;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        backdrop.renderFrame(frame);
        render.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        backdrop.renderFrame(frame);
        {
            QPainter p(&screen);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(0, 0, 1440, 900), frame, QRectF(frame.rect()));
        }
        full.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    PaintCounter onBackdrop, onCard, onNeighbour, onField;
    backdrop.installEventFilter(&onBackdrop);
    card->installEventFilter(&onCard);
    label->installEventFilter(&onNeighbour);
    field->installEventFilter(&onField);
    field->setFocus();
    QTest::qWait(50);
    onBackdrop.paints = onCard.paints = onNeighbour.paints = onField.paints = 0;
    QTest::keyClicks(field, QStringLiteral("a"));
    QTest::qWait(50);

    const double median = medianMs(full);
    std::printf("backdrop frame 1440x900: render median %.2f ms, render and put on screen median %.2f ms (%d runs)\n",
                medianMs(render), median, kRuns);
    std::printf("one keystroke repaints: field %d, card %d, neighbour %d, backdrop %d\n", onField.paints,
                onCard.paints, onNeighbour.paints, onBackdrop.paints);
    kelvra::bench::figure("auth.backdrop_frame.1440x900", median, 4);
    // The card paints only the field's pixels under it (the field is not opaque); nothing
    // else of the page and never the backdrop.
    const bool fieldOnly = onField.paints > 0 && onNeighbour.paints == 0 && onBackdrop.paints == 0;
    return (median < 4.0 && fieldOnly) || kelvra::bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
