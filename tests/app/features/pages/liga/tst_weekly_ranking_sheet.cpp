// The weekly focus sheet over the local backend: the summary lines and the week label as
// tables, then both presentations on real boards: the own state and the memo, the
// "Você não é deste estado" badge, the throttle's warning, a student without a state, the
// summary by width, and answers that land after the sheet closed.

#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/ranking/weekly_ranking_board_list.h"
#include "features/screens/timer/ranking/weekly_ranking_summary.h"
#include "features/screens/timer/widgets/weekly_goal_card.h"
#include "liga_test_support.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// The session starts on Monday at 13:00 UTC, 10:00 in Brasília. The body names no activity type,
// and the boards below still count it as focus.
bool sheetFocus(LigaWorld &w, const QString &uid, qint64 seconds)
{
    const QDateTime monday(QDate(2026, 3, 9), QTime(13, 0), Qt::UTC);
    return w.session.control(QStringLiteral("timer_session"),
                             Json{{"user_id", uid}, {"started_at", monday.toString(Qt::ISODateWithMs)}, {"duration_seconds", seconds}})
           == 200;
}

// rival0 an hour, rival1 30 minutes, the student `own` seconds; all in SP but the student.
bool sheetRace(LigaWorld &w, qint64 own, const QString &state = QStringLiteral("SP"))
{
    // With own at 0 or less no session is posted for the student, who then has no focus this week.
    // The state argument is the student's alone; the rivals stay in SP, as the test without a
    // state relies on.
    return w.start({500, 400}, 100, state) && sheetFocus(w, w.rivals[0], 3600) && sheetFocus(w, w.rivals[1], 1800)
           && (own <= 0 || sheetFocus(w, w.uid, own));
}

// The name doubles as the user id, so two rows of one board need different names. The username
// stays empty; a test that taps the row has to set it.
TimerWeeklyRankingEntry row(int position, qint64 seconds, const char *name, bool me = false)
{
    TimerWeeklyRankingEntry e;
    e.position = position;
    e.totalSeconds = seconds;
    e.name = QString::fromUtf8(name);
    e.userId = QString::fromUtf8(name);
    e.isCurrentUser = me;
    return e;
}

// Hosts one sheet in a shown window and keeps the text of the toasts raised there. The window owns
// the sheet as its child, and the QPointer turns null once the sheet is deleted, so loaded() can
// still be called then. The toast handler captures this, so an instance must stay where it was
// built.
struct SheetWindow {
    std::unique_ptr<QWidget> window;
    QPointer<TimerWeeklyRankingSheet> sheet;
    QStringList toasts;

    SheetWindow(QSize size, bool dialog)
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        window->show();
        auto *presenter = ui::ToastPresenter::of(window.get());
        // Connected before the sheet exists, so a toast raised while it is being built is recorded
        // too. The signal carries an id, and the card may already be gone, hence the null check.
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this, presenter](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                toasts << card->toast().message;
        });
        sheet = new TimerWeeklyRankingSheet(dialog, window.get());
        const QSize hint = sheet->sizeHint();
        // A dialog is centred across the window, 40 px from the top, and no wider than the window.
        // A sheet takes the full width and sits on the bottom edge at its hinted height. The size
        // is set once here and does not follow later changes of the hint.
        sheet->setGeometry(dialog ? QRect(QPoint((size.width() - std::min(hint.width(), size.width())) / 2, 40),
                                          QSize(std::min(hint.width(), size.width()), hint.height()))
                                  : QRect(QPoint(0, size.height() - hint.height()), QSize(size.width(), hint.height())));
        // The qualified call picks QWidget's own show(), whatever the sheet class declares under
        // that name.
        sheet->QWidget::show();
    }
    // True once neither board is in flight, which says nothing about whether a board came: a
    // student without a state reaches this as well. It is false after the sheet has been deleted.
    bool loaded() const { return sheet && !sheet->model()->nationalLoading() && !sheet->model()->stateLoading(); }
};

} // namespace

