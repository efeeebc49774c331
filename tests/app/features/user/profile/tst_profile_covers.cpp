// The cover catalogue and its painters: resolve and falloff as tables, the repaint rule, the
// contract over all 23 painters (nothing at progress 0 but the pendulums, the same pixels on
// every paint, the same scattered layout at thumbnail and hero size, an intro that reveals
// the final layout without moving it), each painter's geometry read from its sketch, and a
// few pixel probes where a mark must be lit and where nothing may be.

#include "core/widgets/profile_cover/painters/fibonacci_cover_painter.h"
#include "core/widgets/profile_cover/painters/primos_cover_painter.h"
#include "core/widgets/profile_cover/painters/vetores_cover_painter.h"
#include "core/widgets/profile_cover/profile_covers.h"
#include "support/multi_test.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

using namespace kelvra;

namespace {
// An opaque accent, so a mark's alpha comes from the painter's own opacity and the falloff alone.
// The parabola check counts on it when it multiplies from 255.
const QColor kCoverAccent{0xFF29B6F6};
// The counts, the pixel coordinates and the falloff limits in the tests below are worked out for
// this size. Changing it means deriving them again.
const QSizeF kHero(1200, 280);
const QSizeF kPhone(375, 112);

// An unknown key does not fail here: resolve hands back malha, so a mistyped key in a test would
// quietly check the wrong cover. The default falloff of 0 turns the dimming off.
std::unique_ptr<ProfileCoverPainter> coverPainter(const QString &key, double progress, double falloff = 0)
{
    return ProfileCovers::resolve(key).builder(ProfileCoverSpec{kCoverAccent, progress, falloff});
}

// Gives the marks as exact coordinates, before they become pixels. The marks are read through
// pointers, so keep the returned sketch in a variable for as long as those pointers are used.
CoverSketch coverSketch(const QString &key, double progress, QSizeF size = kHero, double falloff = 0)
{
    return coverPainter(key, progress, falloff)->sketch(size);
}

QImage coverImage(const QString &key, double progress, QSizeF size = kHero, double falloff = 0)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill, the tests for an empty picture
    // and for two equal paints would read leftover bytes.
    image.fill(Qt::transparent);
    QPainter p(&image);
    coverPainter(key, progress, falloff)->paint(p, size);
    return image;
}

// Stops at the first pixel with any alpha, so one faint dot is enough to make the picture count as
// drawn.
bool transparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        // The cast holds because coverImage paints in a format of 32 bits per pixel. With another
        // depth the loop would step through the row at the wrong stride.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return false;
    }
    return true;
}

// Collects the point a of each mark with this tag, in sketch order. The layout test pairs two
// lists by index and depends on that order.
std::vector<QPointF> centres(const CoverSketch &s, std::string_view tag)
{
    std::vector<QPointF> out;
    for (const CoverMark *m : s.marks(tag))
        out.push_back(m->a);
    return out;
}

