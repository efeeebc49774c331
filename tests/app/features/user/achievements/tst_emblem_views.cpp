// The emblem as drawn: frame colour by tier and lock, the locked progress outline cut at
// its length from the top corner, the glow of the high tiers and the mítico sweep read
// from pixels; the detail's lines by state; the detail as dialog or sheet by width.

#include "achievements_test_support.h"
#include "core/app/app_fonts.h"
#include "core/widgets/achievements/emblem_detail.h"
#include "core/widgets/achievements/emblem_hex_painter.h"
#include "core/widgets/achievements/emblem_medallion.h"
#include "core/widgets/achievements/emblem_tier_pill.h"
#include "platform/async/async.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// Width and height of the test image in pixels; the sample points below are worked out from it.
constexpr int kSide = 112;

// Paints one emblem on a transparent ground, so a pixel the painter did not touch has alpha 0. The
// glow checks rely on that.
QImage drawn(EmblemTier tier, bool locked, double progress)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    EmblemHexPainter{tier, QColor(0xFF29B6F6), locked, progress}.paint(p, QSizeF(kSide, kSide));
    return image;
}

// The middle of the right and left edges of the frame, and the frame's top and bottom corners.
QPoint rightEdge(EmblemTier tier)
{
    // The frame's centre line lies half its width plus 2 px inside the image. With a width of 4, r
    // is 52 and x is 56 + 52 * 0.866, rounded to 101. The factor is the cosine of 30 degrees, the
    // distance from the centre of a hexagon standing on a corner to its side.
    const qreal w = EmblemHexPainter::frameWidth(tier);
    const qreal r = (kSide - 2 * (w / 2 + 2)) / 2;
    return QPoint(int(std::lround(kSide / 2.0 + r * 0.866)), kSide / 2);
}

QPoint leftEdge(EmblemTier tier)
{
    const QPoint right = rightEdge(tier);
    // Mirrors the column inside the image: 101 becomes 112 - 1 - 101 = 10.
    return QPoint(kSide - 1 - right.x(), right.y());
}

// Compares each channel within the tolerance and wants alpha above 200, so a faint glow or a soft
// edge of the right hue does not pass as frame.
bool near(QRgb a, QColor b, int tolerance = 40)
{
    // For this image format pixel() gives the stored premultiplied value; without undoing that, a
    // translucent pixel would look darker than its colour.
    const QColor c = QColor::fromRgba(qUnpremultiply(a));
    return std::abs(c.red() - b.red()) <= tolerance && std::abs(c.green() - b.green()) <= tolerance &&
        std::abs(c.blue() - b.blue()) <= tolerance && c.alpha() > 200;
}
} // namespace

// Checks the emblem at two levels. The painter tests draw into an image and sample single pixels
// at points derived from the frame width, so a change to the painter's geometry has to be followed
// in the helpers above. The detail tests compare the text lines built from an achievement, then
// open the real detail over a window and close it by key.
class TestEmblemViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { (void)registerPackedFonts(buildDataPath()); }
    void lockedOutlineShowsProgress_data();
    void lockedOutlineShowsProgress();
    void unlockedFramesByTier();
    void detailLinesByState_data();
    void detailLinesByState();
    void detailOpensAsDialogFrom700_data();
    void detailOpensAsDialogFrom700();
};

void TestEmblemViews::lockedOutlineShowsProgress_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("rightGold");
    QTest::addColumn<bool>("leftGold");
    QTest::newRow("none") << 0.0 << false << false;
    // The middle of the right side is 1.5 of 6 sides from the top corner, a quarter of the
    // outline, and the middle of the left side is at three quarters. At 0.5 the gold has passed
    // the first and not the second.
    QTest::newRow("half: the top corner round the right to the bottom") << 0.5 << true << false;
    QTest::newRow("over the whole clamps") << 1.2 << true << true;
}

