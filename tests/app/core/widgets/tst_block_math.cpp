// Display formulas in a narrow column: pieces wrap like words inside the column, a refused
// piece shows the caller's fallback while the others are drawn.

#include "core/widgets/block_math.h"
#include "platform/text/math_fonts.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "widgets_test_support.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Five top-level equals signs make six pieces: "f(x)", then one piece for each sign together with
// what follows it.
const QString kChain = QStringLiteral(
    "f(x) = (x+1)^2 = x^2 + 2x + 1 = \\frac{2x^2 + 4x + 2}{2} = \\sqrt{\\left(x^2 + 2x + 1\\right)^2} "
    "= \\left(x + 1\\right)\\left(x + 1\\right)");

// Shared by the blocks and by the formulas typeset directly for comparison, whose widths match
// only at the same size.
constexpr qreal kFontSize = 20;

// Pixels that differ from the background inside rect.
int inkIn(const QImage &image, const QRect &rect, QRgb background)
{
    int ink = 0;
    // Clipped to the image, because QImage::pixel must not be asked for a point outside it. An
    // empty intersection counts 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

// A column of the given width holding the block, as a screen lays it out.
struct Column {
    // The window owns the block through its layout, so block is valid only as long as window is
    // held.
    std::unique_ptr<QWidget> window;
    BlockMath *block = nullptr;
};

// Builds and shows the column, then runs the event loop once. Callers still wait for the block's
// width before they read placements, since those depend on the final layout.
Column columnWith(int width, const QString &source, BlockMath::FallbackBuilder fallback = {})
{
    Column c;
    c.window = test::shownWindow(QSize(width, 600));
    auto *layout = new QVBoxLayout(c.window.get());
    // Without margins the block gets the window's whole width, so 390 asked for is 390 to wrap in.
    layout->setContentsMargins(0, 0, 0, 0);
    c.block = new BlockMath(source, kFontSize, Qt::black, std::move(fallback));
    layout->addWidget(c.block);
    // The stretch takes the spare height of the 600-pixel window and leaves the block the height
    // its lines need.
    layout->addStretch();
    c.block->show();
    QTest::qWait(0);
    return c;
}

} // namespace

class TestBlockMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The cases below typeset real formulas and need the math fonts; the call must report more
        // than zero loaded.
        QVERIFY(loadMathFonts(kelvra::test::buildDataPath(u"fonts")) > 0);
        QVERIFY(mathFontsAvailable());
    }

    void longChainWrapsInsideThePhoneColumn()
    {
        Column c = columnWith(390, kChain);
        QTRY_COMPARE(c.block->width(), 390);
        const QList<BlockMath::Placement> pieces = c.block->placements();
        QCOMPARE(pieces.size(), 6);
        QVERIFY2(c.block->lineCount() >= 2, qPrintable(QString::number(c.block->lineCount())));
        QCOMPARE(pieces.front().source, QStringLiteral("f(x)"));
        for (const BlockMath::Placement &p : pieces) {
            QVERIFY(!p.fallback);
            // Half a pixel of tolerance on both sides, since placements are fractional while the
            // widget's width is whole.
            QVERIFY2(p.rect.left() >= -0.5 && p.rect.right() <= 390.5, qPrintable(p.source));
            QVERIFY(p.rect.width() > 0 && p.rect.height() > 0);
        }
        // Lines run top to bottom without overlapping, and the block is as tall as they are.
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            if (pieces[i].line != pieces[i - 1].line) {
                // A new line is exactly one further on, so a skipped line number or a step back
                // fails as well.
                QCOMPARE(pieces[i].line, pieces[i - 1].line + 1);
                QVERIFY(pieces[i].rect.top() > pieces[i - 1].rect.top());
            }
        }
        qreal bottom = 0;
        for (const BlockMath::Placement &p : pieces)
            bottom = std::max(bottom, p.rect.bottom());
        // The height is a whole number and the lowest edge a fractional one, so they may differ by
        // up to a pixel.
        QVERIFY(qAbs(c.block->height() - bottom) <= 1.0);
        // The height the layout gave must be the one the block announces for that width, or the
        // column would cut it or leave a gap.
        QCOMPARE(c.block->height(), c.block->heightForWidth(390));

        // On a desktop column the same chain needs fewer lines.
        Column wide = columnWith(1024, kChain);
        QTRY_COMPARE(wide.block->width(), 1024);
        QVERIFY(wide.block->lineCount() < c.block->lineCount());
    }

    void aPieceWiderThanTheColumnShrinksToFit()
    {
        // The plus signs sit inside the fraction and do not split it. The one top-level equals
        // sign gives two pieces, and the first is too wide for 240 pixels at its own size.
        const QString wide = QStringLiteral("\\frac{a_1 + a_2 + a_3 + a_4 + a_5 + a_6 + a_7 + a_8 + a_9 + a_{10}}{10} = m");
        Column c = columnWith(240, wide);
        QTRY_COMPARE(c.block->width(), 240);
        const QList<BlockMath::Placement> pieces = c.block->placements();
        QCOMPARE(pieces.size(), 2);
        for (const BlockMath::Placement &p : pieces)
            QVERIFY2(p.rect.right() <= 240.5, qPrintable(p.source));
        // A short formula is never blown up beyond its own size.
        Column small = columnWith(1024, QStringLiteral("a + b = c + d + e"));
        QTRY_COMPARE(small.block->width(), 1024);
        // The same piece typeset on its own gives the unscaled width to compare with.
        const MathFormula natural = MathFormula::typeset(QStringLiteral("a + b"), MathStyle::Display, kFontSize);
        QVERIFY(qAbs(small.block->placements().front().rect.width() - natural.width()) < 0.5);
        QCOMPARE(small.block->lineCount(), 1);
    }

    void refusedPieceShowsTheFallbackAndTheOthersRender()
    {
        const QString refused = QStringLiteral("\\comandoinexistente{y}");
        // Checks the premise first: were this command ever accepted, the case would no longer
        // exercise the fallback.
        QVERIFY(!MathFormula::typeset(refused, MathStyle::Display, kFontSize).isValid());
        const QString source = QStringLiteral("x^2 + 1 = ") + refused + QStringLiteral(" = \\frac{a}{b}");
        QStringList built;
        Column c = columnWith(390, source, [&built](const QString &piece, QWidget *parent) {
            built << piece;
            auto *label = new QLabel(QStringLiteral("fórmula indisponível"), parent);
            label->setObjectName(QStringLiteral("fallback"));
            return label;
        });
        QTRY_COMPARE(c.block->width(), 390);
        // The builder runs once, for the refused piece alone, and receives the source as it was to
        // be typeset. The empty group in front gives the equals sign a left neighbour, so TeX
        // spaces it as a relation.
        QCOMPARE(built, QStringList{QStringLiteral("{}= ") + refused});
        const QList<BlockMath::Placement> pieces = c.block->placements();
        QCOMPARE(pieces.size(), 3);
        auto *label = c.block->findChild<QLabel *>(QStringLiteral("fallback"));
        QVERIFY(label && label->isVisible());
        // The label's geometry is in whole pixels, so it is compared with the placement rounded
        // outwards.
        QCOMPARE(QRectF(label->geometry()), pieces[1].rect.toAlignedRect());
        QVERIFY(pieces[1].fallback && !pieces[0].fallback && !pieces[2].fallback);

        QImage image(c.block->size(), QImage::Format_RGB32);
        const QRgb background = qRgb(255, 255, 255);
        image.fill(background);
        c.block->render(&image);
        // More than 20 pixels off the white background tell a drawn formula from an empty place.
        QVERIFY(inkIn(image, pieces[0].rect.toAlignedRect(), background) > 20);
        QVERIFY(inkIn(image, pieces[2].rect.toAlignedRect(), background) > 20);
    }

    // A sheet of samples at phone and desktop widths, saved when KELVRA_SNAPSHOT_DIR is set.
    void sampleSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 390;
        QTest::newRow("desktop") << 1024;
    }
    // The layout checks run with or without a snapshot folder. The last sample holds a refused
    // command, so the sheet shows a fallback too.
    void sampleSheet()
    {
        QFETCH(int, width);
        const QStringList samples = {
            kChain,
            QStringLiteral("x^2 + y^2 - 2xy + 1 + \\frac{(x - y)^2}{4} - \\sqrt{x^2 + y^2}"),
            QStringLiteral("\\sin^2 \\theta + \\cos^2 \\theta = 1"),
            QStringLiteral("\\sum_{k=1}^{n} k^2 = \\frac{n(n+1)(2n+1)}{6} \\le n^3 \\quad (n \\ge 1)"),
            QStringLiteral("\\left| \\frac{a}{b} - \\frac{c}{d} \\right| = \\frac{|ad - bc|}{|bd|} \\Rightarrow ad \\ne bc"),
            QStringLiteral("S = \\comandoinexistente{n} = 42"),
        };
        auto window = test::shownWindow(QSize(width, 900));
        window->setStyleSheet(QStringLiteral("background: white"));
        auto *layout = new QVBoxLayout(window.get());
        layout->setSpacing(16);
        for (const QString &s : samples) {
            auto *block = new BlockMath(s, kFontSize, Qt::black, [](const QString &piece, QWidget *parent) {
                auto *label = new QLabel(piece, parent);
                // Plain text, so that the label shows the piece's source as written and does not
                // take it for rich text.
                label->setTextFormat(Qt::PlainText);
                label->setStyleSheet(QStringLiteral("color: #c62828"));
                return label;
            });
            layout->addWidget(block);
            block->show();
        }
        layout->addStretch();
        QTest::qWait(0);
        const auto blocks = window->findChildren<BlockMath *>();
        QCOMPARE(blocks.size(), samples.size());
        for (BlockMath *b : blocks) {
            // The blocks are laid out together but awaited one by one; placements mean nothing
            // before a block has its width.
            QTRY_VERIFY(b->width() > 0);
            for (const BlockMath::Placement &p : b->placements())
                QVERIFY2(p.rect.right() <= b->width() + 0.5, qPrintable(p.source));
        }
        test::saveSnapshot(window.get(), QStringLiteral("block_math_%1").arg(width));
    }
};

KELVRA_TEST_CLASS(TestBlockMath)
#include "tst_block_math.moc"
