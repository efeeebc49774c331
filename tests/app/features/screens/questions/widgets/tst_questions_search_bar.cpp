// The bank's search field: what it reports to its host for typing, cursor moves, the
// clear button, focus changes and a replaced field, and the show/hide slide of its wrapper.

#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/questions/widgets/question/animated_questions_search_bar.h"
#include "features/screens/questions/widgets/question/questions_search_bar.h"
#include "features/screens/questions/widgets/question/search_field_caret.h"
#include "platform/ui/motion.h"
#include "question_views_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelvra;

namespace {

// Looks a button up by its accessible name among all descendants. Hidden ones are found too, which
// is how the tests can ask whether the clear button is visible; null means that no button has that
// name.
AppBarIconButton *buttonNamed(QWidget *root, const char *name)
{
    for (auto *b : root->findChildren<AppBarIconButton *>())
        if (b->accessibleName() == QString::fromUtf8(name))
            return b;
    return nullptr;
}

// Checks for null and for visibility before the click, so a missing or hidden button fails here
// and not as a click without effect further on.
void press(QWidget *w)
{
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

class TestQuestionsSearchBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }

    void reportsEveryChangeOfTheFieldAndClearsKeepingFocus()
    {
        test::BankHost host(1024, 200);
        // The test owns the field although the bar shows it inside itself. Being declared after
        // the host, it is destroyed first, and Qt takes a dying child out of its parent, so it is
        // not deleted twice.
        auto field = std::make_unique<QLineEdit>();
        QStringList log;
        int filters = 0;
        auto *bar = host.place(new QuestionsSearchBar(field.get(), [&](const QString &t) { log << t; }, [&] { ++filters; }));
        // An empty field has nothing to clear: the button exists from the start but stays hidden
        // until there is text.
        QVERIFY(!buttonNamed(bar, QuestionsSearchBar::kClearTooltip)->isVisible());

        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(log, QStringList());  // focus alone says nothing

        QTest::keyClicks(field.get(), QStringLiteral("ab"));
        // One report per typed letter, each with the whole text so far and not the letter alone.
        QCOMPARE(log, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        QVERIFY(buttonNamed(bar, QuestionsSearchBar::kClearTooltip)->isVisible());

        QTest::keyClick(field.get(), Qt::Key_Left);  // a cursor move reports the same text
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.last(), QStringLiteral("ab"));

        QTest::keyClick(field.get(), Qt::Key_Return);  // Enter does nothing of its own
        QCOMPARE(log.size(), 3);
        QCOMPARE(filters, 0);
        test::saveSnapshot(host.scope.get(), QStringLiteral("search_bar_focused_dark"));

        log.clear();
        press(buttonNamed(bar, QuestionsSearchBar::kClearTooltip));
        // One press on clear gives exactly two reports, both with the empty text. A host must
        // therefore accept the same text twice in a row.
        QCOMPARE(log, (QStringList{QString(), QString()}));
        QVERIFY(field->text().isEmpty());
        // The click went to the button, yet the field ends up with the focus, so typing can go on
        // at once.
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(!buttonNamed(bar, QuestionsSearchBar::kClearTooltip)->isVisible());

        press(buttonNamed(bar, QuestionsSearchBar::kFilterTooltip));
        QCOMPARE(filters, 1);
        // Still the two reports from clearing: the filter button calls its own callback and does
        // not touch the text.
        QCOMPARE(log.size(), 2);
    }

    // The text cursor is the brand purple, 2 px wide, and only while the field has the
    // focus; handed back, the field draws its own again.
    void purpleTwoPixelCursor()
    {
        test::BankHost host(1024, 200);
        auto field = std::make_unique<QLineEdit>();
        auto *bar = host.place(new QuestionsSearchBar(field.get(), [](const QString &) {}, {}));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field.get(), QStringLiteral("mat"));
        // Puts the cursor inside the word, one letter before its end, so its place is checked
        // against text on both sides.
        QTest::keyClick(field.get(), Qt::Key_Left);
        // Lists the x positions that hold at least one pixel of exactly the cursor's purple; the
        // inner loop stops at the first hit, so a column is listed once. Blended edges of letters
        // do not match. The picture's columns equal the widget's at a device pixel ratio of 1.
        const auto purpleColumns = [&] {
            const QImage picture = field->grab().toImage();
            QList<int> columns;
            for (int x = 0; x < picture.width(); ++x) {
                for (int y = 0; y < picture.height(); ++y) {
                    if (QColor(picture.pixel(x, y)) == QColor(0xFF8B45A3)) {
                        columns << x;
                        break;
                    }
                }
            }
            return columns;
        };
        const QList<int> columns = purpleColumns();
        QCOMPARE(columns.size(), SearchFieldCaret::kWidth);
        // Two columns alone could be two separate strokes; they must be neighbours, such as 21 and
        // 22, to form one cursor 2 px wide.
        QCOMPARE(columns.at(1), columns.at(0) + 1);
        const QRect at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Ties the painted cursor to the place Qt reports for it, which input methods use as well.
        QCOMPARE(columns.at(0), at.left());

