// What the painters put on screen: tinted SVG pictures, icon glyphs, and what the
// self-painted widgets announce to accessibility.

#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/motion.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "platform/ui/tooltip.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QPainter>

using namespace kelvra::ui;

namespace {

// Set during static initialisation, so testDataPath() can't count on a running application here.
const QString kFlame = kelvra::test::testDataPath(u"ui/flame.svg"); // a red shape on transparency

// The bounding box of the pixels that are not transparent.
QRect inkBox(const QImage &image)
{
    // A null rectangle united with another gives the other, so the first inked pixel needs no
    // special case. An image without ink returns an empty box, which the callers check before
    // measuring.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha up to 32 of 255 counts as empty, which keeps the faintest antialiased fringe
            // from widening the box.
            if (qAlpha(image.pixel(x, y)) > 32)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// Two kinds of check share this class. The drawing tests render into an image and read its pixels
// back, with inkBox() measuring where glyphs and text landed; the announcement test builds a
// widget and asks Qt's accessibility interface for its role, name and description. The fonts are
// loaded once up front, since the emoji, icon and text tests depend on them.
class TestPaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }

    // An emoji in a text of the kit's family draws from the packed colour font: in colour,
    // not as the empty box of a missing glyph.
    void emojiDrawInColour()
    {
        QFont font(QString::fromLatin1(FontFamily));
        font.setPixelSize(32);
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        // White has no saturation, so the background adds nothing to the count of coloured pixels.
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is read.
            QPainter p(&image);
            p.setFont(font);
            // A glyph drawn with the pen instead of its own colours would come out black and grey,
            // with a saturation near 0, and fail the count.
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("🔥"));
        }
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                coloured += QColor(image.pixel(x, y)).hsvSaturation() > 120;
        // The image has 4096 pixels; more than 100 strongly coloured ones rule out stray pixels.
        QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
    }
    void tintedSvgTakesTheColour_data();
    void tintedSvgTakesTheColour();
    void unreadableSvgDrawsNothing();
    void iconGlyphIsCentredInItsColour_data();
    void iconGlyphIsCentredInItsColour();
    void selfPaintedWidgetsAnnounceWhatTheyShow_data();
    void selfPaintedWidgetsAnnounceWhatTheyShow();
    void textBlockWrapsAndLimitsLines_data();
    void textBlockWrapsAndLimitsLines();
};

void TestPaint::tintedSvgTakesTheColour_data()
{
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("expected"); // at the shape's centre
    QTest::newRow("gold") << QColor(color::Gold) << 1.0 << QSize(22, 22) << QColor(color::Gold);
    QTest::newRow("green at 2x") << QColor(color::Success) << 2.0 << QSize(21, 21) << QColor(color::Success);
    QTest::newRow("muted at 1.5x") << QColor(color::TextMuted) << 1.5 << QSize(58, 58) << QColor(color::TextMuted);
    // The colour channels stay those of gold and only alpha drops, to about 191, so the picture
    // has to be see-through rather than darker.
    QTest::newRow("gold at 75 %") << QColor(color::Gold.withAlpha(0.75)) << 1.0 << QSize(22, 22)
                                  << QColor(color::Gold.withAlpha(0.75));
    // An invalid QColor asks for no tint, so the file's own red must come through.
    QTest::newRow("own colours") << QColor() << 1.0 << QSize(24, 24) << QColor(Qt::red);
}

