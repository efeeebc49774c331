// The today section from home fixtures, read through accessibility: the date with its
// clamped weekday, the today-minutes pill, the minutes line, bar and windows line (none on
// a flexible day), the done rows with "Desfazer" only when canUndo holds, the agenda rows,
// the empty line's four cases and the overflow line; the actions through a recording
// table, nothing but the overflow while busy, and what survives a new view model.

#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/cycle_today_section.h"
#include "cycle_card_reading.h"
#include "cycle_home_fixtures.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include "platform/ui/pressable.h"

#include <QEnterEvent>
#include <QTest>
#include <cmath>
#include <tuple>
#include <vector>

using namespace kelvra;

namespace {

// Screen class and widget width are set apart: the sections are built for a 390 wide phone and
// then laid out at 360, so changing one leaves the other as it is.
const Responsive kTodayPhone = Responsive::forWidth(390);

// Whether want appears in got in this order (other names may come between).
bool inOrder(const QStringList &got, const QStringList &want, QString *missing)
{
    // A greedy scan: each search starts one past the last match, so a name wanted twice has to
    // appear twice. With got A, B, C, wanting A, C moves at from 0 to 1 to 3 and passes; wanting
    // C, A leaves at on 3, finds no A from there and reports A. An empty want passes and leaves
    // missing untouched.
    int at = 0;
    for (const QString &w : want) {
        const int found = got.indexOf(w, at);
        if (found < 0) {
            *missing = w;
            return false;
        }
        at = found + 1;
    }
    return true;
}

// Each spec starts with the block's id, then a colon, so "b2:p" is the block the action log later
// calls b2. extra is a JSON object handed to the today fixture, which lets a row set single fields
// such as available_minutes; the default "{}" sets none.
test::CycleHomeFixture todayOf(const QStringList &round, const QStringList &agenda, const QStringList &unscheduled,
                               const QStringList &done, const QByteArray &extra = "{}")
{
    return test::CycleHomeFixture{test::fixtureState(), test::fixtureRound(round),
                                  test::fixtureToday(agenda, unscheduled, done, Json::parse(extra.toStdString()))};
}

} // namespace

