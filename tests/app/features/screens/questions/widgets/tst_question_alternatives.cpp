// The alternatives as a student meets them: letters by order index, which layout shows,
// the image grid's columns, and selection, verdicts and strikes read back through the
// accessibility interface, with taps, right clicks and long presses on the real widgets.

#include "core/widgets/questions/question/alternative_item.h"
#include "core/widgets/questions/question/alternative_tile.h"
#include "core/widgets/questions/question/alternatives_section_label.h"
#include "core/widgets/questions/question/image_alternative_tile.h"
#include "core/widgets/questions/question/question_alternatives.h"
#include "core/widgets/questions/question/strike_button.h"
#include "platform/ui/animation.h"
#include "platform/ui/motion.h"
#include "question_views_support.h"
#include "platform/text/markdown_view.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using Layout = QuestionAlternatives::Layout;

// layoutChoice keeps whole lists of alternatives in a data column, and QTest stores column values
// by metatype, so the list type is declared here, outside any namespace.
Q_DECLARE_METATYPE(QList<kelvra::AlternativeModel>)

namespace {

// No test here waits for this picture to load: the cases compare the address itself or the layout
// that follows from having one.
const QString kFig = QStringLiteral("https://example.org/fig.png");

QList<AlternativeModel> fiveAlternatives()
{
    // Order index 4 stands first, so a reading of A to E holds only if the view sorts by order
    // index instead of keeping the order it was given.
    return {test::alternative("e", 4, "$53$"), test::alternative("a", 0, "$45$"), test::alternative("b", 1, "$46$"),
            test::alternative("c", 2, "$47$"), test::alternative("d", 3, "$48$")};
}

QuestionAlternatives::Inputs withAlternatives(QList<AlternativeModel> alternatives, bool strikable = false)
{
    QuestionAlternatives::Inputs in;
    in.alternatives = std::move(alternatives);
    // The presence of the handler is what makes the alternatives strikable. Its empty body never
    // matters with an Owner, whose rebuild() puts its own handler in its place.
    if (strikable)
        in.onToggleEliminate = [](const QString &) {};
    return in;
}

// The owner of the alternatives: keeps the answer state and rebuilds the view on every tap.
struct Owner {
    // The host is held by reference and must outlive the Owner; the inputs are moved in and belong
    // to it.
    Owner(test::BankHost &h, QuestionAlternatives::Inputs in) : host(h), inputs(std::move(in)) {}
    test::BankHost &host;
    QuestionAlternatives::Inputs inputs;
    // Replaced on every rebuild, so an item, tile or button taken from it before a tap must be
    // looked up again after the tap has been handled.
    QuestionAlternatives *view = nullptr;
    QStringList log;

    // Both handlers end by calling this, which deletes the view whose tap started them. The new
    // state therefore has to be in inputs before the call, and nothing of the old view may be used
    // afterwards.
    void rebuild()
    {
        delete view;
        // The handlers go on a copy. The stored inputs keep the caller's onToggleEliminate, whose
        // presence decides again at the next rebuild whether strikes are offered.
        QuestionAlternatives::Inputs in = inputs;
        in.onSelect = [this](const QString &id) {
            log << QStringLiteral("select ") + id;
            inputs.selectedAlternativeId = id;
            rebuild();
        };
        if (inputs.onToggleEliminate)
            in.onToggleEliminate = [this](const QString &id) {
                log << QStringLiteral("strike ") + id;
                // remove() reports whether the id was there, which makes this a toggle: a first
                // strike on "a" finds nothing to remove and inserts it, a second one takes it out
                // again.
                if (!inputs.eliminatedIds.remove(id))
                    inputs.eliminatedIds.insert(id);
                rebuild();
            };
        view = host.place(new QuestionAlternatives(in));
    }
    // Searches the current view by id, not by position. An unknown id gives null, and the tests
    // use the result directly, so they must ask for ids they put in.
    AlternativeItem *item(const QString &id) const
    {
        for (AlternativeItem *i : view->items())
            if (i->state().id == id)
                return i;
        return nullptr;
    }
    // Letter and spoken state of every alternative, in the order shown.
    QStringList spoken() const
    {
        QStringList out;
        for (AlternativeItem *i : view->items()) {
            const QString description = test::spokenDescription(i);
            // An alternative without a state reads as its bare letter, "A"; a struck one reads as
            // "A: riscada". The expected lists in the tests are written in this form.
            out << i->state().letter + (description.isEmpty() ? QString() : QStringLiteral(": ") + description);
        }
        return out;
    }
};

} // namespace