void TestPaint::tintedSvgTakesTheColour()
{
    QFETCH(QColor, tint);
    QFETCH(qreal, dpr);
    QFETCH(QSize, size);
    QFETCH(QColor, expected);

    const QPixmap pm = TintedSvg::pixmap(kFlame, size, tint, dpr);
    QVERIFY(!pm.isNull());
    QCOMPARE(pm.devicePixelRatio(), dpr);
    // The pixmap is measured in device pixels: 58 at 1.5x gives 87, 21 at 2x gives 42. A product
    // with a fraction is rounded up.
    QCOMPARE(pm.size(), QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    // The flame's body (view box 24: around 12, 15) and a corner outside it.
    const QColor inside = image.pixelColor(int(image.width() * 12.0 / 24), int(image.height() * 15.0 / 24));
    // Two steps per channel leave room for rounding, which a half-transparent edge or a tint with
    // alpha can bring.
    QVERIFY2(qAbs(inside.red() - expected.red()) <= 2 && qAbs(inside.green() - expected.green()) <= 2
                 && qAbs(inside.blue() - expected.blue()) <= 2 && qAbs(inside.alpha() - expected.alpha()) <= 2,
             qPrintable(inside.name(QColor::HexArgb)));
    // Proves that the tint colours the shape and not the whole rectangle.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);

    // Cached by file, size, tint and ratio: the same request is the same pixmap, any
    // other is another.
    QCOMPARE(TintedSvg::pixmap(kFlame, size, tint, dpr).cacheKey(), pm.cacheKey());
    // From here each request changes one part of the key. Info is a tint that no row uses, so it
    // can't match the row's own entry.
    QVERIFY(TintedSvg::pixmap(kFlame, size, QColor(color::Info), dpr).cacheKey() != pm.cacheKey());
    QVERIFY(TintedSvg::pixmap(kFlame, size, tint, dpr + 1).cacheKey() != pm.cacheKey());
    QVERIFY(TintedSvg::pixmap(kFlame, size + QSize(1, 1), tint, dpr).cacheKey() != pm.cacheKey());

    // The view draws the same picture at its widget's ratio.
    TintedSvgView view(kFlame, size, tint);
    view.resize(size);
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor viewed = shot.pixelColor(int(shot.width() * 12.0 / 24), int(shot.height() * 15.0 / 24));
    QVERIFY2(qAbs(viewed.red() - expected.red()) <= 2 && qAbs(viewed.blue() - expected.blue()) <= 2,
             qPrintable(viewed.name(QColor::HexArgb)));
}

void TestPaint::unreadableSvgDrawsNothing()
{
    // Each call swallows one matching warning, and QTest fails the test if it never comes. So
    // these lines also require that the unreadable file is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open file")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot read")));
    QVERIFY(TintedSvg::pixmap(kelvra::test::testDataPath(u"ui/missing.svg"), {22, 22}, Qt::white, 1).isNull());
    QVERIFY(TintedSvg::naturalSize(kelvra::test::testDataPath(u"ui/missing.svg")).isEmpty());
    // The flame's view box is square, so a height of 44 gives a width of 44.
    QCOMPARE(TintedSvg::sizeForHeight(kFlame, 44), QSize(44, 44));
}

// Glyphs of the line-icon font land in the middle of their box, in their colour, and
// take about the box's size.
void TestPaint::iconGlyphIsCentredInItsColour_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<QColor>("colour");
    // The literal types matter: QTest checks each value against its column's type, so the code
    // point needs the u suffix for uint and the size a decimal point for qreal.
    QTest::newRow("success mark 19") << 0xE226u << 19.0 << QColor(color::Success);
    QTest::newRow("close 18") << 0xE1B2u << 18.0 << QColor(color::TextBody);
    QTest::newRow("settings 20") << 0xE154u << 20.0 << QColor(color::Gold);
    QTest::newRow("sign-out 40") << 0xE10Eu << 40.0 << QColor(color::Danger);
}

void TestPaint::iconGlyphIsCentredInItsColour()
{
    QFETCH(uint, codePoint);
    QFETCH(qreal, size);
    QFETCH(QColor, colour);

    const IconGlyph glyph{char32_t(codePoint), size, colour};
    // Checked before painting, so that a glyph the font lacks is reported as such and not as a
    // wrong position.
    QVERIFY(glyph.exists());
    QImage image(QSize(80, 80), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The box runs from 10 to 70 and is centred on (40, 40). It is larger than the biggest
        // glyph, 40 px, so the size checks measure the glyph and not a clipped box.
        glyph.paint(p, QRectF(10, 10, 60, 60));
    }
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(qAbs(ink.center().x() - 40) <= 2 && qAbs(ink.center().y() - 40) <= 2,
             qPrintable(QStringLiteral("ink at %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.width() <= size + 1 && ink.height() <= size + 1);
    // One dimension is enough, since a glyph may be much wider than tall or the reverse. At size
    // 19 neither side may pass 20 px and one must reach 9.5.
    QVERIFY(ink.width() >= size * 0.5 || ink.height() >= size * 0.5);
    // The most opaque pixel carries the colour itself.
    QColor strongest;
    // Antialiased edges are partly transparent, so the colour is judged at the most opaque pixel.
    // The first pixel is taken whatever its alpha, and as the ink box isn't empty, a valid colour
    // results.
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!strongest.isValid() || c.alpha() > strongest.alpha())
                strongest = c;
        }
    }
    QVERIFY(strongest.alpha() > 200);
    QVERIFY2(qAbs(strongest.red() - colour.red()) <= 3 && qAbs(strongest.green() - colour.green()) <= 3,
             qPrintable(strongest.name()));
}