// Drops the fractions, so (792.9, 112.4) reads pixel (792, 112). The point must lie inside the
// image, as QImage::pixel has no valid answer beyond it.
int alphaAt(const QImage &image, QPointF p)
{
    return qAlpha(image.pixel(int(p.x()), int(p.y())));
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot with the same name then runs once per row. Geometry is checked on sketches, where
// coordinates are exact, while the contract and the closing probes read painted images. A failed
// QVERIFY or QCOMPARE returns from the function it stands in, which is why size checks come before
// indexing.
class TestProfileCovers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogueHoldsTheCoversInPickerOrder()
    {
        const auto &all = ProfileCovers::all();
        QCOMPARE(int(all.size()), 23);
        QCOMPARE(all.front().key, QStringLiteral("malha"));
        QCOMPARE(all.front().title, QStringLiteral("Papel quadriculado"));
        QCOMPARE(all[8].key, QStringLiteral("primos"));
        QCOMPARE(all.back().key, QStringLiteral("tempo"));
        QCOMPARE(all.back().description, QStringLiteral("Séculos numa linha e os fatos que marcaram cada um."));
        // A set drops duplicates, so two covers sharing a key would leave 22 entries and fail the
        // count below. With a shared key, a lookup could not tell the two apart.
        std::set<QString> keys;
        for (const ProfileCover &c : all) {
            QVERIFY(c.builder);
            keys.insert(c.key);
        }
        QCOMPARE(int(keys.size()), 23);
    }

    void resolveIsExactWithMalhaForTheRest_data()
    {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known") << std::optional<QString>(QStringLiteral("ondas")) << QStringLiteral("ondas");
        QTest::newRow("last") << std::optional<QString>(QStringLiteral("tempo")) << QStringLiteral("tempo");
        QTest::newRow("absent") << std::optional<QString>() << QStringLiteral("malha");
        // This optional holds a value, an empty string, unlike the row above, which holds none.
        // Both must end at malha.
        QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("malha");
        QTest::newRow("unknown") << std::optional<QString>(QStringLiteral("xadrez")) << QStringLiteral("malha");
        // This row and the next show that the key is neither case folded nor trimmed before the
        // lookup.
        QTest::newRow("case differs") << std::optional<QString>(QStringLiteral("Ondas")) << QStringLiteral("malha");
        QTest::newRow("padded") << std::optional<QString>(QStringLiteral(" ondas")) << QStringLiteral("malha");
    }
    void resolveIsExactWithMalhaForTheRest()
    {
        QFETCH(std::optional<QString>, key);
        QFETCH(QString, expected);
        QCOMPARE(ProfileCovers::resolve(key).key, expected);
    }

    // The expected values agree with the distance from the centre divided by 0.22, held between
    // 0.15 and 1. At 0.61 the distance is 0.11, which gives 0.5. At 0.52 it is 0.02, about 0.09,
    // so the floor of 0.15 applies. At 0.28 and 0.72 the distance reaches 0.22 and the dimming
    // ends.
    void falloffDimsAroundTheCentre_data()
    {
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // A centre of 0 or less means no falloff at all, not an avatar at the left edge. Otherwise
        // x = 0 would sit on the centre and give 0.15.
        QTest::newRow("off at 0") << 0.0 << 0.0 << 1.0;
        QTest::newRow("off below 0") << -0.3 << 0.1 << 1.0;
        QTest::newRow("over the centre") << 0.5 << 0.5 << 0.15;
        QTest::newRow("floor near the centre") << 0.5 << 0.52 << 0.15;
        QTest::newRow("half way") << 0.5 << 0.61 << 0.5;
        QTest::newRow("edge left") << 0.5 << 0.28 << 1.0;
        QTest::newRow("edge right") << 0.5 << 0.72 << 1.0;
        QTest::newRow("beyond") << 0.5 << 0.95 << 1.0;
    }
    void falloffDimsAroundTheCentre()
    {
        QFETCH(double, centre);
        QFETCH(double, x);
        QFETCH(double, expected);
        const ProfileCoverSpec spec{kCoverAccent, 1, centre};
        // The tolerance is needed because 0.61 - 0.5 has no exact binary value, so the quotient
        // can miss 0.5 by a few units in the last place.
        QVERIFY2(std::abs(spec.falloff(x) - expected) < 1e-9, qPrintable(QString::number(spec.falloff(x))));
    }

    void falloffShaderCarriesElevenStops()
    {
        const ProfileCoverSpec spec{QColor(255, 255, 255, 200), 1, 0.5};
        const QLinearGradient g = spec.falloffShader(QSizeF(300, 100), spec.accent);
        QCOMPARE(g.stops().size(), 11);
        // The gradient runs level across the full width at half the height, so a colour depends on
        // x alone, as falloff(x) does.
        QCOMPARE(g.start(), QPointF(0, 50));
        QCOMPARE(g.finalStop(), QPointF(300, 50));
        // Stop 5 is the middle one of 0 to 10 and falls on the centre at 0.5, where the floor
        // applies: 200 * 0.15 = 30. Stop 0 is 0.5 away, well past the ramp, and keeps the accent's
        // own alpha of 200. The accent's transparency is thus scaled, not replaced.
        QCOMPARE(g.stops()[5].second.alpha(), int(std::lround(200 * 0.15)));
        QCOMPARE(g.stops()[0].second.alpha(), 200);
    }

    void shouldRepaintComparesTheSpecExactly_data()
    {
        QTest::addColumn<ProfileCoverSpec>("next");
        QTest::addColumn<bool>("repaint");
        const ProfileCoverSpec base{kCoverAccent, 0.5, 0.12};
        QTest::newRow("same") << base << false;
        QTest::newRow("accent") << ProfileCoverSpec{QColor(0xFFECC855), 0.5, 0.12} << true;
        // nextafter gives the smallest double above 0.5. A comparison with a tolerance, such as
        // qFuzzyCompare, would call the two equal and fail this row.
        QTest::newRow("progress by an ulp") << ProfileCoverSpec{kCoverAccent, std::nextafter(0.5, 1.0), 0.12} << true;
        QTest::newRow("falloff centre") << ProfileCoverSpec{kCoverAccent, 0.5, 0.17} << true;
    }
    void shouldRepaintComparesTheSpecExactly()
    {
        QFETCH(ProfileCoverSpec, next);
        QFETCH(bool, repaint);
        // Keep this equal to the base in the _data function. The "same" row compares the two and
        // expects no repaint, and the other rows differ from it in one field.
        const ProfileCoverSpec base{kCoverAccent, 0.5, 0.12};
        // The painter with the new spec is asked, and the old one is its argument. Both come from
        // the same builder, so a painter type is compared with its own kind.
        for (const ProfileCover &c : ProfileCovers::all())
            QCOMPARE(c.builder(next)->shouldRepaint(*c.builder(base)), repaint);
    }

    // --- The contract over every painter.

    void everyPainterFollowsTheContract_data()
    {
        QTest::addColumn<QString>("key");
        // The rows come from the catalogue itself, so a cover added there is held to the contract
        // without a change here.
        for (const ProfileCover &c : ProfileCovers::all())
            QTest::newRow(qPrintable(c.key)) << c.key;
    }
    void everyPainterFollowsTheContract()
    {
        QFETCH(QString, key);
        for (const QSizeF size : {kHero, kPhone}) {
            const QImage start = coverImage(key, 0, size);
            if (key == QStringLiteral("pendulos"))
                QVERIFY2(!transparent(start), "the pendulums hang at their start angle");
            else
                QVERIFY2(transparent(start), "nothing shows before the intro");
            // Progress below 0 must look like progress 0. The two sides are compared as booleans:
            // an empty picture is required for the other covers, and a drawn one for the
            // pendulums.
            QVERIFY(transparent(coverImage(key, -0.5, size)) == (key != QStringLiteral("pendulos")));
            const QImage done = coverImage(key, 1, size);
            QVERIFY2(!transparent(done), "the complete picture shows");
            // A second painter with the same spec must give identical pixels. Random numbers
            // without a fixed seed, or state carried from one paint to the next, would fail here.
            QCOMPARE(coverImage(key, 1, size), done);
            // Progress past the end is clamped (malha takes it raw, brighter still but the same lines).
            if (key != QStringLiteral("malha"))
                QCOMPARE(coverImage(key, 1.4, size), done);
        }
    }

    void scatteredLayoutsAreTheSameAtThumbnailAndHeroSize_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::newRow("constelacao") << QStringLiteral("constelacao") << QStringLiteral("star");
        QTest::newRow("lua") << QStringLiteral("lua") << QStringLiteral("star");
        QTest::newRow("circuito") << QStringLiteral("circuito") << QStringLiteral("via");
        QTest::newRow("grafos") << QStringLiteral("grafos") << QStringLiteral("node");
        QTest::newRow("tempo") << QStringLiteral("tempo") << QStringLiteral("event");
    }
    // Compares positions as fractions of the cover, so a star at x = 600 of 1200 must be at 48 of
    // 96. A painter that scattered its marks in pixels, or chose their number by area, would show
    // one layout in the thumbnail and another on the profile.
    void scatteredLayoutsAreTheSameAtThumbnailAndHeroSize()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        const std::string t = tag.toStdString();
        const auto hero = centres(coverSketch(key, 1, kHero), t);
        const auto thumb = centres(coverSketch(key, 1, QSizeF(96, 40)), t);
        QVERIFY(!hero.empty());
        // Must come before the loop, which uses one index for both lists and would read past the
        // end of a shorter thumbnail list.
        QCOMPARE(hero.size(), thumb.size());
        for (size_t i = 0; i < hero.size(); ++i) {
            QVERIFY(std::abs(hero[i].x() / kHero.width() - thumb[i].x() / 96) < 1e-9);
            if (key != QStringLiteral("tempo")) // the events hang at a height from the axis
                QVERIFY(std::abs(hero[i].y() / kHero.height() - thumb[i].y() / 40) < 1e-9);
        }
    }

    void theIntroRevealsTheFinalLayoutWithoutMovingIt_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::newRow("constelacao stars") << QStringLiteral("constelacao") << QStringLiteral("star");
        QTest::newRow("circuito pads") << QStringLiteral("circuito") << QStringLiteral("pad");
        QTest::newRow("hexagonos rings") << QStringLiteral("hexagonos") << QStringLiteral("innerRing");
        QTest::newRow("gabarito bubbles") << QStringLiteral("gabarito") << QStringLiteral("bubble");
        QTest::newRow("gabarito marks") << QStringLiteral("gabarito") << QStringLiteral("mark");
        QTest::newRow("tempo events") << QStringLiteral("tempo") << QStringLiteral("event");
        QTest::newRow("primos primes") << QStringLiteral("primos") << QStringLiteral("prime");
        QTest::newRow("algebra roots") << QStringLiteral("algebra") << QStringLiteral("root");
    }
    // Points are looked up as exact doubles, with no tolerance. A mark may appear, fade or grow
    // during the intro, but its position must be computed without the progress, or the lookup
    // misses by at least a last digit.
    void theIntroRevealsTheFinalLayoutWithoutMovingIt()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        const std::string t = tag.toStdString();
        const auto final = centres(coverSketch(key, 1), t);
        const std::set<std::pair<double, double>> finalSet = [&] {
            std::set<std::pair<double, double>> s;
            for (const QPointF &p : final)
                s.insert({p.x(), p.y()});
            return s;
        }();
        bool sawPartial = false;
        for (const double progress : {0.08, 0.2, 0.35, 0.6}) {
            const auto part = centres(coverSketch(key, progress), t);
            // Without this flag a painter that draws everything from the first frame would pass,
            // since nothing moved. An empty final list fails too, because no size is below 0.
            sawPartial = sawPartial || (part.size() < final.size());
            for (const QPointF &p : part)
                QVERIFY2(finalSet.count({p.x(), p.y()}) == 1, qPrintable(QStringLiteral("moved at %1").arg(progress)));
        }
        QVERIFY2(sawPartial, "the intro reveals the elements over time");
    }

    // --- Geometry of each painter, against its description.

    void fibonacciStepsMatchTheTiling()
    {
        constexpr double pi = std::numbers::pi;
        // One step of the tiling in units of the smallest square: the square, the corner its
        // quarter arc turns around, and the angle where that arc begins, in radians.
        struct Row {
            QRectF square;
            QPointF centre;
            double start;
        };
        // The sides run 1, 1, 2, 3, 5, 8, 13, 21 and each arc starts where the previous one ended.
        // Step 0 turns around (1, 1) from pi and ends at (1, 0), the point where step 1 starts at
        // -pi / 2. Step 2 has radius 2 around (0, 1): it starts at (2, 1) and ends at (0, 3),
        // where step 3 takes over. A wrong corner or angle would break the curve.
        const std::vector<Row> expected{
            {QRectF(QPointF(0, 0), QPointF(1, 1)), {1, 1}, pi},          {QRectF(QPointF(1, 0), QPointF(2, 1)), {1, 1}, -pi / 2},
            {QRectF(QPointF(0, 1), QPointF(2, 3)), {0, 1}, 0},           {QRectF(QPointF(-3, 0), QPointF(0, 3)), {0, 0}, pi / 2},
            {QRectF(QPointF(-3, -5), QPointF(2, 0)), {2, 0}, pi},        {QRectF(QPointF(2, -5), QPointF(10, 3)), {2, 3}, -pi / 2},
            {QRectF(QPointF(-3, 3), QPointF(10, 16)), {-3, 3}, 0},       {QRectF(QPointF(-24, -5), QPointF(-3, 16)), {-3, -5}, pi / 2}};
        const auto &steps = fibonacci_cover::steps();
        QCOMPARE(int(steps.size()), 8);
        for (size_t i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps[i].square, expected[i].square);
            QCOMPARE(steps[i].centre, expected[i].centre);
            QCOMPARE(steps[i].radius, steps[i].square.width());
            // Angles a full turn apart are the same direction, so 3 * pi / 2 is accepted where the
            // table says -pi / 2.
            QVERIFY2(std::abs(steps[i].start - expected[i].start) < 1e-9 ||
                         std::abs(std::abs(steps[i].start - expected[i].start) - 2 * pi) < 1e-9,
                     qPrintable(QString::number(i)));
            QVERIFY(std::abs(steps[i].sweep - pi / 2) < 1e-9);
        }
        QCOMPARE(&fibonacci_cover::steps(), &steps); // built once
        // Half way through the eased intro four steps are complete and the fifth has not begun.
        const CoverSketch half = coverSketch(QStringLiteral("fibonacci"), 0.5);
        QCOMPARE(half.count("square"), 4);
        // Compares the arcs already shown with the first arc of the finished cover. An arc still
        // fading in would have a lower alpha.
        for (const CoverMark *arc : half.marks("arc"))
            QCOMPARE(arc->colour.alphaF(), coverSketch(QStringLiteral("fibonacci"), 1).marks("arc").front()->colour.alphaF());
    }

    // Index k stands for the number k + 1 in both tables: flags[0] is about 1, flags[1] about 2
    // and flags[1086] about 1,087. Mixing up index and number shifts the primes by one cell along
    // the spiral.
    void primosTablesHoldTheSpiralAndTheSieve()
    {
        const auto &cells = primos_cover::cells();
        QCOMPARE(int(cells.size()), 1089);
        // The runs between corners grow 1, 1, 2, 2, 3: one step right, one towards larger y, two
        // left, two towards smaller y, three right. Larger y is lower on the screen.
        const std::vector<QPoint> first{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {2, 0}};
        for (size_t k = 0; k < first.size(); ++k)
            QCOMPARE(cells[k], first[k]);
        // Odd squares end in this corner: 9 sits at (1, -1), and 1,089 = 33² ends the grid of 33
        // by 33 at (16, -16).
        QCOMPARE(cells.back(), QPoint(16, -16));
        for (const QPoint &c : cells)
            QVERIFY(std::abs(c.x()) <= 16 && std::abs(c.y()) <= 16);
        const auto &flags = primos_cover::primeFlags();
        QCOMPARE(int(std::count(flags.begin(), flags.end(), true)), 181); // primes up to 1,089
        QVERIFY(!flags[0] && flags[1] && flags[2] && !flags[3] && flags[4] && !flags[8]);
        QVERIFY(flags[1086] && !flags[1088]); // 1,087 is prime, 1,089 = 33²
        // Only the primes among the last 103 revealed cells keep their halo; the number 1 has no dot.
        const QSizeF size(1200, 280);
        const QPointF origin(0.66 * size.width(), 0.4 * size.height());
        const double s = size.height() / 7;
        // Turns a dot's pixel position back into its index. With steps of 40 px from the origin
        // (792, 112), a dot at (832, 112) is cell (1, 0), index 1, the number 2. Rounding absorbs
        // small errors of the division. A position outside the spiral gives 1,089, which the check
        // k < n rejects.
        const auto cellOf = [&](QPointF p) {
            const QPoint c(int(std::lround((p.x() - origin.x()) / s)), int(std::lround((p.y() - origin.y()) / s)));
            return int(std::find(cells.begin(), cells.end(), c) - cells.begin());
        };
        for (const double progress : {0.02, 0.1, 0.3, 1.0}) {
            const CoverSketch sketch = coverSketch(QStringLiteral("primos"), progress, size);
            // The number of revealed cells, by the ease-out cubic the painter must share. The four
            // progress values give 64, 295, 715 and 1,089 cells, so only the first takes the
            // branch for n <= 103 below.
            const int n = int(std::floor(1089 * (1 - std::pow(1 - progress, 3))));
            QVERIFY(sketch.count("prime") > 0);
            for (const CoverMark *dot : sketch.marks("prime")) {
                const int k = cellOf(dot->a);
                // The order matters: k < n keeps the index within the flags before they are read,
                // and k > 0 excludes the number 1.
                QVERIFY(k > 0 && k < n && flags[size_t(k)]);
            }
            for (const CoverMark *halo : sketch.marks("halo")) {
                const int k = cellOf(halo->a);
                // With n = 295 the oldest cell that may carry a halo is index 192, since 295 - 192
                // = 103.
                QVERIFY2(n - k <= 103, qPrintable(QStringLiteral("%1 of %2").arg(k).arg(n)));
            }
            if (n <= 103) // every visible prime is still fresh
                QCOMPARE(sketch.count("halo"), sketch.count("prime"));
        }
        QCOMPARE(coverSketch(QStringLiteral("primos"), 0.0003, size).count("prime"), 0); // n = 1: the number 1 alone
    }

    // Counts at progress 1, written as products or sums where a cover repeats a pattern, so a
    // failure shows which part changed. 7 * 4, for instance, is seven marks in each of four rows.
    void sizeDependentCounts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("count");
        QTest::newRow("gabarito phone 3×4") << QStringLiteral("gabarito") << kPhone << QStringLiteral("stub") << 12;
        QTest::newRow("gabarito hero 4×10") << QStringLiteral("gabarito") << kHero << QStringLiteral("stub") << 40;
        QTest::newRow("gabarito short one row") << QStringLiteral("gabarito") << QSizeF(375, 50) << QStringLiteral("stub") << 4;
        QTest::newRow("probabilidade 112: 4 rows") << QStringLiteral("probabilidade") << kPhone << QStringLiteral("fall") << 7 * 4;
        QTest::newRow("probabilidade 280: 7 rows") << QStringLiteral("probabilidade") << kHero << QStringLiteral("fall") << 7 * 7;
        QTest::newRow("probabilidade 600: capped 14") << QStringLiteral("probabilidade") << QSizeF(1200, 600) << QStringLiteral("fall") << 7 * 14;
        QTest::newRow("algebra curves") << QStringLiteral("algebra") << kHero << QStringLiteral("curve") << 3 * 56;
        QTest::newRow("algebra roots") << QStringLiteral("algebra") << kHero << QStringLiteral("root") << 9;
        QTest::newRow("geometria circles") << QStringLiteral("geometria") << kHero << QStringLiteral("compass") << 8;
        QTest::newRow("geometria sides") << QStringLiteral("geometria") << kHero << QStringLiteral("side") << 8;
        QTest::newRow("geometria apexes") << QStringLiteral("geometria") << kHero << QStringLiteral("apex") << 4;
        QTest::newRow("curvas index rings") << QStringLiteral("curvas") << kHero << QStringLiteral("indexRing") << 3 + 1;
        QTest::newRow("curvas rings") << QStringLiteral("curvas") << kHero << QStringLiteral("ring") << 5 + 2;
        QTest::newRow("lua moons") << QStringLiteral("lua") << kHero << QStringLiteral("moon") << 9;
        // Two fewer than the moons: the first and last of the nine have no lit part.
        QTest::newRow("lua lit parts") << QStringLiteral("lua") << kHero << QStringLiteral("lit") << 7;
        QTest::newRow("lua stars") << QStringLiteral("lua") << kHero << QStringLiteral("star") << 26;
        // The filled cells add up to 45 of the 60 outlines in the next row. That fits five bars
        // cut into 4, 8, 12, 16 and 20 cells with three quarters of each filled, the same fraction
        // written five ways.
        QTest::newRow("fracoes filled cells") << QStringLiteral("fracoes") << kHero << QStringLiteral("cell") << 3 + 6 + 9 + 12 + 15;
        QTest::newRow("fracoes outlines") << QStringLiteral("fracoes") << kHero << QStringLiteral("outline") << 60;
        QTest::newRow("grafos head gone at the end") << QStringLiteral("grafos") << kHero << QStringLiteral("head") << 0;
        QTest::newRow("grafos route") << QStringLiteral("grafos") << kHero << QStringLiteral("route") << 7;
        QTest::newRow("meridianos marker") << QStringLiteral("meridianos") << kHero << QStringLiteral("marker") << 1;
        QTest::newRow("malha horizontals 280") << QStringLiteral("malha") << kHero << QStringLiteral("majorH") << 3;
        QTest::newRow("malha verticals 1200") << QStringLiteral("malha") << kHero << QStringLiteral("majorV") << 11;
        QTest::newRow("trigonometria wave") << QStringLiteral("trigonometria") << kHero << QStringLiteral("wave") << 70;
        // A cover too narrow for the circle must leave it out, not squeeze it in.
        QTest::newRow("trigonometria no room") << QStringLiteral("trigonometria") << QSizeF(100, 112) << QStringLiteral("circle") << 0;
        // An empty size must give no marks, so any division by width or height or loop over the
        // area has to cope with zero.
        QTest::newRow("ondas no size") << QStringLiteral("ondas") << QSizeF(0, 0) << QStringLiteral("front") << 0;
        QTest::newRow("vetores 4 rows") << QStringLiteral("vetores") << QSizeF(1200, 270) << QStringLiteral("shaft") << 4 * 20;
    }
    void sizeDependentCounts()
    {
        QFETCH(QString, key);
        QFETCH(QSizeF, size);
        QFETCH(QString, tag);
        QFETCH(int, count);
        QCOMPARE(coverSketch(key, 1, size).count(tag.toStdString()), count);
    }

    void falloffLeavesOutElementsNearTheAvatar()
    {
        // malha: minor verticals vanish between 0.302 and 0.698 of the width, horizontals stay.
        const CoverSketch grid = coverSketch(QStringLiteral("malha"), 1, kHero, 0.5);
        // 0.302 is 0.198 away from the centre, and 0.198 / 0.22 = 0.9. The minor verticals
        // therefore go once the falloff drops below 0.9, long before it reaches its floor.
        for (const CoverMark *m : grid.marks("minorV"))
            QVERIFY(m->a.x() / kHero.width() <= 0.302 || m->a.x() / kHero.width() >= 0.698);
        // A horizontal crosses the whole width and has no single x to judge, so the falloff must
        // not change how many there are.
        QCOMPARE(grid.count("minorH"), coverSketch(QStringLiteral("malha"), 1).count("minorH"));
        // hexagonos and pendulos leave elements out rather than dimming them to nothing.
        for (const auto &[key, tag] : {std::pair{"hexagonos", "cell"}, std::pair{"pendulos", "bob"}, std::pair{"gabarito", "bubble"}}) {
            const ProfileCoverSpec spec{kCoverAccent, 1, 0.5};
            const CoverSketch s = coverSketch(QString::fromLatin1(key), 1, kHero, 0.5);
            QVERIFY(s.count(tag) > 0);
            // Together with the line above, this asks for some elements gone and some kept. Either
            // extreme would let the loop below prove nothing.
            QVERIFY(s.count(tag) < coverSketch(QString::fromLatin1(key), 1).count(tag));
            for (const CoverMark *m : s.marks(tag)) {
                // The middle of a hexagon is half way between the opposite corners 0 and 3. A bob
                // gets no position check, only the counts above, so its 0 is a filler that the
                // next condition skips.
                const double x = m->shape == CoverMark::Shape::Polygon
                                     ? (m->points[0].x() + m->points[3].x()) / 2
                                     : (std::string_view(tag) == "bob" ? 0 : m->a.x());
                if (std::string_view(tag) != "bob")
                    QVERIFY(spec.falloff(x / kHero.width()) > 0.2);
            }
        }
        // Helice: the strands cross at every sixth of the width, so rungs 0, 3 … 18 never show.
        const CoverSketch helix = coverSketch(QStringLiteral("helice"), 1);
        // There are 19 rungs, 0 to 18, and the seven multiples of 3 are left out, which leaves at
        // most 12.
        QVERIFY(helix.count("rung") <= 12);
        for (const CoverMark *m : helix.marks("rung")) {
            // Recovers the rung number from its x. Rungs are 1200 / 18, about 66.7 px, apart, so x
            // = 200 is rung 3, one of those that must not appear.
            const int k = int(std::lround(m->a.x() / kHero.width() * 18));
            QVERIFY(k % 3 != 0);
        }
        // Parabolas: with the centre at 0.35 the first parabola is dimmed to 15 %.
        const CoverSketch fan = coverSketch(QStringLiteral("parabolas"), 1, kHero, 0.35);
        QCOMPARE(fan.marks("parabola").front()->colour.alpha(), int(std::lround(255 * 0.3 * 0.15)));
    }

    // Most of these samples sit early in an intro, where a wrong delay shows up as an extra mark
    // or a missing one. At progress 1 the order can no longer be seen.
    void revealOrderFollowsTheDelays()
    {
        // lua: moon 0 first, moon 8 last.
        const CoverSketch early = coverSketch(QStringLiteral("lua"), 0.01);
        QCOMPARE(early.count("moon"), 1);
        // Nine moons share the width, so the first column ends at 1200 / 9, about 133 px.
        QVERIFY(early.marks("moon").front()->a.x() < kHero.width() / 9);
        // constelacao: the brightest figure star (magnitude 3.1) shows first.
        const CoverSketch sky = coverSketch(QStringLiteral("constelacao"), 0.01);
        QCOMPARE(sky.count("figureStar"), 1);
        // On the hero this is min(117.6, 192) = 117.6, so the height decides the size of the
        // figure. The star's expected place is then about (909.6, 249.6).
        const double scale = std::min(0.42 * kHero.height(), 0.16 * kHero.width());
        const QPointF brightest(0.76 * kHero.width() - 0.02 * scale, 0.48 * kHero.height() + 0.98 * scale);
        QVERIFY((sky.marks("figureStar").front()->a - brightest).manhattanLength() < 1e-9);
        const CoverSketch skyDone = coverSketch(QStringLiteral("constelacao"), 1);
        QCOMPARE(skyDone.marks("halo").front()->radius, 3.1 * 3.2);
        // Sparkles only on stars whose radius passes 1.45.
        int big = 0;
        for (const CoverMark *star : skyDone.marks("star"))
            big += star->radius > 1.45 ? 1 : 0;
        // A sparkle is two marks, hence the factor of 2. The radius of exactly 1.45 gets none.
        QCOMPARE(skyDone.count("sparkle"), 2 * big);
        // fracoes: the dashed marker starts only after 70 % of the eased progress.
        QCOMPARE(coverSketch(QStringLiteral("fracoes"), 0.3).count("marker"), 0); // eased 0.657
        QVERIFY(coverSketch(QStringLiteral("fracoes"), 0.5).count("marker") > 0); // eased 0.875
        // circuito: pads only on traces drawn past 98 %.
        QVERIFY(coverSketch(QStringLiteral("circuito"), 0.1).count("pad") < coverSketch(QStringLiteral("circuito"), 1).count("pad"));
        // vetores: at the start of its window an arrow points right, and the left columns settle first.
        const CoverSketch arrows = coverSketch(QStringLiteral("vetores"), 0.02);
        // An arrow passes if its slope is below 0.2, about 11 degrees from level, or if it starts
        // in the left fifth, below x = 240, where arrows may already have turned. The test looks
        // at the slope alone, not at which end is the tip.
        for (const CoverMark *shaft : arrows.marks("shaft"))
            QVERIFY(std::abs(shaft->b.y() - shaft->a.y()) < 0.2 * std::abs(shaft->b.x() - shaft->a.x()) + 1e-9 ||
                    shaft->a.x() < kHero.width() * 0.2);
        // meridianos: early in the spin the marker is on the far side.
        QCOMPARE(coverSketch(QStringLiteral("meridianos"), 0.05).count("marker"), 0);
        // tempo at eased 0.5: only what lies left of the reveal edge.
        const double halfway = 1 - std::cbrt(0.5); // ease-out cubic gives 0.5 here
        // halfway is about 0.206, and 1 - 0.794³ gives 0.5, so the reveal edge stands at 600 px.
        // Passing 0.5 itself would give 0.875 and show events up to 1050 px.
        const CoverSketch timeline = coverSketch(QStringLiteral("tempo"), halfway);
        QVERIFY(timeline.count("event") > 0 && timeline.count("event") < 9);
        for (const CoverMark *e : timeline.marks("event"))
            QVERIFY(e->a.x() <= 0.5 * kHero.width() + 1e-6);
        const CoverSketch wholeTimeline = coverSketch(QStringLiteral("tempo"), 1);
        const auto eras = wholeTimeline.marks("era");
        // Guards the indexing below: the era in the middle is white and the first one has the
        // accent. rgb() leaves the alpha out, so the eras may be translucent.
        QCOMPARE(int(eras.size()), 3);
        QCOMPARE(eras[1]->colour.rgb(), QColor(Qt::white).rgb());
        QCOMPARE(eras[0]->colour.rgb(), kCoverAccent.rgb());
    }

    void pendulumsHangAtTheStartAngle()
    {
        const CoverSketch start = coverSketch(QStringLiteral("pendulos"), 0);
        QCOMPARE(start.count("bob"), 15);
        const auto strings = start.marks("string");
        for (const CoverMark *s : strings) {
            // Swapping x and y in atan2 measures the angle from straight down, not from the x
            // axis. A string hanging plumb gives 0, and the start angle of 0.21 is about 12
            // degrees.
            const QPointF d = s->b - s->a;
            QVERIFY(std::abs(std::atan2(d.x(), d.y()) - 0.21) < 1e-9);
        }
    }

    // At progress 1 the first planet must have completed whole turns, which puts it back on the
    // first point of its own trace. An orbit stopping short would leave a gap there.
    void orbitsCloseWithThePlanetBackAtItsStart()
    {
        const CoverSketch done = coverSketch(QStringLiteral("orbitas"), 1, QSizeF(600, 280));
        QCOMPARE(done.count("planet"), 5);
        const auto traces = done.marks("trace");
        const auto planets = done.marks("planet");
        // The first orbit lies inside the cover: 44 segments, the planet where its trace began.
        QCOMPARE(traces.front()->a, planets.front()->a);
    }

    void lunarPhasesAreLitOnTheRightSide()
    {
        const CoverSketch row = coverSketch(QStringLiteral("lua"), 1);
        // The lit parts skip the dark moon 0, so lit[i] belongs to moons[i + 1]: lit[1] is moon 2,
        // lit[3] is moon 4 and lit[5] is moon 6.
        const auto lit = row.marks("lit");
        const auto moons = row.marks("moon");
        // moon 2 (first quarter): lit on the right, terminator on the centre line; moon 4 full.
        const auto minX = [](const CoverMark *m) {
            // Starts above any coordinate of the cover, so the first point replaces it. A polygon
            // without points would return 1e9 and fail the comparison.
            double v = 1e9;
            for (const QPointF &p : m->points)
                v = std::min(v, p.x());
            return v;
        };
        const auto maxX = [](const CoverMark *m) {
            double v = -1e9;
            for (const QPointF &p : m->points)
                v = std::max(v, p.x());
            return v;
        };
        // Half lit on the right means the shape spans from the centre to the centre plus the
        // radius. A crescent would start further right and a gibbous moon further left.
        QVERIFY(std::abs(minX(lit[1]) - moons[2]->a.x()) < 1e-6);
        QVERIFY(std::abs(maxX(lit[1]) - (moons[2]->a.x() + moons[2]->radius)) < 1e-6);
        QVERIFY(std::abs(minX(lit[3]) - (moons[4]->a.x() - moons[4]->radius)) < 1e-6);
        // Moon 6 mirrors moon 2: its light ends at the centre line and reaches the left rim.
        QVERIFY(std::abs(maxX(lit[5]) - moons[6]->a.x()) < 1e-6);
        QVERIFY(std::abs(minX(lit[5]) - (moons[6]->a.x() - moons[6]->radius)) < 1e-6);
    }

    void vectorFieldTurnsAroundTheVortices()
    {
        // Just right of the first (counter-clockwise on screen, strength +1) vortex the field points down.
        const QPointF e = vetores_cover::field({0.45, 0.62});
        // Screen y grows downwards, so a positive y is a vector pointing down.
        QVERIFY(e.y() > 0);
        // A comparison with NaN is false, so this also demands a finite result as well as a small
        // one.
        QVERIFY(std::abs(vetores_cover::field({0.78, 0.34}).x()) < 1);
    }

    // --- Pixels: lit where a mark must be, dark where none may be.

    void pixelProbes()
    {
        {
            const QImage img = coverImage(QStringLiteral("malha"), 1);
            QVERIFY(alphaAt(img, {0.5, 200}) > 0);   // the first major vertical
            QCOMPARE(alphaAt(img, {11, 271}), 0);    // inside a cell, far from the glow
            QVERIFY(alphaAt(img, {1150, 20}) > 0);   // the glow
        }
        {
            const CoverSketch s = coverSketch(QStringLiteral("lua"), 1);
            const QImage img = coverImage(QStringLiteral("lua"), 1);
            const CoverMark *full = s.marks("moon")[4];
            const CoverMark *newMoon = s.marks("moon")[0];
            // The margin of 20 keeps a slight difference in blending from passing as a lit disc.
            QVERIFY(alphaAt(img, full->a) > alphaAt(img, newMoon->a) + 20);
        }
        {
            const CoverSketch s = coverSketch(QStringLiteral("fracoes"), 1);
            const QImage img = coverImage(QStringLiteral("fracoes"), 1);
            // Bar 0's first cell is filled, its last one (beyond three quarters) is not.
            const double b = (280 - 2 * 0.07 * 280 - 16) / 5;
            // Leaving out two margins of 19.6 px and another 16 px, the five bars are 44.96 px
            // high each, so the middle of the first is at y = 42.08. Its four cells are 300 px
            // wide, which puts 150 and 1050 in the middle of the first and the last.
            const QPointF filled(150, 0.07 * 280 + b / 2);
            const QPointF empty(1050, 0.07 * 280 + b / 2);
            QVERIFY(alphaAt(img, filled) > alphaAt(img, empty));
            QVERIFY(s.count("cell") > 0);
        }
        {
            const CoverSketch s = coverSketch(QStringLiteral("geometria"), 1);
            const QImage img = coverImage(QStringLiteral("geometria"), 1);
            // The construction may reach beyond the cover. An apex outside has no pixel to read,
            // so it is skipped.
            for (const CoverMark *apex : s.marks("apex"))
                if (QRectF(0, 0, 1200, 280).contains(apex->a))
                    QVERIFY(alphaAt(img, apex->a) > 0);
        }
        {
            const CoverSketch s = coverSketch(QStringLiteral("primos"), 1);
            const QImage img = coverImage(QStringLiteral("primos"), 1);
            const CoverMark *two = s.marks("prime").front();
            QVERIFY(alphaAt(img, two->a) > 30);
            // Cell 0 (the number 1) sits at the origin and has no dot, only the path.
            const QPointF origin(0.66 * 1200, 0.4 * 280);
            // The probe sits half a step below the number 1, on the way to the number 4 at (792,
            // 152), where neither a dot nor the spiral's line from 1 to 2 should reach.
            QVERIFY(alphaAt(img, origin + QPointF(0, 20)) < alphaAt(img, two->a));
        }
        {
            // The pendulums dimmed near the avatar are gone, not faint.
            const QImage img = coverImage(QStringLiteral("pendulos"), 1, kHero, 0.5);
            QCOMPARE(alphaAt(img, {600, 180}), 0);
            // Shows that the zero above comes from the falloff and not from an empty picture.
            QVERIFY(!transparent(img));
        }
    }
};

// The class is defined in a .cpp file, so its meta-object code has to come from the .moc include
// that follows. Renaming this file means changing that include too.
KELVRA_TEST_CLASS(TestProfileCovers)
#include "tst_profile_covers.moc"
