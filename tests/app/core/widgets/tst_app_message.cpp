/*
 * Sends messages through AppMessage into a real window and checks what its ToastPresenter puts on
 * screen. AppMessage is called statically, so its queue outlives a single case: init builds a
 * fresh window and presenter, and cleanup empties the queue and waits for the last toast before
 * taking the window down. ShownLog follows the presenter's shown signal for the order of the
 * texts, while signal spies give toast ids and dismiss reasons. The first message appears within
 * the sending call, the later ones as the event loop runs.
 */
#include "core/widgets/app_message.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/motion.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/multi_test.h"
#include "widgets_test_support.h"

#include <QSignalSpy>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// What the user saw, in order: the text of every toast that came on screen.
struct ShownLog {
    // Create the log before sending anything: the first message is shown inside the sending call
    // and would otherwise be missed.
    explicit ShownLog(ui::ToastPresenter *presenter) : m_presenter(presenter)
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = m_presenter->card(id))
                texts << card->toast().message;
        });
    }
    QStringList texts;

private:
    ui::ToastPresenter *m_presenter;
};
} // namespace

class TestAppMessage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init()
    {
        // Taken before the window exists and dropped after it in cleanup, so a toast both enters
        // and leaves under reduced motion.
        m_motion = std::make_unique<ui::ScopedReducedMotion>(true);
        m_window = test::shownWindow({400, 700});
        m_presenter = ui::ToastPresenter::of(m_window.get());
    }
    void cleanup()
    {
        // Drops the waiting messages as well, which would otherwise turn up in the next case's
        // window.
        AppMessage::dismissAll();
        // The toast on screen releases the queue when it has left; wait for that.
        QTRY_VERIFY(m_presenter.isNull() || m_presenter->visibleIds().isEmpty());
        m_window.reset();
        m_motion.reset();
    }

    void showsOneAtATimeInOrder_data();
    void showsOneAtATimeInOrder();
    void durationsAndContentPerType_data();
    void durationsAndContentPerType();
    void dismissAllDropsTheWaitingOnes();
    void actionDismissesFirstThenRuns();
    void closingWindowWithMessagesWaiting();

private:
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
    // A QPointer because the presenter dies with its window; cleanup and the window-closing case
    // both test it for null.
    QPointer<ui::ToastPresenter> m_presenter;
};

void TestAppMessage::showsOneAtATimeInOrder_data()
{
    QTest::addColumn<QStringList>("sent");   // "-" prefix: sent by a screen closed before its turn
    QTest::addColumn<QStringList>("shown");
    // "um" goes on screen at once and four are left to wait; with room for three, the oldest
    // waiting one, "dois", is dropped.
    QTest::newRow("a burst of five keeps three waiting")
        << QStringList{"um", "dois", "três", "quatro", "cinco"} << QStringList{"um", "três", "quatro", "cinco"};
    QTest::newRow("equal messages both show") << QStringList{"Salvo", "Salvo"} << QStringList{"Salvo", "Salvo"};
    QTest::newRow("a closed screen's message is skipped")
        << QStringList{"um", "-dois", "três"} << QStringList{"um", "três"};
}

void TestAppMessage::showsOneAtATimeInOrder()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);
    ShownLog log(m_presenter);
    // Keeps the short-lived screens alive until every message has been sent.
    std::vector<std::unique_ptr<QWidget>> closing;
    for (const QString &entry : sent) {
        QWidget *context = m_window.get();
        QString text = entry;
        if (text.startsWith('-')) {
            text = text.mid(1);
            closing.push_back(std::make_unique<QWidget>(m_window.get()));
            context = closing.back().get();
        }
        // 40 ms keeps the run short while each toast still has to time out before the next one
        // shows.
        AppMessage::info(context, text, {.duration = 40ms});
    }
    // The first is on screen at once and nothing interrupts it.
    QCOMPARE(log.texts, QStringList{shown.first()});
    QCOMPARE(m_presenter->visibleIds().size(), 1);
    // Nothing has run the event loop since the sending, so the message of a closed screen is still
    // waiting when its context is destroyed here.
    closing.clear();
    QTRY_COMPARE(log.texts, shown);
    QTRY_VERIFY(m_presenter->visibleIds().isEmpty());
}

void TestAppMessage::durationsAndContentPerType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("explicitMs"); // 0: none given
    QTest::addColumn<int>("expectedMs");
    QTest::addColumn<int>("kind");
    // Two rows per type: one with no duration given, one with 2500 ms. 2500 matches neither
    // default (4000 or 6000), so the result tells which value was used.
    for (const auto &[type, defaultMs, kind] :
         {std::tuple{"success", 4000, ui::ToastKind::Success}, std::tuple{"error", 6000, ui::ToastKind::Error},
          std::tuple{"warning", 4000, ui::ToastKind::Warning}, std::tuple{"info", 4000, ui::ToastKind::Info}}) {
        QTest::addRow("%s default", type) << QString(type) << 0 << defaultMs << int(kind);
        QTest::addRow("%s explicit", type) << QString(type) << 2500 << 2500 << int(kind);
    }
}