void TestPaint::selfPaintedWidgetsAnnounceWhatTheyShow_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("toast with title") << "toast" << int(QAccessible::AlertMessage) << "Sessão salva" << "Você ganhou 25 XP.";
    QTest::newRow("toast without title") << "plain toast" << int(QAccessible::AlertMessage) << "Copiado." << "";
    QTest::newRow("toast action") << "toast action" << int(QAccessible::Button) << "Desfazer" << "";
    QTest::newRow("icon") << "icon" << int(QAccessible::Graphic) << "Configurações" << "";
    QTest::newRow("tinted picture") << "picture" << int(QAccessible::Graphic) << "Ofensiva" << "";
    QTest::newRow("tooltip bubble") << "tooltip" << int(QAccessible::ToolTip) << "Fechar (Esc)" << "";
    // The target keeps its own name and role, and the tooltip's text is added as its description.
    QTest::newRow("tooltip target") << "tooltip target" << int(QAccessible::Button) << "Fechar" << "Fechar (Esc)";
    // The route has no name of its own here; the barrier label appears as the description.
    QTest::newRow("dialog") << "dialog" << int(QAccessible::Dialog) << "" << "Fechar";
}

void TestPaint::selfPaintedWidgetsAnnounceWhatTheyShow()
{
    QFETCH(QString, widget);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // Bound to the scope, so the setting ends with the test even when a check returns early.
    const ScopedReducedMotion reduced;

    auto window = test::shownWindow();
    QWidget *subject = nullptr;
    ToastPresenter *toasts = ToastPresenter::of(window.get());
    if (widget == QLatin1String("toast")) {
        // show() returns the toast's id, and card() looks up the widget made for it.
        subject = toasts->card(toasts->show({.title = QStringLiteral("Sessão salva"), .message = QStringLiteral("Você ganhou 25 XP.")}));
    } else if (widget == QLatin1String("plain toast")) {
        subject = toasts->card(toasts->show({.message = QStringLiteral("Copiado.")}));
    } else if (widget == QLatin1String("toast action")) {
        ToastCard *card = toasts->card(toasts->show({.message = QStringLiteral("Apagado."),
                                                     .action = ToastAction{QStringLiteral("Desfazer"), 0, [] {}}}));
        // Takes the first child widget found in the card, so this relies on the action coming
        // before any other child widget. With no child at all it is null and the check after the
        // branches fails.
        subject = card->findChild<QWidget *>();
    } else if (widget == QLatin1String("icon")) {
        subject = new IconGlyphView({0xE154, 18, color::TextBody}, window.get());
        subject->setAccessibleName(QStringLiteral("Configurações"));
    } else if (widget == QLatin1String("picture")) {
        subject = new TintedSvgView(kFlame, {22, 22}, color::Gold, window.get());
        subject->setAccessibleName(QStringLiteral("Ofensiva"));
    } else if (widget.startsWith(QLatin1String("tooltip"))) {
        auto *target = new IconGlyphView({0xE1B2, 18, color::TextBody}, window.get());
        target->setGeometry(100, 100, 34, 34);
        target->setAccessibleName(QStringLiteral("Fechar"));
        // Qt keeps one accessible interface per object. Asking for it now means the role change
        // that follows has to take effect on an interface that already exists, not just on one
        // made later.
        QVERIFY(QAccessible::queryAccessibleInterface(target)); // made, and cached, as a graphic
        setAccessibleRole(target, QAccessible::Button);
        target->show();
        Tooltip *tip = Tooltip::attach(target, QStringLiteral("Fechar (Esc)"));
        tip->showNow(Animated::No);
        // One scene serves two rows: the bubble must announce itself as a tooltip, while the
        // target must carry the same text as its description.
        subject = widget == QLatin1String("tooltip") ? tip->bubble() : target;
    } else if (widget == QLatin1String("dialog")) {
        auto *card = new QWidget();
        card->setFixedSize(100, 100);
        // The subject is the route returned by show(), not the card inside it.
        subject = DialogRoute::show(window.get(), card, {.barrierLabel = QStringLiteral("Fechar")});
    }
    QVERIFY(subject);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(subject);
    QVERIFY(a11y);
    QCOMPARE(int(a11y->role()), role);
    QCOMPARE(a11y->text(QAccessible::Name), name);
    QCOMPARE(a11y->text(QAccessible::Description), description);
}

