// The toast presenter: its queue, expiry order and limits (checked against an event
// log, with an invariant over the cards after every event), the gestures that dismiss
// a card, and the cards following the window's width.

#include "platform/ui/motion.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QPointer>

using namespace kelvra::ui;

namespace {

// Runs a real presenter in a shown test window and compares the text of its signals with expected
// lists. ToastLog hooks the shown, dropped and dismissed signals before the first toast is sent,
// so order, id and reason end up in one list that a row can spell out. Data rows supply limits,
// durations, gestures or widths, and the test bodies drive the presenter from them. Reduced motion
// is on during every test, which lets most checks read events and card positions straight after a
// call instead of waiting for movement.
QString reasonName(ToastDismissReason reason)
{
    switch (reason) {
    case ToastDismissReason::Timeout: return QStringLiteral("timeout");
    case ToastDismissReason::Tap: return QStringLiteral("tap");
    case ToastDismissReason::Swipe: return QStringLiteral("swipe");
    case ToastDismissReason::Action: return QStringLiteral("action");
    case ToastDismissReason::Programmatic: return QStringLiteral("programmatic");
    }
    // Reached only by a value outside the cases above; it would log an empty reason, which matches
    // no expected event.
    return {};
}

// Records the presenter's events as text, checking the invariant after each one.
struct ToastLog {
    QStringList events;
    QStringList broken;

    ToastLog(ToastPresenter *toasts, int maxVisible, int maxWaiting)
    {
        // Copied into the three slots below, because this local is gone once the constructor
        // returns. It keeps `this`, so the log must stay at the same address while signals arrive.
        const auto check = [this, toasts, maxVisible, maxWaiting](const QString &event) {
            events << event;
            const QString fault = invariant(toasts, maxVisible, maxWaiting);
            // Faults are collected instead of failing here: QVERIFY in a slot would leave only the
            // slot, not the test. The caller has to check `broken` itself.
            if (!fault.isEmpty())
                broken << event + QStringLiteral(": ") + fault;
        };
        QObject::connect(toasts, &ToastPresenter::shown, toasts, [check](quint64 id) { check(QStringLiteral("shown:%1").arg(id)); });
        QObject::connect(toasts, &ToastPresenter::dropped, toasts, [check](quint64 id) { check(QStringLiteral("dropped:%1").arg(id)); });
        QObject::connect(toasts, &ToastPresenter::dismissed, toasts, [check](quint64 id, ToastDismissReason r) {
            check(QStringLiteral("dismissed:%1:%2").arg(id).arg(reasonName(r)));
        });
    }

    // Limits hold, and the cards at rest stand top to bottom inside the window's
    // insets without overlapping.
    static QString invariant(ToastPresenter *toasts, int maxVisible, int maxWaiting)
    {
        if (toasts->visibleIds().size() > maxVisible)
            return QStringLiteral("%1 on screen").arg(toasts->visibleIds().size());
        if (toasts->waitingCount() > maxWaiting)
            return QStringLiteral("%1 waiting").arg(toasts->waitingCount());
        // The presenter's parent is the widget whose width the cards fill. With a width of 390 and
        // an inset of 16, a card at rest would have to start at 16 and be 358 wide.
        const auto *layer = qobject_cast<QWidget *>(toasts->parent());
        const ToastStyle &s = toasts->style();
        // Starts below zero so that a first card at top 0 passes. The overlap check relies on
        // visibleIds() listing the cards from top to bottom.
        qreal lastBottom = -1;
        for (quint64 id : toasts->visibleIds()) {
            ToastCard *card = toasts->card(id);
            // A card on its way in or out may be off its place, so it is skipped and does not move
            // lastBottom either.
            if (card->leaving() || card->presence() < 1)
                continue;
            const QRectF r = card->cardRect();
            if (!qFuzzyCompare(r.left(), qreal(s.edgeInset)) || !qFuzzyCompare(r.width(), qreal(layer->width() - 2 * s.edgeInset)))
                return QStringLiteral("card %1 outside the insets").arg(id);
            // Strictly less, so cards that just touch are accepted.
            if (r.top() < lastBottom)
                return QStringLiteral("card %1 overlaps the one above").arg(id);
            lastBottom = r.bottom();
        }
        return {};
    }
};

} // namespace

class TestToasts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    // The setting is static and outlasts a test. QTest calls init and cleanup around every data
    // row, and cleanup also runs after a failure, so nothing run later inherits it.
    void init() { Motion::setReduced(true); }
    void cleanup() { Motion::setReduced(false); }
    void queueAndExpireInOrder_data();
    void queueAndExpireInOrder();
    void gesturesDismissOrKeep_data();
    void gesturesDismissOrKeep();
    void cardsFollowTheWindowWidth_data();
    void cardsFollowTheWindowWidth();
};