class TestQuestionAlternatives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }
    // A failed check returns from its test early, so reduced motion is switched off here, where it
    // also happens after a failure, and not at the end of the test that turns it on.
    void cleanup() { ui::Motion::setReduced(false); }

    void letters_data();
    void letters();
    void imageOnly_data();
    void imageOnly();
    void layoutChoice_data();
    void layoutChoice();
    void imageGridColumnsAtTheBoundary_data();
    void imageGridColumnsAtTheBoundary();
    void tapSelectsAndConfirmShowsVerdicts_data();
    void tapSelectsAndConfirmShowsVerdicts();
    void aClickOnTheTextAnswers_data();
    void aClickOnTheTextAnswers();
    void strikingNeverSelects();
    void confirmedAlternativesIgnoreInput();
    void pressShrinksTheBrandedTile();
};

void TestQuestionAlternatives::letters_data()
{
    QTest::addColumn<qint64>("order");
    QTest::addColumn<QString>("letter");
    // The casts are needed: QTest checks each cell against its column's type, and a plain literal
    // would be an int, not a qint64.
    QTest::newRow("0") << qint64(0) << "A";
    QTest::newRow("4") << qint64(4) << "E";
    QTest::newRow("7") << qint64(7) << "H";
    // Eight letters, A to H, repeat: index 8 comes back to 0 and reads A.
    QTest::newRow("8 wraps") << qint64(8) << "A";
    // Negative indexes wrap upwards. -1 becomes 7, H, and so does -9; C++'s % alone would give -1
    // for both, which is no letter.
    QTest::newRow("-1") << qint64(-1) << "H";
    QTest::newRow("-9") << qint64(-9) << "H";
}

void TestQuestionAlternatives::letters()
{
    QFETCH(qint64, order);
    QTEST(alternativeLetter(order), "letter");
}

void TestQuestionAlternatives::imageOnly_data()
{
    // Optional columns keep an absent text or image apart from an empty one, and let a row expect
    // no address at all.
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<std::optional<QString>>("image");
    QTest::addColumn<std::optional<QString>>("url");
    using O = std::optional<QString>;
    QTest::newRow("no text, an image") << O() << O(kFig) << O(kFig);
    // Text made only of spaces counts as no text, so the image field still decides.
    QTest::newRow("blank text, an image") << O("  ") << O(kFig) << O(kFig);
    QTest::newRow("nothing at all") << O("") << O() << O();
    QTest::newRow("text is one Markdown image") << O("  ![a](https://x.org/a.png)  ") << O() << O("https://x.org/a.png");
    QTest::newRow("in angle brackets") << O("![](<https://x.org/b.png>)") << O() << O("https://x.org/b.png");
    // With an image in both the text and the field, neither is taken as the whole alternative, and
    // the result is empty.
    QTest::newRow("image text and an image URL") << O("![a](https://x.org/a.png)") << O(kFig) << O();
    QTest::newRow("words around the image") << O("Veja ![a](https://x.org/a.png)") << O() << O();
    QTest::newRow("plain text") << O("$45$") << O() << O();
}

void TestQuestionAlternatives::imageOnly()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(std::optional<QString>, image);
    QTEST(QuestionAlternatives::imageOnlyUrl(test::alternative("x", 0, text, image)), "url");
}