// The tests that open a sheet first wait for loaded(), except the one that closes it early. Most
// then open a RequestLog after that wait, so their counts leave out the two opening fetches.
class TestWeeklyRankingSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaryLines_data()
    {
        QTest::addColumn<QList<int>>("positions"); // the board's rows
        QTest::addColumn<QList<int>>("seconds");
        QTest::addColumn<int>("mePosition");       // -1: no own row
        QTest::addColumn<int>("meSeconds");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("badge");
        // 3700 s is one hour, one minute and 40 s; the label drops the seconds. The leader gets a
        // line about holding the place instead of a distance.
        QTest::newRow("leading the country") << QList<int>{1} << QList<int>{3700} << 1 << 3700 << "no Brasil"
                                             << "Você lidera a semana no Brasil"
                                             << "1h 1min de foco. Segura o topo até domingo." << "#1";
        // The gap is 1001 - 1000 = 1 s, shown as 1min, so the line does not ask for 0min.
        QTest::newRow("a second behind") << QList<int>{4} << QList<int>{1001} << 5 << 1000 << "no SP"
                                         << "5º no SP nesta semana" << "Faltam 1min de foco para passar Aluno 4." << "#5";
        // The gap of 700000 s is about 11666 minutes; the text stops at 9999.
        QTest::newRow("far behind") << QList<int>{4} << QList<int>{701000} << 5 << 1000 << "no Brasil"
                                    << "5º no Brasil nesta semana" << "Faltam 9999min de foco para passar Aluno 4." << "#5";
        // The board has no entry just ahead of place 40, so no gap can be worked out and the line
        // gives the student's own 600 s as 10min.
        QTest::newRow("the one ahead is off the board") << QList<int>{1, 2} << QList<int>{9000, 8000} << 40 << 600 << "no Brasil"
                                                        << "40º no Brasil nesta semana" << "10min de foco até agora." << "#40";
        QTest::newRow("no own row") << QList<int>{1} << QList<int>{5400} << -1 << 0 << "no seu estado"
                                    << "Você ainda não entrou no ranking da semana"
                                    << "Aluno 1 lidera com 1h 30min. Uma sessão de foco já te coloca na lista." << "";
        // An own row with no seconds counts as not having entered. With no entries there is no
        // leader to name either, so the first sentence of the row above falls away.
        QTest::newRow("an own row without focus") << QList<int>{} << QList<int>{} << 3 << 0 << "no Brasil"
                                                  << "Você ainda não entrou no ranking da semana"
                                                  << "Uma sessão de foco já te coloca na lista." << "";
        // A position below 1 is no place, even with 600 s of focus.
        QTest::newRow("position 0") << QList<int>{} << QList<int>{} << 0 << 600 << "no Brasil"
                                    << "Você ainda não entrou no ranking da semana"
                                    << "Uma sessão de foco já te coloca na lista." << "";
    }
    void summaryLines()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, seconds);
        QFETCH(int, mePosition);
        QFETCH(int, meSeconds);
        QFETCH(QString, place);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, badge);
        TimerWeeklyRankingData board;
        // The byte array behind constData() lives until the end of this statement, which is long
        // enough because row() copies the text into its own strings.
        for (qsizetype i = 0; i < positions.size(); ++i)
            board.entries.push_back(row(positions[i], seconds[i], QStringLiteral("Aluno %1").arg(positions[i]).toUtf8().constData()));
        // -1 leaves currentUser unset, while 0 builds a row with an invalid position; the table
        // checks both.
        if (mePosition >= 0)
            board.currentUser = row(mePosition, meSeconds, "Eu", true);
        const WeeklyRankingLine line = WeeklyRankingLine::fromData(board, place);
        QCOMPARE(line.title, title);
        QCOMPARE(line.body, body);
        // An absent badge and an empty one compare equal here.
        QCOMPARE(line.badge.value_or(QString()), badge);
    }

    void placesAndWeekLabels()
    {
        TimerWeeklyRankingData state;
        state.scope = QStringLiteral("estadual");
        QCOMPARE(weeklyRankingPlace(true, state), QStringLiteral("no seu estado"));
        state.stateCode = QStringLiteral("SP");
        QCOMPARE(weeklyRankingPlace(true, state), QStringLiteral("no SP"));
        // The flag decides, not the data: with false the place is the country even though this
        // board has a state code.
        QCOMPARE(weeklyRankingPlace(false, state), QStringLiteral("no Brasil"));

        struct Case {
            QDate today;
            QString label;
        };
        // Without a board: from the last Sunday (today on a Sunday).
        const Case cases[] = {{QDate(2026, 12, 9), QStringLiteral("6 dez – 12 dez")},
                              {QDate(2026, 12, 13), QStringLiteral("13 dez – 19 dez")},
                              {QDate(2026, 12, 28), QStringLiteral("27 dez – 2 jan")}};
        // 9 December 2026 is a Wednesday and goes back to Sunday the 6th; the 13th is itself a
        // Sunday and starts its own week; the 28th goes back to the 27th, whose week ends in
        // January.
        for (const Case &c : cases)
            QCOMPARE(weeklyRankingWeekLabel(std::nullopt, std::nullopt, c.today), c.label);
        // The national board's week first, else the state board's.
        TimerWeeklyRankingData national;
        // Noon UTC keeps the same calendar date in local zones less than 12 hours away, so the
        // label does not depend on where the test runs.
        national.weekStart = QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC).toLocalTime();
        state.weekStart = QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC).toLocalTime();
        // The date passed as today lies in another month and must not show in the label.
        QCOMPARE(weeklyRankingWeekLabel(national, state, QDate(2026, 1, 1)), QStringLiteral("9 mar – 15 mar"));
        QCOMPARE(weeklyRankingWeekLabel(std::nullopt, state, QDate(2026, 1, 1)), QStringLiteral("2 mar – 8 mar"));
        // A national board that is present but has no week start sends the label to today's date;
        // it does not fall through to the state board's 2 March.
        QCOMPARE(weeklyRankingWeekLabel(TimerWeeklyRankingData{}, state, QDate(2026, 12, 9)), QStringLiteral("6 dez – 12 dez"));
    }

    // The phone sheet opens on the own state's board; another state shows the badge; the own
    // state again comes from the memo at once; the state on show again loads nothing.
    void theStateTabFollowsThePicks()
    {
        LigaWorld w;
        QVERIFY(sheetRace(w, 1200));
        SheetWindow s(QSize(390, 844), false);
        QTRY_VERIFY(s.loaded());
        WeeklyRankingSheetModel *model = s.sheet->model();
        QCOMPARE(model->ownState(), QStringLiteral("SP"));
        QCOMPARE(model->selectedState(), QStringLiteral("SP"));
        // Both rivals and the student are in SP, so the three are on this board.
        QCOMPARE(s.sheet->currentList()->rows().size(), 3);
        QVERIFY(s.sheet->summaryShown());
        QCOMPARE(s.sheet->summaryTitle(), QStringLiteral("3º no SP nesta semana"));
        // rival1 has 1800 s and the student 1200 s: the gap of 600 s is 10min.
        QCOMPARE(s.sheet->summaryBody(), QStringLiteral("Faltam 10min de foco para passar rival1."));
        // An invalid date is passed as today, so the expected label has to come from the national
        // board's own week.
        QCOMPARE(s.sheet->weekLabel(), weeklyRankingWeekLabel(model->national(), std::nullopt, QDate()));
        QVERIFY(!s.sheet->outsideBadgeShown());
        saveSnapshot(s.window.get(), QStringLiteral("weekly_ranking_sheet_390x844"));

        // Opened after the first load, so the counts below belong to the picks: one for RJ and
        // none for the two picks of SP.
        RequestLog log(w.session.backend());
        QVERIFY(runTask(model->pickState(QStringLiteral("RJ"))).finished());
        QCOMPARE(log.count(QStringLiteral("get_timer_weekly_ranking")), 1);
        QVERIFY(s.sheet->outsideBadgeShown());
        // No student here is in RJ. The backend still answers with a board, so the list shows its
        // empty text.
        QCOMPARE(s.sheet->currentList()->shows(), WeeklyRankingBoardList::Shows::empty);
        QCOMPARE(s.sheet->currentList()->message(), QString::fromUtf8(WeeklyRankingBoardList::kEmpty));
        QVERIFY(runTask(model->pickState(QStringLiteral("SP"))).finished());
        QVERIFY(runTask(model->pickState(QStringLiteral("SP"))).finished());
        QCOMPARE(log.count(QStringLiteral("get_timer_weekly_ranking")), 1);
        QVERIFY(!s.sheet->outsideBadgeShown());
        QCOMPARE(s.sheet->currentList()->rows().size(), 3);

        // The national tab: the student ranked third of three, no "Sua posição".
        s.sheet->selectTab(WeeklyRankingSheetModel::nacional);
        QCOMPARE(s.sheet->currentList()->rows().size(), 3);
        // The own row is already among the three listed, so the separate line for the student's
        // place is not needed.
        QVERIFY(!s.sheet->currentList()->showsOwnPlace());
        const QList<WeeklyRankingRow *> rows = s.sheet->currentList()->rows();
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](WeeklyRankingRow *r) { return r->highlighted(); }));
    }

    // In the sheet a sideways drag over the lists changes the tab, left to "Nacional" and
    // right back; a short one, or one more down than sideways, leaves it.
    void sidewaysDragsChangeTheTab()
    {
        LigaWorld w;
        QVERIFY(sheetRace(w, 1200));
        SheetWindow s(QSize(390, 844), false);
        QTRY_VERIFY(s.loaded());
        WeeklyRankingSheetModel *model = s.sheet->model();
        // The list is looked up anew on every call because a change of tab puts another one on
        // show. The four moves split the way into quarters: for (-120, 8) the pointer passes -30,
        // -60, -90 and -120 across, as a real drag would, instead of jumping to the end.
        const auto drag = [&](QPoint by) {
            QWidget *on = s.sheet->currentList()->viewport();
            const QPoint from(on->width() / 2, 40);
            QTest::mousePress(on, Qt::LeftButton, {}, from);
            for (int k = 1; k <= 4; ++k)
                QTest::mouseMove(on, from + by * k / 4);
            QTest::mouseRelease(on, Qt::LeftButton, {}, from + by);
        };
        QCOMPARE(model->tab(), WeeklyRankingSheetModel::estadual);
        drag(QPoint(-30, 0));
        QCOMPARE(model->tab(), WeeklyRankingSheetModel::estadual);
        // 60 px sideways against 90 px down reads as a scroll, so the tab stays.
        drag(QPoint(-60, 90));
        QCOMPARE(model->tab(), WeeklyRankingSheetModel::estadual);
        drag(QPoint(-120, 8));
        QCOMPARE(model->tab(), WeeklyRankingSheetModel::nacional);
        QVERIFY(s.sheet->currentList()->isVisible());
        drag(QPoint(-120, 0)); // no tab further on
        QCOMPARE(model->tab(), WeeklyRankingSheetModel::nacional);
        // A slight upward drift does not stop a drag that is mostly sideways.
        drag(QPoint(140, -6));
        QCOMPARE(model->tab(), WeeklyRankingSheetModel::estadual);
        QVERIFY(s.sheet->currentList()->isVisible());
    }

    // A row opens the profile on a tap, not at the end of a drag that began on it.
    void aRowOpensOnATapOnly()
    {
        QStringList opened;
        // The callback is handed the username, not the name, so it is filled in here.
        TimerWeeklyRankingEntry e = row(4, 600, "Aluno");
        e.username = QStringLiteral("aluno");
        QWidget window;
        window.resize(390, 200);
        auto *r = new WeeklyRankingRow(e, false, [&](QString username) { opened << username; }, &window);
        r->setGeometry(0, 0, 390, WeeklyRankingRow::kHeight);
        window.show();
        QTest::mousePress(r, Qt::LeftButton, {}, QPoint(300, 30));
        QTest::mouseMove(r, QPoint(200, 32));
        // The press at x = 300 ends at x = 150, still inside the row; the distance travelled, not
        // leaving the row, is what keeps the profile closed.
        QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(150, 32));
        QVERIFY(opened.isEmpty());
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(300, 30));
        // Exactly one entry: the click opened the profile once and the earlier drag added nothing.
        QCOMPARE(opened, QStringList{QStringLiteral("aluno")});
    }

    // A refresh inside the board's 30 s is refused with the seconds left; a press while one
    // runs is ignored; past the window it fetches.
    void theRefreshKeepsToTheThrottle()
    {
        LigaWorld w;
        QVERIFY(sheetRace(w, 1200));
        SheetWindow s(QSize(390, 844), false);
        QTRY_VERIFY(s.loaded());
        s.sheet->selectTab(WeeklyRankingSheetModel::nacional);
        // 30 - 10.5 leaves 19.5 s, which the warning shows as 19s.
        w.clock->advance(10500ms);
        RequestLog log(w.session.backend());
        s.sheet->pressRefresh();
        // The toast arrives after the service has been asked for the remaining seconds, so it is
        // waited for rather than read at once.
        QTRY_COMPARE(s.toasts, QStringList{QStringLiteral("Aguarde 19s para atualizar.")});
        QTRY_VERIFY(!s.sheet->model()->refreshing());
        QCOMPARE(log.count(QStringLiteral("get_timer_weekly_ranking")), 0);
        // 30.5 s have now passed since the fetch, just beyond the window.
        w.clock->advance(20s);
        s.sheet->pressRefresh();
        // Pressed with no event loop in between, so the first refresh is still running. One call
        // and no second toast show that this press is dropped silently, and that a refresh on the
        // national tab leaves the state board alone.
        s.sheet->pressRefresh();
        QTRY_VERIFY(!s.sheet->model()->refreshing() && !s.sheet->model()->nationalLoading());
        QCOMPARE(log.count(QStringLiteral("get_timer_weekly_ranking")), 1);
        QCOMPARE(s.toasts.size(), 1);
    }

    // A student without a state: "Cadastre seu estado…", and no badge after picking one (no
