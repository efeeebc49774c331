// The format chooser: the layout by window width, the caller's list and order, the card
// grid geometry, a choice and a dismissal.

#include "core/export/export_format_dialog.h"
#include "core/export/export_format_sheet.h"
#include "core/export/format_card.h"
#include "core/export/format_tile.h"
#include "core/widgets/desktop_dialog.h"
#include "export_test_support.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

using namespace kelvra;


namespace {
using Choice = std::optional<ExportFormat>;

// Starts the chooser without waiting for it, so the test can go on to click and press keys while
// it is open. The result lands in the outcome, which the test polls through its done flag.
struct OpenChooser {
    // Shared between the running task and the test, so neither depends on the other for its
    // lifetime.
    std::shared_ptr<detail::Outcome<Choice>> outcome = std::make_shared<detail::Outcome<Choice>>();
    OpenChooser(QWidget *window, std::optional<QList<ExportFormat>> formats)
    {
        fireAndForget(detail::settleInto<Choice>(ExportFormatSheet::show(window, std::move(formats)), outcome),
                      "chooser");
    }
};

// Reads the formats in display order from whichever layout is open, the card grid first and then
// the sheet. With neither open the list is empty, which looks the same as a chooser opened with no
// formats.
QList<ExportFormat> shownFormats(QWidget *window)
{
    QList<ExportFormat> out;
    if (auto *grid = window->findChild<FormatCardGrid *>()) {
        for (FormatCard *card : grid->cards())
            out << card->format();
    } else if (auto *sheet = window->findChild<ExportFormatSheet *>()) {
        for (FormatTile *tile : sheet->tiles())
            out << tile->format();
    }
    return out;
}
} // namespace

// Each test opens a chooser on its own window, polls until the layout is there, acts on it and
// then waits for the outcome to be done. That last wait keeps the task from still running when the
// window is destroyed at the end of the test.
class TestExportFormatSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(true); }
    void cleanup() { m_motion.reset(); }

    void layoutOrderAndChoice_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QList<ExportFormat>>("formats");
        QTest::addColumn<int>("pick");
        const QList<ExportFormat> all{ExportFormat::image, ExportFormat::excel, ExportFormat::text, ExportFormat::json};
        const QList<ExportFormat> reversed{ExportFormat::json, ExportFormat::text, ExportFormat::image};
        // The layout changes between 699 and 700 px. The pick is an index into the row's own list,
        // so 2 means text here but image in the last row.
        QTest::newRow("699 gets the sheet") << 699 << false << all << 2;
        QTest::newRow("700 gets the dialog") << 700 << true << all << 1;
        QTest::newRow("dialog in the caller's order") << 1024 << true << reversed << 0;
        QTest::newRow("sheet in the caller's order") << 390 << false << reversed << 2;
    }
    void layoutOrderAndChoice()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        QFETCH(QList<ExportFormat>, formats);
        QFETCH(int, pick);
        auto window = test::shownWindow({width, 800});
        OpenChooser chooser(window.get(), formats);
        // The chooser opens in a task of its own, so its content is polled for. This compares the
        // order as well as the set.
        QTRY_COMPARE(shownFormats(window.get()), formats);
        QCOMPARE(window->findChild<FormatCardGrid *>() != nullptr, dialog);
        QCOMPARE(window->findChild<ExportFormatSheet *>() != nullptr, !dialog);
        test::saveSnapshot(window.get(), QStringLiteral("export_format_%1").arg(width));

        // The cast gives both branches one pointer type; a card and a tile have no common type
        // that the conditional operator could find by itself.
        QWidget *target = dialog ? static_cast<QWidget *>(window->findChild<FormatCardGrid *>()->cards().at(pick))
                                 : window->findChild<ExportFormatSheet *>()->tiles().at(pick);
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_VERIFY(chooser.outcome->done);
        QCOMPARE(*chooser.outcome->value, Choice(formats.at(pick)));
    }

    void allFormatsByDefault()
    {
        auto window = test::shownWindow({800, 700});
        // No list at all means every format, while an empty list is taken as it is and shows none.
        OpenChooser chooser(window.get(), std::nullopt);
        QTRY_COMPARE(shownFormats(window.get()), allExportFormats());
        QCOMPARE(window->findChild<DesktopDialog *>()->options().subtitle, QStringLiteral("Escolha o formato de exportação"));
        // Escape goes to the modal route around the grid, since the route and not the grid handles
        // dismissal.
        QTest::keyClick(ui::ModalRoute::of(window->findChild<FormatCardGrid *>()), Qt::Key_Escape);
        QTRY_VERIFY(chooser.outcome->done);
    }

    void threeCardsLeaveTheLastOneAtTheLeft()
    {
        auto window = test::shownWindow({1200, 900});
        OpenChooser chooser(window.get(), QList<ExportFormat>{ExportFormat::image, ExportFormat::excel, ExportFormat::json});
        QTRY_VERIFY(window->findChild<FormatCardGrid *>());
        FormatCardGrid *grid = window->findChild<FormatCardGrid *>();
        QTRY_VERIFY(grid->width() > 0);
        const QList<FormatCard *> cards = grid->cards();
        const int w = grid->width();
        // Two columns share the width with a gap of 12: at 600 px each card gets 294. An odd width
        // does not split evenly, hence the tolerance of one pixel.
        QVERIFY(std::abs(cards[0]->width() - (w - 12) / 2) <= 1);
        // right() is the last column inside the card, so one more is taken off: a card from 0 to
        // 293 and a neighbour at 306 give 306 - 293 - 1 = 12.
        QCOMPARE(cards[1]->x() - cards[0]->geometry().right() - 1, 12);
        QCOMPARE(cards[0]->y(), cards[1]->y());
        // The odd card starts a new row in the left column and keeps its single width; it is
        // neither stretched nor centred.
        QCOMPARE(cards[2]->x(), 0);
        QCOMPARE(cards[2]->width(), cards[0]->width());
        QCOMPARE(cards[2]->y(), FormatCard::kHeight + 12);
        QTest::keyClick(ui::ModalRoute::of(grid), Qt::Key_Escape);
        QTRY_VERIFY(chooser.outcome->done);
    }

    void dismissalGivesNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("empty");
        QTest::newRow("dialog") << 900 << false;
        QTest::newRow("sheet") << 500 << false;
        QTest::newRow("empty list in a dialog") << 900 << true;
    }
    void dismissalGivesNothing()
    {
        QFETCH(int, width);
        QFETCH(bool, empty);
        auto window = test::shownWindow({width, 700});
        const QList<ExportFormat> formats = empty ? QList<ExportFormat>{} : allExportFormats();
        OpenChooser chooser(window.get(), formats);
        QWidget *content = nullptr;
        // The assignments inside the condition leave content on whichever layout appeared, so the
        // rest of the test works for both.
        QTRY_VERIFY((content = window->findChild<FormatCardGrid *>()) || (content = window->findChild<ExportFormatSheet *>()));
        QCOMPARE(shownFormats(window.get()), formats);
        QTest::keyClick(ui::ModalRoute::of(content), Qt::Key_Escape);
        QTRY_VERIFY(chooser.outcome->done);
        // Dismissal completes the task with an empty choice, so a caller sees an answer and not an
        // error.
        QCOMPARE(*chooser.outcome->value, Choice());
    }

private:
    // Held by pointer so that it can be set up in init() and released in cleanup(), around each
    // test.
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

KELVRA_TEST_CLASS(TestExportFormatSheet)
#include "tst_export_format_sheet.moc"