void TestQuestionAlternatives::layoutChoice_data()
{
    QTest::addColumn<QList<AlternativeModel>>("alternatives");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<Layout>("layout");
    // Empty text with a figure makes an alternative that is only an image, the kind the grid
    // needs.
    const auto img = [](const char *id, int i) { return test::alternative(id, i, "", kFig); };
    QTest::newRow("all images") << QList<AlternativeModel>{img("a", 0), img("b", 1)} << false << Layout::imageGrid;
    // The grid wins over the card style: two image alternatives give the same layout with simple
    // on or off.
    QTest::newRow("all images, simple style") << QList<AlternativeModel>{img("a", 0), img("b", 1)} << true
                                              << Layout::imageGrid;
    QTest::newRow("a single image is a normal tile") << QList<AlternativeModel>{img("a", 0)} << false << Layout::kelvra;
    // One text among the alternatives is enough to leave the grid, and then the card style chooses
    // the layout.
    QTest::newRow("some images") << QList<AlternativeModel>{img("a", 0), test::alternative("b", 1, "texto")} << true
                                 << Layout::simple;
    QTest::newRow("texts, branded") << fiveAlternatives() << false << Layout::kelvra;
}

void TestQuestionAlternatives::layoutChoice()
{
    QFETCH(QList<AlternativeModel>, alternatives);
    QFETCH(bool, simple);
    QTEST(QuestionAlternatives::layoutFor(alternatives, simple), "layout");
}

void TestQuestionAlternatives::imageGridColumnsAtTheBoundary_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("559") << 559 << 2;
    QTest::newRow("560") << 560 << 3;
}

void TestQuestionAlternatives::imageGridColumnsAtTheBoundary()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    test::BankHost host(width);
    QList<AlternativeModel> images;
    // Four tiles fill neither case's first row alone: two columns make rows of 2 and 2, three
    // columns rows of 3 and 1, so the count on the first row tells them apart.
    for (int i = 0; i < 4; ++i)
        images << test::alternative(QString::number(i), i, std::nullopt, kFig);
    auto *view = host.place(new QuestionAlternatives(withAlternatives(images)));
    QCOMPARE(view->chosenLayout(), Layout::imageGrid);
    QTRY_COMPARE(view->width(), width);
    const QList<AlternativeItem *> tiles = view->items();
    QCOMPARE(tiles.size(), 4);
    QTRY_VERIFY(tiles[0]->width() > 0);
    // The gaps lie only between columns, one fewer than the columns: at 560 wide, three columns
    // share what is left after two gaps. The integer division drops a remainder, hence the
    // tolerance of one pixel below.
    const int expected = (width - (columns - 1) * QuestionAlternatives::kImageGridGap) / columns;
    int onFirstRow = 0;
    for (AlternativeItem *t : tiles) {
        QVERIFY(std::abs(t->width() - expected) <= 1);
        // The comparison adds 1 for each tile level with the first one, so the sum is the number
        // of columns actually laid out.
        onFirstRow += t->y() == tiles[0]->y();
    }
    QCOMPARE(onFirstRow, columns);
    // The branded style labels the grid.
    QVERIFY(view->findChild<AlternativesSectionLabel *>());
}

void TestQuestionAlternatives::tapSelectsAndConfirmShowsVerdicts_data()
{
    QTest::addColumn<bool>("simple");
    QTest::addColumn<std::optional<QString>>("correct");
    QTest::addColumn<QStringList>("spoken");
    // The choice is "c" in every row. Here "b" is correct, so two alternatives speak: the right
    // one and the wrong choice.
    QTest::newRow("branded, wrong choice")
        << false << std::optional<QString>("b")
        << QStringList{"A", "B: correta", "C: selecionada, errada", "D", "E"};
    QTest::newRow("simple, right choice") << true << std::optional<QString>("c")
                                          << QStringList{"A", "B", "C: selecionada, correta", "D", "E"};
    // Without a correct id the confirmed choice is still spoken as wrong, and no other alternative
    // is marked as correct.
    QTest::newRow("no correct id known") << false << std::optional<QString>()
                                         << QStringList{"A", "B", "C: selecionada, errada", "D", "E"};
}