// own state is known).
    void withoutAStateTheStateTabAsksForOne()
    {
        LigaWorld w;
        // The null string leaves the student's profile without a state; the focus still counts
        // nationally.
        QVERIFY(sheetRace(w, 1200, QString()));
        SheetWindow s(QSize(390, 844), false);
        QTRY_VERIFY(s.loaded());
        QVERIFY(!s.sheet->model()->selectedState());
        QCOMPARE(s.sheet->currentList()->message(), QString::fromUtf8(TimerWeeklyRankingSheet::kNoState));
        QVERIFY(runTask(s.sheet->model()->pickState(QStringLiteral("SP"))).finished());
        // The two rivals: the student has 1200 s but belongs to no state, so is not on the SP
        // board.
        QCOMPARE(s.sheet->currentList()->rows().size(), 2);
        QVERIFY(!s.sheet->outsideBadgeShown());
    }

    // The dialog shows the summary under "Você" at any width; the sheet hides it from 1024.
    void theSummaryByPresentationAndWidth_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("shown");
        QTest::newRow("sheet at 390") << false << QSize(390, 844) << true;
        QTest::newRow("sheet at 1100") << false << QSize(1100, 900) << false;
        QTest::newRow("dialog at 1024") << true << QSize(1024, 768) << true;
        QTest::newRow("dialog at 1440") << true << QSize(1440, 900) << true;
    }
    void theSummaryByPresentationAndWidth()
    {
        QFETCH(bool, dialog);
        QFETCH(QSize, window);
        QFETCH(bool, shown);
        LigaWorld w;
        // 7200 s is double rival0's hour, so the student leads and the summary title below is the
        // leader's.
        QVERIFY(sheetRace(w, 7200));
        SheetWindow s(window, dialog);
        QTRY_VERIFY(s.loaded());
        QCOMPARE(s.sheet->summaryShown(), shown);
        if (shown)
            QCOMPARE(s.sheet->summaryTitle(), QStringLiteral("Você lidera a semana no SP"));
        // The goal card once its cockpit is in: the sheet makes room for it above the tabs; in
        // the dialog the whole rail fits its column, goal card on top, with no scroll bar.
        WeeklyGoalCard *goal = s.sheet->findChild<WeeklyGoalCard *>();
        QVERIFY(goal);
        // The card's content arrives on its own after the boards, so loaded() does not cover it;
        // geometry checked before that would measure an empty card.
        QTRY_VERIFY(!goal->progressLine().isEmpty());
        // A height of at least heightForWidth means the card's content is not cut off at its
        // present width.
        QTRY_VERIFY(goal->isVisible() && goal->height() >= goal->heightForWidth(goal->width()) && goal->height() > 0);
        if (!dialog) {
            // Both the list's container and the list itself are checked, mapped into the sheet's
            // coordinates, so neither may start above the card's bottom edge.
            for (QWidget *below : {s.sheet->currentList()->parentWidget(), static_cast<QWidget *>(s.sheet->currentList())})
                QVERIFY(below->mapTo(s.sheet, QPoint(0, 0)).y() >= goal->geometry().bottom());
        }
        if (dialog) {
            QScrollArea *rail = nullptr;
            // The dialog may hold several scroll areas, such as the lists; the rail is the one
            // whose content widget contains the goal card.
            for (QScrollArea *area : s.sheet->findChildren<QScrollArea *>())
                if (area->widget() && area->widget()->isAncestorOf(goal))
                    rail = area;
            QVERIFY(rail);
            QTRY_VERIFY(goal->height() > 0);
            // Lets pending layout and resize events run first, since the scroll bar's visibility
            // is settled by them.
            QCoreApplication::processEvents();
            QVERIFY(!rail->verticalScrollBar()->isVisible());
            QCOMPARE(goal->mapTo(rail->viewport(), QPoint(0, 0)).y() >= 0, true);
        }
        // Presentation and size go into the name, as in weekly_ranking_dialog_1024x768, so the
        // rows of the table do not overwrite each other's picture.
        saveSnapshot(s.window.get(), QStringLiteral("weekly_ranking_%1_%2x%3")
                                         .arg(dialog ? QStringLiteral("dialog") : QStringLiteral("sheet"))
                                         .arg(window.width())
                                         .arg(window.height()));
    }

    // Closing before the boards arrive: the answers land on nothing.
    void answersAfterClosingAreDropped()
    {
        LigaWorld w;
        QVERIFY(sheetRace(w, 1200));
        // Opened before the sheet, because the requests start with it and would otherwise be
        // missed.
        RequestLog log(w.session.backend());
        {
            // The sheet is deleted straight after it is built, before control returns to the event
            // loop, so its loads are still open. A deleted child is taken off its parent, so the
            // window's destruction at the end of the block does not reach it again.
            SheetWindow s(QSize(390, 844), false);
            delete s.sheet.data();
        }
        // The two calls are the national and the state board. Waiting for them keeps the event
        // loop turning with no sheet left, which is when a reply handler still holding the sheet
        // would touch freed memory.
        QTRY_COMPARE(log.count(QStringLiteral("get_timer_weekly_ranking")), 2);
    }
};

#include "tst_weekly_ranking_sheet.moc"
KELVRA_TEST_CLASS(TestWeeklyRankingSheet)