void TestAppMessage::durationsAndContentPerType()
{
    QFETCH(QString, type);
    QFETCH(int, explicitMs);
    QFETCH(int, expectedMs);
    QFETCH(int, kind);
    QSignalSpy shown(m_presenter.data(), &ui::ToastPresenter::shown);
    AppMessageOptions options{.title = QStringLiteral("Atenção")};
    // With 0 the option stays unset, which is what lets the type's own default apply.
    if (explicitMs > 0)
        options.duration = std::chrono::milliseconds(explicitMs);
    const QString text = QStringLiteral("Texto da mensagem");
    if (type == "success")
        AppMessage::success(m_window.get(), text, options);
    else if (type == "error")
        AppMessage::error(m_window.get(), text, options);
    else if (type == "warning")
        AppMessage::warning(m_window.get(), text, options);
    else
        AppMessage::info(m_window.get(), text, options);
    // Compared without waiting: with an empty queue the toast is shown before the call returns.
    QCOMPARE(shown.size(), 1);
    ui::ToastCard *card = m_presenter->card(shown.first().first().toULongLong());
    QVERIFY(card);
    QCOMPARE(card->toast().duration, std::chrono::milliseconds(expectedMs));
    QCOMPARE(int(card->toast().kind), kind);
    QCOMPARE(card->toast().title, QStringLiteral("Atenção"));
    QCOMPARE(card->toast().message, text);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    QVERIFY((ui::IconGlyph{card->toast().icon, 19}.exists()));
    QVERIFY(!card->toast().action);
}

void TestAppMessage::dismissAllDropsTheWaitingOnes()
{
    ShownLog log(m_presenter);
    QSignalSpy dismissed(m_presenter.data(), &ui::ToastPresenter::dismissed);
    // An error stays for 6000 ms by default, longer than the 5 seconds QTRY_COMPARE waits, so the
    // dismissal seen below cannot be its timeout.
    AppMessage::error(m_window.get(), QStringLiteral("primeira"));
    AppMessage::info(m_window.get(), QStringLiteral("esperando 1"));
    AppMessage::info(m_window.get(), QStringLiteral("esperando 2"));
    AppMessage::dismissAll();
    QTRY_COMPARE(dismissed.size(), 1);
    // Argument 0 of the signal is not needed here; argument 1 carries the reason.
    QCOMPARE(dismissed.first().at(1).value<ui::ToastDismissReason>(), ui::ToastDismissReason::Programmatic);
    // The next message sent is the next one shown: the waiting ones are gone.
    AppMessage::success(m_window.get(), QStringLiteral("depois"), {.duration = 30ms});
    QTRY_COMPARE(log.texts, (QStringList{"primeira", "depois"}));
    QTRY_COMPARE(dismissed.size(), 2);
    // Compared again once "depois" has gone too, the moment at which a message left in the queue
    // would have taken its place.
    QCOMPARE(log.texts, (QStringList{"primeira", "depois"}));
}

void TestAppMessage::actionDismissesFirstThenRuns()
{
    QSignalSpy dismissed(m_presenter.data(), &ui::ToastPresenter::dismissed);
    QSignalSpy shown(m_presenter.data(), &ui::ToastPresenter::shown);
    // Filled in after the message is sent. The callback reads it by reference at the click, when
    // it already points at the card.
    QPointer<ui::ToastCard> card;
    bool leavingWhenRun = false;
    int runs = 0;
    AppMessage::success(m_window.get(), QStringLiteral("Questão salva"), {},
                        AppMessageAction::callback(QStringLiteral("Desfazer"), [&] {
                            ++runs;
                            // The card must already be leaving when the callback runs, so an
                            // action that sends a message of its own does not find this toast
                            // still settled on screen.
                            leavingWhenRun = card && card->leaving();
                        }));
    QCOMPARE(shown.size(), 1);
    card = m_presenter->card(shown.first().first().toULongLong());
    QVERIFY(card);
    const auto buttons = card->findChildren<QWidget *>();
    // The action button is the card's single child widget, so the first one found is the one to
    // click.
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->accessibleName(), QStringLiteral("Desfazer"));
    test::click(m_window.get(), buttons.first());
    QCOMPARE(runs, 1);
    QVERIFY(leavingWhenRun);
    QTRY_COMPARE(dismissed.size(), 1);
    QCOMPARE(dismissed.first().at(1).value<ui::ToastDismissReason>(), ui::ToastDismissReason::Action);
}


// The window goes (the application quits) with a toast on screen and others waiting for
// it, one of them from a screen of the same window: nothing is shown on the window being
// taken down, and the next message goes to a window that stays.
void TestAppMessage::closingWindowWithMessagesWaiting()
{
    auto *screen = new QWidget(m_window.get());
    screen->show();
    AppMessage::error(m_window.get(), QStringLiteral("na tela"));
    AppMessage::info(screen, QStringLiteral("esperando"));
    AppMessage::info(m_window.get(), QStringLiteral("esperando também"));
    QCOMPARE(m_presenter->visibleIds().size(), 1);
    // Destroys the screen and the presenter along with the window, while two messages still wait.
    m_window.reset();
    // Gives a queued attempt to show the next message its chance to run against the window that
    // has gone.
    QCoreApplication::processEvents();
    QVERIFY(m_presenter.isNull());

    m_window = test::shownWindow({400, 700});
    m_presenter = ui::ToastPresenter::of(m_window.get());
    ShownLog log(m_presenter);
    AppMessage::success(m_window.get(), QStringLiteral("depois"), {.duration = 30ms});
    // The first text logged in the new window is "depois": neither waiting message moved over from
    // the old one.
    QTRY_COMPARE(log.texts, QStringList{"depois"});
}

KELVRA_TEST_CLASS(TestAppMessage)
#include "tst_app_message.moc"
