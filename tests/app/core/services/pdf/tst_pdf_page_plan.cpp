/*
 * Checks how PagePlan::plan arranges units of known height and where PdfDocument then puts them.
 * Each row spells its units as a short text; unitsFrom turns that into layout units, plan wraps
 * them and adds scratch boxes, and token turns the result back into text to compare. The same plan
 * is then laid out by the document with the same header and footer heights, so a row also fails
 * when planner and writer disagree about the room on a page. A second test checks the size of the
 * scratch frame by itself.
 */
#include "core/services/pdf/widgets/page_plan.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "core/services/pdf/widgets/scratch_box.h"
#include "platform/documents/pdf_document.h"
#include "platform/documents/pdf_inseparable.h"
#include "questions_pdf_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::questions_pdf;

namespace {

// Page bodies of 400 points on page 1 and 700 on later pages (keep limit 420).
constexpr qreal kFirstBody = 400;
constexpr qreal kLaterBody = 700;
constexpr qreal kFooter = 40;
constexpr qreal kUsable = kPageHeight - kMarginTop - kMarginBottom;

PagePlanFrame fixedFrame()
{
    // Each header takes what the footer and the wanted body leave of the usable height, so the
    // bodies come out at 400 and 700 whatever the page margins are.
    return {std::make_shared<test::FixedUnit>(kUsable - kFooter - kFirstBody),
            std::make_shared<test::FixedUnit>(kUsable - kFooter - kLaterBody), std::make_shared<test::FixedUnit>(kFooter)};
}

// "120" a unit of that height; "248s" one that can be redrawn smaller; "+60" one that
// belongs with the unit before it (the same question). The split gives a unit of the
// height it is offered, and the offer is written down.
std::vector<LayoutUnit> unitsFrom(const QString &spec, QList<qreal> *offers)
{
    std::vector<LayoutUnit> units;
    for (const QString &word : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool splits = word.endsWith(QLatin1Char('s'));
        const bool joins = word.startsWith(QLatin1Char('+'));
        // Both signs are cut off before the number is read: "+100s" joins and splits, and leaves
        // "100".
        const QString number = (splits ? word.chopped(1) : word).mid(joins ? 1 : 0);
        LayoutUnit unit{std::make_shared<test::FixedUnit>(number.toDouble()), {}, joins};
        if (splits) {
            // The callback keeps the pointer, so the list must outlive its calls. The redrawn unit
            // is lower than the offer by the gap: 192 offered gives 184.
            unit.split = [offers](qreal offered) {
                offers->append(offered);
                return std::make_shared<test::FixedUnit>(offered - PagePlan::kSplitGap);
            };
        }
        units.push_back(unit);
    }
    return units;
}

QString token(const documents::PdfUnitPtr &unit)
{
    if (dynamic_cast<const ScratchBox *>(unit.get()))
        return QStringLiteral("S");
    // A kept group reads as one unit of the summed height: 150, 100 and 40 together give K290.
    const QString h = QString::number(unit->heightFor(kMeasureWidth));
    return (dynamic_cast<const documents::PdfInseparable *>(unit.get()) ? QStringLiteral("K") : QStringLiteral("U")) + h;
}

} // namespace

class TestPdfPagePlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_fonts = test::pdfTestFonts(); }

    void plansAndPages_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("pages");   // per page, the body; S(h) a scratch frame drawn h high, S() none
        QTest::addColumn<QList<qreal>>("offers");

        QTest::newRow("all fit on page 1, no scratch box")
            << "100 150 120" << "K100 K150 K120" << "K100 K150 K120" << QList<qreal>{};
        // 400 - 260 leaves 140, too little for 150; the frame is drawn 8 points lower than that
        // space, 132.
        QTest::newRow("a head that does not fit closes the page with a drawn frame")
            << "260 150" << "K260 S K150" << "K260 S(132) | K150" << QList<qreal>{};
        QTest::newRow("too little room: the scratch box draws nothing but ends the page")
            << "300 150" << "K300 S K150" << "K300 S() | K150" << QList<qreal>{};
        // 200 points are left and 192 offered; the redrawn 184 leave 16, too little for the 50
        // that follows.
        QTest::newRow("a figure redrawn to close the page, the next unit starts a new one")
            << "200 248s 50" << "K200 K184 S K50" << "K200 K184 S() | K50" << QList<qreal>{192};
        // 160 points are left, so 152 would have to do for a figure of 248; the empty offers show
        // that the callback is not even called.
        QTest::newRow("a figure that would lose too much starts the next page")
            << "240 248s" << "K240 S K248" << "K240 S(152) | K248" << QList<qreal>{};
        QTest::newRow("a split callback is not used below 120 points")
            << "290 150s" << "K290 S K150" << "K290 S() | K150" << QList<qreal>{};
        QTest::newRow("taller than the keep limit: left free to split")
            << "100 500" << "K100 S U500" << "K100 S(292) | U500" << QList<qreal>{};
        QTest::newRow("a question that fits what is left stays as one")
            << "100 150 +100 +40" << "K100 K290" << "K100 K290" << QList<qreal>{};
        QTest::newRow("a question that fits a page is not parted from its figure and alternatives")
            << "200 150 +100s +30 +30" << "K200 S K310" << "K200 S(192) | K310" << QList<qreal>{};
        // 150 + 100 + 40 + 20 is 310: more than the 300 left on page 1 but under the keep limit,
        // so the whole group moves.
        QTest::newRow("nor from its last alternative")
            << "100 150 +100 +40 +20" << "K100 S K310" << "K100 S(292) | K310" << QList<qreal>{};
        // The group would be 730 high, over the keep limit, so its units are placed singly: 100 +
        // 280 on page 1, 300 + 150 on page 2.
        QTest::newRow("a question longer than a page goes unit by unit")
            << "100 280 +300 +150" << "K100 K280 S K300 K150" << "K100 K280 S() | K300 K150" << QList<qreal>{};
        // On page 2, 150 + 500 leaves 50 of the 700, too little for the last 60.
        QTest::newRow("after a page break the room is a later page's body")
            << "300 150 500 60" << "K300 S K150 U500 S K60" << "K300 S() | K150 U500 S() | K60" << QList<qreal>{};
    }

    void plansAndPages()
    {
        QFETCH(QString, units);
        QFETCH(QString, plan);
        QFETCH(QString, pages);
        QFETCH(QList<qreal>, offers);

        QList<qreal> offered;
        const std::vector<documents::PdfUnitPtr> planned = PagePlan::plan(fixedFrame(), m_fonts, unitsFrom(units, &offered));
        QStringList tokens;
        for (const auto &unit : planned)
            tokens << token(unit);
        QCOMPARE(tokens.join(QLatin1Char(' ')), plan);
        QCOMPARE(offered, offers);

        // The writer places the plan: what each page holds, and what each scratch box draws.
        const PagePlanFrame frame = fixedFrame();
        documents::PdfSection section;
        section.format = documents::PdfPageFormat::a4(pageMargins());
        section.header = [frame](int page, int) { return page == 1 ? frame.firstPageHeader : frame.compactHeader; };
        section.footer = [frame](int, int) { return frame.footer; };
        section.body = planned;
        documents::PdfDocument document;
        document.addSection(section);
        QStringList perPage;
        for (const documents::PdfPagePlan &page : document.layout()) {
            QStringList body;
            for (const documents::PdfPlacement &placed : page.body) {
                if (dynamic_cast<const ScratchBox *>(placed.unit.get())) {
                    // The frame is worked out from the rectangle the writer gave the box, so this
                    // checks the real space left; rounding hides floating-point remainders.
                    const auto drawn = ScratchBox::frameFor(placed.rect.size());
                    body << (drawn ? QStringLiteral("S(%1)").arg(std::round(drawn->height())) : QStringLiteral("S()"));
                } else {
                    body << token(placed.unit);
                }
            }
            perPage << body.join(QLatin1Char(' '));
        }
        QCOMPARE(perPage.join(QStringLiteral(" | ")), pages);
    }

    void scratchFrameTakesTheWidthAndLeavesTheGap_data()
    {
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("room enough") << QSizeF(507, 140) << QRectF(0, 0, 507, 132);
        // 128 less the 8-point gap is exactly 120, which is still drawn; 127.9 in the next row
        // falls just short.
        QTest::newRow("exactly the minimum") << QSizeF(300, 128) << QRectF(0, 0, 300, 120);
        QTest::newRow("below the minimum") << QSizeF(507, 127.9) << QRectF();
    }

    void scratchFrameTakesTheWidthAndLeavesTheGap()
    {
        QFETCH(QSizeF, space);
        QFETCH(QRectF, frame);
        // No frame is compared as a null rectangle, which is what the last row expects.
        QCOMPARE(ScratchBox::frameFor(space).value_or(QRectF()), frame);
    }

private:
    PdfFonts m_fonts;
};

KELVRA_TEST_CLASS(TestPdfPagePlan)
#include "tst_pdf_page_plan.moc"