void TestQuestionAlternatives::tapSelectsAndConfirmShowsVerdicts()
{
    QFETCH(bool, simple);
    QFETCH(std::optional<QString>, correct);
    test::BankHost host(700);
    if (simple)
        host.notifier->setCardStyle(QuestionsCardStyle::simple);
    Owner owner{host, withAlternatives(fiveAlternatives())};
    owner.rebuild();
    QCOMPARE(owner.view->chosenLayout(), simple ? Layout::simple : Layout::kelvra);
    QCOMPARE(owner.spoken(), (QStringList{"A", "B", "C", "D", "E"}));

    // QTest clicks the centre of the widget, so the item needs its laid-out size before the click
    // means anything.
    QTRY_VERIFY(owner.item("c")->isVisible() && owner.item("c")->height() > 0);
    QTest::mouseClick(owner.item("c"), Qt::LeftButton);
    QTRY_COMPARE(owner.log, QStringList{"select c"});
    QVERIFY(test::spokenState(owner.item("c")).selected);
    QCOMPARE(owner.spoken()[2], QStringLiteral("C: selecionada"));

    // Confirming is the owner's act: the view learns of it only through the inputs of the next
    // rebuild.
    owner.inputs.isConfirmed = true;
    owner.inputs.correctAlternativeId = correct;
    owner.rebuild();
    QTEST(owner.spoken(), "spoken");
}

void TestQuestionAlternatives::aClickOnTheTextAnswers_data()
{
    QTest::addColumn<bool>("markdown");
    QTest::newRow("plain text with formulas") << false;
    QTest::newRow("Markdown text") << true;
}

// The whole alternative answers: a click on its text, delivered to whatever lies under the
// pointer as the window system delivers it, selects it as a click on its letter does.
void TestQuestionAlternatives::aClickOnTheTextAnswers()
{
    QFETCH(bool, markdown);
    test::BankHost host(700);
    QuestionAlternatives::Inputs in = withAlternatives({test::alternative("a", 0, "Um **robô** que aprende com exemplos"),
                                                        test::alternative("b", 1, "Uma engrenagem de redução de velocidade")});
    in.isMarkdown = markdown;
    Owner owner{host, in};
    owner.rebuild();
    QTRY_VERIFY(owner.item("b")->isVisible() && owner.item("b")->height() > 0);
    QWidget *window = owner.item("b")->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Three quarters across the row: on the text, well past the letter.
    const QPoint onText = owner.item("b")->mapTo(window, QPoint(owner.item("b")->width() * 3 / 4, owner.item("b")->height() / 2));
    QWidget *under = window->childAt(onText);
    // The point must fall on a child of the item. If the item itself lay there, the click would
    // say nothing about text passing its press on.
    QVERIFY(under && under != owner.item("b"));
    // An alternative's text selects nothing: the press is the alternative's.
    if (auto *view = qobject_cast<MarkdownView *>(under))
        QVERIFY(!view->isSelectable());
    // The click goes to the window, and Qt finds the receiver under the pointer. Clicking the item
    // directly would skip the text widget that this test is about.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onText);
    QTRY_COMPARE(owner.log, QStringList{"select b"});
}

