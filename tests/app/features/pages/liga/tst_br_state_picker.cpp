// The state picker: matching by folded name or exact code as a table, Enter taking the
// first match, the own and selected tiles, a tile's choice, and the dialog drawn to PNG
// for a look (KELVRA_RENDER_DIR).

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/br_state_picker_dialog.h"
#include "core/widgets/br_state_tile.h"
#include "core/services/ranking/br_states.h"
#include "core/widgets/onboarding_search_box.h"
#include "platform/ui/animation.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {
// Exercises the state picker from its matching rule up to the complete dialog. The matcher returns
// indexes into the table of states, which this helper turns into codes; the same helper supplies
// the list the picker body should show after typing. The body is then driven alone through its
// search field and tiles, with a spy on its picked signal. Last, the dialog runs as a task over a
// window, and a click on a tile must finish that task with the tile's code.
QStringList matchedCodes(const QString &query)
{
    QStringList out;
    for (int i : brStateMatches(query))
        out << QString::fromLatin1(brStates[size_t(i)].code);
    return out;
}
} // namespace

class TestBrStatePicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("codes");
        // "sp" is inside "Espírito Santo" and is also the code of São Paulo. The matches keep the
        // order of the states, so the exact code does not come first.
        QTest::newRow("code and a name containing it") << "sp" << QStringList{"ES", "SP"};
        QTest::newRow("blanks and upper case") << "  SP " << QStringList{"ES", "SP"};
        QTest::newRow("without the accent") << "sao" << QStringList{"SP"};
        QTest::newRow("para") << "para" << QStringList{"PA", "PB", "PR"};
        QTest::newRow("rio") << "rio" << QStringList{"RJ", "RN", "RS"};
        QTest::newRow("accented query") << "Ceará" << QStringList{"CE"};
        QTest::newRow("no match") << "xyz" << QStringList{};
        // Matches inside names count, as in "Distrito" and "Mato". Tocantins fits by both code and
        // name but is listed once.
        QTest::newRow("a whole code, and names") << "to" << QStringList{"DF", "ES", "MT", "MS", "TO"};
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, codes);
        QCOMPARE(matchedCodes(query), codes);
    }

    void enterTakesTheFirstMatch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("picked"); // empty: nothing
        // Enter takes the first tile shown, not the state whose code was typed, so "sp" answers
        // ES.
        QTest::newRow("sp") << "sp" << "ES";
        QTest::newRow("para") << "para" << "PA";
        QTest::newRow("xyz") << "xyz" << "";
    }
    void enterTakesTheFirstMatch()
    {
        QFETCH(QString, query);
        QFETCH(QString, picked);
        BrStatePickerBody body(std::nullopt, std::nullopt);
        QSignalSpy spy(&body, &BrStatePickerBody::picked);
        QTest::keyClicks(body.searchField(), query);
        QTest::keyClick(body.searchField(), Qt::Key_Return);
        // With no match Enter must stay silent; the signal's arguments are read below only when
        // one is expected.
        QCOMPARE(spy.count(), picked.isEmpty() ? 0 : 1);
        if (!picked.isEmpty())
            QCOMPARE(spy.front().front().toString(), picked);
        QCOMPARE(body.shownCodes(), matchedCodes(query));
    }

    void tilesMarkOwnAndSelected()
    {
        BrStatePickerBody none(std::nullopt, std::nullopt);
        for (const BrState &s : brStates)
            QVERIFY(!none.tileFor(QString::fromLatin1(s.code))->isOwn());
        // The first argument is the selected state and the second the student's own; the two marks
        // are independent.
        BrStatePickerBody body(QStringLiteral("SP"), QStringLiteral("MG"));
        QVERIFY(body.tileFor(QStringLiteral("SP"))->isSelected());
        QVERIFY(body.tileFor(QStringLiteral("MG"))->isOwn());
        QVERIFY(!body.tileFor(QStringLiteral("MG"))->isSelected());
        QSignalSpy spy(&body, &BrStatePickerBody::picked);
        // The click below aims at the centre of the tile, so the body needs a size and a finished
        // layout first.
        body.resize(680, 600);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The selected state chosen again still answers its code.
        BrStateTile *sp = body.tileFor(QStringLiteral("SP"));
        QTest::mouseClick(sp, Qt::LeftButton, {}, sp->rect().center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.front().front().toString(), QStringLiteral("SP"));
    }

    // The dialog over a wide window, closed by a tile; drawn to PNG on request.
    void dialogAnswersATilesCode()
    {
        QWidget window;
        window.resize(1100, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The task stays open until a tile is chosen, so it is started here and its result read at
        // the end. The window is declared earlier and therefore outlives it.
        auto result = kelvra::test::startTask(showBrStatePickerDialog(&window, QStringLiteral("SP"), QStringLiteral("MG")));
        BrStatePickerBody *body = nullptr;
        // The assignment is repeated on each retry until the dialog has created its body.
        QTRY_VERIFY((body = window.findChild<BrStatePickerBody *>()) != nullptr);
        QTRY_VERIFY(body->isVisible());
        if (const QString dir = qEnvironmentVariable("KELVRA_RENDER_DIR"); !dir.isEmpty()) {
            QTest::keyClicks(body->searchField(), QStringLiteral("r"));
            // Ends running animations so that the picture does not catch a half-drawn state.
            ui::AnimationDriver::instance().finishAll();
            QWidget *frame = body;
            // Climbs from the body to the enclosing dialog, so the picture includes its frame;
            // without one it stops at the topmost widget.
            while (frame->parentWidget() && !qobject_cast<DesktopDialog *>(frame))
                frame = frame->parentWidget();
            frame->grab().save(QDir(dir).filePath(QStringLiteral("br_state_picker.png")));
            // "Bahia" has no "r", so the filter typed for the picture would keep the BA tile out
            // of the matches and the click below from reaching it.
            body->searchField()->clear();
        }
        // BA is neither the selected nor the own state, so this answer can only come from the
        // click.
        BrStateTile *ba = body->tileFor(QStringLiteral("BA"));
        QTest::mouseClick(ba, Qt::LeftButton, {}, ba->rect().center());
        QTRY_VERIFY(result.finished());
        QCOMPARE(result.value(), std::optional<QString>(QStringLiteral("BA")));
    }
};

#include "tst_br_state_picker.moc"
KELVRA_TEST_CLASS(TestBrStatePicker)