class TestCycleTodaySection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once before the other slots, and a failure here stops the whole class, so
    // no layout is measured with fallback fonts.
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    // The rows vary one condition at a time around the same round. Names are compared whole, so
    // "hoje" and "hoje · dia de folga" are two different expectations.
    void reads_data()
    {
        QTest::addColumn<QStringList>("round");
        QTest::addColumn<QStringList>("agenda");
        QTest::addColumn<QStringList>("unscheduled");
        QTest::addColumn<QStringList>("done");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("shown");  // in this order
        QTest::addColumn<QStringList>("absent"); // nowhere
        // All four blocks stay in the round even when the agenda is empty; that is what separates
        // "windows over" from "nothing left at all" further down.
        const QStringList round{"b1:d", "b2:p", "b3:p", "b4:p"};
        // The four empty-line texts. A row that lists them all under absent states that no empty
        // line shows at all.
        const QStringList lines{"Nada na fila por enquanto.", "Hoje não tem horário reservado. Descansar também é parte do ciclo.",
                                "O que tinha pra hoje já passou do horário.", "Por hoje é só o bloco de cima."};
        // The figures hang together: 1h25 is 85 of 180 minutes, which gives 47% and leaves 95
        // minutes, or 1h35. The one block in unscheduled gives the singular "Mais 1 bloco".
        QTest::newRow("a day under way")
            << round << QStringList{"b2:p", "b3:p:s2"} << QStringList{"b4:p"} << QStringList{"b1:t"} << QByteArray("{}")
            << QStringList{"HOJE", "qua, 3 jun", "Outro tempo?", "1h25", "de 3h hoje", "restam 1h35", "47%",
                           "Seus horários: 08:00 – 10:00 · 19:00 – 21:00", "07:40", "Genética mendeliana", "Desfazer",
                           "09:00", "Funções do 2º grau", "Matemática · Estudar teoria · 50 min", "Já fiz", "Mais 1 bloco se sobrar tempo"}
            << lines;
        // With no minutes available there is no share to show, so even "0%" must be missing. The
        // done row is enough to keep the empty line away; compare the rest day with nothing done
        // below.
        QTest::newRow("rest day without minutes")
            << round << QStringList() << QStringList() << QStringList{"b1:t"}
            << QByteArray(R"({"is_rest_day": true, "available_minutes": 0, "remaining_minutes_today": 0, "windows": []})")
            << QStringList{"HOJE", "1h25", "hoje · dia de folga", "Ondas e som"}
            << (QStringList{"0%"} + lines);
        // Zero minutes alone do not make a rest day: the text only gains "dia de folga" when
        // is_rest_day is set.
        QTest::newRow("no minutes on a school day") << round << QStringList() << QStringList() << QStringList{"b1:d"}
                                                    << QByteArray(R"({"available_minutes": 0})") << QStringList{"1h25", "hoje"}
                                                    << QStringList{"0%", "hoje · dia de folga"};
        // A flexible day drops the remaining minutes and the windows line, yet keeps the total,
        // the percentage and the agenda times.
        QTest::newRow("flexible day") << round << QStringList{"b2:p", "b3:p"} << QStringList() << QStringList()
                                      << QByteArray(R"({"flexible": true})") << QStringList{"de 3h hoje", "47%", "09:00"}
                                      << QStringList{"restam 1h35", "Seus horários: 08:00 – 10:00 · 19:00 – 21:00"};
        // An override of 0 is a real choice and differs from having none: the pill says "sem
        // estudo" instead of offering "Outro tempo?".
        QTest::newRow("override 0") << round << QStringList{"b2:p"} << QStringList() << QStringList()
                                    << QByteArray(R"({"today_override": 0})") << QStringList{"Hoje: sem estudo"} << QStringList{"Outro tempo?"};
        // Weekdays count from Sunday as 0, so 9 is held to 6 (sáb) and the -1 of the next row to 0
        // (dom). The day and month are not affected.
        QTest::newRow("override 90, weekday 9") << round << QStringList{"b2:p"} << QStringList() << QStringList()
                                                << QByteArray(R"({"today_override": 90, "weekday": 9})") << QStringList{"sáb, 3 jun", "Hoje: 1h30"}
                                                << QStringList();
        // 65 minutes checks the padded form: 1h05, not 1h5.
        QTest::newRow("override 65, weekday -1") << round << QStringList{"b2:p"} << QStringList() << QStringList()
                                                 << QByteArray(R"({"today_override": 65, "weekday": -1})")
                                                 << QStringList{"dom, 3 jun", "Hoje: 1h05"} << QStringList();
        // The agenda's only item belongs to the card above, so the section closes with a line
        // pointing there. The "—" of the two blocks without a slot stays out while the overflow is
        // folded.
        QTest::newRow("only the current item, two without a slot")
            << round << QStringList{"b2:p"} << QStringList{"b3:p", "b4:p"} << QStringList() << QByteArray("{}")
            << QStringList{"Por hoje é só o bloco de cima.", "Mais 2 blocos se sobrar tempo"} << QStringList{"—"};
        // Here the round itself has no open block left, which picks "Nada na fila" over the line
        // about windows that have passed.
        QTest::newRow("nothing left at all") << QStringList{"b1:d"} << QStringList() << QStringList() << QStringList() << QByteArray("{}")
                                             << QStringList{"Nada na fila por enquanto."} << QStringList();
        QTest::newRow("rest day, nothing done") << round << QStringList() << QStringList() << QStringList()
                                                << QByteArray(R"({"is_rest_day": true})")
                                                << QStringList{"Hoje não tem horário reservado. Descansar também é parte do ciclo."}
                                                << QStringList();
        // The same empty lists as the row before, but without is_rest_day: open blocks in the
        // round and nothing on the agenda mean that the day's windows are over.
        QTest::newRow("windows over: ahead") << round << QStringList() << QStringList() << QStringList() << QByteArray("{}")
                                             << QStringList{"O que tinha pra hoje já passou do horário."} << QStringList();
        // The extra JSON brings its own done_today entry, named "Ondas" and without a time, so a
        // check mark takes the place where "07:40" would stand.
        QTest::newRow("done without a time")
            << round << QStringList() << QStringList() << QStringList{"b1:d"} << QByteArray(R"({"done_today": [{"id": "x", "status": "done", "topic_name": "Ondas"}]})")
            << QStringList{"✓", "Ondas"} << QStringList{"07:40"};
    }
    void reads()
    {
        QFETCH(QStringList, round);
        QFETCH(QStringList, agenda);
        QFETCH(QStringList, unscheduled);
        QFETCH(QStringList, done);
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        const test::CycleHomeFixture f = todayOf(round, agenda, unscheduled, done, extra);
        test::RecordingActions rec;
        CycleTodaySection section(kTodayPhone, f.data(), rec.actions);
        test::layOut(&section, 360);
        const QStringList names = test::accessibleNames(&section);
        QString missing;
        QVERIFY2(inOrder(names, shown, &missing), qPrintable(missing + QStringLiteral(" not in order in: ") + names.join(" | ")));
        for (const QString &a : absent)
            QVERIFY2(!names.contains(a), qPrintable(a));
    }

    // The closing line keeps the card's inset instead of sitting on its edge.
    void closingLineSitsInset()
    {
        const test::CycleHomeFixture f = todayOf({"b1:d", "b2:p", "b3:p", "b4:p"}, {"b2:p"}, {"b3:p", "b4:p"}, {}, "{}");
        test::RecordingActions rec;
        CycleTodaySection section(kTodayPhone, f.data(), rec.actions);
        test::layOut(&section, 360);
        ui::TextBlockView *line = nullptr;
        // The search runs over all nested text blocks, and line stays null when the text is
        // missing. QVERIFY leaves the slot on failure, so the pointer is not used below in that
        // case.
        for (ui::TextBlockView *v : section.findChildren<ui::TextBlockView *>())
            if (v->text() == QStringLiteral("Por hoje é só o bloco de cima."))
                line = v;
        QVERIFY(line);
        // mapTo sums the offsets of every parent up to the section, so this is the inset from the
        // card's own edge, whichever layout supplies it.
        QVERIFY2(line->mapTo(&section, QPoint()).x() >= ui::space::Px16, qPrintable(QString::number(line->mapTo(&section, QPoint()).x())));
    }

    void noAgendaTakesNoSpace()
    {
        // std::nullopt means no today data at all, which is not the same as a day with empty
        // lists: those still show one of the closing lines.
        const test::CycleHomeFixture f{test::fixtureState(), test::fixtureRound({"b1:p"}), std::nullopt};
        CycleTodaySection section(kTodayPhone, f.data(), CycleHomeActions::noop());
        QVERIFY(section.isHidden());
        QVERIFY(test::accessibleNames(&section).isEmpty());
    }

    void goldOnceTheDayIsFull()
    {
        // Gold needs a budget above zero that is fully used. 200 of 180 still reads 100%, 179 of
        // 180 (99.4%) must not be rounded up to it, and 60 of 0 must not count as full.
        for (const auto &[doneMinutes, available, gold] : std::vector<std::tuple<int, int, bool>>{{180, 180, true}, {200, 180, true},
                                                                                                 {179, 180, false}, {60, 0, false}}) {
            // The fixture takes done time in seconds but available time in minutes, hence the
            // factor: 180 minutes go in as 10800.
            const QByteArray extra = QByteArray(R"({"done_seconds_today": )") + QByteArray::number(doneMinutes * 60)
                                   + R"(, "available_minutes": )" + QByteArray::number(available) + "}";
            const test::CycleHomeFixture f = todayOf({"b1:p"}, {"b1:p"}, {}, {}, extra);
            CycleTodaySection section(kTodayPhone, f.data(), CycleHomeActions::noop());
            test::layOut(&section, 360);
            // The label is found through the same formatter the section's text is expected to
            // match, and the cast relies on that control being a TextBlockView.
            auto *number = static_cast<ui::TextBlockView *>(test::findControl(&section, formatCycleMinutes(doneMinutes)));
            QVERIFY(number);
            QCOMPARE(number->color(), gold ? QColor(0xFFECC855) : QColor(0xFFFFFFFF));
            QCOMPARE(bool(test::findControl(&section, QStringLiteral("100%"))), gold);
        }
    }

    void actions_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("undoable");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("idle") << false << true << QStringList{"todayMinutes", "study:b2", "complete:b2", "undo:b1"};
        QTest::newRow("idle, undo window closed") << false << false << QStringList{"todayMinutes", "study:b2", "complete:b2"};
        // undoable stays true here, so "Desfazer" is present and can be tapped; only the empty log
        // shows that busy swallowed the action.
        QTest::newRow("busy") << true << true << QStringList();
    }
    void actions()
    {
        QFETCH(bool, busy);
        QFETCH(bool, undoable);
        QFETCH(QStringList, log);
        // b3 leads the agenda and so goes to the card above; b2, in second place, is the row the
        // taps reach, which is why the log says study:b2 and complete:b2.
        const test::CycleHomeFixture f = todayOf({"b1:d", "b2:p", "b3:p", "b4:p"}, {"b3:p", "b2:p"}, {"b4:p"}, {"b1:t"});
        test::RecordingActions rec;
        CycleHomeActions actions = test::RecordingActions::make(rec.log, busy, true, [undoable](const QString &) { return undoable; });
        CycleTodaySection section(kTodayPhone, f.data(), actions);
        test::layOut(&section, 360);
        QVERIFY(test::tapControl(&section, QStringLiteral("Outro tempo?")));
        QVERIFY(test::tapControl(&section, QStringLiteral("Funções do 2º grau")));
        QVERIFY(test::tapControl(&section, QStringLiteral("Já fiz")));
        // The result tells whether the control was there to tap, not whether it did anything: true
        // while busy, false once the undo window has closed and the button is gone.
        QCOMPARE(test::tapControl(&section, QStringLiteral("Desfazer")), undoable);
        QCOMPARE(*rec.log, log);
        // The overflow line answers whatever the busy flag says.
        QVERIFY(test::tapControl(&section, QStringLiteral("Mais 1 bloco se sobrar tempo")));
        // Lets events queued by the tap run before the open state and the new rows are read.
        QCoreApplication::processEvents();
        QVERIFY(section.overflowExpanded());
        // The rows below it are there, disabled while busy.
        QVERIFY(test::accessibleNames(&section).contains(busy ? QStringLiteral("— [off]") : QStringLiteral("—")));
    }

    void overflowAndHoverSurviveANewModel()
    {
        // Created before the section, so that its animations advance only through advance() and
        // the values below are exact.
        test::ManualAnimationClock clock;
        const test::CycleHomeFixture first = todayOf({"b1:p", "b2:p", "b3:p"}, {"b1:p", "b2:p"}, {"b3:p"}, {});
        CycleTodaySection section(kTodayPhone, first.data(), CycleHomeActions::noop());
        test::layOut(&section, 360);
        section.toggleOverflow();
        clock.advance(90);
        // The turn takes 180 ms, so after 90 the chevron is half way; the tolerance leaves room
        // for the easing curve.
        QVERIFY2(std::abs(section.chevronTurn() - 0.5) < 0.01, qPrintable(QString::number(section.chevronTurn())));
        clock.advance(90);
        QCOMPARE(section.chevronTurn(), 1.0);
        QWidget *row = test::findControl(&section, QStringLiteral("Funções do 2º grau"));
        QVERIFY(row);
        // The enter event is sent by hand, since no real pointer takes part; it puts the row into
        // the hovered state that has to outlast the new model.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), row->mapToGlobal(QPointF(4, 4)));
        QCoreApplication::sendEvent(row, &enter);
        clock.advance(120);
        // Only b1 changes its state. b2 is the same in both models, so its row is expected to be
        // reused.
        const test::CycleHomeFixture next = todayOf({"b1:h", "b2:p", "b3:p"}, {"b1:h", "b2:p"}, {"b3:p"}, {});
        section.setData(next.data(), CycleHomeActions::noop());
        QVERIFY(section.overflowExpanded());
        // No time has passed since setData, so a chevron that started again from 0 would show
        // here.
        QCOMPARE(section.chevronTurn(), 1.0);
        // Compares widget pointers: a rebuilt row with the same text would fail, and would also
        // lose hover, focus or a press in progress.
        QCOMPARE(test::findControl(&section, QStringLiteral("Funções do 2º grau")), row);
        QVERIFY(static_cast<ui::Pressable *>(row)->isHovered());
        section.toggleOverflow();
        clock.advance(180);
        QCOMPARE(section.chevronTurn(), 0.0);
        QVERIFY(!test::accessibleNames(&section).contains(QStringLiteral("—")));
    }
};

KELVRA_TEST_CLASS(TestCycleTodaySection)

#include "tst_cycle_today_section.moc"