        field->clearFocus();
        QTRY_VERIFY(!field->hasFocus());
        QVERIFY(purpleColumns().isEmpty());

        delete bar;
        // A widget without a style of its own returns the application's, so equality here means
        // that nothing set by the bar is left on the field.
        QCOMPARE(field->style(), QApplication::style());
    }

    void followsAReplacedFieldAndHandsTheOldOneBack()
    {
        test::BankHost host(390, 200);
        auto first = std::make_unique<QLineEdit>();
        auto second = std::make_unique<QLineEdit>();
        QStringList log;
        auto *bar = host.place(new QuestionsSearchBar(first.get(), [&](const QString &t) { log << t; }, {}));
        bar->setField(second.get());
        // The replaced field has no parent any more, so neither the bar nor the host's widgets
        // will delete it; its unique_ptr stays the sole owner.
        QVERIFY(first->parent() == nullptr);

        first->setText(QStringLiteral("velho"));
        // The old field's changes no longer reach the callback, while the new one's do. Without
        // this a host would get texts from a field it has put away.
        QCOMPARE(log, QStringList());
        second->setText(QStringLiteral("novo"));
        QCOMPARE(log, QStringList{QStringLiteral("novo")});

        delete bar;  // the host's field survives the bar
        second->setText(QStringLiteral("depois"));
        // The count stays at 1: the callback is not called for a field whose bar is gone, even
        // though the field itself takes the new text.
        QCOMPARE(log.size(), 1);
        QCOMPARE(second->text(), QStringLiteral("depois"));
    }

    void slidesInAndOutFromWhereItIs()
    {
        test::ManualAnimationClock clock;
        test::BankHost host(1024, 300);
        auto field = std::make_unique<QLineEdit>();
        auto *bar = new QuestionsSearchBar(field.get(), [](const QString &) {}, {});
        // The bar's own height is taken before it is wrapped and serves as the measure for the
        // fully open wrapper below.
        const int full = bar->sizeHint().height();
        auto *hidden = host.place(new AnimatedQuestionsSearchBar(false, bar));
        QCOMPARE(hidden->sizeHint().height(), 0);  // first frame at the final state
        QVERIFY(!bar->isVisible());

        hidden->setVisibleFlag(true);
        // Half of the 300 ms that the later steps allow for a full run, so progress should be near
        // 0.5; the band from 0.4 to 0.6 leaves room for rounding and easing.
        clock.advance(150);
        const double mid = hidden->progress();
        QVERIFY(mid > 0.4 && mid < 0.6);
        QVERIFY(hidden->sizeHint().height() > 0 && hidden->sizeHint().height() < full);

        hidden->setVisibleFlag(false);  // turned around from mid-run
        // One millisecond after turning around, progress is just under its earlier value and still
        // above 0. A restart from the open or closed end would jump away from the middle.
        clock.advance(1);
        QVERIFY(hidden->progress() < mid && hidden->progress() > 0);
        clock.advance(300);
        QCOMPARE(hidden->progress(), 0.0);
        QCOMPARE(hidden->sizeHint().height(), 0);
        // At the end the bar is hidden and not merely squeezed to no height, so it cannot be
        // reached by focus or clicks.
        QVERIFY(!bar->isVisible());

        hidden->setVisibleFlag(true);
        clock.advance(300);
        QCOMPARE(hidden->sizeHint().height(), full);
        QVERIFY(bar->isVisible());

        auto shownField = std::make_unique<QLineEdit>();
        auto *shown = host.place(new AnimatedQuestionsSearchBar(true, new QuestionsSearchBar(shownField.get(), [](const QString &) {}, {})));
        // Created as shown, the wrapper stands at its end state without the clock being moved, the
        // counterpart of the hidden start above.
        QCOMPARE(shown->progress(), 1.0);
        QCOMPARE(shown->sizeHint().height(), full);
        host.notifier->setThemeMode(QuestionsThemeMode::light);
        QCoreApplication::processEvents();
        test::saveSnapshot(host.scope.get(), QStringLiteral("search_bar_light"));
    }
};

KELVRA_TEST_CLASS(TestQuestionsSearchBar)

#include "tst_questions_search_bar.moc"