void TestToasts::queueAndExpireInOrder_data()
{
    QTest::addColumn<int>("maxVisible");
    QTest::addColumn<int>("maxWaiting");
    QTest::addColumn<QList<int>>("durationsMs"); // one toast each, sent back to back; 0 = stays
    // -1 matches no index, so no toast in that row gets an owner.
    QTest::addColumn<int>("ownerGone");            // index of a toast whose owner dies while it waits
    QTest::addColumn<QStringList>("expected");     // events until things settle
    QTest::addColumn<QStringList>("afterDismissAll");

    // Toast 1 takes the only place and 2, 3 and 4 fill the three waiting places. Toast 5 then
    // pushes out the oldest waiting one, hence dropped:2 before anything times out.
    QTest::newRow("burst of five, one at a time")
        << 1 << 3 << QList<int>{30, 30, 30, 30, 30} << -1
        << QStringList{"shown:1", "dropped:2", "dismissed:1:timeout", "shown:3", "dismissed:3:timeout",
                       "shown:4", "dismissed:4:timeout", "shown:5", "dismissed:5:timeout"}
        << QStringList{};
    QTest::newRow("identical messages both shown")
        << 1 << 3 << QList<int>{20, 20} << -1
        << QStringList{"shown:1", "dismissed:1:timeout", "shown:2", "dismissed:2:timeout"} << QStringList{};
    // Index 1 is toast 2. Its drop is reported when its turn comes, after toast 1 has ended, and
    // not at the moment the owner dies; toast 3 then takes the place.
    QTest::newRow("owner gone while waiting")
        << 1 << 3 << QList<int>{30, 30, 30} << 1
        << QStringList{"shown:1", "dismissed:1:timeout", "dropped:2", "shown:3", "dismissed:3:timeout"} << QStringList{};
    QTest::newRow("no room to wait")
        << 1 << 0 << QList<int>{30, 30} << -1 << QStringList{"shown:1", "dropped:2", "dismissed:1:timeout"} << QStringList{};
    // Toast 1 has duration 0 and holds one of the two places, so 2, 3 and 4 pass through the other
    // one by one.
    QTest::newRow("two stacked, the lasting one stays")
        << 2 << 3 << QList<int>{0, 30, 30, 30} << -1
        << QStringList{"shown:1", "shown:2", "dismissed:2:timeout", "shown:3", "dismissed:3:timeout", "shown:4",
                       "dismissed:4:timeout"}
        << QStringList{"dismissed:1:programmatic"};
    // The waiting toasts go first, in order, and the visible one last, so the place it frees is
    // not filled from the queue.
    QTest::newRow("dismissAll drops the waiting ones")
        << 1 << 3 << QList<int>{0, 30, 30} << -1 << QStringList{"shown:1"}
        << QStringList{"dropped:2", "dropped:3", "dismissed:1:programmatic"};
}

void TestToasts::queueAndExpireInOrder()
{
    QFETCH(int, maxVisible);
    QFETCH(int, maxWaiting);
    QFETCH(QList<int>, durationsMs);
    QFETCH(int, ownerGone);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, afterDismissAll);

    auto window = test::shownWindow({390, 844});
    // Every row has a new window and so a new presenter, which is why the ids in the expected
    // lists start at 1.
    ToastPresenter *toasts = ToastPresenter::of(window.get());
    toasts->setLimits(maxVisible, maxWaiting);
    ToastLog log(toasts, maxVisible, maxWaiting);
    auto owner = std::make_unique<QObject>();
    for (int i = 0; i < durationsMs.size(); ++i) {
        // The kind cycles through the values 0 to 3, so a fifth toast has the kind of the first.
        // The message is the same for all, which shows that equal toasts are not merged.
        toasts->show({.kind = ToastKind(i % 4), .message = QStringLiteral("Mensagem"),
                      .icon = 0xE226, .duration = std::chrono::milliseconds(durationsMs[i])},
                     i == ownerGone ? owner.get() : nullptr);
    }
    // The owner dies before QTRY_COMPARE runs the event loop, so toast 1 has not timed out and the
    // owned toast is still waiting.
    owner.reset();
    // Waits for the exact list: one event too many or out of order can no longer match, and the
    // wait then runs out.
    QTRY_COMPARE(log.events, expected);
    toasts->dismissAll();
    // No waiting here: dismissAll() must have reported everything by the time it returns, and must
    // add nothing when no toast is left.
    QCOMPARE(log.events, expected + afterDismissAll);
    QVERIFY2(log.broken.isEmpty(), qPrintable(log.broken.join(QLatin1Char('\n'))));
    QVERIFY(toasts->visibleIds().isEmpty());
    QCOMPARE(toasts->waitingCount(), 0);
}

void TestToasts::gesturesDismissOrKeep_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("tap") << "tap" << QStringList{"dismissed:1:tap"};
    // The callback writes to the same list as the signals, so the order of the two entries proves
    // that the dismissal comes first.
    QTest::newRow("action dismisses, then runs") << "action" << QStringList{"dismissed:1:action", "action ran"};
    QTest::newRow("swipe right") << "swipe right" << QStringList{"dismissed:1:swipe"};
    QTest::newRow("swipe left") << "swipe left" << QStringList{"dismissed:1:swipe"};
    QTest::newRow("short drag springs back") << "short drag" << QStringList{};
    QTest::newRow("vertical drag is no tap") << "vertical drag" << QStringList{};
}