void TestEmblemViews::lockedOutlineShowsProgress()
{
    QFETCH(double, progress);
    QFETCH(bool, rightGold);
    QFETCH(bool, leftGold);
    const QImage image = drawn(EmblemTier::lendario, true, progress);
    const QColor gold(0xFFF5B83D);
    const QColor grey(0xFF2E2E2E);
    const QPoint r = rightEdge(EmblemTier::lendario);
    const QPoint l = leftEdge(EmblemTier::lendario);
    // Gold and grey are 199 apart in red, far beyond the tolerance of 40, so one pixel cannot
    // match both.
    QVERIFY2(near(image.pixel(r), rightGold ? gold : grey), qPrintable(QColor(image.pixel(r)).name()));
    QVERIFY2(near(image.pixel(l), leftGold ? gold : grey), qPrintable(QColor(image.pixel(l)).name()));
    // Locked: no glow outside the frame, even for a legendary emblem.
    QCOMPARE(qAlpha(image.pixel(1, kSide / 2)), 0);
}

void TestEmblemViews::unlockedFramesByTier()
{
    // Raro: a blue metal frame; the legendary glow reaches past the frame, the common one has none.
    const QImage raro = drawn(EmblemTier::raro, false, 1);
    const QColor onRight = QColor::fromRgba(qUnpremultiply(raro.pixel(rightEdge(EmblemTier::raro))));
    // Asks for a clear lead of blue over red instead of one exact colour, as the metal frame is
    // shaded.
    QVERIFY2(onRight.blue() > onRight.red() + 40, qPrintable(onRight.name()));
    QCOMPARE(qAlpha(raro.pixel(1, kSide / 2)), 0);
    const QImage lendario = drawn(EmblemTier::lendario, false, 1);
    QVERIFY(qAlpha(lendario.pixel(1, kSide / 2)) > 0);
    // Mítico: the sweep turns clockwise from 3 o'clock: pink at the right edge, cyan at the bottom.
    const QImage mitico = drawn(EmblemTier::mitico, false, 1);
    const qreal w = EmblemHexPainter::frameWidth(EmblemTier::mitico);
    // Starts from the bottom corner of the centre line and moves up by another half width and half
    // a pixel. With a width of 4 that is 112 - 4 - 2 - 0.5 = 105.5, cut to 105.
    const QPoint bottom(kSide / 2, int(kSide - (w / 2 + 2) - w / 2 - 0.5));
    // The tolerance is wider here because a sweep blends from colour to colour. Pink and cyan
    // differ by 176 in red, so 70 still tells them apart.
    QVERIFY2(near(mitico.pixel(rightEdge(EmblemTier::mitico)), QColor(0xFFFF4FD8), 70),
             qPrintable(QColor(mitico.pixel(rightEdge(EmblemTier::mitico))).name()));
    QVERIFY2(near(mitico.pixel(bottom), QColor(0xFF4FF0FF), 70), qPrintable(QColor(mitico.pixel(bottom)).name()));
    // The painter repaints only for a change of its inputs.
    const EmblemHexPainter a{EmblemTier::raro, Qt::red, true, 0.5};
    QVERIFY(!a.shouldRepaint(a));
    QVERIFY((EmblemHexPainter{EmblemTier::raro, Qt::red, true, 0.6}.shouldRepaint(a)));
}

