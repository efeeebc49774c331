// The live countdown on a fixed clock with a manual ticker: what the clock shows, a
// redraw of the clock row only when the whole seconds change, the stop at zero that
// already shows the live look, a restart only for another event id, and no ticker for an
// event under way.

#include "core/utils/study_day.h"
#include "calendar_view_fixture.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "platform/async/clock.h"
#include "platform/ui/text_block_view.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QAccessible>
#include <QEvent>
#include <QTest>

using namespace kelvra;
using kelvra::test::viewEvent;

namespace {

// Counts the paint requests a widget gets (a redraw of that row).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int updates = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
            ++updates;
        return false;
    }
};

QString clockText(const CalendarLiveCountdown &card)
{
    return card.clockRow()->accessibleName();
}

} // namespace

class TestCalendarCountdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Thursday 5 March 2026, 10:00:00 local.
        Clock::setFixed(StudyDay::wallTime(QDate(2026, 3, 5), QTime(10, 0)).toUTC());
        m_timers = std::make_unique<test::ManualTimers>(true);
    }
    void cleanup()
    {
        m_timers.reset();
        Clock::reset();
    }

    void clockUnitsAndTicks()
    {
        // 2 days, 3 h, 4 min and 5 s before an exam that starts 7 March at 13:04:05.
        const CalendarEvent exam = viewEvent("prova", "2026-03-07T13:04:05", "2026-03-07T17:00:00", Json{{"all_day", false}});
        CalendarLiveCountdown card(exam, {}, false, *m_timers);
        QVERIFY(card.isTicking());
        QVERIFY(!card.isUnderWay());
        QCOMPARE(clockText(card), QStringLiteral("2 dias 03 h 04 min 05 seg"));
        QCOMPARE(card.accessibleName(), QStringLiteral("SUA PRÓXIMA PROVA. Evento"));

        m_timers->advance(1000);
        QCOMPARE(clockText(card), QStringLiteral("2 dias 03 h 04 min 04 seg"));
        // A day and a bit later the day unit reads singular, and below a day it is gone.
        m_timers->advance((24 * 3600 + 4 * 60) * 1000);
        QCOMPARE(clockText(card), QStringLiteral("1 dia 03 h 00 min 04 seg"));
        m_timers->advance((4 * 3600) * 1000);
        QCOMPARE(clockText(card), QStringLiteral("23 h 00 min 04 seg"));
        // From midnight the exam's day has come: the card shows it under way.
        m_timers->advance((10 * 3600) * 1000);
        QVERIFY(card.isUnderWay());
        QVERIFY(!card.clockRow()->isVisibleTo(&card));
    }

    // A tick within the same whole second changes nothing; the next second redraws the
    // clock row and leaves the caption row alone.
    void redrawsOnlyOnWholeSeconds()
    {
        const CalendarEvent exam = viewEvent("prova", "2026-03-06T00:00:10.900", "2026-03-06T12:00:00", Json{{"all_day", false}});
        CalendarLiveCountdown card(exam, {}, true, *m_timers);
        card.resize(390, 260);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCoreApplication::processEvents();
        PaintCounter clockPaints(card.clockRow());
        PaintCounter captionPaints(card.findChildren<ui::TextBlockView *>().first());
        // The ticker fires early: the app's clock has moved only 700 ms.
        Clock::advance(std::chrono::milliseconds(-300));
        m_timers->advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(card.storedRemainingMs(), qint64(50'410'900));
        QCOMPARE(clockPaints.updates, 0);
        m_timers->advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(clockText(card), QStringLiteral("14 h 00 min 09 seg"));
        QVERIFY(clockPaints.updates > 0);
        QCOMPARE(captionPaints.updates, 0);
    }

    // At zero (midnight of the exam's day) the ticker stops and the same step shows the live look.
    void switchesToLiveAtZero()
    {
        Clock::setFixed(StudyDay::wallTime(QDate(2026, 3, 5), QTime(23, 59, 57)).toUTC());
        const CalendarEvent exam = viewEvent("prova", "2026-03-06T00:00:00", "2026-03-06T12:00:00", Json{{"all_day", false}});
        CalendarLiveCountdown card(exam, {}, false, *m_timers);
        m_timers->advance(2000);
        QVERIFY(card.isTicking());
        QVERIFY(!card.isUnderWay());
        m_timers->advance(1000);
        QCOMPARE(card.storedRemainingMs(), 0);
        QVERIFY(!card.isTicking());
        QCOMPARE(m_timers->pendingCount(), 0);
        QVERIFY(card.isUnderWay());
        QVERIFY(card.liveStrip()->isVisibleTo(&card));
        QVERIFY(!card.clockRow()->isVisibleTo(&card));
        QCOMPARE(card.accessibleName(), QStringLiteral("ACONTECENDO AGORA. Evento"));
        QCOMPARE(card.liveStrip()->accessibleName(), QStringLiteral("Encerra hoje"));
    }

    void underWayHasNoTicker_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("headline");
        QTest::newRow("exam since this morning") << "prova" << "ACONTECENDO AGORA. Evento";
        QTest::newRow("registration open") << "inscricao" << "INSCRIÇÕES ABERTAS. Evento";
    }
    void underWayHasNoTicker()
    {
        QFETCH(QString, type);
        const CalendarEvent e = viewEvent(type.toUtf8().constData(), "2026-03-05T08:00:00", "2026-03-14T18:00:00",
                                          Json{{"all_day", false}});
        CalendarLiveCountdown card(e, {}, true, *m_timers);
        QVERIFY(card.isUnderWay());
        QVERIFY(!card.isTicking());
        QCOMPARE(m_timers->pendingCount(), 0);
        QTEST(card.accessibleName(), "headline");
        QCOMPARE(card.liveStrip()->accessibleName(), QStringLiteral("Restam 9 dias"));
    }

    // Another id restarts at once; a copy with the same id keeps the stored time until the
    // next tick reads the new start.
    void restartsOnlyForAnotherId()
    {
        const CalendarEvent first = viewEvent("prova", "2026-03-06T11:00:00", "2026-03-06T12:00:00", Json{{"all_day", false}}, "A");
        CalendarLiveCountdown card(first, {}, false, *m_timers);
        QCOMPARE(clockText(card), QStringLiteral("1 dia 01 h 00 min 00 seg"));

        const CalendarEvent moved = viewEvent("prova", "2026-03-06T12:00:00", "2026-03-06T13:00:00", Json{{"all_day", false}}, "A");
        card.setEvent(moved);
        QCOMPARE(clockText(card), QStringLiteral("1 dia 01 h 00 min 00 seg"));
        QCOMPARE(m_timers->pendingCount(), 1);
        m_timers->advance(1000);
        QCOMPARE(clockText(card), QStringLiteral("1 dia 01 h 59 min 59 seg"));

        const CalendarEvent other = viewEvent("resultado", "2026-03-07T10:00:01", "2026-03-07T10:00:01", Json{{"all_day", false}}, "B");
        card.setEvent(other);
        QCOMPARE(clockText(card), QStringLiteral("2 dias 00 h 00 min 00 seg"));
        QCOMPARE(m_timers->pendingCount(), 1);
        QCOMPARE(card.accessibleName(), QStringLiteral("SAI O RESULTADO. Evento"));
    }

private:
    std::unique_ptr<test::ManualTimers> m_timers;
};

KELVRA_TEST_CLASS(TestCalendarCountdown)
#include "tst_calendar_countdown.moc"