void TestQuestionAlternatives::strikingNeverSelects()
{
    test::BankHost host(700);
    Owner owner{host, withAlternatives(fiveAlternatives(), true)};
    owner.rebuild();
    auto *label = owner.view->findChild<AlternativesSectionLabel *>();
    QVERIFY(label && label->showsHint());

    // The strike button strikes without selecting.
    QTRY_VERIFY(owner.item("a")->height() > 0);
    auto *button = owner.item("a")->findChild<StrikeButton *>();
    QVERIFY(button && !button->struck());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(owner.log, QStringList{"strike a"});
    QCOMPARE(owner.spoken()[0], QStringLiteral("A: riscada"));
    // The button is looked up again because the strike rebuilt the view and deleted the one that
    // was clicked.
    QVERIFY(owner.item("a")->findChild<StrikeButton *>()->struck());

    // A right click strikes, a long press too; a struck alternative can still be chosen.
    QTest::mouseClick(owner.item("b"), Qt::RightButton);
    QTRY_COMPARE(owner.log.size(), 2);
    // The button is held, not released: the third entry has to arrive during the press, from the
    // long press alone.
    QTest::mousePress(owner.item("d"), Qt::LeftButton);
    QTRY_COMPARE(owner.log.size(), 3);
    // This release lands on the rebuilt item, since the strike replaced the pressed one. The final
    // log has no "select d", so the end of a long press does not count as a tap.
    QTest::mouseRelease(owner.item("d"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(owner.item("a"), Qt::LeftButton);
    QTRY_COMPARE(owner.log, (QStringList{"strike a", "strike b", "strike d", "select a"}));
    QCOMPARE(owner.spoken(), (QStringList{"A: selecionada, riscada", "B: riscada", "C", "D: riscada", "E"}));
}

void TestQuestionAlternatives::confirmedAlternativesIgnoreInput()
{
    test::BankHost host(700);
    Owner owner{host, withAlternatives(fiveAlternatives(), true)};
    owner.inputs.selectedAlternativeId = QStringLiteral("a");
    owner.inputs.correctAlternativeId = QStringLiteral("a");
    owner.inputs.isConfirmed = true;
    owner.inputs.eliminatedIds = {QStringLiteral("e")};
    owner.rebuild();
    for (AlternativeItem *i : owner.view->items()) {
        // Confirming takes away both actions even though the owner still passes a strike handler,
        // and the strike buttons go with them.
        QVERIFY(!i->tappable() && !i->strikable());
        QVERIFY(!i->findChild<StrikeButton *>());
    }
    QCOMPARE(owner.spoken().last(), QStringLiteral("E: riscada"));
    // The hint stays while the strike actions are gone.
    QVERIFY(owner.view->findChild<AlternativesSectionLabel *>()->showsHint());
    QTRY_VERIFY(owner.item("b")->height() > 0);
    QTest::mouseClick(owner.item("b"), Qt::LeftButton);
    QTest::mouseClick(owner.item("b"), Qt::RightButton);
    // Any action would have been queued behind these events.
    QCoreApplication::processEvents();
    // A second round handles whatever the first one posted, so an action that takes two steps
    // would still reach the log before it is compared.
    QCoreApplication::processEvents();
    QCOMPARE(owner.log, QStringList{});
}

void TestQuestionAlternatives::pressShrinksTheBrandedTile()
{
    test::BankHost host(700);
    Owner owner{host, withAlternatives(fiveAlternatives())};
    owner.rebuild();
    auto *tile = qobject_cast<AlternativeTile *>(owner.item("b"));
    QVERIFY(tile);
    QTRY_VERIFY(tile->height() > 0);
    qint64 now = 1000;
    // The driver reads time from a local variable, so the animation moves only when the test moves
    // it. The source must be cleared before this function returns, as it refers to that variable.
    ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
    QTest::mousePress(tile, Qt::LeftButton);
    // The clock has not moved since the press, so the shrink has started but shows nothing yet.
    QCOMPARE(tile->pressProgress(), 0.0);
    now += 500;
    ui::AnimationDriver::instance().tick();
    QCOMPARE(tile->pressProgress(), 1.0);
    QTest::mouseRelease(tile, Qt::LeftButton);
    now += 500;
    ui::AnimationDriver::instance().tick();
    // The last reading of the tile comes before the wait for "select b", because that selection
    // rebuilds the view and deletes the tile.
    QCOMPARE(tile->pressProgress(), 0.0);
    QTRY_COMPARE(owner.log, QStringList{"select b"});
    ui::AnimationDriver::instance().setTimeSource({});

    // With reduced motion the shrink is reached at once.
    ui::Motion::setReduced(true);
    // Taken from the view built by the selection above. The real clock is back in use, and no tick
    // is made before the readings, so progress must jump to its end values by itself.
    auto *reduced = qobject_cast<AlternativeTile *>(owner.item("c"));
    QTRY_VERIFY(reduced->height() > 0);
    QTest::mousePress(reduced, Qt::LeftButton);
    QCOMPARE(reduced->pressProgress(), 1.0);
    QTest::mouseRelease(reduced, Qt::LeftButton);
    QCOMPARE(reduced->pressProgress(), 0.0);
}

KELVRA_TEST_CLASS(TestQuestionAlternatives)
#include "tst_question_alternatives.moc"
