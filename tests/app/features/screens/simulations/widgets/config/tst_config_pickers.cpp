// The duration and question-count pickers: the compact duration text, the custom
// dialog's bounds and steps, both chip rows as tables of (presets, bounds, current,
// suggestion, custom entry) against what they draw and allow, and the pickers driven by
// pointer: disabled chips and steppers take no tap, the hint takes the suggestion, the
// custom dialog reports a confirmed time and nothing when cancelled or dismissed, and a
// hovered chip stays hovered through the host's updates.

#include "config_panel_support.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/config/config_question_count_picker.h"
#include "features/screens/simulations/widgets/config/config_slider.h"
#include "features/screens/simulations/widgets/config/config_step_button.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace kelvra;

namespace {

// Seconds, in ascending order. durationTaps reaches chips by position in this list (0 is 10min, 4
// is 45min, 7 is 2h), so inserting a preset shifts what those taps hit.
const QList<qint64> kStandardPresets{600, 900, 1200, 1800, 2700, 3600, 5400, 7200, 10800, 14400};
// The standard ten plus 4h30, 5h and 5h30. The row that uses it sets the maximum to 14400 (4h), so
// exactly the last three lie beyond it.
const QList<qint64> kEnemPresets{600, 900, 1200, 1800, 2700, 3600, 5400, 7200, 10800, 14400, 16200, 18000, 19800};

// Finds a dialog button anywhere below the window by its accessible name, which must equal the
// label exactly. Gives null when no button matches, so the caller has to check before tapping.
CustomDialogButton *dialogButton(QWidget *window, const QString &label)
{
    for (auto *b : window->findChildren<CustomDialogButton *>()) {
        if (b->accessibleName() == label)
            return b;
    }
    return nullptr;
}

} // namespace