void TestEmblemViews::detailLinesByState_data()
{
    // A JSON fragment laid over a minimal achievement by the test, so a row names just the fields
    // that matter to it.
    QTest::addColumn<QByteArray>("row");
    // How the detail was opened, which need not agree with is_unlocked in the row: the third row
    // is unlocked but opened as locked.
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("description");
    const QString secret = QStringLiteral("Conquista secreta. O caminho até ela fica entre quem já chegou.");
    QTest::newRow("locked with progress and title")
        << QByteArray(R"({"description":"Estude 7 dias.","rarity":40,"progress_value":3,"requirement_value":7,"title":"Constante","xp_reward":50})")
        << true << QStringList{"40% dos alunos têm", "3 de 7", "Dá o título \"Constante\"", "+50 XP"} << "Estude 7 dias.";
    // A description of blanks counts as none and gives the secret text. Opened as unlocked, the
    // title line begins with "Libera" instead of "Dá", and 3.2 is written with a decimal comma.
    QTest::newRow("unlocked, opened unlocked")
        << QByteArray(R"({"description":"  ","is_unlocked":true,"unlocked_at":"2025-03-05T15:30:00","rarity":3.2,"title":"Constante"})")
        << false << QStringList{"Só 3,2% dos alunos têm", "Conquistado em 5 de mar de 2025", "Libera o título \"Constante\""} << secret;
    // Opened as locked, an achievement already unlocked shows its progress, 7 de 7, and its date
    // together. With no rarity in the row, the first line says nobody has it.
    QTest::newRow("unlocked, opened locked")
        << QByteArray(R"({"is_unlocked":true,"unlocked_at":"2025-03-05T15:30:00","progress_value":7,"requirement_value":7,"title":"T"})")
        << true << QStringList{"Ninguém tem ainda", "7 de 7", "Conquistado em 5 de mar de 2025", "Dá o título \"T\""} << secret;
    QTest::newRow("time trigger shows raw numbers")
        << QByteArray(R"({"description":"Foco.","trigger_type":"focus_total_seconds","progress_value":600,"requirement_value":1800})")
        << true << QStringList{"Ninguém tem ainda", "600 de 1800"} << "Foco.";
}

void TestEmblemViews::detailLinesByState()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, locked);
    QFETCH(QStringList, lines);
    QFETCH(QString, description);
    Json json{{"id", "x"}, {"code", "x"}, {"name", "X"}, {"tier", 3}};
    // Keys in the row replace those of the base object, and the rest keep the base values, such as
    // tier 3, which the colour check below takes to be epico.
    json.update(parseJson(row).value());
    const Achievement a = Achievement::fromJson(json);
    QStringList texts;
    for (const EmblemDetailLine &line : emblemDetailLines(a, locked))
        texts << line.text;
    QCOMPARE(texts, lines);
    QCOMPARE(emblemDescription(a), description);
    // The rarity line is in the tier colour only for rare emblems.
    const QColor rarity = emblemDetailLines(a, locked).first().color;
    // Compares two booleans, so it fails both when a notable rarity lacks the tier colour and when
    // an ordinary one has it. It depends on the rarity line being first.
    QCOMPARE(rarity == tierColor(EmblemTier::epico), rarityIsNotable(a.rarity));
}

void TestEmblemViews::detailOpensAsDialogFrom700_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    // One pixel either side of the limit: 699 must still give the sheet and 700 the dialog.
    QTest::newRow("699") << 699 << "EmblemDetailSheet";
    QTest::newRow("700") << 700 << "EmblemDetailDialog";
}

void TestEmblemViews::detailOpensAsDialogFrom700()
{
    QFETCH(int, width);
    QFETCH(QString, shown);
    QWidget window;
    window.resize(width, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Achievement a = achievementRow("epico", Json{{"tier", 3}, {"description", "Uma descrição."}});
    // Started, not awaited: the task ends when the detail closes, so awaiting it here would wait
    // for the key press further down.
    auto closed = startTask(showEmblemDetail(&window, a, true));
    QTRY_VERIFY(window.findChild<QWidget *>(shown));
    const QString other = shown == QLatin1String("EmblemDetailSheet") ? QStringLiteral("EmblemDetailDialog") : QStringLiteral("EmblemDetailSheet");
    // Looks for the other form too, so that opening both at once would fail.
    QVERIFY(!window.findChild<QWidget *>(other));
    // The body reads as the detail: the pill names the tier, the compact pill is smaller.
    auto *pill = window.findChild<QWidget *>(shown)->findChild<EmblemTierPill *>();
    QVERIFY(pill);
    QCOMPARE(pill->text(), QStringLiteral("ÉPICO"));
    QCOMPARE(EmblemTierPill(EmblemTier::epico, true).fontSize(), 8.5);
    // Still pending while the detail is open; this ties the finish below to the Escape key.
    QVERIFY(!closed.finished());
    // Sent to the widget with focus, as a real key press would be, or to the window itself when
    // nothing in it has focus.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
    QTRY_VERIFY(closed.finished());
}

#include "tst_emblem_views.moc"
KELVRA_TEST_CLASS(TestEmblemViews)