void TestToasts::gesturesDismissOrKeep()
{
    QFETCH(QString, gesture);
    QFETCH(QStringList, expected);

    auto window = test::shownWindow({390, 700});
    ToastPresenter *toasts = ToastPresenter::of(window.get());
    ToastLog log(toasts, 1, 3);
    QStringList &events = log.events;
    const quint64 id = toasts->show({.kind = ToastKind::Error,
                                     .message = QStringLiteral("Não foi possível salvar."),
                                     .icon = 0xE084,
                                     .duration = 0ms,
                                     .action = ToastAction{QStringLiteral("Tentar"), 0, [&events] { events << "action ran"; }}});
    // Guarded, because a dismissed card may be deleted while the test still holds it.
    QPointer<ToastCard> card = toasts->card(id);
    QVERIFY(card);
    // Discards shown:1, leaving only what the gesture causes.
    events.clear();
    // The card is centred in the 390 wide window, so its middle is at x 195 and gestures start at
    // 155. The right swipe ends at 335 and the left one at 15; 180 to the left would end outside,
    // at -25.
    const QPoint centre = card->cardRect().center().toPoint() - QPoint(40, 0); // clear of the action
    QWidget *w = window.get();
    if (gesture == QLatin1String("tap")) {
        test::click(w, centre);
    } else if (gesture == QLatin1String("action")) {
        // Takes the first child widget found as the action button; another child widget placed
        // ahead of it in the card would get the click instead.
        auto *button = card->findChild<QWidget *>();
        QVERIFY(button);
        test::click(w, test::centreIn(w, button));
    } else if (gesture == QLatin1String("swipe right")) {
        test::drag(w, centre, centre + QPoint(180, 0));
    } else if (gesture == QLatin1String("swipe left")) {
        test::drag(w, centre, centre - QPoint(140, 0));
    } else if (gesture == QLatin1String("short drag")) {
        test::drag(w, centre, centre + QPoint(40, 0));
    } else if (gesture == QLatin1String("vertical drag")) {
        test::drag(w, centre, centre + QPoint(0, 30));
    }
    QCOMPARE(events, expected);
    if (expected.isEmpty()) {
        // Still there, back at its place, and still answering a tap.
        QVERIFY(card && !card->leaving());
        QCOMPARE(card->cardRect().left(), qreal(toasts->style().edgeInset));
        // The same point works because the card is back in place. The tap also shows that the drag
        // left no half-finished gesture behind.
        test::click(w, centre);
        QCOMPARE(events, QStringList{"dismissed:1:tap"});
    } else {
        QVERIFY(toasts->visibleIds().isEmpty());
    }
}

// A long message wraps more on a narrow window: the card takes the window's width
// minus the insets and grows taller, and follows a resize.
void TestToasts::cardsFollowTheWindowWidth_data()
{
    QTest::addColumn<int>("startWidth");
    QTest::addColumn<int>("endWidth");
    QTest::newRow("phone to desktop") << 390 << 1440;
    QTest::newRow("desktop to phone") << 1440 << 390;
}

void TestToasts::cardsFollowTheWindowWidth()
{
    QFETCH(int, startWidth);
    QFETCH(int, endWidth);
    auto window = test::shownWindow({startWidth, 700});
    ToastPresenter *toasts = ToastPresenter::of(window.get());
    const quint64 id = toasts->show({.title = QStringLiteral("Conquista"),
                                     .message = QStringLiteral("Você respondeu dez questões seguidas sem errar nenhuma delas "
                                                               "e ganhou uma medalha nova para a sua coleção."),
                                     .icon = 0xE04F,
                                     .duration = 0ms});
    ToastCard *card = toasts->card(id);
    const int inset = toasts->style().edgeInset;
    QCOMPARE(card->cardRect().width(), qreal(startWidth - 2 * inset));
    // Must be read before the resize, as the card lays itself out again in place.
    const qreal startHeight = card->cardHeight();
    window->resize(endWidth, 700);
    // Polled, since the new width may reach the card only through later events. Once the width is
    // right, the position and height below must be right too.
    QTRY_COMPARE(card->cardRect().width(), qreal(endWidth - 2 * inset));
    QCOMPARE(card->cardRect().left(), qreal(inset));
    // Compares two truth values: from 390 to 1440 the card must become shorter, and from 1440 to
    // 390 it must not.
    QCOMPARE(card->cardHeight() < startHeight, endWidth > startWidth);
    // The whole card, shadow aside, lies inside the window.
    QVERIFY(QRectF(window->rect()).contains(card->cardRect()));
}

KELVRA_TEST_CLASS(TestToasts)
#include "tst_toasts.moc"