// The table tests build a picker on the stack and read its state without showing it. The tap tests
// put one in m_window through host(), let onChanged record into m_reported, and wait for the
// window to be exposed before sending pointer events.
class TestConfigPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Loaded once, before the tests. When this check fails, Qt Test runs none of the class's test
    // functions.
    void initTestCase() { QVERIFY(test::loadPanelFonts()); }
    // Qt Test calls this before every data row, not just once per function, so a row never sees
    // the window or the reports of the row before it.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1024, 768);
        m_reported.clear();
    }
    // Deletes the hosted picker along with the window. Its onChanged may still refer to locals of
    // the test that has just returned, so no events should be processed before this reset.
    void cleanup() { m_window.reset(); }

    // Seconds are dropped, never rounded up: 3719 is one hour, one minute and 59 seconds, and
    // reads 1h01. Below an hour the unit is "min"; from an hour on the minutes take two digits,
    // and a whole hour shows none.
    void durationLabel_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("label");
        // The casts are needed: a bare 0 would be stored as int, and Qt Test rejects a value whose
        // type differs from the declared column.
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0min");
        QTest::newRow("under a minute") << qint64(59) << QStringLiteral("0min");
        QTest::newRow("10 minutes") << qint64(600) << QStringLiteral("10min");
        QTest::newRow("45 minutes") << qint64(2700) << QStringLiteral("45min");
        QTest::newRow("whole hour") << qint64(3600) << QStringLiteral("1h");
        QTest::newRow("one minute past") << qint64(3660) << QStringLiteral("1h01");
        QTest::newRow("seconds dropped") << qint64(3719) << QStringLiteral("1h01");
        QTest::newRow("hour and a half") << qint64(5400) << QStringLiteral("1h30");
        QTest::newRow("four hours") << qint64(14400) << QStringLiteral("4h");
        QTest::newRow("five and a half") << qint64(19800) << QStringLiteral("5h30");
    }
    void durationLabel()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, label);
        QCOMPARE(simDurationLabel(seconds), label);
    }

    // The limits arrive in seconds and the dialog works in whole minutes. The minimum rounds up
    // and the maximum down, so no offered minute falls outside the limits: 330 s is 5.5 minutes
    // and becomes 6, 14430 s is 240.5 and becomes 240. The range line is written from the rounded
    // values.
    void dialogBoundsAndSteps_data()
    {
        QTest::addColumn<qint64>("minSecs");
        QTest::addColumn<qint64>("maxSecs");
        QTest::addColumn<qint64>("minMinutes");
        QTest::addColumn<qint64>("maxMinutes");
        QTest::addColumn<QString>("range");
        QTest::newRow("ENEM of 90 questions") << qint64(5400) << qint64(19800) << qint64(90) << qint64(330)
                                              << QStringLiteral("De 1h30 a 5h30");
        QTest::newRow("rounded inwards") << qint64(330) << qint64(14430) << qint64(6) << qint64(240) << QStringLiteral("De 6min a 4h");
        QTest::newRow("whole minutes stay") << qint64(300) << qint64(14400) << qint64(5) << qint64(240) << QStringLiteral("De 5min a 4h");
    }
    void dialogBoundsAndSteps()
    {
        QFETCH(qint64, minSecs);
        QFETCH(qint64, maxSecs);
        QFETCH(qint64, minMinutes);
        QFETCH(qint64, maxMinutes);
        QFETCH(QString, range);
        const auto bounds = CustomDurationDialog::boundsFor(minSecs, maxSecs);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(bounds, (CustomDurationDialog::Bounds{minMinutes, maxMinutes}));
        // Opens on the minimum itself. In the row with 330 s that is not a whole minute, yet minus
        // must be off, so the starting value has to land on 6.
        CustomDurationDialog dialog(minSecs, minSecs, maxSecs);
        QCOMPARE(dialog.rangeLine(), range);
        QCOMPARE(dialog.slider()->minimum(), double(minMinutes));
        QCOMPARE(dialog.slider()->maximum(), double(maxMinutes));
        // At the minimum only plus works; at the maximum only minus.
        QVERIFY(!dialog.minusButton()->tapEnabled());
        QVERIFY(dialog.plusButton()->tapEnabled());
        // A slider value slightly past the end, such as 330.4, must still give 330 and leave the
        // dialog in its at-maximum state.
        dialog.setFromSlider(double(maxMinutes) + 0.4);
        QCOMPARE(dialog.minutes(), maxMinutes);
        QVERIFY(dialog.minusButton()->tapEnabled());
        QVERIFY(!dialog.plusButton()->tapEnabled());
    }

    // The size of a step depends on the minutes before the press. Going up it is 1 below the hour
    // and 5 from 60 on; going down it is 5 above 60 and 1 from 60 down. The result is then held
    // within the bounds.
    void steps_data()
    {
        QTest::addColumn<QList<qint64>>("path");
        QTest::addColumn<int>("direction");
        // Each row: the minutes before each press, then the last value.
        QTest::newRow("up across the hour") << QList<qint64>{58, 59, 60, 65, 70} << +1;
        QTest::newRow("down across the hour") << QList<qint64>{70, 65, 60, 59, 58} << -1;
        // 61 is above the hour, so the full five come off and the value passes 60 without stopping
        // there.
        QTest::newRow("61 down") << QList<qint64>{61, 56} << -1;
        // Five is added to the value as it is, with no snapping to multiples of five, which would
        // have given 65.
        QTest::newRow("63 up") << QList<qint64>{63, 68} << +1;
        // 328 plus 5 would be 333, so it is cut to 330, and a further press stays there.
        QTest::newRow("stops at the maximum") << QList<qint64>{328, 330, 330} << +1;
        QTest::newRow("stops at the minimum") << QList<qint64>{7, 6, 6} << -1;
    }
    void steps()
    {
        QFETCH(QList<qint64>, path);
        QFETCH(int, direction);
        // These bounds are minutes, while the dialog's constructor below takes seconds: 360 is the
        // same 6 minutes.
        const CustomDurationDialog::Bounds bounds{6, 330};
        // Each press starts from the value written in the path, not from the last result, so a
        // path of five values makes four independent checks.
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            QCOMPARE(CustomDurationDialog::stepped(path[i], direction, bounds), path[i + 1]);
        // The slider lands on whole minutes.
        CustomDurationDialog dialog(3600, 360, 330 * 60);
        // The slider is not tied to the buttons' step of five above the hour: 61.6 goes to the
        // nearest minute, 62.
        dialog.setFromSlider(61.6);
        QCOMPARE(dialog.minutes(), qint64(62));
    }

    // The values are, in order: current time, presets, minimum, maximum, whether a custom time is
    // allowed, and the suggestion, all times in seconds. In the expected row * goes with the
    // current time, ! with the suggestion and ~ with a preset below the minimum; the custom entry
    // ends in ✎, or in 🔒 when custom times are not allowed.
    void durationRow_data()
    {
        QTest::addColumn<ConfigDurationValues>("values");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("hint");
        const auto note = [](const char *m) { return QStringLiteral("Pelo menos 1 minuto por questão (%1 para essa prova).").arg(m); };
        // 3900 s matches no preset, so the last chip shows 1h05 in place of "Outro tempo" and is
        // the selected one.
        QTest::newRow("a time between presets")
            << ConfigDurationValues{3900, kStandardPresets, 600, 14400, true, std::nullopt}
            << "10min 15min 20min 30min 45min 1h 1h30 2h 3h 4h 1h05*✎" << note("10min") << QString();
        // The minimum is inclusive: 1800 dims 10, 15 and 20 minutes but leaves 30min usable.
        QTest::newRow("30 questions dim the short presets")
            << ConfigDurationValues{1800, kStandardPresets, 1800, 14400, true, 5400}
            << "10min~ 15min~ 20min~ 30min* 45min 1h 1h30! 2h 3h 4h Outro tempo✎" << note("30min")
            << QStringLiteral("Para essa quantidade, 1h30 costuma bastar. Tocar aqui usa esse tempo.");
        // The minimum of 5 minutes is below the smallest preset, so nothing is dimmed and only the
        // note changes.
        QTest::newRow("3 questions still need 5 minutes")
            << ConfigDurationValues{600, kStandardPresets, 300, 14400, true, std::nullopt}
            << "10min* 15min 20min 30min 45min 1h 1h30 2h 3h 4h Outro tempo✎" << note("5min") << QString();
        // 3000 s is 50 minutes, which falls between two presets: 45min is dimmed and 1h is the
        // first one free.
        QTest::newRow("50 olympiad questions suggest 3h")
            << ConfigDurationValues{3600, kStandardPresets, 3000, 14400, true, 10800}
            << "10min~ 15min~ 20min~ 30min~ 45min~ 1h* 1h30 2h 3h! 4h Outro tempo✎" << note("50min")
            << QStringLiteral("Para essa quantidade, 3h costuma bastar. Tocar aqui usa esse tempo.");
        // The chip keeps its suggestion mark when it is also the current one, but the hint
        // disappears because tapping it would change nothing.
        QTest::newRow("suggestion already chosen")
            << ConfigDurationValues{1800, kStandardPresets, 600, 14400, true, 1800}
            << "10min 15min 20min 30min*! 45min 1h 1h30 2h 3h 4h Outro tempo✎" << note("10min") << QString();
        // 12min is not a preset and cannot be picked here, but the row still shows it, locked, so
        // that some chip is selected.
        QTest::newRow("lightning: no custom time, an odd current still shown")
            << ConfigDurationValues{720, {600, 900}, 600, 14400, false, std::nullopt} << "10min 15min 12min*🔒" << note("10min") << QString();
        // Just the minimum dims a chip. 4h30, 5h and 5h30 exceed the 14400 s maximum and still
        // carry no ~.
        QTest::newRow("presets past the maximum stay enabled")
            << ConfigDurationValues{600, kEnemPresets, 300, 14400, true, std::nullopt}
            << "10min* 15min 20min 30min 45min 1h 1h30 2h 3h 4h 4h30 5h 5h30 Outro tempo✎" << note("5min") << QString();
    }
    // The static functions are checked before the widget, so a failure shows whether the row was
    // computed wrongly or drawn wrongly.
    void durationRow()
    {
        QFETCH(ConfigDurationValues, values);
        QFETCH(QString, row);
        QFETCH(QString, note);
        QFETCH(QString, hint);
        QCOMPARE(test::chipRow(ConfigDurationPicker::chipsFor(values)), row);
        QCOMPARE(ConfigDurationPicker::minimumNote(values), note);
        // No hint and an empty hint compare as equal here, which lets the table write QString()
        // for none.
        QCOMPARE(ConfigDurationPicker::hintFor(values).value_or(QString()), hint);
        // The widget draws the same row.
        ConfigDurationPicker picker;
        picker.setValues(values);
        QList<DurationChipState> drawn;
        for (const DurationChip *chip : picker.chips())
            drawn << chip->state();
        QCOMPARE(test::chipRow(drawn), row);
        // The picker is never shown, so isVisible() would be false in every row; isVisibleTo()
        // asks whether the label would show along with its picker.
        QCOMPARE(picker.hintLabel()->isVisibleTo(&picker), !hint.isEmpty());
    }

    void durationTaps()
    {
        auto *picker = host<ConfigDurationPicker>();
        ConfigDurationValues v{1200, kStandardPresets, 1800, 14400, true, 5400};
        // Runs while the tapped chip is still handling its tap, so setValues must update the chips
        // in place rather than replace them.
        picker->onChanged = [&](qint64 s) {
            m_reported << s;
            v.current = s;
            picker->setValues(v); // the host recomposes on each change
        };
        picker->setValues(v);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Kept from before the first tap, so the comparison at the end can tell whether the very
        // same widgets survived the updates.
        const QList<DurationChip *> chips = picker->chips();
        test::tap(chips[0]); // 10min: below the minimum
        QCOMPARE(m_reported, QList<qint64>{});
        // A dimmed chip has the plain arrow, unlike a disabled stepper, which countRow expects to
        // show the forbidden cursor.
        QCOMPARE(chips[0]->cursor().shape(), Qt::ArrowCursor);
        test::tap(chips[4]); // 45min
        QCOMPARE(m_reported, QList<qint64>{2700});
        QVERIFY(chips[4]->isSelected());
        // The gold hint takes the suggestion and then goes away.
        QTest::mouseClick(picker->hintLabel(), Qt::LeftButton);
        QCOMPARE(m_reported, (QList<qint64>{2700, 5400}));
        // The callback has just set the current time to 5400, equal to the suggestion, and that
        // hides the hint.
        QVERIFY(!picker->hintLabel()->isVisible());
        // The host's updates keep the chips, and so their hover.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        // Sent straight to the 2h chip, so the result does not depend on where the real pointer
        // is.
        QCoreApplication::sendEvent(chips[7], &enter);
        QVERIFY(chips[7]->isHovered());
        picker->setValues(v);
        QCOMPARE(picker->chips(), chips);
        QVERIFY(chips[7]->isHovered());
    }

    void customDialog_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QList<qint64>>("reported");
        // Current 20min clamped up to the minimum 30min; plus twice gives 32min.
        QTest::newRow("confirmed") << QStringLiteral("Usar esse tempo") << QList<qint64>{32 * 60};
        QTest::newRow("cancelled") << QStringLiteral("Cancelar") << QList<qint64>{};
        // Not a button label: the test branches on this word and clicks beside the dialog instead.
        QTest::newRow("tap outside") << QStringLiteral("barrier") << QList<qint64>{};
    }
    void customDialog()
    {
        QFETCH(QString, ending);
        QFETCH(QList<qint64>, reported);
        ui::ScopedReducedMotion still;
        auto *picker = host<ConfigDurationPicker>();
        picker->onChanged = [&](qint64 s) { m_reported << s; };
        picker->setValues({1200, kStandardPresets, 1800, 14400, true, std::nullopt});
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The custom entry comes last, after the ten presets.
        test::tap(picker->chips().last());
        CustomDurationDialog *dialog = nullptr;
        // The search is part of the retried condition, so it is repeated until the dialog appears.
        QTRY_VERIFY((dialog = m_window->findChild<CustomDurationDialog *>()) != nullptr);
        QCOMPARE(dialog->minutes(), qint64(30));
        test::tap(dialog->plusButton());
        test::tap(dialog->plusButton());
        QCOMPARE(dialog->minutes(), qint64(32));
        // Taken before the dialog is ended. It turns null when the route is deleted, which is what
        // the wait below looks for.
        QPointer<ui::ModalRoute> route = ui::ModalRoute::of(dialog);
        if (ending == QLatin1String("barrier")) {
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
        } else {
            CustomDialogButton *button = dialogButton(m_window.get(), ending);
            QVERIFY(button);
            test::tap(button);
        }
        QTRY_VERIFY(!route);
        // The choice reaches the picker when the dialog's result is handed on, which may
        // come a turn after the dialog is gone.
        QTRY_COMPARE(m_reported.size(), reported.size());
        QCOMPARE(m_reported, reported);
    }

    // pickCustom is called directly rather than through a tap, and awaited to its end. Once it has
    // finished, the absence of a dialog shows that none was opened.
    void lockedCustomOpensNothing()
    {
        auto *picker = host<ConfigDurationPicker>();
        picker->onChanged = [&](qint64 s) { m_reported << s; };
        picker->setValues({600, {600, 900}, 600, 14400, false, std::nullopt});
        KELVRA_AWAIT(picked, picker->pickCustom());
        QCOMPARE(m_window->findChild<CustomDurationDialog *>(), nullptr);
        QCOMPARE(m_reported, QList<qint64>{});
    }

    // The values are current, minimum and maximum. Chips above the maximum are left out, minus
    // works while the current count is above the minimum, plus while it is below the maximum, and
    // the number turns orange when it exceeds the maximum.
    void countRow_data()
    {
        QTest::addColumn<ConfigCountValues>("values");
        QTest::addColumn<QList<qint64>>("chips");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("orange");
        QTest::newRow("olympiad, 200 available, at 50") << ConfigCountValues{50, 1, 50} << QList<qint64>{5, 10, 15, 20, 30, 40, 45, 50}
                                                         << true << false << false;
        // A maximum of 90 adds one chip for 90 itself, with nothing between it and 50.
        QTest::newRow("ENEM, thousands available") << ConfigCountValues{10, 1, 90} << QList<qint64>{5, 10, 15, 20, 30, 40, 45, 50, 90}
                                                   << true << true << false;
        QTest::newRow("lightning at 5") << ConfigCountValues{5, 5, 10} << QList<qint64>{5, 10} << false << true << false;
        QTest::newRow("lightning at 10") << ConfigCountValues{10, 5, 10} << QList<qint64>{5, 10} << true << false << false;
        // 12 has no chip of its own, so none is selected even though the count is valid.
        QTest::newRow("only 12 available") << ConfigCountValues{12, 1, 12} << QList<qint64>{5, 10} << true << false << false;
        // A maximum of 3 is below the smallest usual chip, 5, and the row falls back to a single
        // chip for 1.
        QTest::newRow("only 3 available") << ConfigCountValues{3, 1, 3} << QList<qint64>{1} << true << false << false;
        QTest::newRow("20 asked, 12 available") << ConfigCountValues{20, 1, 12} << QList<qint64>{5, 10} << true << false << true;
    }
    void countRow()
    {
        QFETCH(ConfigCountValues, values);
        QFETCH(QList<qint64>, chips);
        QFETCH(bool, minus);
        QFETCH(bool, plus);
        QFETCH(bool, orange);
        ConfigQuestionCountPicker picker;
        picker.setValues(values);
        QList<qint64> shown;
        QList<qint64> selected;
        for (const CountChip *c : picker.chips()) {
            shown << c->count();
            if (c->isSelected())
                selected << c->count();
        }
        QCOMPARE(shown, chips);
        // Exactly one chip is selected when the current count has a chip, otherwise none.
        QCOMPARE(selected, chips.contains(values.current) ? QList<qint64>{values.current} : QList<qint64>{});
        QCOMPARE(picker.minusButton()->tapEnabled(), minus);
        QCOMPARE(picker.plusButton()->tapEnabled(), plus);
        QCOMPARE(picker.minusButton()->cursor().shape(), minus ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        QCOMPARE(picker.plusButton()->cursor().shape(), plus ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        // The label shows the count as given, even above the maximum: 20 with a maximum of 12
        // reads 20.
        QCOMPARE(picker.countLabel()->text(), QString::number(values.current));
        QCOMPARE(picker.countLabel()->palette().color(QPalette::WindowText), orange ? QColor(0xFFFFA726) : QColor(0xFFECC855));
    }

    void countTaps()
    {
        auto *picker = host<ConfigQuestionCountPicker>();
        // Starts above the maximum on purpose. The reports begin with 19, which shows both that
        // plus reported nothing and that minus does not jump straight to 12.
        ConfigCountValues v{20, 1, 12};
        picker->onChanged = [&](qint64 n) {
            m_reported << n;
            v.current = n;
            picker->setValues(v);
        };
        picker->setValues(v);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Above the maximum: plus is dead, minus lowers one by one.
        test::tap(picker->plusButton());
        test::tap(picker->minusButton());
        test::tap(picker->minusButton());
        QCOMPARE(m_reported, (QList<qint64>{19, 18}));
        test::tap(picker->chips().first());
        QCOMPARE(m_reported.last(), qint64(5));
        QVERIFY(picker->chips().first()->isSelected());
    }

private:
    // The window owns the layout and, through it, the panel, so the returned pointer is valid
    // until cleanup. Call it once per test, since a widget accepts only one layout. The stretch
    // takes the spare height and leaves the panel at the top.
    template<typename T>
    T *host()
    {
        auto *column = new QVBoxLayout(m_window.get());
        auto *panel = new T;
        column->addWidget(panel);
        column->addStretch();
        m_window->show();
        return panel;
    }

    std::unique_ptr<QWidget> m_window;
    // What onChanged delivered, in order: seconds for the duration picker, numbers of questions
    // for the count picker.
    QList<qint64> m_reported;
};

KELVRA_TEST_CLASS(TestConfigPickers)
#include "tst_config_pickers.moc"
