// Timings of the chat's views (a plain program printing medians, smoke-run by CTest):
//   keystroke  one typed letter in a 1440 × 900 composer holding four thumbnails and three
//              question chips, through the layout pass that follows it (target 2 ms);
//   shimmer    one frame of the shimmering step label painted into an image (target 0.3 ms),
//              and the layout requests its animation causes over 100 frames (target 0).

#include "bench/bench_smoke.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/ai_process_timeline.h"
#include "features/screens/ai/widgets/ai_shimmer_label.h"
#include "features/screens/ai/widgets/chat_input_bar.h"
#include "features/screens/ai/widgets/chat_input_field.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/manual_animation_clock.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

// Takes its samples by value, so sorting leaves the caller's vector alone. With 300 samples it
// returns v[150] and with 100 it returns v[50], the upper of the two middle values. The vector
// must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Makes an encoded picture of 1200 × 900, far larger than a thumbnail, so the composer is given
// the kind of bytes a real attachment would bring.
QByteArray jpeg(QColor c)
{
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(c);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// One instance can watch several widgets and adds up what they all receive. It only observes:
// returning false lets each event go on to its widget, so the layout behaves as it would without
// the counter.
class LayoutCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));

    {
        // The braces end this window's life before the second part sets up its manual clock, so
        // the two measurements do not share any widgets.
        QWidget window;
        window.resize(1440, 900);
        new AiLayoutScope(&window, AiLayout::wide);
        auto *column = new QVBoxLayout(&window);
        // The stretch takes the free space above the bar, which keeps the composer at the bottom
        // and leaves it room to grow as lines are added.
        column->addStretch(1);
        auto *bar = new ChatInputBar({.onSend = [](const QString &) {}}, 4, std::nullopt, nullptr, &window);
        column->addWidget(bar);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        bar->setPending({jpeg(Qt::red), jpeg(Qt::green), jpeg(Qt::blue), jpeg(Qt::yellow)},
                        {{QStringLiteral("olympiad"), QStringLiteral("1"), QStringLiteral("OBMEP 2024 · Questão 7"), QStringLiteral("Um triângulo")},
                         {QStringLiteral("enem"), QStringLiteral("2"), QStringLiteral("ENEM 2023 · Questão 142"), QString()},
                         {QStringLiteral("olympiad"), QStringLiteral("3"), QStringLiteral("OBF 2022 · Questão 3"), QStringLiteral("Um carro")}});
        // Settles the layout work caused by the attachments, so the first keystroke is not charged
        // for it.
        QApplication::processEvents();
        bar->field()->setFocus();
        std::vector<double> samples;
        QElapsedTimer t;
        for (int i = 0; i < 300; ++i) {
            t.start();
            QTest::keyClick(bar->field(), Qt::Key_A, Qt::NoModifier);
            // True at i = 39, 79 and so on up to 279, so 7 of the 300 samples hold two key
            // presses. That is too few to move the median much, yet the text gains lines and the
            // field is measured at more than one height.
            if (i % 40 == 39)
                QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier); // a line break now and then
            // Delivers only the layout requests, for every widget, without running the rest of the
            // event queue. The layout that follows a letter is thus timed, but painting is not.
            // The activate() after it finishes the outer column if it is still out of date.
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            column->activate();
            samples.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("keystroke with 4 thumbnails and 3 chips: median %.3f ms (target 2 ms), field %d px high\n",
                    median(samples), bar->field()->height());
        bench::figure("ai.composer_keystroke.1440x900", median(samples), 2);
    }

    {
        // Declared before the window and its timeline, so it is in place when they are created and
        // is still there when they are destroyed.
        test::ManualAnimationClock clock;
        QWidget window;
        window.resize(390, 844);
        new AiLayoutScope(&window, AiLayout::compact);
        auto *timeline = new AiProcessTimeline(&window);
        AiProcessTimelineInput input;
        input.steps = {{QStringLiteral("a"), QStringLiteral("Lendo seu contexto")},
                       {QStringLiteral("b"), QStringLiteral("Montando a explicação passo a passo")}};
        input.isProcessing = true;
        timeline->setInput(input);
        // The input is set first because the steps decide the height. A width of 358 leaves 16
        // pixels on each side of the 390-pixel window.
        timeline->setGeometry(16, 16, 358, timeline->heightForWidth(358));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        // Flushes the layout requests left from building and showing, before the counter is
        // installed; otherwise they would be counted against the animation.
        QApplication::processEvents();
        AiShimmerLabel *label = timeline->foldedLabel();
        LayoutCounter counter;
        // Qt posts a layout request to the parent of the widget whose size hint changed, not to
        // the widget itself, so watching only the label would miss the requests it causes.
        window.installEventFilter(&counter);
        timeline->installEventFilter(&counter);
        label->installEventFilter(&counter);
        // Twice the pixels with a device pixel ratio of 2 paints the label at its normal size in
        // high resolution: a label of 100 × 20 would fill an image of 200 × 40.
        QImage frame(label->size() * 2, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(2);
        std::vector<double> samples;
        QElapsedTimer t;
        for (int i = 0; i < 100; ++i) {
            // Moves animation time on by 16 ms a frame, 1,600 ms over the loop, whatever the real
            // speed of the machine. The posted requests are then delivered before the timer
            // starts, so they reach the counter without adding to the paint time.
            clock.advance(16);
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Cleared outside the timed span. Each frame must start empty, because the label is
            // drawn over whatever the image already holds.
            frame.fill(Qt::transparent);
            t.start();
            label->render(&frame);
            samples.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("shimmer frame: median %.3f ms of paint (target 0.3 ms), %d layout requests over 100 frames (target 0)\n",
                    median(samples), counter.count);
        bench::figure("ai.shimmer_frame", median(samples), 0.3);
    }
    return 0;
}
