// Key-figure tiles: how a change reads, the grid's columns and its filler slots, the rows
// of a tile, and the count-up number.

#include "core/motion/app_motion.h"
#include "core/widgets/count_up_text.h"
#include "core/widgets/dashboard/dash_kpi_grid.h"
#include "core/widgets/dashboard/dash_kpi_tile.h"
#include "core/widgets/dashboard/delta_style.h"
#include "dashboard_test_support.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "widgets_test_support.h"

#include <QTest>

using namespace kelvra;

namespace {

DashKpi kpi(const QString &label, double value, std::optional<double> delta = {}, QString caption = {},
            QVector<double> spark = {})
{
    DashKpi k;
    k.icon = 0xE1E0;
    k.label = label;
    k.value = value;
    k.accent = ui::color::Accent;
    k.delta = delta;
    k.caption = std::move(caption);
    k.spark = std::move(spark);
    return k;
}
} // namespace

class TestDashKpi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init() { test::failOnPaintWarnings(); }

    void deltaStyle_data()
    {
        QTest::addColumn<std::optional<double>>("delta");
        QTest::addColumn<bool>("higherIsBetter");
        QTest::addColumn<QString>("text"); // empty: no style
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<uint>("icon");
        const QRgb green = ui::color::Success.argb, orange = ui::color::Warning.argb, grey = ui::color::TextMuted.argb;
        QTest::newRow("none") << std::optional<double>() << true << QString() << QRgb(0) << 0u;
        QTest::newRow("not finite") << std::optional<double>(qInf()) << true << QString() << QRgb(0) << 0u;
        QTest::newRow("0.004 is stable") << std::optional<double>(0.004) << true << "estável" << grey << 0xE11Cu;
        QTest::newRow("-0.004 is stable") << std::optional<double>(-0.004) << false << "estável" << grey << 0xE11Cu;
        QTest::newRow("0.005 rounds to +1%") << std::optional<double>(0.005) << true << "+1%" << green << 0xE191u;
        QTest::newRow("a fall, higher is better") << std::optional<double>(-0.25) << true << "-25%" << orange << 0xE190u;
        QTest::newRow("a fall, lower is better") << std::optional<double>(-0.25) << false << "-25%" << green << 0xE190u;
        QTest::newRow("skipped blocks rising") << std::optional<double>(0.1) << false << "+10%" << orange << 0xE191u;
        QTest::newRow("doubling") << std::optional<double>(1.0) << true << "+100%" << green << 0xE191u;
    }
    void deltaStyle()
    {
        QFETCH(std::optional<double>, delta);
        QFETCH(bool, higherIsBetter);
        QFETCH(QString, text);
        QFETCH(QRgb, color);
        QFETCH(uint, icon);
        const std::optional<DeltaStyle> style = DeltaStyle::of(delta, higherIsBetter);
        QCOMPARE(style.has_value(), !text.isEmpty());
        if (!style)
            return;
        QCOMPARE(style->text, text);
        QCOMPARE(style->color.argb, color);
        QCOMPARE(uint(style->icon), icon);
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxColumns");
        QTest::addColumn<int>("columns");
        QTest::newRow("600: floor(612 / 208)") << 600 << 12 << 196 << 3 << 2;
        QTest::newRow("1000 clamps 4 to 3") << 1000 << 12 << 196 << 3 << 3;
        QTest::newRow("exactly two tiles") << 404 << 12 << 196 << 3 << 2;
        QTest::newRow("one pixel short of two") << 403 << 12 << 196 << 3 << 1;
        QTest::newRow("narrower than one tile") << 120 << 12 << 196 << 3 << 1;
        QTest::newRow("phone, two at most") << 390 << 12 << 150 << 2 << 2;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, gap);
        QFETCH(int, minWidth);
        QFETCH(int, maxColumns);
        QFETCH(int, columns);
        QCOMPARE(DashKpiGrid::columnsFor(width, gap, minWidth, maxColumns), columns);
    }

    void shortRowsKeepTheColumnWidth()
    {
        test::MotionOff motion;
        QVector<DashKpi> five;
        for (int i = 0; i < 5; ++i)
            five << kpi(QStringLiteral("Figura %1").arg(i), i * 10, i == 1 ? std::optional<double>(0.2) : std::nullopt,
                        {}, i == 2 ? QVector<double>{1, 3, 2, 5} : QVector<double>{});
        auto window = test::shownWindow({1000, 700});
        auto *grid = new DashKpiGrid(five, {.gap = 12, .minTileWidth = 196, .maxColumns = 3}, window.get());
        grid->setGeometry(0, 0, 700, grid->heightForWidth(700));
        grid->show();
        const auto slots = grid->slotsFor(700, 0);
        QCOMPARE(slots.size(), 6);
        QCOMPARE(slots[5].tile, -1); // the filler
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(slots[3 + c].rect.x(), slots[c].rect.x());
            QCOMPARE(slots[3 + c].rect.width(), slots[c].rect.width());
        }
        QCOMPARE(slots[2].rect.right() + 1, 700);
        QCOMPARE(slots[1].rect.x() - slots[0].rect.right() - 1, 12);
        // Rows: the tallest tile sets the height of its row; the gap separates rows.
        const int rowOne = slots[0].rect.height();
        QCOMPARE(rowOne, grid->tiles()[2]->naturalHeight(slots[2].rect.width()));
        QVERIFY(rowOne > grid->tiles()[0]->naturalHeight(slots[0].rect.width()));
        QCOMPARE(slots[1].rect.height(), rowOne);
        QCOMPARE(slots[3].rect.y(), rowOne + 12);
        QCOMPARE(grid->tiles()[4]->geometry(), slots[4].rect);
        QCOMPARE(grid->heightForWidth(700), slots[5].rect.bottom() + 1);
    }

    void fillHeightSharesTheHeight()
    {
        test::MotionOff motion;
        QVector<DashKpi> four{kpi("a", 1), kpi("b", 2), kpi("c", 3), kpi("d", 4)};
        DashKpiGrid grid(four, {.gap = 10, .fillHeight = true, .minTileWidth = 200, .maxColumns = 2});
        const auto slots = grid.slotsFor(500, 410);
        QCOMPARE(slots.size(), 4);
        QCOMPARE(slots[0].rect.height(), 200);
        QCOMPARE(slots[2].rect.y(), 210);
        QCOMPARE(slots[3].rect.bottom() + 1, 410);
    }

    void tileRows()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({390, 400}); // phone width: the scale factor is 1
        auto *plain = new DashKpiTile(kpi("Tempo", 3600), false, window.get());
        auto *withDelta = new DashKpiTile(kpi("Tempo", 3600, 0.12), false, window.get());
        auto *captionOnly = new DashKpiTile(kpi("Tempo", 3600, {}, QStringLiteral("vs. semana passada")), false, window.get());
        auto *both = new DashKpiTile(kpi("Tempo", 3600, -0.3, QStringLiteral("vs. semana passada")), false, window.get());
        auto *oneSpark = new DashKpiTile(kpi("Tempo", 3600, {}, {}, {42}), false, window.get());
        auto *spark = new DashKpiTile(kpi("Tempo", 3600, {}, {}, {1, 4, 2}), false, window.get());
        for (DashKpiTile *tile : {plain, withDelta, captionOnly, both, oneSpark, spark})
            tile->setGeometry(0, 0, 220, tile->naturalHeight(220));
        QVERIFY(!plain->hasDeltaRow());
        QVERIFY(withDelta->naturalHeight(220) > plain->naturalHeight(220));
        QCOMPARE(captionOnly->naturalHeight(220), withDelta->naturalHeight(220));
        // A caption alone starts at the padding, without the delta's leading space.
        QCOMPARE(captionOnly->captionX(), 14.0);
        QVERIFY(both->captionX() > captionOnly->captionX());
        QVERIFY(!oneSpark->hasSpark());
        QCOMPARE(oneSpark->naturalHeight(220), plain->naturalHeight(220));
        QCOMPARE(spark->sparkRect().height(), 26.0);
        QCOMPARE(spark->naturalHeight(220), plain->naturalHeight(220) + 10 + 26);
    }

    void hoverOnlyForHoverableTiles_data()
    {
        QTest::addColumn<bool>("hoverable");
        QTest::newRow("hoverable") << true;
        QTest::newRow("not hoverable") << false;
    }
    void hoverOnlyForHoverableTiles()
    {
        QFETCH(bool, hoverable);
        test::MotionOff motion;
        auto window = test::shownWindow({600, 400});
        auto *tile = new DashKpiTile(kpi("Blocos", 12, 0.1), hoverable, window.get());
        tile->setGeometry(50, 50, 220, tile->naturalHeight(220));
        tile->show();
        test::hoverAt(window.get(), tile, QPoint(100, 30));
        QCOMPARE(tile->hovered(), hoverable);
        QCOMPARE(tile->hoverProgress(), hoverable ? 1.0 : 0.0);
        QCOMPARE(tile->cursor().shape(), Qt::ArrowCursor);
        test::hoverAt(window.get(), tile, QPoint(-20, -20));
        QVERIFY(!tile->hovered());
        QCOMPARE(tile->hoverProgress(), 0.0);
    }

    void countUpUnderReducedMotion()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({400, 200});
        auto *text = new CountUpText(1234, {24, ui::FontWeight::Bold}, Qt::white,
                                     [](double v) -> QString { return QString::number(qint64(std::round(v))) + QStringLiteral("s"); }, window.get());
        text->setGeometry(0, 0, 200, 40);
        text->show();
        QCOMPARE(text->shownText(), QStringLiteral("1234s"));
        text->setValue(10);
        QCOMPARE(text->shownText(), QStringLiteral("10s"));
    }

    void countUpCountsOnFromTheNumberOnScreen()
    {
        test::ManualAnimationClock clock;
        AppMotion::setReduced(false);
        auto window = test::shownWindow({400, 200});
        auto *text = new CountUpText(100, {24, ui::FontWeight::Bold}, Qt::white, {}, window.get());
        text->setGeometry(0, 0, 200, 40);
        QCOMPARE(text->shownValue(), 0.0);
        text->show();
        QCOMPARE(text->shownValue(), 0.0);
        clock.advance(550);
        const double midway = text->shownValue();
        QVERIFY2(midway > 50 && midway < 100, qPrintable(QString::number(midway))); // ease-out: past half at half time
        text->setValue(200);
        clock.advance(1);
        QVERIFY(text->shownValue() >= midway); // no jump back to 0
        QVERIFY(text->shownValue() < 200);
        clock.advance(1100);
        QCOMPARE(text->shownValue(), 200.0);
        QCOMPARE(text->shownText(), QStringLiteral("200"));
    }
};

KELVRA_TEST_CLASS(TestDashKpi)
#include "tst_dash_kpi.moc"
