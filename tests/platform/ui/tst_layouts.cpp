// The kit's wrapping flow layout (where items land, how high it gets at a width, how far
// its items let it narrow), the
// quarter-turned label (which end its text starts at, and what a short box cuts), and a
// directional confetti blast; the sideways row (whose wheel turns are the page's, and
// whose end buttons show there is more); a capped row's wrapped text given its height.

#include "platform/ui/capped_row.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/pressable.h"
#include "platform/ui/quarter_turn_label.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace kelvra::ui;

namespace {

// The rows of the image that hold any ink (alpha above a trace).
QPair<int, int> inkRows(const QImage &img)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 40) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// A wheel turn over w (vertical, or sideways), as the window system sends it.
bool turnWheel(QWidget *w, QPoint angle, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

QImage rendered(QWidget &w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, {}, {}, QWidget::DrawChildren);
    return img;
}

} // namespace

class TestLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }

    void flowWrapsAtTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");

        // three 50 × 20 items and a 100 × 30 one, 6 px apart
        QTest::newRow("all on one line") << 400 << QList<QPoint>{{0, 0}, {56, 0}, {112, 0}, {168, 0}} << 30;
        QTest::newRow("exactly fits two") << 106 << QList<QPoint>{{0, 0}, {56, 0}, {0, 26}, {0, 52}} << 82;
        QTest::newRow("one pixel short of two") << 105 << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}, {0, 78}} << 108;
        QTest::newRow("narrower than an item: one each, never an empty line") << 40 << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}, {0, 78}} << 108;
    }

    void flowWrapsAtTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QWidget box;
        auto *flow = new FlowLayout(6, &box);
        QList<QWidget *> items;
        for (const QSize size : {QSize(50, 20), QSize(50, 20), QSize(50, 20), QSize(100, 30)}) {
            auto *w = new QWidget(&box);
            w->setFixedSize(size);
            flow->addWidget(w);
            items << w;
        }
        QTEST(flow->heightForWidth(width), "height");
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->pos(), positions[i]);
        // a hidden item takes no place
        items[0]->hide();
        flow->setGeometry(QRect(0, 0, 400, 30));
        QCOMPARE(items[1]->pos(), QPoint(0, 0));
    }

    // An item that would be wider than the whole line (a pill with a long label) gets the
    // line's width, not a box running past the layout's edge; the next one wraps below it.
    void flowNarrowsAnItemWiderThanTheLine()
    {
        QWidget box;
        auto *flow = new FlowLayout(6, &box);
        auto *wide = new QLabel(QStringLiteral("Supervisão desde 01/06/2026, um texto comprido"), &box);
        wide->setMinimumWidth(20);
        auto *next = new QWidget(&box);
        next->setFixedSize(30, 20);
        flow->addWidget(wide);
        flow->addWidget(next);
        QVERIFY(wide->sizeHint().width() > 120);
        flow->setGeometry(QRect(0, 0, 120, flow->heightForWidth(120)));
        QCOMPARE(wide->geometry(), QRect(0, 0, 120, wide->sizeHint().height()));
        QCOMPARE(next->pos(), QPoint(0, wide->sizeHint().height() + 6));
        // With room enough it keeps its own width.
        const int own = wide->sizeHint().width();
        flow->setGeometry(QRect(0, 0, own + 100, flow->heightForWidth(own + 100)));
        QCOMPARE(wide->width(), own);
        QCOMPARE(next->pos(), QPoint(own + 6, 0));
    }

    // The flow is only as wide at least as its items allow: a text that wraps (or a chip
    // that elides) lets a card narrow to a narrow window, where holding out for its whole
    // line ran the card past the window's edge; narrowed, it takes the height its lines
    // need. An item that cannot narrow keeps its width.
    void flowNarrowsAsItsItemsAllow()
    {
        QWidget box;
        auto *flow = new FlowLayout(6, &box);
        auto *text = new TextBlockView(QStringLiteral("Falta o desta semana para não quebrar. Recorde: 5."), TextStyle{13}, Qt::white, 0, &box);
        text->setMinimumWidth(60);
        auto *fixed = new QWidget(&box);
        fixed->setFixedSize(80, 20);
        flow->addWidget(text);
        flow->addWidget(fixed);
        QCOMPARE(flow->minimumSize().width(), 80); // the fixed one's width; the text's 60 is less
        QCOMPARE(flow->sizeHint().width(), text->sizeHint().width()); // its own width while there is room
        QVERIFY(text->sizeHint().width() > 200);
        flow->setGeometry(QRect(0, 0, 120, flow->heightForWidth(120)));
        QCOMPARE(text->width(), 120);
        QCOMPARE(text->height(), text->heightForWidth(120));
        QVERIFY(text->height() > text->sizeHint().height());
        QCOMPARE(fixed->pos(), QPoint(0, text->height() + 6));
    }

    // Two gaps (10 along a line, 4 between lines), lines centred in the width and items
    // centred on their line's height.
    void flowCentresItsLines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        // three 50 × 20 items and a 100 × 30 one
        QTest::newRow("one line, 32 left over") << 312 << QList<QPoint>{{16, 5}, {76, 5}, {136, 5}, {196, 0}} << 30;
        QTest::newRow("two lines") << 200 << QList<QPoint>{{15, 0}, {75, 0}, {135, 0}, {50, 24}} << 54;
    }
    void flowCentresItsLines()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QWidget box;
        auto *flow = new FlowLayout(10, 4, &box);
        flow->setCentredAlong(true);
        flow->setCentredAcross(true);
        QList<QWidget *> items;
        for (const QSize size : {QSize(50, 20), QSize(50, 20), QSize(50, 20), QSize(100, 30)}) {
            auto *w = new QWidget(&box);
            w->setFixedSize(size);
            flow->addWidget(w);
            items << w;
        }
        QTEST(flow->heightForWidth(width), "height");
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->pos(), positions[i]);
    }

    void quarterTurnReadsFromTheBottomUp()
    {
        QuarterTurnLabel label(QStringLiteral("—          "));
        label.setTextFont(font(TextStyle{14, FontWeight::Bold}));
        label.setTextColor(Qt::black);
        const QSize hint = label.sizeHint();
        QVERIFY(hint.height() > 2 * hint.width());
        // a box as long as the text: the dash, the text's start, is at the bottom
        label.resize(hint);
        auto [top, bottom] = inkRows(rendered(label));
        QVERIFY(top >= 0);
        QVERIFY2(top > hint.height() / 2, qPrintable(QStringLiteral("ink from row %1 of %2").arg(top).arg(hint.height())));
        // a taller box keeps the text at its top end
        label.resize(hint.width(), hint.height() * 3);
        std::tie(top, bottom) = inkRows(rendered(label));
        QVERIFY(bottom < hint.height());
        // a shorter box cuts the end, so the start still shows
        label.resize(hint.width(), hint.height() / 4);
        std::tie(top, bottom) = inkRows(rendered(label));
        QVERIFY(top >= 0);
        QVERIFY(bottom >= label.height() - 4);
    }

    // Four 150-wide tiles in a 320-wide row: a plain turn is left to whatever holds the
    // row (the window system hands an ignored turn on to the page); sideways, or with
    // Shift, the row moves.
    void sideRowLeavesThePlainWheelToThePage()
    {
        HorizontalScrollRow row;
        for (int i = 0; i < 4; ++i) {
            auto *tile = new QWidget;
            tile->setFixedSize(150, 60);
            row.addItem(tile, 10);
        }
        row.resize(320, row.height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QScrollBar *sideways = row.horizontalScrollBar();
        QVERIFY(sideways->maximum() > 0);
        QVERIFY(!turnWheel(row.viewport(), QPoint(0, -120)));
        QCOMPARE(sideways->value(), 0);
        QVERIFY(turnWheel(row.viewport(), QPoint(-120, 0)));
        QVERIFY(sideways->value() > 0);
        const int rowAt = sideways->value();
        QVERIFY(turnWheel(row.viewport(), QPoint(0, -120), Qt::ShiftModifier));
        QVERIFY(sideways->value() > rowAt);
        // A row that fits has nothing to move, sideways either.
        row.resize(700, row.height());
        QCoreApplication::processEvents();
        QVERIFY(!turnWheel(row.viewport(), QPoint(-120, 0)));
    }

    // The end buttons: "more" while items lie past the right edge, "back" once scrolled;
    // none for a row that fits.
    void sideRowCuesWhatLiesPast()
    {
        HorizontalScrollRow row;
        for (int i = 0; i < 4; ++i) {
            auto *tile = new QWidget;
            tile->setFixedSize(150, 60);
            row.addItem(tile, 10);
        }
        row.resize(320, row.height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(row.onCue()->isVisible());
        QVERIFY(!row.backCue()->isVisible());
        QVERIFY(row.onCue()->geometry().right() < row.width());
        row.onCue()->onPressed();
        QVERIFY(row.horizontalScrollBar()->value() > 0);
        QVERIFY(row.backCue()->isVisible());
        while (row.onCue()->isVisible())
            row.onCue()->onPressed();
        QCOMPARE(row.horizontalScrollBar()->value(), row.horizontalScrollBar()->maximum());
        row.resize(700, row.height());
        QCoreApplication::processEvents();
        QVERIFY(!row.onCue()->isVisible());
        QVERIFY(!row.backCue()->isVisible());
    }

    // A paragraph capped at 200 in a 600-wide column wraps at 200 and gets the height of
    // its lines there.
    void cappedRowGivesWrappedTextItsHeight()
    {
        QWidget window;
        auto *col = new QVBoxLayout(&window);
        col->setContentsMargins(0, 0, 0, 0);
        auto *text = new TextBlockView(QStringLiteral("Uma frase longa que quebra em várias linhas quando a largura é pequena."),
                                       TextStyle{14, FontWeight::Regular}, Qt::white);
        text->setMaximumWidth(200);
        col->addWidget(cappedRow(text, Qt::AlignHCenter));
        col->addStretch(1);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(text->width(), 200);
        QCOMPARE(text->x() + text->parentWidget()->x(), 200); // centred
        QVERIFY(text->heightForWidth(200) > text->heightForWidth(600));
        QCOMPARE(text->height(), text->heightForWidth(200));
    }

    void directionalBlastGoesThatWay()
    {
        test::ManualClock clock;
        ConfettiSpec spec;
        spec.blastDirection = 3.14159265 / 2;  // down
        spec.particlesPerEmission = 40;
        ConfettiEmitter emitter(spec);
        emitter.resize(400, 400);
        emitter.setSeed(7);
        emitter.play();
        QCOMPARE(emitter.particleCount(), 40);
        for (const auto &piece : emitter.particles()) {
            QVERIFY(piece.velocity.y() > 0);
            QVERIFY(std::abs(piece.velocity.x()) < piece.velocity.y());
        }
    }
};

KELVRA_TEST_CLASS(TestLayouts)

#include "tst_layouts.moc"
