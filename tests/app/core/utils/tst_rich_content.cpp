// The rich content parser (formulas between dollars, figures as image links, prices in
// reais left as text) and the least-recently-used memo behind it.

#include "core/utils/memo_cache.h"
#include "core/utils/rich_content_parser.h"
#include "support/multi_test.h"

#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// Segments as "T:text", "M:inline", "D:display", "I:address|alt", joined by " · ".
QString shape(const QList<RichContentSegment> &segments)
{
    QStringList out;
    for (const RichContentSegment &s : segments) {
        // There is no default branch: a segment of a type without a case here would drop out of
        // the result unnoticed.
        switch (s.type) {
        case RichContentSegmentType::text:
            out << QStringLiteral("T:") + s.content;
            break;
        case RichContentSegmentType::latexInline:
            out << QStringLiteral("M:") + s.content;
            break;
        case RichContentSegmentType::latexBlock:
            out << QStringLiteral("D:") + s.content;
            break;
        case RichContentSegmentType::image:
            out << QStringLiteral("I:") + s.content + u'|' + s.alt;
            break;
        }
    }
    return out.join(QStringLiteral(" · "));
}

} // namespace

class TestRichContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void segments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("segments");
        // The dollar of "R$ 5" must not open a formula, or it would pair with the one before x^2.
        // The two spaces before the separator are the text's own trailing space and the joiner's.
        QTest::newRow("price then formula") << "Custa R$ 5,00 e $x^2$" << "T:Custa R$ 5,00 e  · M:x^2";
        QTest::newRow("price with a no-break space") << QStringLiteral("Custa R$\u00A05,00 ou $y$ reais")
                                                     << QStringLiteral("T:Custa R$\u00A05,00 ou  · M:y · T: reais");
        QTest::newRow("R$ before a letter is a formula") << "R$x$" << "T:R · M:x";
        QTest::newRow("dollars US") << "US$ 10" << "T:US$ 10";
        QTest::newRow("two prices") << "de R$ 5 a R$ 10" << "T:de R$ 5 a R$ 10";
        // The escaped dollar loses its backslash and stays text, leaving the next two to pair
        // around b.
        QTest::newRow("escaped dollar") << "a \\$5 e $b$" << "T:a $5 e  · M:b";
        // Without "R" or a backslash the first two dollars pair: "5 a " becomes a formula,
        // trimmed, and 10 is left as text.
        QTest::newRow("unprotected amounts pair up") << "de $5 a $10" << "T:de  · M:5 a · T:10";
        // Single dollars do not pair across a line break; double ones do, as the next row shows.
        QTest::newRow("single dollars across a line break") << "custa $x\ny$ cada" << "T:custa $x\ny$ cada";
        QTest::newRow("display across line breaks") << "Veja:\n$$\na = b\n+ c\n$$\nfim"
                                                    << "T:Veja:\n · D:a = b\n+ c · T:\nfim";
        QTest::newRow("empty display") << "$$ $$" << "D:";
        QTest::newRow("display before inline") << "$$x$$ e $y$" << "D:x · T: e  · M:y";
        QTest::newRow("inline trimmed, text not") << "  $ a + b $  " << "T:   · M:a + b · T:  ";
        QTest::newRow("image") << "Observe ![fig](figuras/a.png) acima" << "T:Observe  · I:figuras/a.png|fig · T: acima";
        QTest::newRow("image without alt, padded address") << "![]( https://x.org/b.png )" << "I:https://x.org/b.png|";
        // With its second dollar escaped and no inline formula made, the whole input comes back as
        // one text, the backslash removed.
        QTest::newRow("an escaped dollar cannot close a formula") << "$a\\$b$" << "T:$a$b$";
        QTest::newRow("lone dollar") << "só $ um" << "T:só $ um";
        QTest::newRow("empty") << "" << "";
        // A plain number between dollars becomes text and merges with its neighbours into one
        // segment, so "$7$h$45$" reads 7h45. The braces of "4{,}8" go too.
        QTest::newRow("numbers read with their words") << "Um ônibus saiu às $7$h$45$ e andou $4{,}8$ km"
                                                       << "T:Um ônibus saiu às 7h45 e andou 4,8 km";
        // "\," turns into a no-break space, both spellings of the degree into °, and "\%" into a
        // bare percent sign.
        QTest::newRow("signs, thousands, degrees and percents")
            << "$-3$, $+7$, $1.000$, $2\\,500$, $40^\\circ$, $90^{\\circ}$ e $16\\%$"
            << QStringLiteral("T:-3, +7, 1.000, 2\u00A0500, 40°, 90° e 16%");
        QTest::newRow("a number beside a formula") << "$5$ vezes $x$ dá $5x$" << "T:5 vezes  · M:x · T: dá  · M:5x";
        QTest::newRow("a number in a display stays a formula") << "$$12$$" << "D:12";
        // 1.5 stays a formula although 1.000 above becomes text: a point is accepted there as a
        // thousands separator, not as a decimal one.
        QTest::newRow("neither a point decimal nor a product") << "$1.5$ e $2 \\cdot 3$" << "M:1.5 · T: e  · M:2 \\cdot 3";
    }
    void segments()
    {
        QFETCH(QString, text);
        QFETCH(QString, segments);
        QCOMPARE(shape(RichContentParser::parse(text)), segments);
    }

    void segmentsKnowWhatIsMath()
    {
        const auto segments = RichContentParser::parse(QStringLiteral("a $x$ $$y$$ ![i](u)"));
        QList<bool> math;
        for (const RichContentSegment &s : segments)
            math << s.isMath();
        // The six segments are "a ", x, a space, y, a space and the image; the spaces between
        // formulas count as text segments of their own.
        QCOMPARE(math, (QList<bool>{false, true, false, true, false, false}));
    }

    void imageUrlsInOrder()
    {
        const QString text = QStringLiteral("![a](um.png) $x$ texto ![b](  dois.png ) e ![](três.png)");
        // Addresses come out trimmed and in text order, with or without alt text, and formulas in
        // between are passed over.
        QCOMPARE(RichContentParser::extractImageUrls(text),
                 (QStringList{QStringLiteral("um.png"), QStringLiteral("dois.png"), QStringLiteral("três.png")}));
        QVERIFY(RichContentParser::extractImageUrls(QStringLiteral("sem figuras $x$")).isEmpty());
    }

    // The parser hands out the very list it kept while the text stays among the last 96.
    void parserMemoKeepsTheLast96()
    {
        // Both %1 markers take the same number, so each index gives a distinct text holding a
        // formula.
        const auto text = [](int i) { return QStringLiteral("questão %1: $x_%1$").arg(i); };
        const auto first = RichContentParser::parse(text(0));
        const auto second = RichContentParser::parse(text(1));
        // Texts 0 and 1 plus 2 to 95 make 96 entries, which fills the memo exactly; text 0 is the
        // oldest of them until it is read again below.
        for (int i = 2; i < RichContentParser::kMemoCapacity; ++i)
            (void)RichContentParser::parse(text(i));
        // Equal constData() pointers prove that both lists share one buffer; comparing the lists
        // would also pass for a fresh parse.
        QCOMPARE(RichContentParser::parse(text(0)).constData(), first.constData());  // read: now the newest
        (void)RichContentParser::parse(text(RichContentParser::kMemoCapacity));  // the 97th: evicts text(1)
        // Without the read above, text 0 would have been the one evicted here.
        QCOMPARE(RichContentParser::parse(text(0)).constData(), first.constData());
        const auto again = RichContentParser::parse(text(1));
        // The second list still holds its old buffer, so a new parse cannot land on the same
        // address and the pointers must differ.
        QVERIFY(again.constData() != second.constData());
        QCOMPARE(again, second);
    }

    void memoEvictsTheLeastRecentlyUsed()
    {
        MemoCache<QString, int> memo(3);
        // Keys are noted when their value is computed, so a hit leaves no trace here.
        QStringList computed;
        const auto get = [&](const QString &key) {
            return memo.putIfAbsent(key, [&] {
                computed << key;
                return int(key.size());
            });
        };
        get(QStringLiteral("a"));
        get(QStringLiteral("bb"));
        get(QStringLiteral("ccc"));
        // From oldest to newest the order is now bb, ccc, a; adding "dddd" to the three slots
        // drops "bb".
        QCOMPARE(get(QStringLiteral("a")), 1);  // refreshed: "bb" is now the oldest
        get(QStringLiteral("dddd"));
        QCOMPARE(memo.size(), 3);
        QVERIFY(!memo.contains(QStringLiteral("bb")));
        get(QStringLiteral("a"));
        get(QStringLiteral("ccc"));
        get(QStringLiteral("bb"));
        // Eight calls, five computations: the later reads of "a" and "ccc" are hits, while "bb"
        // had been evicted and is computed a second time.
        QCOMPARE(computed, (QStringList{"a", "bb", "ccc", "dddd", "bb"}));
    }

    void memoComputesAStoredNullAgain()
    {
        // A null pointer stands for a value that could not be had yet; it takes up an entry but
        // must not count as a hit.
        MemoCache<int, std::shared_ptr<const QString>> memo(4);
        int calls = 0;
        std::shared_ptr<const QString> next;
        const auto get = [&](int key) {
            return memo.putIfAbsent(key, [&] {
                ++calls;
                return next;
            });
        };
        QVERIFY(!get(1));
        QCOMPARE(memo.size(), 1);  // kept, yet absent
        // The second call for the same key now finds a value to compute, which replaces the stored
        // null in its entry.
        next = std::make_shared<const QString>(QStringLiteral("pronto"));
        const auto value = get(1);
        QCOMPARE(calls, 2);
        QCOMPARE(*value, QStringLiteral("pronto"));
        // With the source null again, a recomputation would return null, so getting the same
        // pointer back shows the value came from the memo.
        next.reset();
        QCOMPARE(get(1).get(), value.get());  // same object, not computed again
        QCOMPARE(calls, 2);
        QCOMPARE(memo.size(), 1);
    }
};

KELVRA_TEST_CLASS(TestRichContent)
#include "tst_rich_content.moc"
