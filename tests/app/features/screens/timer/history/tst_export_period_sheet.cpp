// The export period chooser and its custom date dialog on a fixed clock (18 December 2026
// in São Paulo): the sheet below 700 px and the two-column dialog from 700, the four
// periods and their wording, a choice, the custom tile that turns busy while the dialog is
// open (a second tap does nothing, a cancel leaves the chooser open), and the dialog's
// rules: quick ranges, picks on each boundary, the summary, the confirm button and the
// range it returns. With KELVRA_SNAPSHOT_DIR set it saves pictures of both.

#include "app/core/export/export_test_support.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/timer/history/export/custom_date_dialog.h"
#include "features/screens/timer/history/export/custom_date_parts.h"
#include "features/screens/timer/history/export/export_period_sheet.h"
#include "features/screens/timer/history/export/export_period_tiles.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/snapshot.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTest>

using namespace kelvra;

namespace {
// 15:00 UTC is 12:00 in São Paulo (UTC-3), so the local date is 18 December as well and agrees
// with kToday.
const QDateTime kSheetNow(QDate(2026, 12, 18), QTime(15, 0), Qt::UTC);
const QDate kToday(2026, 12, 18);

using PeriodChoice = std::optional<ExportSelection>;

// Opens the chooser without waiting for it, so a test can click while it is still open. The result
// lands in the shared outcome: poll done first, then read value. It holds an optional inside an
// optional, the outer one for the finished call and the inner one for the choice, which is empty
// after a dismissal.
struct OpenPeriodSheet {
    std::shared_ptr<detail::Outcome<PeriodChoice>> outcome = std::make_shared<detail::Outcome<PeriodChoice>>();
    OpenPeriodSheet(QWidget *window, ExportFormat format, std::optional<QDateTime> firstDay = std::nullopt)
    {
        fireAndForget(detail::settleInto<PeriodChoice>(ExportPeriodSheet::show(window, firstDay, format), outcome), "period sheet");
    }
};

// Finds a visible widget by type and accessible name, the first match in child order. Hidden
// widgets are skipped, and null comes back when nothing fits, so a click on the result relies on
// the widget being shown at that moment.
template <typename T>
T *named(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>())
        if (w->accessibleName() == name && w->isVisible())
            return w;
    return nullptr;
}

QStringList labelTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisible())
            out << l->text();
    return out;
}
} // namespace

class TestExportPeriodSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init()
    {
        // The clock, the zone and the motion setting are global to the process. All three are set
        // before a window exists, because the sheet and the dialog derive today and their
        // animations from them.
        m_motion = std::make_unique<ui::ScopedReducedMotion>(true);
        m_zone = std::make_unique<test::ScopedTimeZone>("America/Sao_Paulo");
        Clock::setFixed(kSheetNow);
    }
    void cleanup()
    {
        // Undone in the reverse order of init().
        Clock::reset();
        m_zone.reset();
        m_motion.reset();
    }

    void formByWidth_data()
    {
        // The format travels as an int and is cast back in the test. 699 and 700 pin both sides of
        // the width boundary; 390 and 1440 are ordinary sizes on either side of it.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("699: the sheet") << 699 << false << int(ExportFormat::json) << "Período para json";
        QTest::newRow("700: the dialog") << 700 << true << int(ExportFormat::image) << "Período para imagem";
        QTest::newRow("phone") << 390 << false << int(ExportFormat::excel) << "Período para excel (xlsx)";
        QTest::newRow("desktop") << 1440 << true << int(ExportFormat::text) << "Período para texto (txt)";
    }
    void formByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        QFETCH(int, format);
        QFETCH(QString, subtitle);
        auto window = test::shownWindow({width, width < 700 ? 844 : 900});
        OpenPeriodSheet open(window.get(), ExportFormat(format));
        ExportPeriodSheet *sheet = nullptr;
        // The sheet is opened from a coroutine, so it is looked up again on each try. A positive
        // width shows that it has been laid out, which the position checks below need.
        QTRY_VERIFY((sheet = window->findChild<ExportPeriodSheet *>()) && sheet->isVisible() && sheet->width() > 0);
        QCOMPARE(sheet->desktop(), desktop);
        QCOMPARE(ExportPeriodSheet::subtitle(ExportFormat(format)), subtitle);
        QStringList titles;
        for (PeriodOptionTile *tile : sheet->tiles())
            titles << tile->accessibleName();
        QCOMPARE(titles, (QStringList{"Hoje", "Esta Semana", "Este Mês", "Este Ano"}));
        QVERIFY(named<CustomRangeTile>(window.get(), QStringLiteral("Período Personalizado")));
        if (desktop) {
            auto *dialog = window->findChild<DesktopDialog *>();
            QCOMPARE(dialog->options().title, QStringLiteral("Selecionar período"));
            QCOMPARE(dialog->options().subtitle, subtitle);
            const QList<PeriodOptionTile *> &cards = sheet->tiles();
            // Two cards to a row: the first two share a line and the third starts the next one.
            QCOMPARE(cards[0]->y(), cards[1]->y());
            // QRect::right() is x + width - 1, so one more pixel is taken off to get the real
            // space between the cards.
            QCOMPARE(cards[1]->x() - cards[0]->geometry().right() - 1, 12);
            // The second row begins one card and one space down: 132 + 12 = 144.
            QCOMPARE(cards[2]->y(), PeriodOptionTile::kCardHeight + 12);
            QCOMPARE(cards[0]->height(), 132);
        } else {
            QCOMPARE(sheet->accessibleName(), QStringLiteral("Selecionar Período"));
            // In the sheet form a period tile is as wide as the custom tile, not half a row.
            QCOMPARE(sheet->tiles()[0]->width(), sheet->customTile()->width());
        }
        test::saveSnapshot(window.get(), QStringLiteral("export_period_%1").arg(width));
        QTest::mouseClick(sheet->tiles()[0], Qt::LeftButton);
        QTRY_VERIFY(open.outcome->done);
        QVERIFY(open.outcome->value->has_value());
        // The first star opens the finished call's value, the second the choice; the two checks
        // above make both valid.
        const ExportSelection chosen = **open.outcome->value;
        QCOMPARE(chosen.period(), ExportPeriod::today);
        // The end day is exclusive: today alone runs from 18 to 19 December.
        QCOMPARE(chosen.effectiveRange(), ExportDateRange::ofDays(kToday, kToday.addDays(1)));
    }

    void dismissingAnswersNothing()
    {
        auto window = test::shownWindow({390, 844});
        OpenPeriodSheet open(window.get(), ExportFormat::excel);
        ExportPeriodSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<ExportPeriodSheet *>()));
        // Escape goes to the modal route that holds the sheet, not to the sheet itself. The call
        // must still finish, with an empty choice, or its awaiting code would hang.
        QTest::keyClick(ui::ModalRoute::of(sheet), Qt::Key_Escape);
        QTRY_VERIFY(open.outcome->done);
        QVERIFY(!open.outcome->value->has_value());
    }

    void theCustomTileWaitsForTheDialog()
    {
        auto window = test::shownWindow({1024, 900});
        OpenPeriodSheet open(window.get(), ExportFormat::json);
        ExportPeriodSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<ExportPeriodSheet *>()) && sheet->width() > 0);
        QTest::mouseClick(sheet->customTile(), Qt::LeftButton);
        CustomDateDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<CustomDateDialog *>()) && dialog->isVisible());
        QVERIFY(sheet->busy());
        QVERIFY(sheet->customTile()->busy());
        QTest::mouseClick(sheet->customTile(), Qt::LeftButton);
        // Gives a wrongly started second dialog the chance to appear before the dialogs are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(window->findChildren<CustomDateDialog *>().size(), 1);
        test::saveSnapshot(window.get(), QStringLiteral("export_custom_dialog_1024"));

        // Cancelling leaves the chooser open and idle.
        QTest::mouseClick(named<DateDialogButton>(dialog, QStringLiteral("Cancelar")), Qt::LeftButton);
        // The dialog goes away first and the tile turns idle afterwards, each in its own time, so
        // both are waited for. The outcome must still be open, since a cancel here is no answer
        // for the chooser.
        QTRY_VERIFY(window->findChildren<CustomDateDialog *>().isEmpty());
        QTRY_VERIFY(!sheet->busy());
        QVERIFY(!sheet->customTile()->busy());
        QVERIFY(!open.outcome->done);

        // A range picked on the calendar comes back as the custom selection.
        QTest::mouseClick(sheet->customTile(), Qt::LeftButton);
        // The first dialog is destroyed by now, so the pointer has to be found anew before it is
        // used.
        QTRY_VERIFY((dialog = window->findChild<CustomDateDialog *>()) && dialog->isVisible());
        dialog->pickDay(QDate(2026, 12, 10));
        dialog->pickDay(QDate(2026, 12, 14));
        QVERIFY(dialog->confirmButton()->isEnabled());
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Gerar JSON"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(open.outcome->done);
        const ExportSelection chosen = **open.outcome->value;
        QCOMPARE(chosen.period(), ExportPeriod::custom);
        // The picks 10 and 14 are both included, so the exclusive end is the 15th. The file name
        // suffix below carries that same end, 20261215, not the last picked day.
        QCOMPARE(*chosen.customRange(), ExportDateRange::ofDays(QDate(2026, 12, 10), QDate(2026, 12, 15)));
        QCOMPARE(chosen.filenameSuffix(), QStringLiteral("custom_20261210_20261215"));
    }

    void dialogPicks_data()
    {
        QTest::addColumn<QList<int>>("steps"); // day > 0: a pick; -1 start card; -2 end card; 100 + i: quick range i
        QTest::addColumn<QString>("dates");
        QTest::addColumn<QString>("count");
        // -1 stands for no quick range, matching value_or(-1) in the test.
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("endActive");
        // The first pick sets the start and moves on to the end, so the second closes the range:
        // 10 to 14 is 5 days, both ends counted.
        QTest::newRow("10 then 14") << QList<int>{10, 14} << "10/12/26 até 14/12/26" << "5 dias selecionados" << -1 << true;
        // After two picks the end stays active. The 8th lies before the start, so the end is held
        // at the start and the range shrinks to the 10th alone.
        QTest::newRow("end active, an earlier day") << QList<int>{10, 14, 8} << "10/12/26 até 10/12/26" << "1 dia selecionado" << -1
                                                    << true;
        // The opposite case: a start after the end of 14 takes the end along, which leaves the
        // 20th alone.
        QTest::newRow("start active, a later day") << QList<int>{10, 14, -1, 20} << "20/12/26 até 20/12/26" << "1 dia selecionado"
                                                   << -1 << true;
        // A start before the end moves by itself: 5 to 14 is 10 days.
        QTest::newRow("start active, an earlier day") << QList<int>{10, 14, -1, 5} << "05/12/26 até 14/12/26" << "10 dias selecionados"
                                                      << -1 << true;
        QTest::newRow("Ontem") << QList<int>{100} << "17/12/26 até 17/12/26" << "1 dia selecionado" << 0 << true;
        // Seven days back from the 18th is the 11th, and today counts too, hence 8 days.
        QTest::newRow("7 dias") << QList<int>{101} << "11/12/26 até 18/12/26" << "8 dias selecionados" << 1 << true;
        // Here the start lies 90 days back, which makes 91 days with today.
        QTest::newRow("3 meses") << QList<int>{103} << "19/09/26 até 18/12/26" << "91 dias selecionados" << 3 << true;
        // Touching a date card drops the quick range's mark but keeps its dates; the next pick
        // will set the start.
        QTest::newRow("quick range, then the start card") << QList<int>{101, -1} << "11/12/26 até 18/12/26" << "8 dias selecionados"
                                                          << -1 << false;
    }
    void dialogPicks()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QString, dates);
        QFETCH(QString, count);
        QFETCH(int, preset);
        QFETCH(bool, endActive);
        // The rules are tried on the state object alone, with no window. Without a first study day
        // the selectable days reach back one year.
        CustomDateState state(kToday, CustomDateState::firstSelectableDay(std::nullopt, kToday));
        for (int step : steps) {
            if (step == -1)
                state.selectBoundary(DateBoundary::start);
            else if (step == -2)
                state.selectBoundary(DateBoundary::end);
            else if (step >= 100)
                state.selectPreset(step - 100);
            else
                state.pick(QDate(2026, 12, step));
        }
        QCOMPARE(state.summaryDates(), dates);
        QCOMPARE(state.summaryCount(), count);
        QCOMPARE(state.preset().value_or(-1), preset);
        QCOMPARE(state.boundary() == DateBoundary::end, endActive);
        // With an exclusive end even a single day has an end after its start; equal values would
        // mean an empty range.
        QVERIFY(state.range()->end > state.range()->start);
    }

    void sinceTheStart()
    {
        CustomDateState fresh(kToday, CustomDateState::firstSelectableDay(std::nullopt, kToday));
        QCOMPARE(fresh.firstSelectable(), kToday.addDays(-365));
        // Quick range 5 starts at the first selectable day. For a student without one that is 365
        // days back, 18 December 2025, and the calendar must turn to that date too.
        fresh.selectPreset(5);
        QCOMPARE(fresh.range()->firstDay(), kToday.addDays(-365));
        QCOMPARE(fresh.calendarDate(), kToday.addDays(-365));
        CustomDateState student(kToday, CustomDateState::firstSelectableDay(QDate(2026, 10, 2), kToday));
        student.selectPreset(5);
        QCOMPARE(student.summaryDates(), QStringLiteral("02/10/26 até 18/12/26"));
        // A quick range may reach before the first study day: it keeps its own start.
        student.selectPreset(4);
        // 180 days back is 21 June 2026, well before the first study day of 2 October.
        QCOMPARE(student.range()->firstDay(), kToday.addDays(-180));
    }

    void dialogStartsEmpty_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("image") << int(ExportFormat::image) << "Gerar imagem" << "Escolha o intervalo e gere imagem sem sair da tela.";
        QTest::newRow("excel") << int(ExportFormat::excel) << "Gerar Excel"
                               << "Escolha o intervalo e gere excel (xlsx) sem sair da tela.";
        QTest::newRow("text") << int(ExportFormat::text) << "Gerar texto"
                              << "Escolha o intervalo e gere texto (txt) sem sair da tela.";
    }
    void dialogStartsEmpty()
    {
        QFETCH(int, format);
        QFETCH(QString, confirm);
        QFETCH(QString, subtitle);
        auto window = test::shownWindow({390, 844});
        auto result = std::make_shared<detail::Outcome<std::optional<ExportDateRange>>>();
        fireAndForget(detail::settleInto<std::optional<ExportDateRange>>(
                          CustomDateDialog::show(window.get(), std::nullopt, ExportFormat(format)), result),
                      "custom dialog");
        CustomDateDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<CustomDateDialog *>()) && dialog->isVisible());
        // Nothing is picked yet, so there is no range to confirm.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QCOMPARE(dialog->confirmButton()->text(), confirm);
        const QStringList texts = labelTexts(dialog);
        QVERIFY2(texts.contains(subtitle), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Selecione um intervalo para gerar sua exportação personalizada.")));
        QVERIFY(texts.contains(QStringLiteral("Selecionando data inicial")));
        QVERIFY(texts.contains(QStringLiteral("dezembro de 2026")));
        // The calendar's limits are the same 365 days back and today that the state uses.
        QCOMPARE(dialog->calendar()->minimumDate(), kToday.addDays(-365));
        QCOMPARE(dialog->calendar()->maximumDate(), kToday);
        // Days after today cannot be picked.
        dialog->pickDay(kToday.addDays(1));
        QVERIFY(!dialog->state().range());
        // One tap on a quick range fills both ends, so the confirm button wakes up without a pick
        // on the calendar.
        QTest::mouseClick(named<DateChip>(dialog, QStringLiteral("Ontem")), Qt::LeftButton);
        QVERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(labelTexts(dialog).contains(QStringLiteral("1 dia selecionado")));
        QVERIFY(named<DateChip>(dialog, QStringLiteral("Ontem"))->selected());
        // The start card makes the start active again and takes the mark off the chip, while the
        // range stays.
        QTest::mouseClick(named<ManualDateCard>(dialog, QStringLiteral("Data inicial")), Qt::LeftButton);
        QVERIFY(!named<DateChip>(dialog, QStringLiteral("Ontem"))->selected());
        QVERIFY(labelTexts(dialog).contains(QStringLiteral("Selecionando data inicial")));
        test::saveSnapshot(window.get(), QStringLiteral("export_custom_dialog_390"));
        // Looked up as a plain QWidget, so the accessible name alone identifies the close button.
        // Closing gives an empty range even though yesterday was selected: a range is returned by
        // the confirm button.
        QTest::mouseClick(named<QWidget>(dialog, QStringLiteral("Fechar")), Qt::LeftButton);
        QTRY_VERIFY(result->done);
        QVERIFY(!result->value->has_value());
    }

private:
    // Held as members so that both settings last from init() to cleanup(); as locals in init()
    // they would end before the test began.
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
    std::unique_ptr<test::ScopedTimeZone> m_zone;
};

KELVRA_TEST_CLASS(TestExportPeriodSheet)
#include "tst_export_period_sheet.moc"