void TestPaint::textBlockWrapsAndLimitsLines_data()
{
    const QString longText = QStringLiteral("Você respondeu dez questões seguidas sem errar e ganhou uma medalha nova.");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("lineHeight");
    // 0 sets no limit: the long text then runs to more than two lines and isn't elided.
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("expectedLines"); // -1: more than two
    QTest::addColumn<bool>("elided");
    QTest::newRow("one short line") << QStringLiteral("Salvo") << 300.0 << 1.4 << 0 << 1 << false;
    QTest::newRow("long text wraps") << longText << 120.0 << 1.4 << 0 << -1 << false;
    QTest::newRow("line limit cuts with an ellipsis") << longText << 120.0 << 1.3 << 2 << 2 << true;
    QTest::newRow("limit not reached") << QStringLiteral("Salvo") << 300.0 << 1.3 << 2 << 1 << false;
    QTest::newRow("line breaks kept") << QStringLiteral("um\ndois\ntrês") << 300.0 << 1.5 << 0 << 3 << false;
    // A line height of 0 stands for the font's own ascent plus descent instead of a multiple of
    // the pixel size.
    QTest::newRow("font's own line box") << longText << 120.0 << 0.0 << 0 << -1 << false;
}

void TestPaint::textBlockWrapsAndLimitsLines()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, lineHeight);
    QFETCH(int, maxLines);
    QFETCH(int, expectedLines);
    QFETCH(bool, elided);

    const TextStyle style{13.5, FontWeight::Regular, 0, lineHeight};
    TextBlock block(text, style);
    block.setMaxLines(maxLines);
    // Comes before the line count, elision and natural width are read, because they depend on the
    // width the text is broken at.
    const qreal height = block.layout(width);
    if (expectedLines < 0)
        QVERIFY(block.lineCount() > 2);
    else
        QCOMPARE(block.lineCount(), expectedLines);
    QCOMPARE(block.elided(), elided);
    const QFontMetricsF metrics(block.font());
    const qreal lineBox = lineHeight > 0 ? style.px * lineHeight : metrics.ascent() + metrics.descent();
    // The height is whole line boxes with nothing added around them. Two lines at 1.3 make 2 ×
    // 13.5 × 1.3 = 35.1, three at 1.5 make 60.75.
    QCOMPARE(height, block.lineCount() * lineBox);
    QVERIFY(block.naturalWidth() <= width);

    // What is drawn stays inside the block's box.
    QImage image(QSize(int(width) + 20, int(height) + 40), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // Starting at (10, 20) leaves empty space on all sides, so ink that strays out of the
        // block still lands in the image and can be caught.
        block.paint(p, QPointF(10, 20), Qt::white);
    }
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isEmpty());
    // Sideways there is just 1 px of slack, on the right, while 3 px above and below allow for
    // glyphs that reach slightly out of their line box. For the two-line row at width 120 the ink
    // must lie within x 10 to 131 and y 17 to 58.1.
    QVERIFY2(ink.left() >= 10 && ink.right() <= 10 + width + 1 && ink.top() >= 20 - 3 && ink.bottom() <= 20 + height + 3,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
}

KELVRA_TEST_CLASS(TestPaint)
#include "tst_paint.moc"
